#pragma once
// The skill window's page: header, tabs, the tab's skill list, the shown
// skill's description with its learn and raise buttons, and the bottom bar
// with the slot strip. Drawing reads the game state and the skill interface
// state; it writes back only how far the description can scroll, which the
// window's input reads the next frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_text.hpp"
#include "skill/skill_learn.hpp"
#include "skill/skill_state.hpp"
#include "skill/skillui/state.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::skill {

inline constexpr std::uint32_t kWindowLight = 0xFFE7E5DDu;
inline constexpr std::uint32_t kWindowGrey = 0xFF888A87u;
inline constexpr std::uint32_t kWindowGold = 0xFFD6C49Cu;
inline constexpr std::uint32_t kWindowAlertNotice = 0xFFE08475u;
inline constexpr std::uint32_t kWindowPlainNotice = 0xFFACD890u;
// A notice younger than this shows above the action buttons.
inline constexpr float kWindowNoticeLife = 5.0f;

// The text upper-cased (ASCII letters) with one blank between every two
// characters, UTF-8 characters kept whole: "Dex" gives "D E X", "a b" "A   B".
std::string letter_spaced_upper(std::string_view text);

// The tab names of a class index: the class's game texts, else "Dex", "Pow",
// "Int", "Basic"; "etc" in any case reads "Basic".
std::array<std::string, 4> skill_tab_names(const data::GameTextTable* texts, std::uint32_t class_index);

// A stretch of a display line too long for one draw command's own room,
// with its offset from the line's start.
struct SkillWindowLinePiece {
    std::uint32_t begin = 0, end = 0;  // bytes of the line's text
    float x = 0;
};

// One display line of the description. A line longer than a draw command
// holds without a heap call is kept cut at its blanks (`pieces`), so a steady
// frame draws it piece by piece; a shorter one has no pieces.
struct SkillWindowLine {
    std::string text;  // headings already letter-spaced
    std::uint32_t colour = 0;
    bool heading = false;
    std::vector<SkillWindowLinePiece> pieces;
};

// What the page keeps between frames so a steady frame makes no heap call:
// the listed skills, the tab labels of the class, the description wrapped
// for the shown skill, its level and the panel's width, and the text of the
// reason the shown skill cannot be learned or raised, kept while the reason
// stays the same.
struct SkillWindowRoom {
    std::vector<std::uint32_t> list;
    std::array<std::string, 4> tab_labels;
    std::uint32_t tab_class = 0xFFFFFFFFu;
    const data::GameTextTable* tab_texts = nullptr;
    bool tabs_ready = false;
    std::vector<SkillWindowLine> lines;
    std::uint32_t lines_skill = kNoSkill;
    std::uint16_t lines_level = 0;
    bool lines_learned = false;
    float lines_width = -1.0f;
    std::size_t lines_style = 0;
    std::size_t lines_heading_style = 0;
    bool lines_ready = false;
    std::optional<LearnBlock> refusal;
    std::string refusal_text;
};

struct SkillWindowFrame {
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;  // none: the built-in tab names
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Appends the whole page; sets ui.detail_scroll_max.
void draw_skill_window(SkillUiState& ui, const game::GameState& state, const SkillState& skills,
                       ui::UiDrawList& list, const SkillWindowFrame& frame, SkillWindowRoom& room);

}  // namespace vanto::skill
