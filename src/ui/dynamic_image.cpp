#include "ui/dynamic_image.hpp"

#include <deque>
#include <mutex>

#include <fmt/core.h>

#include "platform/log.hpp"
#include "ui/draw_format.hpp"
#include "ui/string_hash.hpp"

namespace vanto::ui {

namespace dynamic_image_detail {

struct Table {
    std::mutex lock;
    // Looked up by a name held in place: a frame's look-ups make no heap call.
    std::unordered_map<std::string, DynamicImage, StringHash, std::equal_to<>> images;
    std::deque<std::string> order;  // names in order of first registration
    std::uint64_t bytes = 0;
    bool broken = false;
};

Table& table() {
    static Table instance;
    return instance;
}

std::string lower_ascii(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::uint64_t image_bytes(const DynamicImage& img) { return img.pixels ? img.pixels->size() : 0; }

}  // namespace dynamic_image_detail

void insert_dynamic_image(std::string_view name, std::uint32_t width, std::uint32_t height,
                          std::vector<std::uint8_t> rgba) {
    using namespace dynamic_image_detail;
    // 64-bit product: a 32-bit one wraps, and a huge size would pass with few bytes.
    const std::uint64_t need = std::uint64_t{width} * height * 4;
    if (rgba.size() < need) return;
    if (need > kMaxDynamicImageBytes) {
        log::warn("VantoClient::ui", "run-time image {} of {}x{} is too large: dropped", name, width, height);
        return;
    }
    rgba.resize(static_cast<std::size_t>(need));  // bytes beyond the picture play no part
    std::string key = lower_ascii(name);
    DynamicImage image{std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)), width, height};

    Table& t = table();
    std::lock_guard guard(t.lock);
    if (t.broken) return;
    try {
        auto [it, fresh] = t.images.try_emplace(key);
        if (fresh) {
            t.order.push_back(key);
        } else {
            t.bytes -= image_bytes(it->second);
        }
        t.bytes += image_bytes(image);
        it->second = std::move(image);
        std::size_t evicted = 0;
        // The image just stored never leaves: a replaced image keeps its place
        // in the order, so it may be the oldest one.
        while ((t.images.size() > kMaxDynamicImages || t.bytes > kMaxDynamicImageBytes) && t.order.size() > 1) {
            auto victim = t.order.begin();
            if (*victim == key) ++victim;
            auto old = t.images.find(*victim);
            t.bytes -= image_bytes(old->second);
            t.images.erase(old);
            t.order.erase(victim);
            ++evicted;
        }
        if (evicted > 0)
            log::debug("VantoClient::ui", "run-time images: {} oldest dropped to stay within bounds", evicted);
    } catch (...) {
        t.broken = true;
        throw;
    }
}

bool has_dynamic_image(std::string_view name) { return find_dynamic_image(name).has_value(); }

std::optional<DynamicImage> find_dynamic_image(std::string_view name) {
    using namespace dynamic_image_detail;
    DrawString key;
    for (const char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (t.broken) return std::nullopt;
    auto it = t.images.find(key.view());
    if (it == t.images.end()) return std::nullopt;
    return it->second;
}

std::vector<std::uint8_t> argb_to_rgba_bytes(std::span<const std::uint32_t> words) {
    std::vector<std::uint8_t> out;
    out.reserve(words.size() * 4);
    for (std::uint32_t w : words) {
        out.push_back(static_cast<std::uint8_t>(w >> 16));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 24));
    }
    return out;
}

DrawString club_badge_name(std::uint32_t club, std::uint32_t version) {
    return format_draw_string("@dyn/clubmark/{}/{}", club, version);
}

void upload_dynamic_image(ClubBadgeRegistry& registry, std::uint32_t club, std::uint32_t version,
                          std::vector<std::uint32_t> words) {
    if (words.size() != std::size_t{kClubBadgeWidth} * kClubBadgeHeight) return;
    insert_dynamic_image(club_badge_name(club, version), kClubBadgeWidth, kClubBadgeHeight, argb_to_rgba_bytes(words));
    registry.badges[club] = ClubBadge{version, std::move(words)};
}

std::optional<DrawString> dynamic_texture_name(const ClubBadgeRegistry& registry, std::uint32_t club) {
    if (club == 0) return std::nullopt;
    auto it = registry.badges.find(club);
    if (it == registry.badges.end()) return std::nullopt;
    return club_badge_name(club, it->second.version);
}

}  // namespace vanto::ui
