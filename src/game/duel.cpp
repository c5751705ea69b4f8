#include "game/duel.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "effect/play.hpp"
#include "game/dispatch.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "game/step.hpp"
#include "land/navi.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace duel_detail {

constexpr std::uint32_t kFightStartCode = 517;  // 3409
constexpr std::uint32_t kDuelResultCode = 519;  // 3411
constexpr std::size_t kFightStartMin = 8;
constexpr std::size_t kDuelResultMin = 12;
// The full turn of the ring, as the single-precision constant.
constexpr float kFullTurn = 6.2831855f;
constexpr std::string_view kFightCount = "CONFT_NUMBER_COUNT0";
constexpr std::string_view kFightStartText = "Duel started";

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < kDuelCentreLimit; }

// Whole seconds left, rounded up (0 when none are).
std::int64_t ceil_seconds(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(std::ceil(v));
}


std::vector<std::uint64_t> place_ring(GameState& state, const std::string& name, math::Vec3 c, float radius) {
    std::vector<std::uint64_t> ids;
    const land::NavigationMesh* mesh = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    for (std::size_t j = 0; j < kDuelRingMarkers; ++j) {
        const float a = static_cast<float>(j) * kFullTurn / static_cast<float>(kDuelRingMarkers);
        math::Vec3 p{c.x + std::cos(a) * radius, c.y, c.z - std::sin(a) * radius};
        if (mesh)
            if (auto hit = land::navmesh_ground_height(*mesh, p.x, p.y, p.z)) p.y = hit->y;
        const effect::SpawnResult r = effect::spawn_effect(state.effects, name, math::translation_matrix(p), std::nullopt);
        if (r.started) ids.push_back(r.id);
    }
    return ids;
}

void raw_duel_start(GameState& state, const net::RawGameMessage& m, RawSubject) { handle_duel_start(state, m.bytes); }
// The fight begins: the countdown stops, the fight time runs and the last
// count plays. Without a duel set up there is nothing to start.
void raw_fight_start(GameState& state, const net::RawGameMessage& m, RawSubject) {
    if (state.tick.duel) {
        state.tick.duel->fight_running = true;
        state.tick.duel->countdown = 0;
        auto out = audio::sound_output();
        out->stop_sound_by_id(audio::hash_name(kFightCount));
        audio::play_named_sound(audio::named_sound_table(), *out, kFightCount);
        if (DuelCountdown* c = state.services.find<DuelCountdown>())
            c->count_sound = DuelCountSound{std::string(kFightCount), 0.0f, kDuelCountSoundLife};
        push_notice(state.player_state.notices, std::nullopt, kFightStartText, false);
    }
    if (DuelNotices* n = state.services.find<DuelNotices>()) n->show_duel_start(state, m.bytes);
}
void raw_duel_result(GameState& state, const net::RawGameMessage& m, RawSubject) {
    if (DuelNotices* n = state.services.find<DuelNotices>()) n->show_duel_result(state, m.bytes);
    // The result ends the duel whoever shows it.
    clear_duel_effects(state);
}

}  // namespace duel_detail

void handle_duel_start(GameState& state, net::ByteView m) {
    using namespace duel_detail;
    if (m.size() < kDuelStartMin || net::get_u32(m, 8) != kDuelStartGo) return;
    const std::uint32_t opponent = net::get_u32(m, 12);
    auto player = state.player_map.find(opponent);
    if (player == state.player_map.end()) return;
    std::string name = player->second.label;
    const math::Vec3 centre{net::get_f32(m, 16), net::get_f32(m, 20), net::get_f32(m, 24)};
    if (!sane(centre.x) || !sane(centre.y) || !sane(centre.z)) return;
    const bool ring = net::get_u8(m, 29) != 0;

    clear_duel_effects(state);
    const float radius = state.logic ? state.logic->constants.confront_one_dist : 0.0f;
    const std::string bound = state.logic ? state.logic->constants.confront_bound : std::string();
    DuelRecord d;
    if (ring && !bound.empty()) d.markers = place_ring(state, bound, centre, radius);
    state.in_duel = true;
    state.duel_opponent = opponent;
    d.opponent_name = name;
    d.opponent_id = opponent;
    d.centre = centre;
    d.radius = radius;
    d.countdown = kDuelCountdownStart;
    d.fight_time = 0;
    d.ring_shown = ring;
    state.tick.duel = std::move(d);
    DuelCountdown* countdown = state.services.find<DuelCountdown>();
    if (countdown) countdown->dismount_sent = 0;
    state.tick.trade.session.request_box.reset();
    state.tick.trade.window_waiting = 0;

    auto out = audio::sound_output();
    out->stop_sound_by_id(audio::hash_name(kDuelFirstCount));
    audio::play_named_sound(audio::named_sound_table(), *out, kDuelFirstCount);
    if (countdown) countdown->count_sound = DuelCountSound{std::string(kDuelFirstCount), 0.0f, kDuelCountSoundLife};
    std::string notice = fmt::format("Duel with {} — prepare to fight", name);
    log::info(kGameLog, "DUEL {} ({} markers)", notice, state.tick.duel->markers.size());
    push_notice_owned(state.player_state.notices, std::nullopt, std::move(notice), false);
}

