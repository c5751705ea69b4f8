#include "game/player_menu.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/hostility.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/name_plates.hpp"
#include "game/previews.hpp"
#include "game/riding.hpp"
#include "game/sinks.hpp"
#include "net/friend_wire.hpp"
#include "net/wire.hpp"

namespace vanto::game {

namespace {

using Clock = platform::SteadyClock;

struct MenuTarget {
    bool valid = false;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
};
MenuTarget current_target(const GameState& state) {
    const auto& s = state.input.selected_target;
    return {(s.flags & 1u) != 0, s.id, s.kind};
}

const FieldPlayer* target_player(const GameState& state, std::uint32_t id) {
    const auto it = state.player_map.find(id);
    return it == state.player_map.end() ? nullptr : &it->second;
}

bool unavailable(const GameState& state, std::uint32_t id) {
    const auto s = player_standing(state, id);
    return s && s->unavailable != 0;
}

void menu_notice(GameState& state, std::string text, bool alert) {
    push_notice_owned(state.player_state.notices, std::nullopt, std::move(text), alert);
}

bool inspect_open(const GameState& state) { return state.status.inspect.open != 0; }
void close_inspect(GameState& state) {
    InspectPreview& in = state.status.inspect;
    in.open = 0;
    in.id = 0;
    in.status = kInspectGivenUp;
}

bool menu_click(const ui::FrameInput& in) { return (in.left & ui::kButtonReleased) != 0; }
bool menu_hit(const ui::UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

bool club_entry(std::string_view label) {
    return label == hud::kMenuClub || label == hud::kMenuAlliance || label == hud::kMenuClubBattle ||
           label == hud::kMenuAllianceBattle;
}

// Control characters never travel inside a confirmation's markers.
std::string printable(std::string_view name) {
    std::string s;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s += c;
    return s;
}

// What the panel lays out this frame: its rectangle, icons and entries.
struct PanelLayout {
    ui::UiRect r;
    std::vector<hud::TargetIcon> icons;
    std::vector<hud::PlacedIcon> placed;
    std::size_t hidden = 0;
    std::vector<hud::PlayerMenuEntry> entries;
};

bool friendly_other_player(const GameState& state, const MenuTarget& t) {
    return t.valid && t.kind == kKindPlayer && t.id != state.own_id && !can_act_on_player(state, t.id);
}

// The target's statuses and buffs as icons, with their skills' names and
// icon cells.
void target_icons(const GameState& state, hud::TargetMemory& memory, Clock::time_point now,
                  std::vector<hud::TargetIcon>& out) {
    const MenuTarget t = current_target(state);
    const FieldPlayer* a = t.valid ? find_actor(state, t.id, t.kind) : nullptr;
    if (!a) return;
    thread_local std::vector<hud::TargetStatus> statuses;
    thread_local std::vector<hud::TargetBuff> buffs;
    statuses.clear();
    buffs.clear();
    for (const skin::ActorStatus& st : a->statuses) statuses.push_back({st.type, st.value});
    const bool own = t.kind == kKindPlayer && t.id == state.own_id;
    if (own) {
        for (const auto& [slot, b] : state.player_state.own_buffs)
            buffs.push_back({slot, {}, b.skill_id, b.time_full, b.time_left, b.level});
    } else {
        for (const auto& [slot, b] : a->buffs) buffs.push_back({slot, b.effects, b.skill_id, b.time_full, b.time_left, b.level});
    }
    const hud::SkillTarget key{t.kind, static_cast<std::uint16_t>(t.id)};
    memory.durations.follow(key);
    const hud::TargetIcons target{key, statuses, buffs};
    for (const hud::StatusIcon& s : hud::target_status_icons(target, state.player_state.skills, memory.durations, memory.skill_events, now)) {
        hud::TargetIcon i;
        i.source_tag = s.source;
        i.skill_id = s.skill_id;
        i.status_flag = s.status;
        i.status_kind = s.status_kind;
        i.remaining = s.remaining;
        i.fraction = s.fraction;
        i.level = s.level;
        i.debuff = s.debuff;
        if (const rules::SkillData* skill = rules::find_skill_data(state.player_state.skills, s.skill_id)) {
            i.skill_name = skill->name;
            i.icon_sheet = skill->icon_sheet;
            i.icon_col = skill->icon_col;
            i.icon_row = skill->icon_row;
        }
        out.push_back(i);
    }
}

void lay_out(const GameState& state, hud::TargetMemory& memory, const PanelFrame& frame, PanelLayout& l) {
    static const hud::HudView kNoView{};
    const hud::HudView& view = frame.view ? *frame.view : kNoView;
    l.r = hud::target_panel_rect(view, frame.width, frame.height);
    l.icons.clear();
    target_icons(state, memory, frame.now, l.icons);
    hud::place_target_icons(l.r, view.touch_layout, friendly_other_player(state, current_target(state)), l.icons,
                            l.placed, l.hidden);
    thread_local std::vector<std::string_view> labels;
    player_menu_labels(state, labels);
    hud::layout_menu_grid(labels, l.r, hud::target_panel_bottom(l.r, l.placed), frame.width, l.entries);
}

}  // namespace

void player_menu_labels(const GameState& state, std::vector<std::string_view>& out) {
    out.clear();
    const MenuTarget t = current_target(state);
    if (!t.valid || t.kind != kKindPlayer || t.id == state.own_id || state.own_actor.dead != 0) return;
    if (!target_player(state, t.id) || unavailable(state, t.id)) return;
    if (state.in_duel && state.tick.duel && state.tick.duel->fight_running) return;
    if (can_act_on_player(state, t.id)) return;
    out = {hud::kMenuTrade, hud::kMenuDuel, hud::kMenuParty, hud::kMenuWhisper, hud::kMenuFriend, hud::kMenuEquipment};
    const PersonalStores* stores = state.services.find<PersonalStores>();
    if (stores && stores->store_open(state, t.id)) out.push_back(hud::kMenuMarket);
    const ClubMenu* clubs = state.services.find<ClubMenu>();
    if (clubs && state.club.club_id != 0) clubs->club_entries(state, t.id, out);
    if (out.size() > hud::kMaxMenuEntries) out.resize(hud::kMaxMenuEntries);
}

void player_menu_entries(const GameState& state, const PanelFrame& frame, std::vector<hud::PlayerMenuEntry>& out) {
    PanelLayout l;
    hud::TargetMemory scratch;
    lay_out(state, scratch, frame, l);
    out = std::move(l.entries);
}

void player_action_menu(GameState& state, net::NetSession& session, hud::TargetMemory& memory,
                        std::string_view label, std::uint32_t target, Clock::time_point now) {
    const SocialBusy* social = state.services.find<SocialBusy>();
    DuelSetup* duel = state.services.find<DuelSetup>();
    const FieldPlayer* p = target_player(state, target);
    if (target == state.own_id || state.own_actor.dead != 0 || (social && social->social_busy(state)) ||
        state.tick.trade.active != 0 || (duel && duel->duel_setting_up(state)) || !p ||
        unavailable(state, target))
        return;
    const std::string name = p->label;
    if (memory.recently_sent(label, target, now)) {
        menu_notice(state, fmt::format("{} request already sent to {}", label, name), false);
        return;
    }
    if (state.offline || (!session.demo && !net::agent_open(session))) {
        menu_notice(state, std::string(kActionsUnavailableText), true);
        return;
    }
    if (label == hud::kMenuDuel) {
        if (state.in_duel) {
            menu_notice(state, std::string(kDuelUnavailableText), true);
            return;
        }
        if (duel) duel->duel_challenge(state, target, name);
        stop_local_move(state, session);
        state.queued_skill_cast = 2;
        return;
    }
    if (label == hud::kMenuParty) {
        PartyInvites* party = state.services.find<PartyInvites>();
        if (party)
            if (auto refusal = party->party_invite_check(state, target)) {
                menu_notice(state, std::move(*refusal), true);
                return;
            }
        const std::array<std::uint32_t, 2> options = party ? party->party_options(state) : std::array<std::uint32_t, 2>{};
        net::MessageBuilder b(kPartyInviteType, kPartyInviteSize);
        b.u32(8, target).u32(12, options[0]).u32(16, options[1]);
        net::send_routed(session, b.view());
        if (party) party->party_invite_sent(state, target);
    } else if (label == hud::kMenuTrade) {
        const math::Vec3 a = p->position, o = state.own_actor.position;
        const float d = std::sqrt((a.x - o.x) * (a.x - o.x) + (a.y - o.y) * (a.y - o.y) + (a.z - o.z) * (a.z - o.z));
        // A distance that is not a number is too far as well.
        if (!(d <= kTradeReach)) {
            menu_notice(state, std::string(kTradeTooFarText), true);
            return;
        }
        net::MessageBuilder b(kTradeRequestType, kTradeRequestSize);
        b.u32(8, target);
        net::send_routed(session, b.view());
    } else {
        return;
    }
    memory.note_sent(label, target, now);
    cancel_attack(state, session);
    stop_local_move(state, session);
    state.queued_skill_cast = 2;
    menu_notice(state, fmt::format("{} request sent to {}", label, name), false);
}

void toggle_inspect_target(GameState& state, net::NetSession& session) {
    if (inspect_open(state)) {
        close_inspect(state);
        return;
    }
    const MenuTarget t = current_target(state);
    if (t.valid && t.kind == kKindPlayer && t.id != state.own_id) open_inspect(state, session, t.id);
}

namespace {

void run_entry(GameState& state, net::NetSession& session, hud::TargetMemory& memory, std::string_view label,
               Clock::time_point now) {
    const ServiceTable& services = state.services;
    const MenuTarget t = current_target(state);
    const FieldPlayer* p = t.valid ? target_player(state, t.id) : nullptr;
    const std::string name = p ? p->label : std::string();
    if (label == hud::kMenuTrade || label == hud::kMenuDuel || label == hud::kMenuParty) {
        if (t.valid) player_action_menu(state, session, memory, label, t.id, now);
    } else if (label == hud::kMenuWhisper) {
        if (Whispers* whispers = services.find<Whispers>(); p && whispers) whispers->whisper(state, name);
    } else if (label == hud::kMenuFriend) {
        if (!p) return;
        const FriendList* friends = services.find<FriendList>();
        if (friends && friends->is_friend(state, name)) {
            menu_notice(state, fmt::format("{} is already your friend", name), false);
        } else {
            net::send_friend_name_message(session, name);
            menu_notice(state, fmt::format("Friend request sent to {}", name), false);
        }
    } else if (label == hud::kMenuEquipment) {
        toggle_inspect_target(state, session);
    } else if (label == hud::kMenuMarket) {
        if (PersonalStores* stores = services.find<PersonalStores>(); t.valid && stores)
            stores->visit_store(state, session, t.id);
    } else if (club_entry(label) && p) {
        ClubMenu* clubs = services.find<ClubMenu>();
        if (!clubs) return;
        const std::string clean = printable(name);
        if (label == hud::kMenuClub) {
            clubs->club_confirmation(state, {10, t.id, "\x01" "CLUB_JOIN" "\x01" + clean});
        } else if (label == hud::kMenuAlliance) {
            clubs->club_confirmation(state, {11, t.id, "\x01" "UNION_JOIN" "\x01" + clean});
        } else {
            const ClubNames* names = services.find<ClubNames>();
            clubs->club_battle(state, {std::string(names ? names->club_name(state, t.id) : std::string_view{}), t.id,
                                       clubs->club_battle_setting(state), label == hud::kMenuAllianceBattle});
        }
    }
}

}  // namespace

bool handle_player_menu_input(GameState& state, net::NetSession& session, hud::TargetMemory& memory,
                              const PanelFrame& frame, const ui::FrameInput& input) {
    if (frame.game_menu_open) return false;
    thread_local PanelLayout l;
    lay_out(state, memory, frame, l);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    for (const hud::PlayerMenuEntry& e : l.entries) {
        if (e.label.empty()) break;
        if (!menu_hit(e.rect, x, y)) continue;
        if (menu_click(input)) run_entry(state, session, memory, e.label, frame.now);
        return true;
    }
    if (input.keys[kMountKey] & ui::kKeyReleased) toggle_mount(state, session);
    const MenuTarget t = current_target(state);
    if (!t.valid) return false;
    const bool touch = frame.view && frame.view->touch_layout;
    if (menu_hit(hud::target_close_rect(l.r, touch), x, y)) {
        if (menu_click(input)) {
            state.input.selected_target.flags &= ~1u;
            cancel_attack(state, session);
            state.queued_skill_cast = 2;
            close_inspect(state);
        }
        return true;
    }
    for (std::size_t k = 0; k < l.placed.size(); ++k) {
        if (!menu_hit(l.placed[k].rect, x, y)) continue;
        if (menu_click(input)) {
            memory.clicked_icon = static_cast<int>(k);
            memory.clicked_at = frame.now;
        }
        return true;
    }
    if (!menu_hit(l.r, x, y)) return false;
    if (menu_click(input) && t.kind == kKindPlayer && !can_act_on_player(state, t.id)) toggle_inspect_target(state, session);
    return true;
}

bool target_panel_shapes(const GameState& state, hud::TargetMemory& memory, const PanelFrame& frame,
                         ui::UiRect& extent, std::vector<hud::PlayerMenuEntry>& entries) {
    entries.clear();
    const MenuTarget t = current_target(state);
    if (!t.valid || !find_actor(state, t.id, t.kind)) return false;
    thread_local PanelLayout l;
    lay_out(state, memory, frame, l);
    extent = hud::target_panel_extent(l.r, hud::target_panel_bottom(l.r, l.placed));
    entries.assign(l.entries.begin(), l.entries.end());
    return true;
}

void draw_target_panel(const GameState& state, hud::TargetMemory& memory, const PanelFrame& frame,
                       ui::FontCell& fonts, const std::optional<ui::UiPoint>& pointer, ui::UiDrawList& out) {
    const MenuTarget t = current_target(state);
    const FieldPlayer* a = t.valid ? find_actor(state, t.id, t.kind) : nullptr;
    if (!a) return;
    thread_local PanelLayout l;
    lay_out(state, memory, frame, l);
    hud::TargetPanelView v;
    v.kind = t.kind;
    v.own = t.kind == kKindPlayer && t.id == state.own_id;
    v.enemy = t.kind == kKindPlayer && !v.own && can_act_on_player(state, t.id);
    v.level = v.own ? state.player_state.level : a->level;
    v.name = a->label;
    v.hp = a->points;
    v.hp_max = a->max_points;
    const float f = v.hp_max == 0 ? 0.0f : std::min(static_cast<float>(v.hp) / static_cast<float>(v.hp_max), 1.0f);
    v.trail = memory.update_trail(t.kind, t.id, f, frame.now);
    v.touch = frame.view && frame.view->touch_layout;
    v.icons = l.placed;
    v.hidden_icons = l.hidden;
    v.entries = l.entries;
    v.memory = &memory;
    v.target_id = t.id;
    v.now = frame.now;
    if (!v.touch && pointer) {
        for (std::size_t k = 0; k < l.placed.size(); ++k)
            if (menu_hit(l.placed[k].rect, pointer->x, pointer->y)) v.details_icon = static_cast<int>(k);
    } else if (memory.clicked_icon >= 0 && frame.now - memory.clicked_at < hud::kClickedIconLife) {
        v.details_icon = memory.clicked_icon;
    }
    hud::draw_target_panel(out, fonts, v, l.r, frame.width, frame.height);
}

}  // namespace vanto::game
