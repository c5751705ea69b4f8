#pragma once
// Run-time images: pictures made while the program runs (club badges, pictures
// the player picks, preview pictures), registered under "@dyn/" sprite names in
// one process-wide table that the interface renderer reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/draw_list.hpp"

namespace vanto::ui {

inline constexpr std::string_view kDynamicImagePrefix = "@dyn/";

// The table is bounded: past these totals the oldest registered images leave it
// (a renderer that already made their textures keeps them).
inline constexpr std::size_t kMaxDynamicImages = 4096;
inline constexpr std::uint64_t kMaxDynamicImageBytes = 256ull << 20;

struct DynamicImage {
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // RGBA, rows top first
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Registers (or replaces) the image under the ASCII-lower-cased name; pixels
// fewer than width x height x 4 bytes are dropped and nothing changes. Any thread.
void insert_dynamic_image(std::string_view name, std::uint32_t width, std::uint32_t height,
                          std::vector<std::uint8_t> rgba);
bool has_dynamic_image(std::string_view name);
// The renderer's lookup: a shared reference to the pixels, taken under the lock.
std::optional<DynamicImage> find_dynamic_image(std::string_view name);

// 0xAARRGGBB words to R, G, B, A bytes.
std::vector<std::uint8_t> argb_to_rgba_bytes(std::span<const std::uint32_t> words);

inline constexpr std::uint32_t kClubBadgeWidth = 16;
inline constexpr std::uint32_t kClubBadgeHeight = 11;

struct ClubBadge {
    std::uint32_t version = 0;
    std::vector<std::uint32_t> pixels;  // 176 words, 0xAARRGGBB, rows top first
};

// Badges per club id; main thread only.
struct ClubBadgeRegistry {
    std::unordered_map<std::uint32_t, ClubBadge> badges;
};

// "@dyn/clubmark/<club>/<version>".
DrawString club_badge_name(std::uint32_t club, std::uint32_t version);
// Records a 16 x 11 badge; any other pixel count is dropped and nothing changes.
void upload_dynamic_image(ClubBadgeRegistry& registry, std::uint32_t club, std::uint32_t version,
                          std::vector<std::uint32_t> words);
// The newest badge's sprite name; none for club 0 or an unknown club.
std::optional<DrawString> dynamic_texture_name(const ClubBadgeRegistry& registry, std::uint32_t club);

}  // namespace vanto::ui
