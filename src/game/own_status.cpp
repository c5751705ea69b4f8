#include "game/own_status.hpp"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "effect/play.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/map_marks.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/log.hpp"
#include "rules/exptable.hpp"
#include "skin/actor.hpp"

namespace vanto::game {

namespace own_status_detail {

constexpr std::uint32_t kMarkSet = 1;
constexpr std::uint32_t kBadgeAlreadyActive = 1;
constexpr std::uint32_t kBadgeTaken = 2;
constexpr std::uint32_t kReviveItemKept = 1;
constexpr std::size_t kLastAttributeSlot = 5;

// Counts 2 .. 14; 14 and more share the last row.
constexpr std::array<std::string_view, kKillStreakBanners> kStreakSounds{
    "PKCOMBO_DOUBLE",     "PKCOMBO_TRIPLE",   "PKCOMBO_ULTRA",       "PKCOMBO_RAMPAGE",     "PKCOMBO_KILLING_SPREE",
    "PKCOMBO_DOMINATING", "PKCOMBO_MEGA_KILL", "PKCOMBO_UNSTOPPABLE", "PKCOMBO_WICKED_SICK", "PKCOMBO_MONSTER_KILL",
    "PKCOMBO_GODLIKE",    "PKCOMBO_HOLY_SHIT", "PKCOMBO_OWNAGE"};

const platform::Clock& clock_of(const GameState& state) {
    return state.status.clock ? *state.status.clock : platform::system_clock();
}

std::uint16_t saturating_add(std::uint16_t value, std::uint32_t increment) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value + std::min(increment, kAttributeLimit), kAttributeLimit));
}

void set_stat_points(GameState& state, std::uint16_t points) {
    state.stat_points = points;
    if (state.own_info) state.own_info->attribute_points = points;
}

void set_level(GameState& state, std::uint16_t level) {
    state.player_state.level = level;
    state.own_actor.level = level;
    if (state.own_info) state.own_info->level = level;
    apply_level_to_bonus_time(state.status.bonus_time, level);
    // The gauge shows and counts only within the event's levels.
    if (state.status.bonus_time.active) state.tick.bonus_gauge.running = state.status.bonus_time.in_range != 0;
}

// Every attribute takes its increment, in the state and in the own info record.
void apply_attributes(GameState& state, const std::array<std::uint32_t, 6>& increments, std::uint32_t remaining) {
    StatusState& st = state.status;
    for (std::size_t i = 0; i < increments.size(); ++i) {
        st.attributes[i] = saturating_add(st.attributes[i], increments[i]);
        if (st.own_info_record)
            st.own_info_record->attributes[i] = saturating_add(st.own_info_record->attributes[i], increments[i]);
    }
    set_stat_points(state, static_cast<std::uint16_t>(std::min(remaining, kAttributeLimit)));
    state.tick.stat_request.pending = 0;
    state.tick.stat_request.points = {};
    ++state.tick.stat_request.settled;
    push_notice(state.player_state.notices, std::nullopt, kAttributesUpdated, false);
}

// The death screen's button: re-evaluated unless the screen is locked.
void revive_button_rule(GameState& state) {
    const DeathScreen* death = state.services.find<DeathScreen>();
    if (death && death->death_screen_locked(state)) return;
    if (death && death->revive_option_applies(state)) state.status.revive_button_allowed = 1;
}

void points_notice(GameState& state, std::uint32_t& stored, std::uint32_t value, std::string_view up,
                   std::string_view down) {
    const std::int64_t diff = static_cast<std::int64_t>(value) - static_cast<std::int64_t>(stored);
    stored = value;
    if (diff > 0) log_notice(state.player_state.notices, up, std::to_string(diff), false);
    else if (diff < 0) log_notice(state.player_state.notices, down, std::to_string(diff), true);
}

// -- Rows -------------------------------------------------------------------------------

