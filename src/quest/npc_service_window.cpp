#include "quest/npc_service_window.hpp"

#include <algorithm>
#include <cmath>

#include "data/keys.hpp"
#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "land/maps_list.hpp"
#include "net/npc_wire.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "quest/bus_travel.hpp"
#include "quest/npc_service_menu.hpp"
#include "rules/crows.hpp"
#include "ui/frame_input.hpp"

namespace vanto::quest {

namespace {

constexpr std::string_view kTravelTimedOutText = "Couldn't travel. Try again.";
constexpr std::string_view kDestinationUnavailableText = "This destination is currently unavailable.";
constexpr std::string_view kNoTicketText = "You need a Bus Ticket to travel.";
constexpr std::string_view kTravellingText = "Travelling…";
constexpr std::string_view kFlagOutsideBattle = "The flag can only be taken during the battle";
constexpr std::string_view kFlagNoTeam = "You are not in a Capture the Flag team";
constexpr std::string_view kFlagAlreadyCarried = "Your team is already carrying the flag";
constexpr std::string_view kFlagOwn = "That is your own flag - take the enemy's flag!";

float distance3(math::Vec3 a, math::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
float distance_xz(math::Vec3 a, math::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
// The radii and a reach as the 16-bit sum the ranges are measured in.
float reach_of(const game::FieldPlayer& npc, const game::FieldPlayer& own, std::uint16_t extra) {
    return static_cast<float>(static_cast<std::uint16_t>(npc.body_radius + own.body_radius + extra));
}

// Stops the own character where it stands and tells the server so.
void stop_own_character(game::GameState& state, net::NetSession& session) {
    game::FieldPlayer& own = state.own_actor;
    own.path.clear();
    state.move_target.active = 0;
    if (!state.offline) game::send_move_request(session, game::own_move_flags(state), own.position, own.position);
}

const data::DataKeys& talk_keys(const game::GameState& state) {
    static const data::DataKeys kNoKeys{};
    return state.status.marks_source.keys ? *state.status.marks_source.keys : kNoKeys;
}

bool sells_goods(const rules::CrowData& crow) {
    return crow.sale_list_flag != 0 ||
           std::any_of(crow.sale_files.begin(), crow.sale_files.end(), [](const std::string& s) { return !s.empty(); });
}

void open_conversation(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                       const rules::CrowData& crow, std::string name) {
    NpcTalkData talk;
    if (!crow.talk_file.empty()) {
        auto loaded = load_npc_talk(state.status.marks_source.root, talk_keys(state), crow.talk_file);
        if (loaded)
            talk = std::move(*loaded);
        else
            log::warn(kNpcDialogueLog, "{}", loaded.error().full());
    }
    if (talk.services.empty() && sells_goods(crow))
        talk.services.push_back({std::string(npc_service_name(kServiceBuySell)), std::nullopt, false, 0, kServiceBuySell});
    w.page = NpcWindowPage::Talk;
    w.npc_name = std::move(name);
    w.greeting = std::move(talk.greeting);
    w.services = std::move(talk.services);
    state.npc_service_line.clear();
    w.quest_offers.clear();
    w.talk_quests = std::move(talk.talk_quests);
    w.menu_page = 0;
    w.npc_bound = 1;
    w.npc_id = w.approach_npc_id;
    w.npc_kind = w.approach_npc_kind;
    w.approach_pending = 0;
    w.window_open = 1;
    refresh_npc_quest_offers(w, state);
    stop_own_character(state, session);
    game::reset_own_pending_action(state, session);
}

void take_flag(NpcServiceWindow& w, game::GameState& state, net::NetSession& session, std::uint32_t flag_team,
               const CaptureFlagBattle* battle) {
    w.approach_pending = 0;
    if (!state.own_actor.path.empty()) stop_own_character(state, session);
    auto notice = [&state](std::string_view text) { game::push_notice(state.player_state.notices, std::nullopt, text, true); };
    if (!battle || battle->capture_flag_phase(state) != kCaptureFlagRunning) {
        notice(kFlagOutsideBattle);
        return;
    }
    const std::array<std::uint32_t, 2> teams = battle->own_flag_teams(state);
    const std::optional<std::uint32_t> team =
        teams[0] < 2 ? std::optional(teams[0]) : teams[1] < 2 ? std::optional(teams[1]) : std::nullopt;
    if (!team) {
        notice(kFlagNoTeam);
        return;
    }
    const bool enemy_flag = (flag_team == 2 && *team == 0) || (flag_team == 1 && *team == 1);
    if (enemy_flag && !battle->team_carries_flag(state, *team)) {
        net::send_routed(session, net::build_take_flag_request(w.approach_npc_id, state.own_id));
        return;
    }
    notice(enemy_flag ? kFlagAlreadyCarried : kFlagOwn);
}

bool inside(float x, float y, float l, float t, float r, float b) { return x >= l && x <= r && y >= t && y <= b; }

void run_service(NpcServiceWindow& w, game::GameState& state, net::NetSession& session, std::uint64_t service,
                 const NpcWindowLinks& links) {
    if (w.npc_bound != 1) return;
    NpcServiceCall call{w, state, session, service, w.npc_id, w.npc_kind};
    if (links.actions) {
        links.actions->run(call);
    } else if (service < kNpcServiceCount) {
        state.npc_service_line = fmt::format("{} is not available yet.", npc_service_name(service));
    }
}

bool update_talk_page(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                      const ui::FrameInput& in, std::uint32_t width, std::uint32_t height,
                      const NpcWindowLinks& links) {
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        close_npc_service_window(w);
        return true;
    }
    if (!ui::button_released(in.left)) return true;
    const NpcTalkLayout l = npc_talk_layout(width, height);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    if (inside(x, y, l.right - 49, 9, l.right - 5, 53.999f)) {
        close_npc_service_window(w);
        return true;
    }
    if (inside(x, y, l.left + 14, l.bottom - 48, l.right - 14, l.bottom - 6)) {
        close_npc_service_window(w);
        return true;
    }
    const std::uint64_t count = w.services.size();
    const float arrows_y = l.bottom - 48 - static_cast<float>(l.rows) * 44 - 34;
    if (inside(x, y, l.left + 14, arrows_y, l.left + 56, arrows_y + 32)) {
        if (w.menu_page > 0) --w.menu_page;
        return true;
    }
    if (inside(x, y, l.right - 56, arrows_y, l.right - 14, arrows_y + 32)) {
        if (l.rows * (w.menu_page + 1) < count) ++w.menu_page;
        return true;
    }
    const std::uint64_t first = l.rows * w.menu_page;
    const std::uint64_t shown = first < count ? std::min(l.rows, count - first) : 0;
    for (std::uint64_t j = 0; j < shown; ++j) {
        const float top = l.bottom - 48 - static_cast<float>(shown - j) * 44;
        if (inside(x, y, l.left + 14, top, l.right - 14, top + 44)) {
            run_service(w, state, session, w.services[first + j].service, links);
            return true;
        }
    }
    const std::vector<NpcWindowTab> tabs = npc_window_tabs(w.services);
    const float tab_w = (l.pw - 28) / static_cast<float>(tabs.size());
    for (std::size_t k = 0; k < tabs.size(); ++k) {
        const float left = l.left + 14 + static_cast<float>(k) * tab_w;
        if (tabs[k].has_action && inside(x, y, left, 53, left + tab_w, 95)) {
            run_service(w, state, session, tabs[k].service, links);
            return true;
        }
    }
    return true;
}

void close_maps_view(NpcServiceWindow& w) {
    w.maps_view = false;
    w.list_page = 0;
}
void choose_group(NpcServiceWindow& w, std::uint64_t group) {
    w.group_index = group;
    close_maps_view(w);
    w.page = NpcWindowPage::TravelList;
}

void send_travel(NpcServiceWindow& w, game::GameState& state, net::NetSession& session) {
    const TravelDestination& d = w.destinations[w.chosen_destination];
    if (!land::find_map_entry(state.map_list, data::NativeId{d.map_id})) {
        state.npc_service_line = std::string(kDestinationUnavailableText);
        return;
    }
    if (w.npc_bound == 0 || state.own_actor.dead) return;
    const game::FieldPlayer* npc = game::find_actor(state, w.npc_id, w.npc_kind);
    if (!npc || npc->dead) return;
    const net::ItemRecord* ticket = find_bus_ticket(state);
    if (!ticket) {
        state.npc_service_line = std::string(kNoTicketText);
        return;
    }
    net::send_routed(session, net::build_travel_request(ticket->cell_x, ticket->cell_y, w.npc_id, d.station_id));
    w.pending_since = state.clock->now();
    state.npc_service_line = std::string(kTravellingText);
}

bool update_travel_page(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                        const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    const NpcTravelLayout l = npc_travel_layout(width, height);
    const bool released = ui::button_released(in.left);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool back = ui::key_pressed(in, platform::kKeyEscape) ||
                      (released && inside(x, y, l.right - 49, l.top + 4, l.right - 5, l.top + 48)) ||
                      (released && l.wide && inside(x, y, 222, 5, 266, 49.999f));
    if (back) {
        if (w.maps_view) {
            close_maps_view(w);
        } else {
            w.destinations.clear();
            w.page = NpcWindowPage::Talk;
            state.npc_service_line.clear();
        }
        return true;
    }
    if (!released) {
        if (!l.wide || w.pending_since || in.wheel == 0) return true;
    }
    if (released && inside(x, y, l.left + 16, l.bottom - 60, l.right - 16, l.bottom - 16)) {
        if (w.maps_view) {
            close_maps_view(w);
        } else if (!w.pending_since && w.page == NpcWindowPage::TravelChosen &&
                   w.chosen_destination < w.destinations.size()) {
            send_travel(w, state, session);
        }
        return true;
    }
    if (w.pending_since) return true;
    const std::vector<TravelMapGroup> groups = travel_map_groups(w.destinations);
    const std::uint64_t group_count = groups.size();
    if (l.wide && x <= 272 && y >= 0 && y <= static_cast<float>(height)) {
        const std::uint64_t last = group_count > 0 ? (group_count - 1) / l.map_rows : 0;
        const std::uint64_t p = std::min(w.map_list_page.value_or(w.group_index / l.map_rows), last);
        const float h = static_cast<float>(height);
        if (in.wheel > 0 || (released && inside(x, y, 13, h - 47, 61, h - 11))) {
            w.map_list_page = p > 0 ? p - 1 : 0;
            return true;
        }
        if (in.wheel < 0 || (released && inside(x, y, 211, h - 47, 259, h - 11))) {
            if ((p + 1) * l.map_rows < group_count) w.map_list_page = p + 1;
            return true;
        }
        if (!released) return true;
        for (std::uint64_t i = 0; i < l.map_rows; ++i) {
            const std::uint64_t g = p * l.map_rows + i;
            if (g >= group_count) break;
            const float top = 59 + 44 * static_cast<float>(i);
            if (inside(x, y, 13, top, 259, top + 44)) {
                choose_group(w, g);
                return true;
            }
        }
        return true;
    }
    if (!released) return true;
    if (!l.wide && !w.maps_view) {
        if (inside(x, y, l.left + 68, l.top + 58, l.right - 68, l.top + 102)) {
            w.maps_view = true;
            w.list_page = w.group_index / l.list_rows;
            return true;
        }
        if (group_count > 0 && inside(x, y, l.left + 16, l.top + 58, l.left + 60, l.top + 102)) {
            choose_group(w, (w.group_index + group_count - 1) % group_count);
            return true;
        }
        if (group_count > 0 && inside(x, y, l.right - 60, l.top + 58, l.right - 16, l.top + 102)) {
            choose_group(w, (w.group_index + 1) % group_count);
            return true;
        }
    }
    const std::vector<std::uint64_t> dests = w.maps_view ? std::vector<std::uint64_t>{} : travel_group_destinations(w);
    const std::uint64_t items = w.maps_view ? group_count : dests.size();
    for (std::uint64_t i = 0; i < l.list_rows; ++i) {
        const std::uint64_t k = l.list_rows * w.list_page + i;
        if (k >= items) break;
        const float top = l.top + 116 + 58 * static_cast<float>(i);
        if (!inside(x, y, l.left + 16, top, l.right - 16, top + 54)) continue;
        if (w.maps_view) {
            choose_group(w, k);
        } else {
            w.chosen_destination = dests[k];
            w.page = NpcWindowPage::TravelChosen;
        }
        return true;
    }
    if (inside(x, y, l.left + 16, l.bottom - 99, l.left + 84, l.bottom - 67)) {
        if (w.list_page > 0) --w.list_page;
    } else if (inside(x, y, l.right - 84, l.bottom - 99, l.right - 16, l.bottom - 67)) {
        if (l.list_rows * (w.list_page + 1) < items) ++w.list_page;
    }
    return true;
}

}  // namespace

NpcTalkLayout npc_talk_layout(std::uint32_t width, std::uint32_t height) {
    NpcTalkLayout l;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    l.pw = std::min(W - 20, 382.0f);
    l.left = W - l.pw - 8;
    l.right = l.left + l.pw;
    l.bottom = H - 6;
    const std::int64_t rows = (static_cast<std::int64_t>(height) - 12 - 228) / 44;
    l.rows = static_cast<std::uint64_t>(std::clamp<std::int64_t>(rows, 1, 5));
    return l;
}

NpcTravelLayout npc_travel_layout(std::uint32_t width, std::uint32_t height) {
    NpcTravelLayout l;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    l.wide = width >= kNpcTravelWideFrom;
    if (l.wide) {
        l.pw = 330;
        l.ph = std::min(H - 40, 456.0f);
        l.left = W - 354;
    } else {
        l.pw = std::min(W - 24, 460.0f);
        l.ph = std::min(H - 40, 560.0f);
        l.left = (W - l.pw) / 2;
    }
    l.top = (H - l.ph) / 2;
    l.right = l.left + l.pw;
    l.bottom = l.top + l.ph;
    const auto rows = static_cast<std::int64_t>(std::floor((l.ph - 252) / 58));
    l.list_rows = static_cast<std::uint64_t>(std::max<std::int64_t>(rows, 1));
    const std::int64_t map_rows = (static_cast<std::int64_t>(height) - 116) / 44;
    l.map_rows = static_cast<std::uint64_t>(std::max<std::int64_t>(map_rows, 1));
    return l;
}

void begin_npc_approach(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                        const NpcWindowLinks& links) {
    w.approach_pending = 1;
    w.approach_npc_id = state.input.interaction_target.id;
    w.approach_npc_kind = state.input.interaction_target.kind;
    tick_npc_dialogue(w, state, session, links);
}

void tick_npc_dialogue(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                       const NpcWindowLinks& links) {
    // A request left unanswered is given up on whichever page the window shows,
    // so the travel button never stays locked.
    if (w.pending_since && state.clock->now() - *w.pending_since > kTravelRequestTimeout) {
        w.pending_since.reset();
        state.npc_service_line = std::string(kTravelTimedOutText);
    }
    const game::FieldPlayer& own = state.own_actor;
    if (w.approach_pending) {
        const game::FieldPlayer* npc = game::find_actor(state, w.approach_npc_id, w.approach_npc_kind);
        if (!npc) {
            w.approach_pending = 0;
            return;
        }
        const float limit = reach_of(*npc, own, kNpcTalkRange);
        const float d = distance3(npc->position, own.position);
        if (d > limit && (distance_xz(npc->position, own.position) > kNpcStoppedReach * limit || !own.path.empty()))
            return;
        // Admitted by the horizontal rule but out of talking range (far above or
        // below): the approach ends as if the NPC were gone, without a window
        // that would close in the same frame.
        if (d > reach_of(*npc, own, kNpcLeaveRange)) {
            w.approach_pending = 0;
            return;
        }
        const rules::CrowData* crow = rules::find_crow_data(state.crow_table, npc->class_id);
        if (!crow) return;
        std::string name = npc->label.empty() ? crow->name : npc->label;
        if (crow->flag_team != 0) {
            take_flag(w, state, session, crow->flag_team, links.flag_battle);
            return;
        }
        open_conversation(w, state, session, *crow, std::move(name));
    }
    if (!w.window_open) return;
    const game::FieldPlayer* npc = game::find_actor(state, w.npc_id, w.npc_kind);
    if (own.dead || w.npc_bound == 0 || !npc || distance3(npc->position, own.position) > reach_of(*npc, own, kNpcLeaveRange))
        close_npc_service_window(w);
}

bool update_npc_service_window(NpcServiceWindow& w, game::GameState& state, net::NetSession& session,
                               const ui::FrameInput& in, std::uint32_t width, std::uint32_t height,
                               const NpcWindowLinks& links) {
    if (!w.window_open) return false;
    if (w.page == NpcWindowPage::Talk) return update_talk_page(w, state, session, in, width, height, links);
    return update_travel_page(w, state, session, in, width, height);
}

}  // namespace vanto::quest
