#include "social/party_finder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/game_state.hpp"
#include "game/party_view.hpp"
#include "game/sinks.hpp"
#include "social/social_text.hpp"
#include "ui/text_templates.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::social {

const std::array<FinderArea, kFinderAreas> kFinderAreaTable = {{
    {"All Areas", std::nullopt},
    {"Marketplace", 22},
    {{}, 2},
    {{}, 5},
    {{}, 8},
    {{}, 16},
    {{}, 23},
    {{}, 27},
    {{}, 28},
    {{}, 29},
    {{}, 32},
    {{}, 34},
    {{}, 35},
    {{}, 36},
    {{}, 37},
    {{}, 51},
    {{}, 52},
    {{}, 214},
    {{}, 222},
}};

FinderOwn finder_own(const game::GameState& state) {
    FinderOwn own{state.own_id, state.own_actor.school};
    if (const game::PartyView* party = state.services.find<game::PartyView>(); party && party->in_party()) {
        own.in_party = true;
        own.party_id = party->party_id();
        own.loot_rules = party->loot_rules();
    }
    return own;
}

// ---- Rules ----

void filter_party_listings(PartyFinderState& f, std::uint16_t own_school) {
    // The latest listing of each party id: walk backwards and keep the first
    // seen, then order by party id, highest first.
    std::vector<const PartyListing*> latest;
    latest.reserve(f.listings.size());
    for (auto it = f.listings.rbegin(); it != f.listings.rend(); ++it) latest.push_back(&*it);
    platform::stable_sort(latest.begin(), latest.end(),
                     [](const PartyListing* a, const PartyListing* b) { return a->party_id > b->party_id; });
    const std::optional<std::uint16_t> area =
        f.selected_area < kFinderAreas ? kFinderAreaTable[f.selected_area].map : std::nullopt;
    f.results.clear();
    for (std::size_t i = 0; i < latest.size(); ++i) {
        const PartyListing& l = *latest[i];
        if (i > 0 && latest[i - 1]->party_id == l.party_id) continue;
        if (area && static_cast<std::uint16_t>(l.map_id & 0xFFFFu) != *area) continue;
        if (l.member_count == 0) continue;
        if (!f.all_schools && l.school != own_school) continue;
        f.results.push_back(l);
    }
    f.page = 1;
    f.selected_slot.reset();
}

std::size_t finder_pages(std::size_t results, std::size_t per_page) {
    if (per_page == 0) per_page = 1;
    return std::max<std::size_t>(1, (results + per_page - 1) / per_page);
}

std::pair<std::size_t, std::size_t> finder_page_span(const PartyFinderState& f, std::size_t per_page) {
    const std::uint64_t page = std::max<std::uint64_t>(f.page, 1);
    const std::uint64_t first = (page - 1) * per_page;
    if (first >= f.results.size()) return {f.results.size(), 0};
    return {static_cast<std::size_t>(first), std::min(per_page, f.results.size() - static_cast<std::size_t>(first))};
}

bool party_asked(const PartyFinderState& f, std::uint32_t party_id) {
    return std::any_of(f.asked_parties.begin(), f.asked_parties.end(),
                       [&](const AskedParty& a) { return a.party_id == party_id; });
}

void party_finder_upkeep(PartyFinderState& f, float dt, bool in_party) {
    for (AskedParty& a : f.asked_parties) a.age += dt;
    std::erase_if(f.asked_parties, [](const AskedParty& a) { return a.age >= kAskedPartySeconds; });
    if (f.search_state == 1) {
        f.search_timer += dt;
        if (f.search_timer > kFinderListSeconds) {
            f.search_state = 0;
            f.error_text = std::string(kFinderListFailedText);
            f.error_age = 0;
        }
    }
    if (f.error_text) {
        f.error_age += dt;
        if (f.error_age > kFinderErrorSeconds) f.error_text.reset();
    }
    if (in_party) f.asked_parties.clear();
}

// ---- Input ----

