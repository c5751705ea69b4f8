#include "render/texture_load.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "data/fsys.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "render/builtin_images.hpp"

namespace vanto::render {

namespace load_detail {

constexpr std::string_view kSceneTarget = "VantoClient::render::scene";

bool name_says_alpha_tested(std::string_view file_name) {
    const std::string lower = lower_ascii(file_name);
    return lower.find("_a.") != std::string::npos || lower.find("_a1.") != std::string::npos ||
           lower.find("_a2.") != std::string::npos;
}

std::uint8_t dds_alpha_kind(const DdsHeader& h, std::uint8_t from_name) {
    if (h.has_fourcc()) {
        switch (h.dxt_number()) {
            case 1: return from_name;
            case 2:
            case 3:
            case 4: return kAlphaTested;
            case 5: return kAlphaBlended;
            default: return kAlphaOpaque;
        }
    }
    if ((h.flags & (kDdsAlphaPixels | kDdsAlpha)) != 0) return h.masks[3] != 0 ? kAlphaTested : kAlphaOpaque;
    return kAlphaOpaque;
}

// The stored chain of a block-compressed file, or empty when it is incomplete.
std::vector<MipLevel> stored_dxt_chain(const DdsHeader& h, std::span<const std::uint8_t> bytes) {
    std::vector<MipLevel> levels;
    std::uint32_t w = h.width, ht = h.height;
    if (w == 0 || ht == 0) return levels;
    const std::uint32_t n = std::min<std::uint32_t>(std::uint32_t(std::bit_width(std::max(w, ht))), h.mip_count);
    if (n < 2) return levels;
    const std::uint64_t block_size = h.dxt_number() == 1 ? 8 : 16;
    std::uint64_t offset = kDdsHeaderSize;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t blocks_x = (std::uint64_t(w) + 3) / 4, blocks_y = (std::uint64_t(ht) + 3) / 4;
        std::uint64_t blocks = 0, size = 0;
        if (__builtin_mul_overflow(blocks_x, blocks_y, &blocks) || __builtin_mul_overflow(blocks, block_size, &size) ||
            size > bytes.size() - offset)
            return {};
        auto px = decode_dxt(bytes.subspan(offset, size), w, ht, h.fourcc);
        if (!px) return {};
        levels.push_back(MipLevel{w, ht, std::move(*px)});
        offset += size;
        w = std::max(w / 2, 1u);
        ht = std::max(ht / 2, 1u);
    }
    return levels;
}

std::array<std::uint32_t, 256> alpha_histogram(const MipLevel& level) {
    std::array<std::uint32_t, 256> hist{};
    for (std::size_t i = 3; i < level.pixels.size(); i += 4) ++hist[level.pixels[i]];
    return hist;
}

float coverage_from(const std::array<std::uint32_t, 256>& hist, std::uint64_t texels, float scale) {
    if (texels == 0) return 0.0f;
    std::uint64_t count = 0;
    for (int a = 0; a < 256; ++a)
        if (std::min(float(a) * scale, 255.0f) >= float(kAlphaTestThreshold)) count += hist[std::size_t(a)];
    return float(count) / float(texels);
}

}  // namespace load_detail

namespace {
constexpr char lower_ascii_char(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower_ascii_char(c);
    return out;
}

std::size_t LowerAsciiHash::operator()(std::string_view text) const noexcept {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the lowered bytes
    for (const char c : text) h = (h ^ static_cast<unsigned char>(lower_ascii_char(c))) * 1099511628211ull;
    return static_cast<std::size_t>(h);
}

bool LowerAsciiEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_ascii_char(a[i]) != lower_ascii_char(b[i])) return false;
    return true;
}

IndexedTextureFiles::IndexedTextureFiles(std::shared_ptr<const data::TextureIndex> index) : index_(std::move(index)) {}

std::optional<TextureFileHit> IndexedTextureFiles::find_texture_file(std::string_view name) const {
    auto hit = data::find_texture_file(*index_, name);
    if (!hit) return std::nullopt;
    return TextureFileHit{std::move(hit->path), hit->is_mtf};
}

