#pragma once
// The quick skill tray of the desktop layout: a strip of ten slots of the
// current skill page with a page tab, a slot-end area and a button below that
// opens the skill window. Its rectangles come from the interface
// configuration, each control that the configuration lacks taking its
// built-in place; the skill bar's input hit-tests them and the drawing draws
// from the same record, with an information box about the skill under the
// pointer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_text.hpp"
#include "rules/skills.hpp"
#include "skill/skillui/state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::skill {

inline constexpr std::size_t kTraySlotsShown = 10;

// One control's image: its texture name and texture rectangle (no name: the
// configuration lacks the control).
struct TrayImage {
    std::string texture;
    ui::UiRect uv;
};

struct QuickSkillTrayLayout {
    ui::UiRect window;
    std::array<ui::UiRect, kTraySlotsShown> slots{};
    ui::UiRect slot_end;
    // Relative to a slot's top-left corner.
    ui::UiRect image, mouse_over, slot_number;
    ui::UiRect tab_button;
    ui::UiRect close_button;
    ui::UiRect basic_slot;
    ui::UiRect skill_window_button;
    TrayImage slot_image, slot_end_image, mouse_over_image, close_image, basic_slot_image;
};

QuickSkillTrayLayout quick_skill_tray_layout(const ui::UiConfig& config);

// The layout kept while the configuration stays the same one, so the controls
// are looked up once per configuration and not every frame.
class TrayLayoutCache {
public:
    const QuickSkillTrayLayout& get(const ui::UiConfig* config);

private:
    const ui::UiConfig* config_ = nullptr;
    bool built_ = false;
    QuickSkillTrayLayout layout_;
};

// The information box's colours.
inline constexpr std::uint32_t kTrayNameColour = 0xFF98FB98u;
inline constexpr std::uint32_t kTrayLineColour = 0xFFE0E0E0u;
inline constexpr std::uint32_t kTrayWeaponColour = 0xFFD6C49Cu;
inline constexpr std::uint32_t kTrayBoxFill = 0xD0101018u;
inline constexpr std::uint32_t kTrayBoxBorder = 0xFF707080u;
inline constexpr std::uint32_t kTrayButtonFill = 0xC0202028u;
inline constexpr std::uint32_t kTrayButtonBorder = 0xFF808090u;
inline constexpr std::uint32_t kTrayButtonText = 0xFFE0E0E0u;
inline constexpr std::uint32_t kTraySelectedFrame = 0xFFFFD040u;

// "ally / self", "enemy", "ground", ...
std::string_view skill_target_text(std::uint32_t target_mode, std::uint32_t target_side);

// One line of the information box with its colour.
struct TrayInfoLine {
    std::string text;
    std::uint32_t colour = 0;
};
// The information box's five lines about a skill the own character sees on
// its bar: name and level, target and range, costs, weapon, cooldown and
// duration.
std::array<TrayInfoLine, 5> tray_info_lines(const game::GameState& state, const rules::SkillData& skill);

// What the tray's drawing borrows of the interface.
struct TrayDrawContext {
    ui::FontCell& fonts;
    const data::GameTextTable* texts = nullptr;  // none: the page tab falls back to the key name
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::size_t label_style = 0;
    std::size_t info_style = 0;
};

void draw_quick_skill_tray(ui::UiDrawList& list, const TrayDrawContext& context, const SkillUiState& ui,
                           const game::GameState& state, const QuickSkillTrayLayout& layout);

}  // namespace vanto::skill
