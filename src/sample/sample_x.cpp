#include "sample/sample_x.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vanto::sample {

std::vector<std::uint8_t> x_header(std::string_view format, std::string_view float_size) {
    std::vector<std::uint8_t> h(16, ' ');
    std::memcpy(h.data(), "xof 0303", 8);
    std::copy_n(format.begin(), std::min<std::size_t>(4, format.size()), h.begin() + 8);
    std::copy_n(float_size.begin(), std::min<std::size_t>(4, float_size.size()), h.begin() + 12);
    return h;
}

XBinaryWriter::XBinaryWriter(std::string_view float_size) : out_(x_header("bin ", float_size)) {}

void XBinaryWriter::u16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
}
void XBinaryWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
XBinaryWriter& XBinaryWriter::token(std::uint16_t code) {
    u16(code);
    return *this;
}
XBinaryWriter& XBinaryWriter::name(std::string_view text) {
    u16(1);
    u32(static_cast<std::uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    return *this;
}
XBinaryWriter& XBinaryWriter::string(std::string_view text) {
    u16(2);
    u32(static_cast<std::uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    u16(20);  // the terminator token (a semicolon)
    return *this;
}
XBinaryWriter& XBinaryWriter::integer(std::uint32_t v) {
    u16(3);
    u32(v);
    return *this;
}
XBinaryWriter& XBinaryWriter::guid() {
    u16(5);
    for (int i = 0; i < 16; ++i) out_.push_back(static_cast<std::uint8_t>(0xA0 + i));
    return *this;
}
XBinaryWriter& XBinaryWriter::integers(std::span<const std::uint32_t> v) {
    u16(6);
    u32(static_cast<std::uint32_t>(v.size()));
    for (std::uint32_t x : v) u32(x);
    return *this;
}
XBinaryWriter& XBinaryWriter::floats(std::span<const float> v) {
    u16(7);
    u32(static_cast<std::uint32_t>(v.size()));
    for (float x : v) u32(std::bit_cast<std::uint32_t>(x));
    return *this;
}
XBinaryWriter& XBinaryWriter::doubles(std::span<const double> v) {
    u16(7);
    u32(static_cast<std::uint32_t>(v.size()));
    for (double x : v) {
        const auto b = std::bit_cast<std::uint64_t>(x);
        u32(static_cast<std::uint32_t>(b));
        u32(static_cast<std::uint32_t>(b >> 32));
    }
    return *this;
}
XBinaryWriter& XBinaryWriter::raw(std::span<const std::uint8_t> b) {
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}
XBinaryWriter& XBinaryWriter::begin(std::string_view type, std::string_view object_name) {
    name(type);
    if (!object_name.empty()) name(object_name);
    return open();
}

std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> data, std::span<const std::uint8_t> history) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    if (!history.empty()) deflateSetDictionary(&z, history.data(), static_cast<uInt>(history.size()));
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

void append_mszip_block(std::vector<std::uint8_t>& out, std::uint16_t decoded_size, std::span<const std::uint8_t> deflate) {
    const auto stored = static_cast<std::uint16_t>(deflate.size() + 2);
    out.push_back(static_cast<std::uint8_t>(decoded_size));
    out.push_back(static_cast<std::uint8_t>(decoded_size >> 8));
    out.push_back(static_cast<std::uint8_t>(stored));
    out.push_back(static_cast<std::uint8_t>(stored >> 8));
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), deflate.begin(), deflate.end());
}

std::vector<std::uint8_t> x_compress(std::span<const std::uint8_t> plain_file, std::size_t block_size) {
    block_size = std::clamp<std::size_t>(block_size, 1, 32768);
    std::vector<std::uint8_t> out(plain_file.begin(), plain_file.begin() + 16);
    std::memcpy(out.data() + 8, std::memcmp(out.data() + 8, "txt ", 4) == 0 ? "tzip" : "bzip", 4);
    const auto body = plain_file.subspan(16);
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    for (std::size_t at = 0; at < body.size(); at += block_size) {
        const std::size_t n = std::min(block_size, body.size() - at);
        const std::size_t h = std::min<std::size_t>(at, 32768);
        const auto packed = raw_deflate(body.subspan(at, n), body.subspan(at - h, h));
        append_mszip_block(out, static_cast<std::uint16_t>(n), packed);
    }
    return out;
}

