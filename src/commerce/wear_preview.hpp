#pragma once
// The wear preview as the shops open it: the own character's look dressed in
// the pieces an item puts on, handed to the off-screen figure of the game
// state, and the "ITEM PREVIEW" panel that shows it (kept here, drawn in its
// own row of the frame, closed by its own input).
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/stage_feature.hpp"
#include "platform/clock.hpp"
#include "worldmap/wear_preview.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::commerce {

inline constexpr std::string_view kCannotWearText = "Your character can't wear this item";
inline constexpr std::size_t kWearPreviewPieces = 21;
inline constexpr std::uint32_t kWearPreviewReady = 0;

// Opens the preview of `item_id` on the own character; false (with the alert
// notice for an item the class cannot wear) when nothing opened. An open
// preview of another item is replaced; a refused item leaves it as it was.
bool wear_preview(game::GameState& state, worldmap::WearPreviewState& panel, std::uint32_t item_id);

// The panel: its state, input and drawing as a part of the commerce feature.
class WearPreviewPanel {
public:
    explicit WearPreviewPanel(ui::FontCell* fonts = nullptr) : fonts_(fonts) {}
    void attach(game::StageHost& host);
    void leaving(game::GameState& state);

    // The opener the PREVIEW buttons call.
    void open(game::GameState& state, std::uint32_t item_id);
    const worldmap::WearPreviewState& state() const { return panel_; }
    const worldmap::WearPreviewInput& input() const { return input_; }

private:
    ui::FontCell* fonts_ = nullptr;
    worldmap::WearPreviewState panel_;
    worldmap::WearPreviewInput input_;
    std::optional<platform::SteadyClock::time_point> shown_since_;  // the panel's first frame, for its marquee
};

}  // namespace vanto::commerce
