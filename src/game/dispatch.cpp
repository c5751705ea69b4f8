#include "game/dispatch.hpp"

#include <algorithm>
#include <utility>

#include "game/attack.hpp"
#include "game/buff_events.hpp"
#include "game/characters.hpp"
#include "game/game_state.hpp"
#include "game/gate_move.hpp"
#include "game/riding.hpp"
#include "game/weather.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "game/replies.hpp"
#include "game/world_events.hpp"
#include "game/tick.hpp"
#include "net/skill_wire.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace dispatch_detail {

// Codes of the raw rows this folder handles.
constexpr std::uint32_t kActionMotionCode = 520;  // 3412
constexpr std::uint32_t kBoosterOffCode = 1614;   // 4506
constexpr std::uint32_t kBoosterClearCode = 1615; // 4507
constexpr std::uint32_t kRequestSucceeded = 1;
// The variants whose records the NPC-shop purchase progress sees first.
constexpr std::array<std::int32_t, 4> kPurchaseVariants{82, 83, 95, 97};

std::uint32_t raw_u32(const net::RawGameMessage& m, std::size_t at) { return net::get_u32(m.bytes, at); }


// The raw step: the row of the code, for a message of at least its size.
void raw_step(GameState& state, const GameEvents& table, const net::RawGameMessage& m) {
    const GameEvents::RawEntry* row = table.raw_row(m.code);
    if (!row || m.bytes.size() < row->least_size) return;
    const std::uint32_t subject_id = m.bytes.size() >= 12 ? raw_u32(m, 8) : 0u;
    row->row(state, m, RawSubject{subject_id, subject_id != state.own_id});
}

// Holds the event for a player not seen yet; false when the gate is full.
bool defer(GameState& state, std::uint32_t id, net::Event& event) {
    auto it = state.deferred_actor_events.find(id);
    if (it == state.deferred_actor_events.end()) {
        if (state.deferred_actor_events.size() >= kMaxDeferredIds) return false;
        it = state.deferred_actor_events.emplace(id, std::vector<net::Event>{}).first;
    }
    if (it->second.size() >= kMaxDeferredPerId) return false;
    it->second.push_back(std::move(event));
    return true;
}

// -- The dispatcher's own rows --------------------------------------------------------

// The learn and raise answer is the skills feature's.
void on_skill_level_result(GameState& state, net::SkillLevelResult& e) {
    if (SkillStep* skills = state.services.find<SkillStep>()) skills->handle_skill_level_result(state, e.skill_id, e.level, e.result);
}
void on_badge(GameState& state, net::BadgeAdded& e) {
    if (!state.own_info) return;
    auto& badges = state.own_info->badges;
    const auto at = std::ranges::lower_bound(badges, e.badge);
    if (at == badges.end() || *at != e.badge) badges.insert(at, e.badge);
}
void on_contribution(GameState& state, net::ContributionPoints& e) {
    if (state.own_info) state.own_info->contribution_points = e.points;
}
void on_activity(GameState& state, net::ActivityPoints& e) {
    if (state.own_info) state.own_info->activity_points = e.points;
}
void on_destiny_box(GameState& state, net::DestinyBoxSwitch& e) { state.destiny_box_pickup = e.on; }
// A kill announcement joins the kill feed the HUD draws.
void on_kill_announcement(GameState& state, net::KillAnnouncement& e) {
    hud::push_kill_feed(state.tick.kill_feed, hud::KillFeedEntry{.killer_name = std::move(e.killer_name),
                                                                 .victim_name = std::move(e.victim_name),
                                                                 .killer_id = e.killer_id,
                                                                 .victim_id = e.victim_id,
                                                                 .age = 0,
                                                                 .killer_class = e.killer_class,
                                                                 .victim_class = e.victim_class,
                                                                 .killer_school = e.killer_school,
                                                                 .victim_school = e.victim_school});
}

void on_region_land(GameState& state, net::RegionLand& e) {
    const DispatchHandOffs& h = stage_events(state).hand_offs;
    if (e.kind == net::RegionLand::kOwnerKind) {
        if (e.map_id == state.map_id) state.region_pvp_flag = e.region_pvp;
        if (h.club_battle_land) h.club_battle_land(state, e.map_id, e.values);
        state.commission_rate = e.commission_rate;
        if (h.region_owner_club) h.region_owner_club(state, e.owner_club, e.badge_version, e.owner_name);
    }
    if (h.zurodiv_feedback) {
        ZurodivMessage z;
        z.kind = e.kind;
        z.land = &e;
        h.zurodiv_feedback(state, z);
    }
}

// 3412: a known player plays an action.
void raw_action_motion(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    auto it = state.player_map.find(subject.id);
    if (it == state.player_map.end()) return;
    play_action_motion(it->second, state.skin_index, raw_u32(m, 12));
}
// 4506: byte 0 at +12 ends the known player's booster.
void raw_booster_off(GameState& state, const net::RawGameMessage& m, RawSubject subject) {
    if (net::get_u8(m.bytes, 12) != 0) return;
    if (auto it = state.player_map.find(subject.id); it != state.player_map.end()) it->second.booster = 0;
}
// 4507: the booster of the player at +8 (0 in a short message) ends.
void raw_booster_clear(GameState& state, const net::RawGameMessage&, RawSubject subject) {
    if (auto it = state.player_map.find(subject.id); it != state.player_map.end()) it->second.booster = 0;
}

}  // namespace dispatch_detail

GameEvents::GameEvents() = default;

void RowOwners::refuse(std::string_view what, std::string_view holder) {
    if (conflict_.empty()) conflict_ = fmt::format("{} of \"{}\" is held by \"{}\"", what, owner(), holder);
}