namespace {

// One structure, written as text or as binary tokens.
class Emitter {
public:
    explicit Emitter(bool text) : text_(text) {
        if (text) {
            out_ = x_header("txt ");
        }
    }
    void begin(std::string_view type, std::string_view name = {}) {
        if (text_) {
            put(fmt::format("{}{}{} {{\n", type, name.empty() ? "" : " ", name));
        } else {
            bin_.begin(type, name);
        }
    }
    void end() {
        if (text_) {
            put("}\n");
        } else {
            bin_.close();
        }
    }
    void ints(std::span<const std::uint32_t> v) {
        if (text_) {
            std::string s;
            for (std::uint32_t x : v) fmt::format_to(std::back_inserter(s), "{};", x);
            put(s + "\n");
        } else {
            bin_.integers(v);
        }
    }
    void floats(std::span<const float> v) {
        if (text_) {
            std::string s;
            for (float x : v) fmt::format_to(std::back_inserter(s), "{};", x);
            put(s + "\n");
        } else {
            bin_.floats(v);
        }
    }
    void string(std::string_view s) {
        if (text_) {
            put(fmt::format("\"{}\";\n", s));
        } else {
            bin_.string(s);
        }
    }
    std::vector<std::uint8_t> bytes() const { return text_ ? out_ : bin_.bytes(); }

private:
    void put(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
    bool text_;
    std::vector<std::uint8_t> out_;
    XBinaryWriter bin_;
};

constexpr float kRingSpacing = 1.0f;

void bone_frames(Emitter& e, std::uint32_t bone, std::uint32_t bones, float step) {
    e.begin("Frame", fmt::format("Bone{}", bone));
    e.begin("FrameTransformMatrix");
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, bone == 0 ? 0.0f : step, 0, 0, 1};
    e.floats(m);
    e.end();
    if (bone + 1 < bones) bone_frames(e, bone + 1, bones, step);
    e.end();
}

void write_model(Emitter& e, std::uint32_t rings, std::uint32_t bones, bool with_mesh) {
    const float length = kRingSpacing * static_cast<float>(rings - 1);
    const float step = bones > 1 ? length / static_cast<float>(bones - 1) : 0.0f;
    e.begin("Frame", "Root");
    e.begin("FrameTransformMatrix");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    e.floats(identity);
    e.end();
    bone_frames(e, 0, bones, step);
    if (with_mesh) {
        const std::uint32_t n = rings * 4;
        e.begin("Mesh", "bar");
        std::vector<std::uint32_t> count{n};
        e.ints(count);
        std::vector<float> pos;
        const float corner[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (std::uint32_t r = 0; r < rings; ++r) {
            for (auto& c : corner) {
                pos.insert(pos.end(), {static_cast<float>(r) * kRingSpacing, c[0], c[1]});
            }
        }
        e.floats(pos);
        std::vector<std::uint32_t> faces{(rings - 1) * 4};
        for (std::uint32_t r = 0; r + 1 < rings; ++r) {
            for (std::uint32_t k = 0; k < 4; ++k) {
                const std::uint32_t a = r * 4 + k, b = r * 4 + (k + 1) % 4;
                faces.insert(faces.end(), {4u, a, b, b + 4, a + 4});
            }
        }
        e.ints(faces);
        e.begin("MeshTextureCoords");
        std::vector<std::uint32_t> tc{n};
        e.ints(tc);
        std::vector<float> uv;
        for (std::uint32_t i = 0; i < n; ++i) {
            uv.push_back(static_cast<float>(i % 4) / 4.0f);
            uv.push_back(static_cast<float>(i / 4) / static_cast<float>(rings));
        }
        e.floats(uv);
        e.end();
        e.begin("MeshMaterialList");
        std::vector<std::uint32_t> ml{1, 1, 0};
        e.ints(ml);
        e.begin("Material", "bar_material");
        const float mat[11] = {1, 1, 1, 1, 8, 0.2f, 0.2f, 0.2f, 0, 0, 0};
        e.floats(mat);
        e.begin("TextureFilename");
        e.string("bar.dds");
        e.end();
        e.end();
        e.end();
        // Each ring leans on the two nearest bones.
        for (std::uint32_t b = 0; b < bones; ++b) {
            std::vector<std::uint32_t> idx;
            std::vector<float> w;
            for (std::uint32_t r = 0; r < rings; ++r) {
                const float t = rings > 1 ? static_cast<float>(r) / static_cast<float>(rings - 1) * static_cast<float>(bones - 1) : 0.0f;
                const float weight = 1.0f - std::fabs(t - static_cast<float>(b));
                if (weight <= 0.0f) continue;
                for (std::uint32_t k = 0; k < 4; ++k) {
                    idx.push_back(r * 4 + k);
                    w.push_back(weight);
                }
            }
            e.begin("SkinWeights");
            e.string(fmt::format("Bone{}", b));
            std::vector<std::uint32_t> c{static_cast<std::uint32_t>(idx.size())};
            e.ints(c);
            e.ints(idx);
            e.floats(w);
            const float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -step * static_cast<float>(b), 0, 0, 1};
            e.floats(offset);
            e.end();
        }
        e.end();
    }
    e.end();
}

}  // namespace

XTestMesh make_x_bar_mesh(std::uint32_t rings, std::uint32_t bones) {
    rings = std::max<std::uint32_t>(rings, 2);
    bones = std::max<std::uint32_t>(bones, 1);
    XTestMesh m;
    Emitter text(true), binary(false), skeleton(true);
    write_model(text, rings, bones, true);
    write_model(binary, rings, bones, true);
    write_model(skeleton, rings, bones, false);
    m.text = text.bytes();
    m.binary = binary.bytes();
    m.mszip = x_compress(m.binary, 4096);
    m.skeleton = skeleton.bytes();
    return m;
}

}  // namespace vanto::sample
