#include "social/party_input.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/previews.hpp"
#include "game/sinks.hpp"
#include "game/world_input.hpp"
#include "hud/hud_panels.hpp"
#include "net/friend_wire.hpp"
#include "platform/key_codes.hpp"
#include "social/party_display.hpp"
#include "social/party_rects.hpp"
#include "social/party_window.hpp"
#include "ui/draw_format.hpp"

namespace vanto::social {

namespace {

bool contains(const ui::UiRect& r, float x, float y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

enum class Hit { none, close, title, item_combo, money_combo, display_box, buff_box, kick, delegate, release, leave,
                 view, add, select };
struct HitResult {
    Hit hit = Hit::none;
    std::size_t member = 0;
};

HitResult hit_test(const PartyInputContext& c, const PartyWindowFrame& f, float px, float py) {
    const float s = f.scale;
    const auto at = [&](std::string_view id) { return place_design(party_control_rect(c.config, id), f.x, f.y, s); };
    if (contains(f.close, px, py)) return {Hit::close};
    if (contains(ui::xywh(f.x, f.y, kPartyWindowWidth * s, 18 * s), px, py)) return {Hit::title};
    if (contains(at("PARTY_INFO_ITEM_COMBO_OPEN"), px, py)) return {Hit::item_combo};
    if (contains(at("PARTY_INFO_MONEY_COMBO_OPEN"), px, py)) return {Hit::money_combo};
    const auto box = [&](std::string_view id) {
        const DesignRect r = party_control_rect(c.config, id);
        return contains(place_design(DesignRect{r.x, r.y, r.w + 60, r.h}, f.x, f.y, s), px, py);
    };
    if (box("PARTY_INFO_CHECK_BOX")) return {Hit::display_box};
    if (box("PARTY_INFO_BUFF_CHECK_BOX")) return {Hit::buff_box};
    const PartyState& party = c.party;
    if (party.in_party()) {
        const auto bottom = [&](std::string_view id) {
            return contains(party_bottom_control_rect(c.config, f, id), px, py);
        };
        if (party.leader_id != c.state.own_id) {
            if (bottom("PARTY_INFO_WITHDRAW_BUTTON")) return {Hit::leave};
        } else {
            if (bottom("PARTY_INFO_BAN_BUTTON")) return {Hit::kick};
            if (bottom("PARTY_INFO_DELEGATE_BUTTON")) return {Hit::delegate};
            if (bottom("PARTY_INFO_RELEASE_PARTY_BUTTON")) return {Hit::release};
        }
    }
    const auto [first, end] = party_visible_rows(party, f.rows);
    for (std::uint64_t i = first; i < end; ++i) {
        const DesignRect slot = party_control_rect(c.config, ui::format_draw_string("PARTY_INFO_SLOT{}", i - first).view());
        const auto in_slot = [&](std::string_view id) {
            const DesignRect r = party_control_rect(c.config, id);
            return contains(place_design(DesignRect{slot.x + r.x, slot.y + r.y, r.w, r.h}, f.x, f.y, s), px, py);
        };
        const auto member = static_cast<std::size_t>(i);
        if (in_slot("PARTY_INFO_VIEW_BUTTON")) return {Hit::view, member};
        if (party_member_addable(c.state, party, member) && in_slot("PARTY_INFO_ADD_BUTTON")) return {Hit::add, member};
        const DesignRect select = party_control_rect(c.config, "PARTY_INFO_SELECT");
        if (contains(place_design(DesignRect{slot.x, slot.y, std::max(select.w, slot.w), slot.h}, f.x, f.y, s), px, py))
            return {Hit::select, member};
    }
    return {};
}

void system_line(PartyInputContext& c, std::string_view text, bool alert) {
    game::push_system_line_str(c.state.chat, text, alert, c.now);
}

void act(PartyInputContext& c, const HitResult& h) {
    PartyState& party = c.party;
    game::GameState& st = c.state;
    const std::size_t shown = std::min(party.members.size(), kPartyShownMembers);
    switch (h.hit) {
        case Hit::none:
        case Hit::title: return;
        case Hit::close: party.gate.open = false; return;
        case Hit::item_combo:
        case Hit::money_combo:
            if (party.in_party() && party.leader_id != st.own_id) {
                system_line(c, kLootLeaderOnlyText, true);
                return;
            }
            party.open_drop_down = h.hit == Hit::item_combo ? 0u : 1u;
            return;
        case Hit::display_box: party.hide_display = !party.hide_display; return;
        case Hit::buff_box: party.hide_buffs = !party.hide_buffs; return;
        case Hit::select:
            if (h.member >= shown) return;
            // The first row is the leader's place: it is never a selection.
            if (h.member == 0) party.selected.reset();
            else party.selected = h.member;
            return;
        case Hit::add: {
            if (h.member >= shown) return;
            const std::string& name = party.members[h.member].name;
            net::send_friend_name_message(c.session, name);
            game::push_notice_owned(st.player_state.notices, std::nullopt, fmt::format("Friend request sent to {}", name),
                                    false);
            return;
        }
        case Hit::view: {
            const std::optional<std::uint32_t> member_id = party_member_id_at(party.members, h.member);
            if (!member_id) return;
            const std::uint32_t id = *member_id;
            if (id == st.own_id) {
                if (c.menu) {
                    const auto& open = c.menu->open[static_cast<std::size_t>(hud::MenuAction::character)];
                    if (open) open();
                }
            } else {
                game::open_inspect(st, c.session, id);
            }
            return;
        }
        case Hit::kick:
        case Hit::delegate: {
            const bool kick = h.hit == Hit::kick;
            const std::optional<std::uint32_t> id =
                party.selected ? party_member_id_at(party.members, *party.selected) : std::nullopt;
            if (id) {
                if (kick) request_party_remove_member(st, party, c.session, *id);
                else request_party_delegate(st, party, c.session, *id);
            } else {
                system_line(c, kick ? "Select a member to kick." : "Select a member to delegate.", false);
            }
            party.selected.reset();
            return;
        }
        case Hit::release:
            request_party_release(st, party, c.session);
            party.selected.reset();
            return;
        case Hit::leave:
            request_party_remove_member(st, party, c.session, st.own_id);
            party.selected.reset();
            return;
    }
}

// The display's slots: a release targets the member, a right release also casts on it.
std::optional<bool> display_slots(PartyInputContext& c, const ui::FrameInput& in, const PartyWindowFrame& f,
                                  float px, float py) {
    const PartySlots slots = party_slot_rects(c.view, c.state, c.party, c.width, c.height);
    const PartySlot* hit = nullptr;
    for (std::size_t i = 0; i < slots.count && !hit; ++i)
        if (contains(slots.slots[i].rect, px, py)) hit = &slots.slots[i];
    if (!hit) return std::nullopt;
    if (c.party.gate.open && (contains(f.panel, px, py) || contains(f.close, px, py))) return std::nullopt;
    game::GameState& st = c.state;
    const std::uint32_t id = hit->member_id;
    const bool left_release = ui::button_released(in.left), right_release = (in.right & ui::kButtonReleased) != 0;
    std::optional<math::Vec3> position;
    if (id == st.own_id) position = st.own_actor.position;
    else if (const auto it = st.player_map.find(id); it != st.player_map.end()) position = it->second.position;
    if (left_release || right_release) {
        auto& target = st.input.selected_target;
        if (id == st.own_id) {
            target = {st.own_actor.dead ? 0u : 1u, id, 0};
        } else if (const auto it = st.player_map.find(id); it != st.player_map.end()) {
            target = {it->second.dead ? 0u : 1u, id, 0};
        } else {
            game::push_notice_owned(st.player_state.notices, std::nullopt,
                                    fmt::format("{} is too far away", player_name_by_id(st, c.party, id)), true);
        }
    }
    if (right_release) game::try_use_skill(st, c.session, game::ActorRef{id, 0}, position);
    const auto used = [](std::uint8_t b) { return (b & (ui::kButtonPressed | ui::kButtonReleased)) != 0; };
    return used(in.left) || used(in.right);
}

// The list's wheel, finger scroll and arrows; none when they leave the input to the hit test.
std::optional<bool> scroll_list(PartyInputContext& c, const ui::FrameInput& in, const PartyWindowFrame& f, float px,
                                float py) {
    PartyState& party = c.party;
    auto& touch = party.touch_scroll;
    const std::uint64_t n = std::min<std::uint64_t>(party.members.size(), kPartyShownMembers);
    if (n <= f.rows) {
        touch.state = kTouchScrollIdle;
        return std::nullopt;
    }
    const float s = f.scale;
    const std::uint64_t max_first = n - f.rows;
    party.first_visible = std::min(party.first_visible, max_first);
    const ui::UiRect region = ui::xywh(f.x + 7 * s, f.y + 124 * s, 372 * s, static_cast<float>(f.rows) * 55 * s);
    const bool in_region = contains(region, px, py);
    if (in.wheel != 0 && in_region) {
        if (in.wheel < 0) party.first_visible = std::min(party.first_visible + 1, max_first);
        else if (party.first_visible > 0) --party.first_visible;
        return true;
    }
    const bool finger = std::any_of(in.touches.begin(), in.touches.end(), [](const ui::TouchSlot& t) { return t.active; });
    if (ui::button_pressed(in.left) && in_region && finger) {
        touch = {party.first_visible, py, static_cast<std::uint8_t>(kTouchScrollStarted)};
        return true;
    }
    if (touch.state != kTouchScrollIdle) {
        if (std::fabs(py - touch.y) > kFingerScrollSlop) touch.state = kTouchScrollMoved;
        if (ui::button_held(in.left)) {
            const double r = std::round((touch.y - py) / (kPartyRowHeight * s));
            const double to = std::clamp(static_cast<double>(touch.first) + r, 0.0, static_cast<double>(max_first));
            party.first_visible = static_cast<std::uint64_t>(to);
            return true;
        }
        if (ui::button_released(in.left)) {
            const bool moved = touch.state == kTouchScrollMoved;
            touch.state = kTouchScrollIdle;
            if (moved) return true;
        } else if (!finger) {
            touch.state = kTouchScrollIdle;
        }
    }
    if (touch.state == kTouchScrollIdle && ui::button_released(in.left)) {
        const float ax = f.x + 371 * s;
        if (contains(ui::xywh(ax, f.y + 130 * s, 9 * s, 19 * s), px, py)) {
            if (party.first_visible > 0) --party.first_visible;
            return true;
        }
        if (contains(ui::xywh(ax, f.y + (static_cast<float>(f.rows) * 55 + 111) * s, 9 * s, 19 * s), px, py)) {
            party.first_visible = std::min(party.first_visible + 1, max_first);
            return true;
        }
    }
    return std::nullopt;
}

}  // namespace

bool update_party_info(PartyInputContext& c, const ui::FrameInput& in, bool keyboard_busy) {
    PartyState& party = c.party;
    expire_loot_change(c.state, party, c.now);
    if (!keyboard_busy && ui::key_pressed(in, kPartyKey)) {
        party.gate.open = !party.gate.open;
        party.open_drop_down.reset();
        return true;
    }
    const float px = static_cast<float>(in.cursor[0]), py = static_cast<float>(in.cursor[1]);
    const PartyWindowFrame f = party_window_frame(party, c.view.touch_layout, c.width, c.height);
    if (const auto used = display_slots(c, in, f, px, py)) return *used;
    if (!party.gate.open) return false;
    party.cursor = {px, py};
    if (ui::key_pressed(in, platform::kKeyEscape)) {
        if (party.open_drop_down) party.open_drop_down.reset();
        else party.gate.open = false;
        return true;
    }
    if (party.drag.on) {
        if (ui::button_held(in.left)) {
            party.gate.drag_x = px - party.drag.grab_x;
            party.gate.drag_y = py - party.drag.grab_y;
        } else {
            party.drag.on = false;
        }
        return true;
    }
    if (party.open_drop_down) {
        if (ui::button_released(in.left)) {
            const std::uint32_t which = *party.open_drop_down;
            const ui::UiRect list = party_combo_list_rect(c.config, f, which == 1);
            if (contains(list, px, py)) {
                const float row = std::floor((py - list.top) / (kComboRowUnits * f.scale));
                if (row >= 0 && row < static_cast<float>(kComboRows))
                    set_party_loot_rule(c.state, party, c.session, which, static_cast<std::uint32_t>(row), c.now);
            }
            party.open_drop_down.reset();
        }
        return true;
    }
    if (const auto used = scroll_list(c, in, f, px, py)) return *used;
    if (!contains(f.panel, px, py) && !contains(f.close, px, py)) return false;
    const HitResult hit = hit_test(c, f, px, py);
    if (ui::button_pressed(in.left) && hit.hit == Hit::title) {
        party.drag = {true, px - party.gate.drag_x, py - party.gate.drag_y};
        return true;
    }
    if (!ui::button_released(in.left)) return true;
    act(c, hit);
    return true;
}

// ---- The stage ----

void attach_party(game::StageHost& host, PartyBook& book, const PartyLoan& loan) {
    host.events().rows.on<net::PartyLootReply>(+[](game::GameState& s, net::PartyLootReply& r) {
        if (PartyBook* b = s.services.find<PartyBook>()) handle_party_loot_reply(s, b->state(), r, s.clock->now());
    });
    host.events().rows.on<net::PartyNews>(+[](game::GameState& s, net::PartyNews& n) {
        if (PartyBook* b = s.services.find<PartyBook>()) apply_party_news(s, *b, n);
    });
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    hud::HudProviders* providers = &host.hud_providers();
    const auto view = [&state, providers] {
        return hud::HudView{.touch_layout = state.settings.touch_layout != 0,
                            .saved = &state.settings.hud_layout,
                            .providers = providers};
    };
    host.input_slot(hud::InputSlot::party_info, [&book, &state, &session, loan, view](hud::FramePass& pass,
                                                                                       const ui::FrameInput& in) {
        book.set_screen(pass.width, pass.height);
        if (!loan.config) return false;
        const hud::HudView v = view();
        PartyInputContext c{state, book.state(), session, *loan.config, v, book.menu(), pass.width, pass.height, pass.now};
        return update_party_info(c, in, pass.modal_up);
    });
    const auto draw = [&book, &state, loan, view](bool window) {
        return [&book, &state, loan, view, window](const hud::FramePass& pass, ui::UiDrawList& list) {
            book.set_screen(pass.width, pass.height);
            if (!loan.config || !loan.fonts) return;
            const PartyDrawContext c{state,       book.state(), *loan.config, *loan.fonts, loan.texts,
                                     pass.touch_layout, pass.width, pass.height, &book.scratch()};
            draw_party_display(c, view(), window, list);
        };
    };
    host.draw_slot(hud::DrawSlot::party_display, draw(false));
    host.draw_slot(hud::DrawSlot::party_window, draw(true));
    // The HUD asks for the display's default place without a screen size:
    // the one of the frame the party last saw.
    providers->party_display = [&book, view]() -> std::optional<hud::PartyDisplayPlace> {
        const auto [w, h] = book.screen();
        if (w == 0 || h == 0) return std::nullopt;
        return party_display_origin(view(), w, h);
    };
    host.hit_shapes([&book, &state, view](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        const PartySlots slots = party_slot_rects(view(), state, book.state(), w, h);
        for (std::size_t i = 0; i < slots.count; ++i) table.add_rect(slots.slots[i].rect);
    });
    host.frame().gate().register_entry(ui::GateEntry::party, ui::party_gate_hook(book.state().gate));
    constexpr std::string_view owner = "party";
    host.services().offer(&book, owner);
    host.services().offer<game::PartyView>(&book, owner);
    host.services().offer<game::PartyMembers>(&book, owner);
    host.services().offer<game::PartyInvites>(&book, owner);
    host.services().offer<PartyRoster>(&book, owner);
    host.services().offer<PartyDisplayExtent>(&book, owner);
}

void link_party(game::StageHost& host, PartyBook& book, const PartyLoan&) {
    hud::GameMenu* menu = host.services().find<hud::GameMenu>();
    if (!menu) return;
    book.set_menu(&menu->host());
    ui::PartyGateState* gate = &book.state().gate;
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::party)] = [gate] { gate->open = true; };
}

}  // namespace vanto::social
