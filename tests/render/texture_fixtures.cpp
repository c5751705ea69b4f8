#include "render/texture_fixtures.hpp"

#include <stb_image_write.h>

#include <cstring>

namespace vanto::test {

namespace fixture_detail {

std::string lower(std::string_view s) { return render::lower_ascii(s); }

std::string stem_of(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return name;
    return name.substr(0, dot);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace fixture_detail

void MemoryTextureFiles::add(const std::string& file_name, Bytes bytes) {
    const std::string key = fixture_detail::lower(file_name);
    by_name_.emplace(key, file_name);
    by_stem_.emplace(fixture_detail::stem_of(key), file_name);
    contents_[file_name] = std::move(bytes);
}

std::optional<render::TextureFileHit> MemoryTextureFiles::find_texture_file(std::string_view name) const {
    {
        std::lock_guard lock(record_mutex);
        finds.emplace_back(name);
    }
    const std::string lower = fixture_detail::lower(name);
    const auto slash = lower.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? lower : lower.substr(slash + 1);
    auto ends_mtf = [](const std::string& s) { return s.size() >= 4 && s.compare(s.size() - 4, 4, ".mtf") == 0; };
    if (base.find('.') != std::string::npos) {
        auto it = by_name_.find(fixture_detail::stem_of(base) + ".mtf");
        if (it != by_name_.end()) return render::TextureFileHit{it->second, true};
    }
    if (auto it = by_name_.find(base); it != by_name_.end()) return render::TextureFileHit{it->second, ends_mtf(base)};
    if (auto it = by_stem_.find(fixture_detail::stem_of(base)); it != by_stem_.end())
        return render::TextureFileHit{it->second, ends_mtf(fixture_detail::lower(it->second))};
    return std::nullopt;
}

std::optional<std::filesystem::path> MemoryTextureFiles::lookup_plain_texture(std::string_view lower_file_name) const {
    const std::string key(lower_file_name);
    if (key.size() >= 4 && key.compare(key.size() - 4, 4, ".mtf") == 0) return std::nullopt;
    auto it = by_name_.find(key);
    if (it == by_name_.end()) return std::nullopt;
    return std::filesystem::path(it->second);
}

std::optional<Bytes> MemoryTextureFiles::read(const std::filesystem::path& path) const {
    {
        std::lock_guard lock(record_mutex);
        reads.push_back(path.string());
    }
    if (fail_reads_) return std::nullopt;
    auto it = contents_.find(path.string());
    if (it == contents_.end()) return std::nullopt;
    return it->second;
}

Bytes make_dds(const DdsSpec& spec, const Bytes& data) {
    Bytes b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    fixture_detail::put32(b, 4, 124);
    fixture_detail::put32(b, 12, spec.height);
    fixture_detail::put32(b, 16, spec.width);
    fixture_detail::put32(b, 28, spec.mip_count);
    std::uint32_t flags = spec.flags;
    if (!spec.fourcc.empty()) {
        flags |= 0x4;
        std::memcpy(&b[84], spec.fourcc.data(), std::min<std::size_t>(4, spec.fourcc.size()));
    }
    fixture_detail::put32(b, 80, flags);
    fixture_detail::put32(b, 88, spec.bit_count);
    for (int i = 0; i < 4; ++i) fixture_detail::put32(b, 92 + 4 * std::size_t(i), spec.masks[i]);
    b.resize(128 + data.size());
    if (!data.empty()) std::memcpy(b.data() + 128, data.data(), data.size());
    return b;
}

Bytes colour_block(std::uint16_t c0, std::uint16_t c1, std::uint32_t indices) {
    return {std::uint8_t(c0), std::uint8_t(c0 >> 8), std::uint8_t(c1), std::uint8_t(c1 >> 8),
            std::uint8_t(indices), std::uint8_t(indices >> 8), std::uint8_t(indices >> 16), std::uint8_t(indices >> 24)};
}

Bytes make_png(int width, int height, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_png_to_func(fixture_detail::append, &out, width, height, channels, pixels.data(), width * channels);
    return out;
}

Bytes make_tga(int width, int height, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_tga_to_func(fixture_detail::append, &out, width, height, channels, pixels.data());
    return out;
}

render::MtfKeys test_mtf_keys() {
    render::MtfKeys k;
    k.addend = 0x3B;
    k.mask = 0xA5;
    k.signatures = std::array<std::uint32_t, 3>{0x1234ABCDu, 0x0BADF00Du, 0xC0FFEE11u};
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[std::size_t(i)] = std::uint8_t(i * 37 + 11);  // 37 is odd: a permutation
    k.table = t;
    for (std::size_t type = 1; type < k.encode_tables.size(); ++type) {
        std::array<std::uint8_t, 256> e{};
        for (int i = 0; i < 256; ++i) e[std::size_t(i)] = std::uint8_t(i * (2 * type + 1) + type * 7);
        k.encode_tables[type] = e;
    }
    return k;
}

}  // namespace vanto::test
