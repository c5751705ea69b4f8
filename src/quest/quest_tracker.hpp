#pragma once
// The tracked-quest panel on the field HUD (the quest's title, its next
// objective or that the rewards wait; a tap opens the quest window on it) and
// the quest accept of the NPC service window's quest offers.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/quest_book.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::quest {

struct NpcServiceWindow;

// The accept (646) and quest-talk (661) requests: NPC id, talk index, quest id.
inline constexpr std::uint32_t kQuestAcceptCode = 646;
inline constexpr std::uint32_t kQuestTalkCode = 661;
inline constexpr std::uint32_t kQuestOfferKind = 3;

struct QuestTrackerState {
    bool pressed = false;    // a press on the panel waits for its release
    bool on_button = false;  // and it began on the AUTO button
};

// The AUTO button inside the panel: 44 wide, 6 in from the top and right.
ui::UiRect quest_tracker_button(const ui::UiRect& panel);

// The panel's default rectangle on a w x h screen (HUD element 28), or none
// while no tracked quest is in progress or `hidden` (a window takes the input).
std::optional<ui::UiRect> quest_tracker_rect(const game::QuestBook& book, bool touch, bool hidden, std::uint32_t w,
                                             std::uint32_t h);

// One frame of the panel's input, `in` already moved into the panel's default
// place. True when the panel took the pointer; `open_window` is set when a tap
// on the panel's body asks for the quest window, `auto_button` (when given)
// when a tap on the AUTO button switches automatic questing.
bool handle_quest_tracker_input(QuestTrackerState& t, const std::optional<ui::UiRect>& panel, const ui::FrameInput& in,
                                bool& open_window, bool* auto_button = nullptr);

// The panel's commands at its default place (the frame's panel placer moves them).
void draw_tracked_quest_panel(const QuestTrackerState& t, const game::QuestBook& book, ui::FontCell& fonts,
                              const ui::UiRect& panel, ui::UiDrawList& out);

// The NPC window's quest offer `index`: a kind-3 offer sends 646 and says
// "Accepting <title>…", any other sends 661 and closes the window; both track
// the quest. Nothing without a bound NPC or for an index past the offers.
void accept_quest(NpcServiceWindow& w, game::GameState& state, net::NetSession& session, std::size_t index);

}  // namespace vanto::quest