void on_hostile_added(GameState& state, net::HostileClubAdded& e) {
    const bool added = state.hostile_clubs.insert(e.club_id).second;
    if (added && e.first == 0 && e.second == 0 && !e.text.empty())
        push_notice(state.player_state.notices, "PK_PLAYHOSTILE_ADD", e.text, true);
}
void on_hostile_removed(GameState& state, net::HostileClubRemoved& e) { state.hostile_clubs.erase(e.club_id); }
void on_brightness(GameState& state, net::BrightnessSet& e) {
    points_notice(state, state.status.brightness, e.value, "INC_BRIGHT", "DIS_BRIGHT");
}
void on_living(GameState& state, net::LivingSet& e) {
    points_notice(state, state.status.living, e.value, "INC_LIVING", "DIS_LIVING");
}
void on_free_pk_schools(GameState& state, net::FreePkOtherSchools& e) {
    std::uint8_t& stored = state.status.free_pk_other_schools;
    const bool was_on = stored != 0, on = e.on != 0;
    stored = e.on;
    if (was_on == on) return;
    if (on) {
        log_notice(state.player_state.notices, "OTHER_SCHOOL_FREEPK_ON", std::string{}, false);
    } else {
        log_notice(state.player_state.notices, "OTHER_SCHOOL_FREEPK_OFF", std::string{}, false);
        state.hostile_clubs.clear();
    }
}
void on_free_pk(GameState& state, net::FreePkSet& e) {
    state.status.free_pk = e.value;
    if (e.clear != 0) state.hostile_clubs.clear();
}
void on_badge(GameState& state, net::BadgeChanged& e) {
    state.tick.char_window_cooldown = 0;
    if (e.result == kBadgeAlreadyActive) push_notice(state.player_state.notices, std::nullopt, kBadgeActive, false);
    else if (e.result == kBadgeTaken) state.status.badge_text = e.text;
    else push_notice(state.player_state.notices, std::nullopt, kBadgeFailed, true);
}
void on_attributes(GameState& state, net::AttributesApplied& e) {
    std::array<std::uint32_t, 6> inc{};
    std::ranges::copy(e.increments, inc.begin());
    apply_attributes(state, inc, e.remaining);
}
void on_attribute(GameState& state, net::AttributeApplied& e) {
    if (e.slot > kLastAttributeSlot) return;
    std::array<std::uint32_t, 6> inc{};
    inc[e.slot] = std::min(e.increment, kAttributeLimit);
    apply_attributes(state, inc, e.remaining);
}
void on_stat_points(GameState& state, net::StatPointsSet& e) { set_stat_points(state, e.points); }
void on_skill_points(GameState& state, net::SkillPointsSet& e) {
    state.skill_points = static_cast<std::int32_t>(e.points);
    if (state.own_info) state.own_info->skill_points = static_cast<std::int32_t>(e.points);
}
void on_level_up(GameState& state, net::LevelUp& e) {
    state.exp_to_next = state.logic ? rules::exp_entry(state.logic->experience, e.level).value_or(0) : 0;
    set_stat_points(state, e.stat_points);
    state.skill_points = static_cast<std::int32_t>(e.skill_points);
    if (state.own_info) state.own_info->skill_points = static_cast<std::int32_t>(e.skill_points);
    state.tick.banner_flag = 1;
    state.status.banner_level = e.level;
    state.tick.banner_elapsed = 0;
    if (state.logic && !state.logic->constants.level_up_effect.empty())
        effect::spawn_effect(state.effects, state.logic->constants.level_up_effect,
                             skin::actor_world_matrix(state.own_actor), std::nullopt);
    set_level(state, e.level);
    log::info(kGameLog, "level up: level {}", e.level);
}
void on_exp_loss(GameState& state, net::ExpLoss& e) {
    if (state.exp > e.exp)
        push_notice_owned(state.player_state.notices, std::nullopt, fmt::format("lost {} EXP", state.exp - e.exp), true);
    state.exp = e.exp;
}
void on_skill_learn(GameState& state, net::SkillLearnResult& e) {
    state.status.skill_learn_wait = 0;
    if (e.result == 0) state.player_state.learned[e.skill_id] = 0;
    push_notice(state.player_state.notices, std::nullopt, skill_learn_text(e.result), e.result != 0);
}
void set_respawn_mark(GameState& state, std::uint32_t flags, std::uint32_t map, std::uint32_t gate) {
    if (state.own_info) {
        auto& m = state.own_info->map_marks;
        m.respawn_flags = flags;
        m.respawn_map = map;
        m.respawn_gate = gate;
    }
    rebuild_map_mark_texts(state);
}
void on_respawn_result(GameState& state, net::RespawnPointResult& e) {
    if (e.flags & kMarkSet) {
        set_respawn_mark(state, e.flags, e.map_id, e.gate_id);
        state.npc_service_line = kRespawnUpdated;
    } else {
        state.npc_service_line = kRespawnRefused;
    }
}
void on_respawn_mark(GameState& state, net::RespawnMarkSet& e) { set_respawn_mark(state, e.flags, e.map_id, e.gate_id); }
void on_recall_mark(GameState& state, net::RecallMarkSet& e) {
    if (state.own_info) {
        auto& m = state.own_info->map_marks;
        m.recall_flags = e.flags;
        m.recall_map = e.map_id;
        m.recall_position = e.position;
    }
    rebuild_map_mark_texts(state);
}