void run_duel_countdown(GameState& state, net::NetSession& session, DuelCountdown& countdown, float dt) {
    using namespace duel_detail;
    TickState& t = state.tick;
    // A result picture outlives the duel's record, so it ages first.
    if (countdown.count_sound) {
        countdown.count_sound->elapsed += dt;
        if (countdown.count_sound->elapsed >= countdown.count_sound->duration + 0.1f) countdown.count_sound.reset();
    }
    if (!t.duel) return;
    if (state.own_actor.mounted && countdown.dismount_sent == 0) {
        net::MessageBuilder b(kRideRequestType, net::kHeaderSize + 1);
        b.u8(net::kHeaderSize, 0);
        net::send_field(session, b.view());
        countdown.dismount_sent = 1;
    }
    DuelRecord& d = *t.duel;
    if (d.fight_running) {
        d.fight_time += dt;
        return;
    }
    const std::int64_t a = ceil_seconds(d.countdown);
    count_down(d.countdown, dt);
    const std::int64_t b = ceil_seconds(d.countdown);
    if (b > 0 && b != a) {
        std::string name = "CONFT_NUMBER_COUNT" + std::to_string(b);
        auto out = audio::sound_output();
        out->stop_sound_by_id(audio::hash_name(name));
        audio::play_named_sound(audio::named_sound_table(), *out, name);
        countdown.count_sound = DuelCountSound{std::move(name), 0.0f, kDuelCountSoundLife};
    }
}

void clear_duel_effects(GameState& state) {
    if (auto d = std::exchange(state.tick.duel, std::nullopt))
        for (std::uint64_t id : d->markers) effect::remove_effects_of(state.effects, id);
    state.in_duel = false;
}

DuelChoices duel_choices(const GameState& state) {
    DuelChoices c;
    if (state.logic) {
        c.values = state.logic->constants.conft_state_type;
        c.ranges = state.logic->constants.conft_rc_type;
    }
    c.value_count = c.values.size();
    c.range_count = c.ranges.size();
    // The game data pads a short list with zeros; the padding offers nothing.
    if (std::ranges::none_of(c.values, [](float v) { return v > 0.0f; })) c.values = kDefaultStateChoices;
    else while (c.value_count > 1 && c.values[c.value_count - 1] == 0.0f) --c.value_count;
    if (std::ranges::all_of(c.ranges, [](std::uint16_t v) { return v == 0; })) c.ranges = kDefaultRcChoices;
    else while (c.range_count > 1 && c.ranges[c.range_count - 1] == 0) --c.range_count;
    return c;
}

DuelOptions normalize_duel_options(const GameState& state) {
    DuelOptions o;
    o.state_choice_1 = 1.0f;
    o.state_choice_2 = 1.0f;
    if (const auto& last = state.tick.trade.session.last_duel_options) o = *last;
    const DuelChoices c = duel_choices(state);
    const std::span<const float> states = c.value_list();
    const std::span<const std::uint16_t> rcs = c.range_list();
    if (std::ranges::find(rcs, o.rc_choice) == rcs.end()) o.rc_choice = rcs[0];
    if (std::ranges::find(states, o.state_choice_1) == states.end()) o.state_choice_1 = states[0];
    if (std::ranges::find(states, o.state_choice_2) == states.end()) o.state_choice_2 = states[0];
    o.options_set = 1;
    return o;
}

std::array<std::uint8_t, kDuelOptionsSize> duel_options_bytes(const DuelOptions& o) {
    std::array<std::uint8_t, kDuelOptionsSize> b{};
    auto put = [&](std::size_t at, std::uint32_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, o.option_byte, 1);
    put(1, o.options_set, 1);
    put(2, o.rc_choice, 2);
    put(4, std::bit_cast<std::uint32_t>(o.state_choice_1), 4);
    put(8, std::bit_cast<std::uint32_t>(o.state_choice_2), 4);
    put(12, o.option_word_1, 2);
    put(14, o.option_word_2, 2);
    return b;
}

DuelOptions duel_options_from(net::ByteView b) {
    DuelOptions o;
    o.option_byte = net::get_u8(b, 0);
    o.options_set = net::get_u8(b, 1);
    o.rc_choice = net::get_u16(b, 2);
    o.state_choice_1 = net::get_f32(b, 4);
    o.state_choice_2 = net::get_f32(b, 8);
    o.option_word_1 = net::get_u16(b, 12);
    o.option_word_2 = net::get_u16(b, 14);
    return o;
}

void register_duel_events(GameEvents& events) {
    using namespace duel_detail;
    events.raw(kDuelStartCode, kDuelStartMin, raw_duel_start);
    events.raw(kFightStartCode, kFightStartMin, raw_fight_start);
    events.raw(kDuelResultCode, kDuelResultMin, raw_duel_result);
}


}  // namespace vanto::game
