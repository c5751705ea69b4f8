#pragma once
// The inspect window as a feature of the game stage: "Equipment" in the
// player menu, "Equip" in the chat's name menu and the party window's member
// action open it (game::open_inspect); while open it takes the frame's whole
// input, draws over the party window, and turns the player's figure by its
// drag. The request and the reply stay the game's inspect state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "character/inspect.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "game/previews.hpp"
#include "inven/inven.hpp"

namespace vanto::data {
struct GameTextTable;
}

namespace vanto::game {
class ClubNames;
class PlayerTitles;
}  // namespace vanto::game

namespace vanto::character {

// Kept between frames so a steady frame makes no heap call.
struct InspectScratch {
    SlotPlaces slots;
    inven::KeptTooltip tooltip;
    inven::TooltipLayout tooltip_layout;
    // The class line, made again when the class bits or the school change.
    std::string class_line;
    std::optional<std::pair<std::uint32_t, std::uint16_t>> class_key;
    // The notice's wrapped lines, made again when its text or width changes.
    std::vector<std::string> notice_lines;
    std::string_view notice_text;
    float notice_width = -1;
};

struct InspectDrawEnv {
    ui::FontCell& fonts;
    const inven::TooltipUi& tip;
    const game::ClubNames* clubs = nullptr;
    const game::PlayerTitles* titles = nullptr;
};

// The notice of the small panel: its title and message.
struct InspectNotice {
    std::string_view title, message;
};
InspectNotice inspect_notice(const game::InspectPreview& in);
// The class names, and "  ·  " and the school's name when the index is
// within the game's list.
std::string inspect_class_line(const game::GameState& state, std::uint32_t class_bits, std::uint16_t school);
// The tooltip's scale on a screen W wide: min((W - 24) / 300, 1.2).
float inspect_tooltip_scale(float W);
// The tooltip's top left beside its anchor, kept on the screen.
ui::UiPoint place_inspect_tooltip(const ui::UiRect& anchor, inven::TooltipSize size, float W, float H);

// The window for one frame; nothing while it is closed.
void draw_inspect_window(ui::UiDrawList& out, const game::GameState& state, InspectView& view,
                         const InspectDrawEnv& env, InspectScratch& scratch, std::uint32_t width,
                         std::uint32_t height);

class InspectWindowFeature final : public game::StageFeature,
                                   public game::GameWindows,
                                   public game::InspectPreviewView {
public:
    InspectWindowFeature(ui::FontCell* fonts, const data::GameTextTable* texts, const ui::UiConfig* config);
    std::string_view name() const override { return "inspect window"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;

    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}

    std::optional<float> inspect_preview_yaw(const game::GameState& state) const override;
    std::optional<Page> inspect_preview_page(const game::GameState& state) const override;

    InspectView& view() { return view_; }
    const InspectView& view() const { return view_; }
    bool is_open() const;

private:
    ui::FontCell* fonts_ = nullptr;
    inven::TooltipUi tip_;
    const game::GameState* state_ = nullptr;
    const game::ClubNames* clubs_ = nullptr;
    const game::PlayerTitles* titles_ = nullptr;
    InspectView view_;
    InspectScratch scratch_;
};

}  // namespace vanto::character