void on_revive_item(GameState& state, net::ReviveItemResult& e) { handle_revive_failure(state, true, e.result); }
void on_revive_refused(GameState& state, net::ReviveRefused&) { handle_revive_failure(state, false, 0); }
void on_kill_streak(GameState& state, net::KillStreak& e) {
    if (e.player_id != state.own_id || e.count == 0 || state.own_actor.mounted) return;
    state.status.streak = {e.value, e.count, e.byte};
    if (e.count < 2) return;
    const StreakCue cue = kill_streak_cue(e.count);
    state.tick.kill_streak[cue.banner] = {true, 0.0f};
    log::info(kGameLog, "kill streak {}: {}", e.count, cue.sound);
    audio::play_named_sound(audio::named_sound_table(), *audio::sound_output(), cue.sound);
}
void on_probe_answer(GameState& state, net::ProbeAnswer&) {
    LatencyRecord& l = state.status.latency;
    if (!l.probe_sent) return;
    const auto now = clock_of(state).now();
    const auto elapsed = now > *l.probe_sent ? now - *l.probe_sent : platform::SteadyClock::duration::zero();
    l.round_trip_ms = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    l.valid = 1;
    l.probe_sent.reset();
}
void on_server_time(GameState& state, net::ServerTime& e) {
    const auto local = std::chrono::duration_cast<std::chrono::seconds>(clock_of(state).wall_now().time_since_epoch()).count();
    const auto server = static_cast<std::int64_t>(e.unix_seconds);
    state.status.bonus_time.clock_offset = local < 0 ? server : server - static_cast<std::int64_t>(local);
}
void on_bonus_values(GameState& state, net::BonusTimeValues& e) {
    state.status.bonus_time.values = e.bytes;
    state.status.bonus_time.value = e.value;
}
void on_bonus_event(GameState& state, net::BonusTimeNews& e) {
    if (BonusTimeEvents* owner = state.services.find<BonusTimeEvents>())
        owner->apply_bonus_time_event(state, e, state.player_state.level);
}
void on_workshop_reply(GameState& state, net::WorkshopItemReply& e) {
    WorkshopItemRequest& r = state.status.workshop_item_request;
    if (!r.pending || e.id != r.id || e.small_a != r.small_a || e.small_b != r.small_b || e.value_a != r.value_a ||
        e.value_b != r.value_b)
        return;  // released with the event
    r.reply = std::move(e);
    r.wait_since.reset();
}

constexpr std::string_view kInspectLog = "VantoClient::inspect";

bool same_equipment(const net::CharacterInfoRecord& a, const net::CharacterInfoRecord& b) {
    return a.second_weapon_set == b.second_weapon_set && a.equipment == b.equipment;
}

