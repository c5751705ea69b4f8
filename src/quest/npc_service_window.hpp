#pragma once
// The NPC service window: walking up to a clicked NPC, opening the
// conversation (its talk file, the menu, the quest offers), the talk and
// travel pages' clicks and keys, the travel request and its time-out, the
// Capture-the-Flag flag NPCs, and closing when the player walks away.
//
// The window's one status line is GameState::npc_service_line: the server's
// answers to the healer and the respawn point write it from the game
// folder, and every text below goes there too.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "quest/npc_talk_data.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct FrameInput;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::quest {

enum class NpcWindowPage : std::uint64_t { TravelList = 0, TravelChosen = 1, Talk = 2 };

// One destination of the travel page (bus_travel.hpp builds the list).
struct TravelDestination {
    std::string map_name;
    std::string stop_name;
    std::uint32_t station_id = 0;
    std::uint32_t map_id = 0;
};

// One quest the NPC can give (kind 3) or continue (kind 4) right now.
struct NpcQuestOffer {
    std::string label;
    std::uint32_t talk_index = 0;
    std::uint32_t kind = 0;
    std::uint32_t quest_id = 0;
};

struct NpcServiceWindow {
    NpcWindowPage page = NpcWindowPage::Talk;
    std::uint64_t chosen_destination = 0;
    std::optional<std::uint64_t> map_list_page;
    std::vector<TravelDestination> destinations;
    std::optional<platform::SteadyClock::time_point> pending_since;
    std::uint64_t group_index = 0;
    std::uint64_t list_page = 0;
    bool maps_view = false;
    std::string npc_name;
    std::string greeting;
    std::vector<NpcService> services;
    std::vector<NpcQuestOffer> quest_offers;
    std::vector<NpcTalkQuest> talk_quests;
    std::uint64_t menu_page = 0;
    std::uint32_t npc_bound = 0;
    std::uint32_t npc_id = 0;
    std::uint16_t npc_kind = 0;
    std::uint32_t approach_pending = 0;
    std::uint32_t approach_npc_id = 0;
    std::uint16_t approach_npc_kind = 0;
    std::uint8_t window_open = 0;
};

// Distances of the approach and of walking away, added to the two body radii.
inline constexpr std::uint16_t kNpcTalkRange = 32;
inline constexpr std::uint16_t kNpcLeaveRange = 50;
// The horizontal reach of a character that has stopped walking, times the talk range.
inline constexpr float kNpcStoppedReach = 1.6f;
// A travel request unanswered this long is given up.
inline constexpr auto kTravelRequestTimeout = std::chrono::seconds(10);

// Flag NPCs (Capture the Flag) read the battle through these, offered by
// the battlefield's owner; none offered: no battle is running.
class CaptureFlagBattle {
public:
    virtual ~CaptureFlagBattle() = default;
    // The battle's state (2 while it runs).
    virtual std::uint32_t capture_flag_phase(const game::GameState& state) const = 0;
    // Whether team 0 or 1 carries a flag now.
    virtual bool team_carries_flag(const game::GameState& state, std::uint32_t team) const = 0;
    // The player's two Capture-the-Flag team fields.
    virtual std::array<std::uint32_t, 2> own_flag_teams(const game::GameState& state) const = 0;
};
inline constexpr std::uint32_t kCaptureFlagRunning = 2;

// What the window reaches beyond the game state: the service actions (the
// menu's table) and the battle of the flag NPCs. Both may be absent.
class NpcServiceActions;
struct NpcWindowLinks {
    NpcServiceActions* actions = nullptr;
    const CaptureFlagBattle* flag_battle = nullptr;
};

// Starts the approach to the interaction target (set by game::talk_to_actor,
// which has already started the walk) and runs the tick at once.
void begin_npc_approach(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                        const NpcWindowLinks& links);

// Once per frame: the travel time-out, the approach, the flag NPCs, the
// opening of the conversation and walking away.
void tick_npc_dialogue(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                       const NpcWindowLinks& links);

// Once per frame before the window is drawn: its clicks and keys. True when
// the window was open as the call began (it then took the pointer).
bool update_npc_service_window(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                               const ui::FrameInput& in, std::uint32_t width, std::uint32_t height,
                               const NpcWindowLinks& links);

// Closes the window (the record stays until the next conversation).
inline void close_npc_service_window(NpcServiceWindow& w) { w.window_open = 0; }

// The talk panel's geometry for an interface of width x height.
struct NpcTalkLayout {
    float pw = 0, left = 0, right = 0, bottom = 0;
    std::uint64_t rows = 1;  // menu rows per page
};
NpcTalkLayout npc_talk_layout(std::uint32_t width, std::uint32_t height);

// The travel panel's geometry (narrow below 900 pixels, wide from there).
struct NpcTravelLayout {
    bool wide = false;
    float pw = 0, ph = 0, left = 0, top = 0, right = 0, bottom = 0;
    std::uint64_t list_rows = 1;
    std::uint64_t map_rows = 1;  // the wide layout's map list
};
NpcTravelLayout npc_travel_layout(std::uint32_t width, std::uint32_t height);
inline constexpr std::uint32_t kNpcTravelWideFrom = 900;

}  // namespace vanto::quest