namespace {

void close_window(PartyFinderState& f) {
    f.open = false;
    f.search_state = 0;
    f.pressed = {};
}

FinderHit hit_test(const PartyFinderState& f, float x, float y, std::uint32_t w, std::uint32_t h, bool touch,
                   const std::optional<ui::UiRect>& button) {
    if (f.pending_request) {
        const JoinPromptLayout p = join_prompt_layout(w, h, touch);
        if (ui::rect_contains_inclusive(p.ok, x, y)) return {FinderTarget::prompt_ok, 0};
        if (ui::rect_contains_inclusive(p.cancel, x, y)) return {FinderTarget::prompt_cancel, 0};
        return {FinderTarget::inert, 0};
    }
    if (f.open) {
        const PartyFinderLayout l = party_finder_layout(w, h, touch);
        if (ui::rect_contains_inclusive(l.close_box, x, y)) return {FinderTarget::close_box, 0};
        if (ui::rect_contains_inclusive(l.search, x, y)) return {FinderTarget::search, 0};
        if (ui::rect_contains_inclusive(l.previous_page, x, y)) return {FinderTarget::previous_page, 0};
        if (ui::rect_contains_inclusive(l.next_page, x, y)) return {FinderTarget::next_page, 0};
        if (ui::rect_contains_inclusive(l.area_list, x, y)) {
            const float rw = finder_area_row_width(l);
            for (std::size_t k = 0; k < kFinderAreas; ++k) {
                const ui::UiRect row = ui::xywh(l.area_list.left, l.area_list.top + static_cast<float>(k) * l.row_height -
                                                                       f.area_scroll,
                                                rw, l.row_height);
                if (ui::rect_contains_inclusive(row, x, y)) return {FinderTarget::area_row, k};
            }
        }
        const auto [first, count] = finder_page_span(f, l.slot_count);
        for (std::size_t i = 0; i < count; ++i) {
            if (ui::rect_contains_inclusive(finder_join_rect(l, l.slots[i]), x, y)) return {FinderTarget::join, i};
            if (ui::rect_contains_inclusive(l.slots[i], x, y)) return {FinderTarget::slot, i};
        }
        if (ui::rect_contains_inclusive(l.window, x, y)) return {FinderTarget::inert, 0};
        // Beside the window the HUD button closes it again.
        if (button && ui::rect_contains_inclusive(*button, x, y)) return {FinderTarget::hud_button, 0};
        return {};
    }
    if (button && ui::rect_contains_inclusive(*button, x, y)) return {FinderTarget::hud_button, 0};
    return {};
}

void act(PartyFinderState& f, FinderHit hit, std::size_t per_page, const FinderOwn& own,
         const std::function<void(const net::NetMessage&)>& send) {
    switch (hit.target) {
        case FinderTarget::hud_button:
            if (f.open) {
                close_window(f);
            } else {
                f.open = true;
                f.search_state = 1;
                f.search_timer = 0;
                f.error_text.reset();
                send(net::party_list_request());
            }
            break;
        case FinderTarget::close_box: close_window(f); break;
        case FinderTarget::area_row: f.selected_area = hit.index; break;
        case FinderTarget::search:
            if (f.search_state == 0) filter_party_listings(f, own.school);
            break;
        case FinderTarget::previous_page:
            f.page = std::max<std::uint64_t>(1, std::max<std::uint64_t>(f.page, 1) - 1);
            f.selected_slot.reset();
            break;
        case FinderTarget::next_page:
            if (std::max<std::uint64_t>(f.page, 1) < finder_pages(f.results.size(), per_page)) {
                f.page = std::max<std::uint64_t>(f.page, 1) + 1;
                f.selected_slot.reset();
            }
            break;
        case FinderTarget::slot: f.selected_slot = hit.index; break;
        case FinderTarget::join: {
            const auto [first, count] = finder_page_span(f, per_page);
            if (hit.index >= count) break;
            f.selected_slot = hit.index;
            const PartyListing& l = f.results[first + hit.index];
            if (own.in_party || l.leader_id == own.id || party_asked(f, l.party_id)) break;
            send(net::party_join_request(l.leader_id, l.party_id));
            f.asked_parties.push_back({l.party_id, 0.0f});
            break;
        }
        case FinderTarget::prompt_ok:
        case FinderTarget::prompt_cancel:
            if (f.pending_request) {
                const bool accept = hit.target == FinderTarget::prompt_ok;
                const std::int32_t id = f.pending_request->request_id;
                f.pending_request.reset();
                send(net::party_join_reply(id, accept, own.loot_rules[0], own.loot_rules[1]));
            }
            break;
        case FinderTarget::none:
        case FinderTarget::inert: break;
    }
}

}  // namespace

FinderInputResult party_finder_input(PartyFinderState& f, const ui::FrameInput& in, std::uint32_t w,
                                     std::uint32_t h, bool touch, const std::optional<ui::UiRect>& button,
                                     const FinderOwn& own, const std::function<void(const net::NetMessage&)>& send) {
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    f.pointer = {x, y};
    // 1. Escape refuses a pending request, else closes the window.
    if (ui::key_pressed(in, platform::kKeyEscape) && (f.pending_request || f.open)) {
        if (f.pending_request) {
            const std::int32_t id = f.pending_request->request_id;
            f.pending_request.reset();
            send(net::party_join_reply(id, false, 0, 0));
        } else {
            close_window(f);
        }
        return {true, true};
    }
    const PartyFinderLayout l = party_finder_layout(w, h, touch);
    // 2. The wheel scrolls the area list under the pointer.
    if (in.wheel != 0 && f.open && !f.pending_request && ui::rect_contains_inclusive(l.area_list, x, y)) {
        const float most = std::max(0.0f, static_cast<float>(kFinderAreas) * l.row_height - l.area_list.height);
        const float step = in.wheel > 0 ? l.row_height : -l.row_height;
        f.area_scroll = std::clamp(f.area_scroll - step, 0.0f, most);
        return {true};
    }
    // 3, 4. The target under the pointer; an action on a press and release on it.
    const FinderHit hit = hit_test(f, x, y, w, h, touch, button);
    if (ui::button_pressed(in.left)) {
        f.pressed = hit;
        f.button_held = hit.target == FinderTarget::hud_button;
    }
    if (ui::button_released(in.left)) {
        const FinderHit pressed = f.pressed;
        f.pressed = {};
        f.button_held = false;
        if (hit.target != FinderTarget::none && hit == pressed) act(f, hit, l.slot_count, own, send);
    }
    // 5. Who keeps the input.
    if (f.pending_request) return {true};
    if (f.open) return {touch || hit.target != FinderTarget::none};
    return {hit.target == FinderTarget::hud_button};
}