std::optional<std::filesystem::path> IndexedTextureFiles::lookup_plain_texture(std::string_view lower_file_name) const {
    if (lower_file_name.ends_with(".mtf")) return std::nullopt;
    auto it = index_->by_name.find(std::string(lower_file_name));
    if (it == index_->by_name.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::uint8_t>> IndexedTextureFiles::read(const std::filesystem::path& path) const {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

namespace load_detail {

// A non-owning view of an index that outlives the call.
IndexedTextureFiles borrow(const data::TextureIndex& index) {
    return IndexedTextureFiles(std::shared_ptr<const data::TextureIndex>(std::shared_ptr<void>(), &index));
}

}  // namespace load_detail

std::optional<TextureBytes> load_texture_bytes(const data::TextureIndex& index, std::string_view name,
                                               const MtfKeys& keys) {
    return load_texture_bytes(load_detail::borrow(index), name, keys);
}

std::optional<DecodedTexture> decode_texture(const data::TextureIndex& index, std::string_view name,
                                             const MtfKeys& keys) {
    return decode_texture(load_detail::borrow(index), name, keys);
}

std::optional<TextureBytes> load_texture_bytes(const TextureFiles& files, std::string_view name,
                                               const MtfKeys& keys) {
    if (find_builtin_image(name) != nullptr) {
        auto bytes = builtin_image_bytes(name, files.embedded_assets());
        if (!bytes) return std::nullopt;
        return TextureBytes{std::vector<std::uint8_t>(bytes->begin(), bytes->end()), std::string(name)};
    }
    auto hit = files.find_texture_file(name);
    if (!hit) return std::nullopt;
    auto bytes = files.read(hit->path);
    if (!bytes) return std::nullopt;
    if (!hit->is_mtf) return TextureBytes{std::move(*bytes), std::string(name)};
    return unscramble_texture(*bytes, name, files, keys);
}

std::vector<MipLevel> build_mip_chain(MipLevel top) {
    std::vector<MipLevel> levels;
    levels.push_back(std::move(top));
    while (levels.back().width > 1 || levels.back().height > 1) {
        const MipLevel& prev = levels.back();
        MipLevel next;
        next.width = std::max(prev.width / 2, 1u);
        next.height = std::max(prev.height / 2, 1u);
        next.pixels = PixelBuffer::uninitialized(std::size_t(next.width) * next.height * 4);
        const std::size_t pw = prev.width;
        for (std::uint32_t y = 0; y < next.height; ++y) {
            const std::size_t y0 = 2 * std::size_t(y), y1 = std::min<std::size_t>(y0 + 1, prev.height - 1);
            for (std::uint32_t x = 0; x < next.width; ++x) {
                const std::size_t x0 = 2 * std::size_t(x), x1 = std::min<std::size_t>(x0 + 1, pw - 1);
                const std::uint8_t* a = &prev.pixels[(y0 * pw + x0) * 4];
                const std::uint8_t* b = &prev.pixels[(y0 * pw + x1) * 4];
                const std::uint8_t* c = &prev.pixels[(y1 * pw + x0) * 4];
                const std::uint8_t* d = &prev.pixels[(y1 * pw + x1) * 4];
                std::uint8_t* out = &next.pixels[(std::size_t(y) * next.width + x) * 4];
                for (int ch = 0; ch < 4; ++ch)
                    out[ch] = std::uint8_t((unsigned(a[ch]) + b[ch] + c[ch] + d[ch] + 2) / 4);
            }
        }
        levels.push_back(std::move(next));
    }
    return levels;
}

float alpha_coverage(const MipLevel& level, float scale) {
    return load_detail::coverage_from(load_detail::alpha_histogram(level),
                                      std::uint64_t(level.width) * level.height, scale);
}

void preserve_alpha_coverage(std::span<MipLevel> levels) {
    if (levels.empty()) return;
    const float target = alpha_coverage(levels[0], 1.0f);
    if (target <= 0.0f || target >= 1.0f) return;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        MipLevel& level = levels[i];
        const auto hist = load_detail::alpha_histogram(level);
        const std::uint64_t texels = std::uint64_t(level.width) * level.height;
        if (load_detail::coverage_from(hist, texels, 1.0f) >= target) continue;
        float lo = 1.0f, hi = 16.0f;
        for (int step = 0; step < 12; ++step) {
            const float mid = (lo + hi) / 2.0f;
            if (load_detail::coverage_from(hist, texels, mid) < target) lo = mid;
            else hi = mid;
        }
        std::array<std::uint8_t, 256> scaled{};
        for (int a = 0; a < 256; ++a) scaled[std::size_t(a)] = std::uint8_t(std::min(float(a) * hi, 255.0f));
        for (std::size_t p = 3; p < level.pixels.size(); p += 4) level.pixels[p] = scaled[level.pixels[p]];
    }
}

std::optional<DecodedTexture> decode_texture(const TextureFiles& files, std::string_view name, const MtfKeys& keys) {
    using namespace load_detail;
    auto loaded = load_texture_bytes(files, name, keys);
    if (!loaded) {
        log::warn(kSceneTarget, "3d texture not found: {}", name);
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = loaded->bytes;
    const std::uint8_t from_name = name_says_alpha_tested(loaded->file_name) ? kAlphaTested : kAlphaOpaque;

    DecodedTexture out;
    std::optional<RgbaImage> top;
    if (auto header = read_dds_header(bytes)) {
        out.alpha_kind = dds_alpha_kind(*header, from_name);
        if (header->has_fourcc() && header->dxt_number() != 0) {
            out.levels = stored_dxt_chain(*header, bytes);
            if (!out.levels.empty()) return out;
        }
        top = decode_image(bytes, loaded->file_name);
    } else {
        int channels = 0;
        top = decode_image(bytes, loaded->file_name, &channels);
        out.alpha_kind = channels == 2 || channels == 4 ? kAlphaTested : kAlphaOpaque;
    }
    if (!top) {
        log::warn(kSceneTarget, "3d texture not found: {}", name);
        return std::nullopt;
    }
    out.levels = build_mip_chain(MipLevel{top->width, top->height, std::move(top->pixels)});
    if (out.alpha_kind == kAlphaTested) preserve_alpha_coverage(out.levels);
    return out;
}

}  // namespace vanto::render
