#pragma once
// The ranking window's drawing: the frame, title, tabs and column titles,
// the rows of the selected list (medals, class, school and club icons, the
// online dot, gold or kills and deaths, club records), the empty-list and
// loading texts, the scroll bar, the footer with the own rank, the update
// status and Refresh, and the icon tooltip last. The texts and the icons'
// texture look-ups are taken once (`RankingTexts`, `RankingIcons`), so a
// steady frame draws without a heap call.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ranking/ranking_state.hpp"
#include "ranking/ranking_window.hpp"
#include "ui/draw_list.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::data {
struct GameTextTable;
struct TextureIndex;
}
namespace vanto::ui {
class FontCell;
struct ClubBadgeRegistry;
}

namespace vanto::ranking {

inline constexpr std::size_t kClassIcons = 16;
inline constexpr std::size_t kSchoolIcons = 3;

// An icon's client texture (none: always the fallback box) and its two letters.
struct RankingIcon {
    std::optional<std::string_view> texture;
    std::string_view fallback;
};
extern const std::array<RankingIcon, kClassIcons> kRankingClassIcons;
extern const std::array<RankingIcon, kSchoolIcons> kRankingSchoolIcons;
extern const std::array<std::string_view, kClassIcons> kRankingClassNames;

// The rank's colour above the medals.
std::uint32_t ranking_rank_colour(std::uint64_t rank);
std::uint32_t ranking_alliance_colour(std::uint16_t alliance);

// The window's texts from the in-game table, with the built-in ones where a
// key or index is missing.
struct RankingTexts {
    std::string title;
    std::array<std::string, kRankingCategories> tabs;
    // Column titles: [0] the Kill and class lists, [1] Rich, [2] Guild.
    std::array<std::array<std::string, 8>, 3> columns;
    std::vector<std::string> grades;  // CLUB_GRADE by grade, empty where missing
    const data::GameTextTable* table = nullptr;
};
RankingTexts load_ranking_texts(const data::GameTextTable* table);
// The grade's text: CLUB_GRADE of that index, else the number.
std::string ranking_grade_text(const RankingTexts& texts, std::uint16_t grade);

// Whether the client's texture index knows each icon's texture.
struct RankingIcons {
    std::array<bool, kClassIcons> classes{};
    std::array<bool, kSchoolIcons> schools{};
};
RankingIcons find_ranking_icons(const data::TextureIndex* textures);

// Draws the icon over `rect`: the client texture when it is known, else the
// dark box with its two letters; nothing for an entry without a texture name
// at all (an empty optional and an empty fallback).
void draw_ranking_icon(ui::UiDrawList& list, ui::FontCell& fonts, const RankingIcon& icon, bool known,
                       const ui::UiRect& rect, std::uint32_t text_size);

struct RankingLook {
    ui::FontCell& fonts;
    const RankingTexts& texts;
    const RankingIcons& icons;
    const ui::ClubBadgeRegistry* badges = nullptr;
    const std::vector<std::string>* school_names = nullptr;  // the game's, by school
    std::uint32_t own_character = 0;
    std::uint32_t own_club = 0;
    bool touch = false;
    std::uint32_t width = 0, height = 0;
};

// Room a frame reuses.
struct RankingScratch {
    std::vector<RankingEntry> rows;
    ui::RichLine runs;
    std::string text;
};

// The tooltip's text over the cursor, if any.
std::optional<std::string_view> ranking_tooltip(const RankingState& s, const RankingLook& look,
                                                const RankingLayout& l, const std::vector<RankingEntry>& rows);

// Nothing while the window is closed.
void draw_ranking_window(ui::UiDrawList& list, const RankingState& s, const RankingLook& look,
                         RankingScratch& scratch);

}  // namespace vanto::ranking
