#pragma once
// The bubbles over the speakers' heads: the speaker's name and up to four
// wrapped lines of what they said, above the name-plate anchor, nearest on
// top, fading over the last half second of their eight. Drawing only: the
// chat keeps the bubbles and drops them when they expire.
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <string>

#include "game/player_names.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
class FontSystem;
}

namespace vanto::game {
struct GameState;
}

namespace vanto::chat {

using Time = std::chrono::steady_clock::time_point;

// A bubble over a speaker's head: at most one per name, the newest last.
struct HeadChatBubble {
    std::string name;
    std::string text;
    Time since{};
};
inline constexpr std::chrono::seconds kHeadChatLife{8};

inline constexpr std::size_t kBubbleLines = 4;

struct BubbleLook {
    std::uint32_t text_size;
    float wrap_width;
    float margin_x;
    float margin_y;
    float lift;  // the bubble's bottom above the anchor
};
inline constexpr BubbleLook kPointerBubble{9, 120, 4, 3, 32};
inline constexpr BubbleLook kTouchBubble{12, 174, 6, 4, 40};

// What a frame of bubbles keeps for its storage only.
struct HeadChatScratch {
    game::PlayerNameIndex names;
    struct Placed {
        float key = 0;
        std::uint32_t order = 0;
        float sx = 0, sy = 0;
        const HeadChatBubble* bubble = nullptr;
    };
    std::vector<Placed> placed;
    std::vector<std::string_view> lines;
};

// Wraps character by character: a line breaks at its last space (dropped)
// unless that space is its first character, else before the character that
// would pass the width, so a word wider than the line is cut. Widths are the
// glyph advances in the style. The lines are views of `text`.
void wrap_bubble_text(ui::FontSystem& fonts, std::size_t style, std::string_view text, float width,
                      std::vector<std::string_view>& out);

// The bubbles of the frame at `now` for a W x H screen, appended to `out`.
void draw_head_chat(const game::GameState& state, std::span<const HeadChatBubble> bubbles, ui::FontCell& fonts,
                    std::uint32_t width, std::uint32_t height, Time now, HeadChatScratch& scratch,
                    ui::UiDrawList& out);

}  // namespace vanto::chat
