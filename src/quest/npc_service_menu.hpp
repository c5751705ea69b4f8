#pragma once
// The talk page's menu: the quest offers in front of the file's services,
// the tab row, and the table of service actions. Each owner of a service
// (the healer and the respawn point here, the travel page, the workshop,
// the shops, the locker, the clubs) registers its action in the table when
// its feature attaches; a service nobody registered answers "<name> is not
// available yet.".
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quest/npc_service_window.hpp"

namespace vanto::quest {

// Rebuilds the quest offers from the window's quest talks and the player's
// quests, puts their entries in front of the menu and turns it to page 0.
void refresh_npc_quest_offers(NpcServiceWindow& w, const game::GameState& state);

struct NpcWindowTab {
    bool has_action = false;
    std::uint64_t service = 0;
    std::string_view label;
    std::uint64_t icon = 0;  // cell of the field-actions icon grid
};
// TALK, then SHOP (the first buy or shop entry) and TRAVEL when the menu has them.
std::vector<NpcWindowTab> npc_window_tabs(const std::vector<NpcService>& services);
// The same tabs written in place (at most three), for the drawing's frames; returns how many.
std::size_t npc_window_tabs_into(const std::vector<NpcService>& services, std::array<NpcWindowTab, 3>& tabs);

// What a service action is given.
struct NpcServiceCall {
    NpcServiceWindow& window;
    game::GameState& state;
    net::NetSession& session;
    std::uint64_t service = 0;
    std::uint32_t npc_id = 0;
    std::uint16_t npc_kind = 0;
};
using NpcServiceAction = std::function<void(NpcServiceCall&)>;

// The service actions by service id. A second registration of one id is
// refused (false): two owners of one service are an attach error.
class NpcServiceActions {
public:
    bool register_action(std::uint64_t service, NpcServiceAction action);
    // Runs the service's action, or shows that it is not available yet.
    void run(NpcServiceCall& call) const;
    // Quest offers (1000 + k) go to the quest accept when one is registered.
    bool register_quest_accept(std::function<void(NpcServiceCall&, std::uint64_t offer)> accept);

private:
    std::array<NpcServiceAction, kNpcServiceCount> actions_{};
    std::function<void(NpcServiceCall&, std::uint64_t)> accept_;
};

// The actions of the services this module owns (restore health, respawn point).
void register_npc_core_actions(NpcServiceActions& table);

// The texts of the status line.
inline constexpr std::string_view kRestoringText = "Restoring…";
inline constexpr std::string_view kRestoreMissingText = "This NPC's restoration action could not be loaded.";
inline constexpr std::string_view kSettingRespawnText = "Setting respawn point…";
inline constexpr std::string_view kNoTravelText = "This NPC has no travel destinations.";

// The request types of the two services.
inline constexpr std::uint32_t kRestoreHealthRequest = 3397;
inline constexpr std::uint32_t kRespawnPointRequest = 3395;

}  // namespace vanto::quest
