#pragma once
// The competition window's frame (background, title, close box, tabs, page
// box, bottom Close button) and the drawing conventions its three pages
// share: control rectangles by section origin with built-in fallbacks, line
// boxes, image controls with a solid fallback, and the school emblems.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "battle/competition_text_cache.hpp"
#include "battle/competition_window.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::battle {

inline constexpr std::array<std::uint32_t, 4> school_colours{0xFF4FA3FF, 0xFFFF6B5A, 0xFF6BE07A, 0xFF9A9A9A};
inline constexpr std::array<std::uint32_t, 2> team_colours{0xFFD83A3A, 0xFF3A78D8};
inline constexpr std::array<std::string_view, 4> school_emblem_controls{
    "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL0", "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL1",
    "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL2", "COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL_NONE"};
inline constexpr std::uint32_t kPageMapColour = 0xFF20262A;
// The page box's design rectangle and the page section's origin.
inline constexpr ui::UiPoint kPageOrigin{3, 41};

// A control id with a number appended, held without a heap call.
class ControlId {
public:
    ControlId(std::string_view base, std::uint32_t n);
    // The parts one after the other.
    static ControlId joined(std::string_view a, std::string_view b, std::string_view c = {});
    std::string_view view() const { return {bytes_.data(), size_}; }

private:
    ControlId() = default;
    std::array<char, 96> bytes_{};
    std::size_t size_ = 0;
};

// The control's rectangle at (origin + its position), or the fallback design
// rectangle at (origin + its position) when the configuration has no such control.
ui::UiRect page_control_rect(const CompetitionLayout& l, const ui::UiConfig& config, std::string_view id,
                             ui::UiPoint origin, float x, float y, float w, float h);
// The origin of a section placed by a group control: the page origin plus
// the group's position (its fallback when missing); its size is never used.
ui::UiPoint section_origin(const ui::UiConfig& config, std::string_view group, float gx, float gy);

void draw_page_line_box(ui::UiDrawList& list, const ui::UiRect& rect);
// The control's texture, else a solid quad in the fallback colour.
void draw_image_control(ui::UiDrawList& list, const ui::UiConfig& config, std::string_view id, const ui::UiRect& rect,
                        std::uint32_t fallback);
// The named control's texture, else the school's emblem image, else a box in the school's colour.
void draw_school_emblem(ui::UiDrawList& list, const ui::UiConfig& config, std::optional<std::string_view> id,
                        const ui::UiRect& rect, std::uint32_t school);

// What a page draws with: the list, the look and the layout, with the text
// placements in the layout's font size.
struct PageCanvas {
    ui::UiDrawList& list;
    const CompetitionLook& look;
    const CompetitionLayout& layout;
    const CompetitionTexts& texts;

    ui::UiRect control(std::string_view id, ui::UiPoint origin, float x, float y, float w, float h) const {
        return page_control_rect(layout, look.config, id, origin, x, y, w, h);
    }
    void line_box(const ui::UiRect& r) const { draw_page_line_box(list, r); }
    void left(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const;
    void right(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const;
    void centre(const ui::UiRect& r, std::uint32_t colour, std::string_view text) const;
    void runs(const ui::UiRect& r, const ui::RichLine& line) const;
    // Wrapped into the texts' paragraph `slot`, kept while size and width stay.
    void paragraph(const ui::UiRect& r, const ui::RichText& lines, std::size_t slot) const;
    void button(const ui::UiRect& r, std::string_view label, bool selected) const;
    // floor(15 x scale) pixels.
    float line_height() const;
};

// The window at the layout: frame, title, close box, tabs, page box, the
// selected page and the bottom Close button, in that order.
void build_competition_window(const game::GameState& state, const BattleState& battle, const CompetitionLook& look,
                              const CompetitionLayout& layout, ui::UiDrawList& list);

}  // namespace vanto::battle
