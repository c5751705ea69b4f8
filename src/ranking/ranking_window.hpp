#pragma once
// The ranking window's geometry and input. The layout is a fixed 728 x 462
// design scaled to the screen, with a pointer and a touch variant; drawing,
// input and the input gate all take it from `ranking_window_layout`.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ranking/ranking_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ranking {

inline constexpr float kRankingDesignWidth = 728.0f;
inline constexpr float kRankingDesignHeight = 462.0f;
inline constexpr float kRankingRowDesign = 33.0f;
// The scroll bar's lane at the list's right, which hits no row.
inline constexpr float kRankingBarLane = 10.0f;

struct RankingLayout {
    float scale = 1.0f;
    std::uint32_t text_size = 9;
    float row_height = 33.0f;
    ui::UiRect window, title, close, header, list, footer, refresh;
    std::array<ui::UiRect, kRankingCategories> tabs{};
};

RankingLayout ranking_window_layout(std::uint32_t w, std::uint32_t h, bool touch);

// The pointer-layout window rectangle (the input gate's question).
ui::UiRect ranking_gate_rect(std::uint32_t w, std::uint32_t h);

struct RankingHit {
    RankingTarget target = RankingTarget::none;
    std::uint64_t index = 0;
};
// The filled-row list index under (x, y), if any: the list must hold the
// point, left of the scroll bar's lane, and not in the 2-pixel gap under a row.
std::optional<std::size_t> ranking_row_at(const RankingLayout& l, std::size_t rows, float scroll, float x, float y);
RankingHit ranking_hit(const RankingLayout& l, std::size_t rows, float scroll, float x, float y, bool touch);

// How far the selected list can move.
float ranking_max_scroll(const RankingLayout& l, std::size_t rows);

// One frame's input while the window is open (nothing while it is closed);
// true when the window took the frame's pointer. `rows` is room the step
// reuses for the filled rows.
bool update_ranking_window(RankingState& s, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch,
                           std::vector<RankingEntry>& rows);

}  // namespace vanto::ranking