bool party_finder_window_contains(const PartyFinderState& f, float x, float y, std::uint32_t w, std::uint32_t h,
                                  bool touch) {
    if (f.pending_request) return true;
    if (!f.open) return false;
    if (touch) return true;
    return ui::rect_contains_inclusive(party_finder_layout(w, h, touch).window, x, y);
}

bool party_finder_exclusive(const PartyFinderState& f, bool touch) {
    return f.pending_request.has_value() || (f.open && touch);
}

// ---- Replies ----

namespace {

// A keyed notice: the game text of the key with its "%s" made the argument.
void keyed_notice(game::GameState& state, const data::GameTextTable* texts, std::string_view key,
                  std::string_view argument) {
    const std::string tpl = texts ? ui::game_text_or_default(*texts, key, 0, {}) : std::string();
    std::string built;
    if (tpl.empty()) built = argument.empty() ? std::string(key) : std::string(key) + " " + std::string(argument);
    else built = tpl.find("%s") != std::string::npos ? duel_question_text(tpl, argument) : tpl;
    game::push_notice_pair(state.player_state.notices, key, argument, built, true);
}

}  // namespace

void apply_party_list_reply(game::GameState& state, PartyFinderState& f, const net::PartyListReply& r) {
    switch (r.sub_code) {
        case net::kFinderListDone:
            // The list is never what opens the window: a search runs only while
            // the window is open (closing it ends the search). A loaded list is
            // rebuilt closed or open, so the window shows the latest when it opens.
            if (f.search_state != 0) {
                f.search_state = 0;
                f.loaded = true;
                f.selected_area = 0;
                f.area_scroll = 0;
                filter_party_listings(f, state.own_actor.school);
            } else if (f.loaded) {
                filter_party_listings(f, state.own_actor.school);
            }
            break;
        case net::kFinderListStore:
        case net::kFinderListUpdate:
            if (!r.listing || r.slot >= net::kFinderSlotLimit) break;
            if (r.slot >= f.listings.size()) {
                if (r.sub_code == net::kFinderListUpdate) break;
                f.listings.resize(static_cast<std::size_t>(r.slot) + 1);
            }
            f.listings[r.slot] = *r.listing;
            break;
        case net::kFinderListClear: f.listings.clear(); break;
        case net::kFinderListCooldown:
            f.listings.clear();
            f.search_state = 0;
            f.error_text = std::string(kFinderCooldownText);
            f.error_age = 0;
            game::push_notice(state.player_state.notices, std::nullopt, kFinderCooldownText, true);
            break;
        default: break;
    }
}

void apply_party_join_asked(game::GameState& state, PartyFinderState& f, const data::GameTextTable* texts,
                            net::PartyJoinAsked r) {
    if (!f.pending_request) {
        f.pending_request = std::move(r);
        return;
    }
    // One prompt at a time: the second asker is told no at once, so nobody waits unanswered.
    f.outgoing.push_back(net::party_join_reply(r.request_id, false, 0, 0));
    keyed_notice(state, texts, "PARTY_LURE_REFUSE_AUTO", r.name);
}

void apply_party_join_result(game::GameState& state, const data::GameTextTable* texts, const net::PartyJoinResult& r) {
    switch (r.code) {
        case 1: keyed_notice(state, texts, "PARTY_LURE_REFUSE", r.name); break;
        case 2: keyed_notice(state, texts, "PARTY_LURE_FULL", r.name); break;
        case 3: {
            const auto it = state.player_map.find(r.character_id);
            const std::string& other = it != state.player_map.end() ? it->second.label : state.own_actor.label;
            keyed_notice(state, texts, "PARTY_LURE_OTHER", other);
            break;
        }
        case 5: keyed_notice(state, texts, "EMPARTY_LURE_OTHERSCHOOL", {}); break;
        case 6: keyed_notice(state, texts, "EMPARTY_LURE_CLUBBATTLE", {}); break;
        case 7: keyed_notice(state, texts, "EMPARTY_LURE_OTHER_TEAM", {}); break;
        case 8: keyed_notice(state, texts, "EMPARTY_LURE_NOT_AVAILABLE", {}); break;
        case 9: keyed_notice(state, texts, "EMPARTY_LURE_ALREADY_HAVE", {}); break;
        default: break;
    }
}

}  // namespace vanto::social