void on_info_answer(GameState& state, net::CharacterInfoAnswer& e) {
    StatusState& st = state.status;
    std::uint32_t answered = 0;
    if (e.record) {
        answered = e.record->id;
    } else {
        if (st.info_request_ring.empty()) return;
        answered = st.info_request_ring.front();
    }
    if (auto it = std::ranges::find(st.info_request_ring, answered); it != st.info_request_ring.end())
        st.info_request_ring.erase(it);
    const std::uint32_t own_key = state.own_info ? state.own_info->character_id : state.own_id;
    const bool own = e.record ? e.record->id == state.own_id && e.record->character_number == own_key
                              : answered == state.own_id;
    if (own) {
        if (e.record && e.record->private_flag == 0) st.own_info_record = std::move(e.record);
        st.own_preview.asked = 0;
        if (e.flag == 0) st.own_preview.hold = 1;
        return;
    }
    InspectPreview& in = st.inspect;
    if (in.mode == 0 || answered != in.id) {
        // Replies come in order; one lost shifts the ids the profile-less ones are matched to.
        log::debug(kInspectLog, "character info for {} is neither the inspected {} nor the own character: dropped",
                   answered, in.id);
        return;
    }
    if (!e.record) {
        if (e.flag == net::info_layout::kResultAskLater) {
            in.retry = 1;
            in.retry_at = in.clock + kInspectRetryDelay;
        } else {
            in.status = kInspectGivenUp;
        }
        return;
    }
    in.name = e.record->name;
    in.sent_at = 0;
    in.retry = 0;
    if (e.record->private_flag != 0) in.figure.release();
    if (!(in.record && same_equipment(*in.record, *e.record))) {
        in.figure.release();
        in.build_tried = 0;
    }
    in.record = std::move(e.record);
    in.status = kInspectNothingSent;
}

}  // namespace own_status_detail

std::string_view skill_learn_text(std::uint32_t result) {
    switch (result) {
    case 0: return "Skill learned";
    case 1: return "Skill is already at its maximum level";
    case 2: return "Skill level, attributes, points or prerequisites are not met";
    case 3: return "This skill belongs to another class";
    case 4: return "The skill's alignment requirement is not met";
    case 5: return "This skill is already learned";
    default: return "This skill can't be learned or upgraded right now";
    }
}

void handle_revive_failure(GameState& state, bool use_rosary, std::uint32_t code) {
    using namespace own_status_detail;
    if (!state.own_actor.dead || (use_rosary && code == kReviveItemKept)) return;
    StatusState& st = state.status;
    st.death_timer = 0;
    revive_button_rule(state);
    // The request was answered: the buttons work again after the cooldown.
    st.revive_pending = 0;
    const BattlefieldState* battle = state.services.find<BattlefieldState>();
    if (!state.offline && battle && battle->battlefield_running(state)) st.plain_revive_request = true;
    if (use_rosary) {
        st.death_message = revive_item_text(code);
    } else {
        st.revive_wait = kReviveWait;
        st.death_message = kReviveWaitText;
    }
}

std::string_view revive_item_text(std::uint32_t result) {
    switch (result) {
    case 2: return "Revive item doesn't exists.";
    case 3: return "Unable to use revive item in the area.";
    case 4: return "Rosary is cooling down";
    default: return "Revive item use failed due to error.";
    }
}

StreakCue kill_streak_cue(std::uint32_t count) {
    const std::size_t banner = std::min<std::size_t>(std::max<std::uint32_t>(count, 2) - 2, kKillStreakBanners - 1);
    return {banner, own_status_detail::kStreakSounds[banner]};
}

void apply_level_to_bonus_time(BonusTimeRecord& r, std::uint16_t level) {
    if (!r.active) return;
    const bool inside = level >= r.level_min && level <= r.level_max;
    if (inside && r.in_range == 0) {
        r.in_range = 1;
        r.timer = 0;
        r.entered = 1;
        r.entered_flag = r.byte_before == 0 ? 1 : 0;
    } else if (!inside && r.in_range == 1) {
        r.in_range = 0;
        r.entered = 0;
    }
}

