#pragma once
// What the outer pages remember between frames so that each frame rewrites a
// text only when what it shows has changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace vanto::lobby {

inline constexpr std::size_t kSlotCount = 4;

// What one character slot of the select page was last drawn with.
struct SlotShown {
    std::uint32_t character_id = 0;
    std::optional<std::uint32_t> selected;
};

// Cached values of the texts the per-frame update writes; none = never written.
struct PageRefresh {
    std::optional<std::uint32_t> info_shown;  // the character whose information is on the page
    std::array<std::optional<SlotShown>, kSlotCount> slots_shown{};
    std::optional<std::int16_t> remain_shown;
    std::optional<std::pair<std::int32_t, std::uint32_t>> label_shown_8, label_shown_9;
    std::optional<std::uint16_t> face_shown, hair_shown;
    std::optional<std::uint32_t> colour_shown;  // hair colour | face index << 16
    std::optional<float> scale_shown;
    std::uint32_t swatch_colour = 0;  // the hair colour swatch, 0xAARRGGBB
};

}  // namespace vanto::lobby