bool RowOwners::claim(const net::EventKind* kind) {
    const auto it = std::ranges::find(kinds_, kind, &std::pair<const net::EventKind*, std::string_view>::first);
    if (it == kinds_.end()) {
        kinds_.emplace_back(kind, owner());
        return true;
    }
    refuse(fmt::format("the row of event variant {}", kind->variant), it->second);
    return false;
}

bool RowOwners::claim_code(std::uint32_t code) {
    const auto it = std::ranges::find(codes_, code, &std::pair<std::uint32_t, std::string_view>::first);
    if (it == codes_.end()) {
        codes_.emplace_back(code, owner());
        return true;
    }
    refuse(fmt::format("the raw row of message code {}", code), it->second);
    return false;
}

void GameEvents::raw(std::uint32_t code, std::size_t least_size, RawRow row) {
    if (owners.claim_code(code)) raw_rows_.push_back({code, least_size, row});
}

const GameEvents::RawEntry* GameEvents::raw_row(std::uint32_t code) const {
    auto it = std::ranges::find(raw_rows_, code, &RawEntry::code);
    return it == raw_rows_.end() ? nullptr : &*it;
}

std::optional<std::uint32_t> GameEvents::gated_player(const net::Event& event) const {
    for (const Gate& g : gates_)
        if (g.kind == event.kind()) return g.call(event, g.player);
    return std::nullopt;
}

std::unique_ptr<net::Event> GameEvents::take_follow_up(net::Event& event) const {
    for (const FollowUp& f : follow_ups_)
        if (f.kind == event.kind()) return f.take(event);
    return nullptr;
}

bool GameEvents::first_release(std::int32_t variant) const {
    const std::size_t slot = variant < 0 ? released_.size() - 1 : std::min<std::size_t>(variant, released_.size() - 2);
    if (released_.test(slot)) return false;
    released_.set(slot);
    return true;
}

std::shared_ptr<GameEvents> make_game_events() {
    auto table = std::make_shared<GameEvents>();
    {
        GameEvents& t = *table;
        // The game core's parts, each named as the owner of its rows.
        constexpr std::pair<std::string_view, void (*)(GameEvents&)> kParts[] = {
            {"stage rows", register_stage_rows},   {"world events", register_world_events},
            {"movement", register_movement_events}, {"riding", register_riding_events},
            {"weather", register_weather_events},   {"attacks", register_attack_events},
            {"own status", register_status_events}, {"replies", register_reply_events},
            {"buffs", register_buff_events},
        };
        for (const auto& [owner, add] : kParts) {
            t.owners.set_owner(owner);
            add(t);
        }
        t.owners.set_owner({});
    }
    return table;
}

GameEvents& stage_events(GameState& state) {
    if (!state.events) {
        if (!state.own_events) state.own_events = make_game_events();
        state.events = state.own_events.get();
    }
    return *state.events;
}

void register_stage_rows(GameEvents& events) {
    using namespace dispatch_detail;
    events.rows.on<net::BadgeAdded>(on_badge);
    events.rows.on<net::SkillLevelResult>(on_skill_level_result);
    events.rows.on<net::ContributionPoints>(on_contribution);
    events.rows.on<net::ActivityPoints>(on_activity);
    events.rows.on<net::DestinyBoxSwitch>(on_destiny_box);
    events.rows.on<net::KillAnnouncement>(on_kill_announcement);
    events.rows.on<net::RegionLand>(on_region_land);
    events.rows.on<net::MapMoveResult>([](GameState& state, net::MapMoveResult& e) { apply_map_move_answer(state, e); });
    events.follow_up<&net::RegionLand::follow_up>();
    events.raw(kActionMotionCode, 16, raw_action_motion);
    events.raw(kBoosterOffCode, 13, raw_booster_off);
    events.raw(kBoosterClearCode, 8, raw_booster_clear);
}

void dispatch_game_event(GameState& state, net::Event event) {
    using namespace dispatch_detail;
    if (event.empty()) return;
    const GameEvents& table = stage_events(state);
    // 1. A failed request result is checked against the locker's pending request.
    if (const auto* r = event.get_if<net::RequestResult>();
        r && r->result != kRequestSucceeded && table.hand_offs.locker_precheck)
        table.hand_offs.locker_precheck(state, r->type, r->result);
    // 2. Raw field messages end in their own step.
    if (const auto* raw = event.get_if<net::RawGameMessage>()) {
        raw_step(state, table, *raw);
        return;
    }
    const std::int32_t variant = event.kind()->variant;
    // 3. The purchase progress sees its variants first.
    if (table.hand_offs.purchase_progress && std::ranges::find(kPurchaseVariants, variant) != kPurchaseVariants.end())
        table.hand_offs.purchase_progress(state, event);
    // 4. Events about a player not seen yet wait for the player.
    if (const auto id = table.gated_player(event); id && *id != state.own_id && !state.player_map.contains(*id)) {
        defer(state, *id, event);
        return;
    }
    // 5. The row of the record's kind, else the event is released.
    if (!table.rows.dispatch(state, event)) {
        if (table.first_release(variant))
            log::debug(kGameLog, "game event variant {} has no handler: released", variant);
        return;
    }
    // 7. A follow-up is handled after its record.
    if (auto next = table.take_follow_up(event); next && !next->empty()) dispatch_game_event(state, std::move(*next));
}

void replay_deferred(GameState& state, std::uint32_t player_id) {
    auto node = state.deferred_actor_events.extract(player_id);
    if (node.empty()) return;
    for (net::Event& e : node.mapped()) dispatch_game_event(state, std::move(e));
}

}  // namespace vanto::game