void note_probe_sent(GameState& state, platform::SteadyClock::time_point now) { state.status.latency.probe_sent = now; }

void register_status_events(GameEvents& events) {
    using namespace own_status_detail;
    auto& r = events.rows;
    r.on<net::HostileClubAdded>(on_hostile_added);
    r.on<net::HostileClubRemoved>(on_hostile_removed);
    r.on<net::BrightnessSet>(on_brightness);
    r.on<net::LivingSet>(on_living);
    r.on<net::FreePkOtherSchools>(on_free_pk_schools);
    r.on<net::FreePkSet>(on_free_pk);
    events.follow_up<&net::FreePkSet::follow_up>();
    r.on<net::BadgeChanged>(on_badge);
    r.on<net::AttributesApplied>(on_attributes);
    r.on<net::AttributeApplied>(on_attribute);
    r.on<net::StatPointsSet>(on_stat_points);
    r.on<net::SkillPointsSet>(on_skill_points);
    r.on<net::LevelUp>(on_level_up);
    r.on<net::ExpLoss>(on_exp_loss);
    r.on<net::SkillLearnResult>(on_skill_learn);
    r.on<net::RespawnPointResult>(on_respawn_result);
    r.on<net::RespawnMarkSet>(on_respawn_mark);
    r.on<net::RecallMarkSet>(on_recall_mark);
    r.on<net::ReviveItemResult>(on_revive_item);
    r.on<net::ReviveRefused>(on_revive_refused);
    r.on<net::KillStreak>(on_kill_streak);
    r.on<net::ProbeAnswer>(on_probe_answer);
    r.on<net::ServerTime>(on_server_time);
    r.on<net::BonusTimeValues>(on_bonus_values);
    r.on<net::BonusTimeNews>(on_bonus_event);
    r.on<net::WorkshopItemReply>(on_workshop_reply);
    r.on<net::CharacterInfoAnswer>(on_info_answer);
}

bool apply_attribute_points(GameState& state, net::NetSession& session, const std::array<std::uint16_t, 6>& amounts,
                            bool single, std::size_t index) {
    constexpr std::uint32_t kAllAttributesType = 3277;
    constexpr std::uint32_t kOneAttributeType = 3279;
    StatRequest& waiting = state.tick.stat_request;
    if (waiting.pending != 0) return false;
    std::uint32_t sum = 0;
    for (std::uint16_t a : amounts) sum += a;
    if (sum == 0 || sum > state.stat_points) return false;
    for (std::size_t i = 0; i < amounts.size() && i < state.status.attributes.size(); ++i) {
        const std::uint32_t most = state.logic ? state.logic->classes.attribute_maxima[i] : kAttributeLimit;
        if (std::uint32_t{state.status.attributes[i]} + amounts[i] > most) {
            push_notice(state.player_state.notices, std::nullopt, kAttributeAtMaximum, true);
            return false;
        }
    }
    if (state.offline) {
        std::array<std::uint32_t, 6> inc{};
        std::copy(amounts.begin(), amounts.end(), inc.begin());
        own_status_detail::apply_attributes(state, inc, state.stat_points - sum);
        return true;
    }
    if (single) {
        if (index >= amounts.size()) return false;
        net::MessageBuilder b(kOneAttributeType, 16);
        b.u32(8, static_cast<std::uint32_t>(index));
        b.u32(12, amounts[index]);
        net::send_field(session, b.view());
    } else {
        net::MessageBuilder b(kAllAttributesType, 24);
        for (std::size_t i = 0; i < amounts.size(); ++i) b.u16(12 + 2 * i, amounts[i]);
        net::send_field(session, b.view());
    }
    waiting.pending = 1;
    waiting.elapsed = 0;
    for (std::size_t i = 0; i < waiting.points.size(); ++i) waiting.points[i] = amounts[i];
    return true;
}

}  // namespace vanto::game
