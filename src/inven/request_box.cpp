#include "inven/request_box.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "net/friend_wire.hpp"
#include "ui/font.hpp"
#include "ui/input_gate.hpp"
#include "ui/window_text.hpp"

namespace vanto::inven {

namespace request_box_detail {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::uint32_t kHeaderFill = 0xF0101418;
constexpr std::uint32_t kHeaderEdge = 0xFFD5B479;
constexpr std::uint32_t kMarkColour = 0xFFE9E4D8;
constexpr std::uint32_t kRowFill = 0xE80C0F14;
constexpr std::uint32_t kRowEdge = 0xFF3A4250;
constexpr std::uint32_t kAcceptFill = 0xFF1E4A1C;
constexpr std::uint32_t kAcceptEdge = 0xFF6CD46A;
constexpr std::uint32_t kDeclineFill = 0xFF4A1A16;
constexpr std::uint32_t kDeclineEdge = 0xFFE25A4E;
constexpr std::uint32_t kMoreFill = 0xD00C0F14;
constexpr std::uint32_t kMoreColour = 0xFFA8ACAC;

// A text from the network on one line: line feeds become spaces, other
// control characters are dropped.
void append_one_line(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n') out.push_back(' ');
        else if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
}

std::string_view inviter_name(const game::GameState& state, std::uint32_t id) {
    if (const auto it = state.player_map.find(id); it != state.player_map.end() && !it->second.label.empty())
        return it->second.label;
    if (const PartyInviterNames* names = state.services.find<PartyInviterNames>())
        if (const auto name = names->inviter_name(id); name && !name->empty()) return *name;
    return kUnknownInviter;
}

bool is_club_request(const ClubRequestEntry& e) { return !e.answered && e.kind >= kFirstClubRequestKind; }

PendingRequest& next_slot(std::vector<PendingRequest>& out, std::size_t& used) {
    if (used == out.size()) out.emplace_back();
    PendingRequest& r = out[used++];
    r.title.clear();
    r.message.clear();
    return r;
}

// The advance of one character as the measuring counts it.
std::int32_t advance_of(ui::FontSystem& fonts, std::size_t style, std::uint32_t c) {
    if (c == 0x0A || c == 0x0D) return 0;
    if (c == 0x09) c = 0x20;
    return ui::glyph_advance(fonts, style, c);
}

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A text command for a text from the network: never translated.
ui::DrawString untranslated(std::string_view text) {
    ui::DrawString s(ui::kUntranslatedMark);
    s.append(text);
    return s;
}

bool inside(const ui::UiRect& r, const ui::FrameInput& in) {
    return in.cursor[0] >= 0 && ui::rect_contains_inclusive(r, in.cursor[0], in.cursor[1]);
}

void answer(game::GameState& state, net::NetSession& session, const PendingRequest& request, bool accepted) {
    const std::size_t index = static_cast<std::size_t>(request.index);
    switch (request.kind) {
        case kFriendRequestKind: {
            FriendRequestQueue* queue = state.services.find<FriendRequestQueue>();
            if (!queue || index >= queue->friend_request_count()) return;
            const std::string name(queue->friend_requester(index));
            queue->remove_friend_request(index);
            if (!state.offline) net::send_friend_answer(session, accepted, name);
            return;
        }
        case kPartyInvitationKind: {
            auto& queue = state.tick.trade.session.invite_queue;
            if (index >= queue.size()) return;
            const game::Invitation inv = queue[index];
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
            net::send_party_answer(session, accepted ? net::kPartyAccept : net::kPartyDecline, inv.value, inv.key,
                                   inv.bytes);
            if (!accepted) return;
            // One party at a time: every other invitation is declined, in queue order.
            for (const game::Invitation& other : queue)
                net::send_party_answer(session, net::kPartyDecline, other.value, other.key, other.bytes);
            queue.clear();
            state.tick.party_request_wait = 1;
            state.tick.party_request_wait_elapsed = 0;
            return;
        }
        default: {
            ClubRequestList* list = state.services.find<ClubRequestList>();
            if (!list || index >= list->club_request_count()) return;
            const ClubRequestEntry entry = list->club_request(index);
            const std::uint8_t kind = entry.kind;
            const std::array<std::uint8_t, 8> args = entry.args;
            list->remove_club_request(index);
            list->answer_club_notice(state, session, kind, args, accepted);
            return;
        }
    }
}

std::optional<hud::RequestCardLayout> layout_of(const RequestBoxEnv& env, std::uint32_t w, std::uint32_t h) {
    if (env.gate && ui::is_ui_capturing_input(*env.gate, w, h)) return std::nullopt;
    if (!env.providers || !env.providers->request_cards) return std::nullopt;
    return env.providers->request_cards(w, h);
}

// "Requests (5)" and the like, made in place.
template <class... A>
ui::DrawString formatted(fmt::format_string<A...> format, A&&... args) {
    std::array<char, 64> buffer{};
    const auto r = fmt::format_to_n(buffer.data(), buffer.size(), format, std::forward<A>(args)...);
    return ui::DrawString(std::string_view(buffer.data(), std::min(r.size, buffer.size())));
}

}  // namespace request_box_detail

using namespace request_box_detail;

std::string_view club_request_title(std::uint8_t kind) {
    switch (kind) {
        case 12: return "Club invitation";
        case 13: return "Alliance invitation";
        case 14: return "Club master";
        case 15: return "Club battle";
        default: return "Armistice";
    }
}

std::uint32_t count_pending_requests(const game::GameState& state) {
    std::size_t n = state.tick.trade.session.invite_queue.size();
    if (const FriendRequestQueue* q = state.services.find<FriendRequestQueue>()) n += q->friend_request_count();
    if (const ClubRequestList* list = state.services.find<ClubRequestList>())
        for (std::size_t i = 0; i < list->club_request_count(); ++i) n += is_club_request(list->club_request(i)) ? 1 : 0;
    return static_cast<std::uint32_t>(n);
}

void collect_pending_requests(const game::GameState& state, std::vector<PendingRequest>& out) {
    std::size_t used = 0;
    if (const FriendRequestQueue* q = state.services.find<FriendRequestQueue>()) {
        for (std::size_t i = 0; i < q->friend_request_count(); ++i) {
            PendingRequest& r = next_slot(out, used);
            r.kind = kFriendRequestKind;
            r.index = i;
            r.title.assign("Friend request");
            append_one_line(r.message, q->friend_requester(i));
            r.message.append(" wants to be your friend");
            r.accent = kFriendRequestAccent;
        }
    }
    const auto& invitations = state.tick.trade.session.invite_queue;
    for (std::size_t i = 0; i < invitations.size(); ++i) {
        PendingRequest& r = next_slot(out, used);
        r.kind = kPartyInvitationKind;
        r.index = i;
        r.title.assign("Party invitation");
        append_one_line(r.message, inviter_name(state, invitations[i].key));
        r.message.append(" invites you to a party");
        r.accent = kPartyInvitationAccent;
    }
    if (const ClubRequestList* list = state.services.find<ClubRequestList>()) {
        for (std::size_t i = 0; i < list->club_request_count(); ++i) {
            const ClubRequestEntry e = list->club_request(i);
            if (!is_club_request(e)) continue;
            PendingRequest& r = next_slot(out, used);
            r.kind = kClubRequestKind;
            r.index = i;
            r.title.assign(club_request_title(e.kind));
            append_one_line(r.message, e.text);
            r.accent = kClubRequestAccent;
        }
    }
    // Shrinking keeps the strings of the dropped slots' storage out of the
    // steady frame: only entries beyond the count go.
    out.resize(used);
}

void drop_old_invitations(game::GameState& state) {
    const auto now = state.clock->now();
    std::erase_if(state.tick.trade.session.invite_queue,
                  [&](const game::Invitation& i) { return i.arrived <= now && now - i.arrived >= kInvitationLife; });
}

MessageLines split_request_message(ui::FontSystem& fonts, std::size_t style, std::string_view message, float limit) {
    if (static_cast<float>(ui::measure_text(fonts, style, message).width) <= limit) return {message, {}};
    // The growing prefix, one advance at a time.
    std::int64_t width = 0;
    std::size_t end = 0, pos = 0;
    while (pos < message.size()) {
        width += advance_of(fonts, style, ui::next_code_point(message, pos));
        if (static_cast<float>(width) > limit) break;
        end = pos;
    }
    std::string_view first = message.substr(0, end);
    std::size_t rest = end;
    if (const std::size_t s = first.rfind(' '); s != std::string_view::npos && s > first.size() / 3) {
        first = message.substr(0, s);
        rest = s + 1;
    }
    std::string_view second = message.substr(rest);
    while (!second.empty() && is_white(second.front())) second.remove_prefix(1);
    return {first, second};
}

ui::DrawString fit_request_line(ui::FontSystem& fonts, std::size_t style, std::string_view line, float limit) {
    if (line.empty()) return {};
    if (static_cast<float>(ui::measure_text(fonts, style, line).width) <= limit) return untranslated(line);
    const std::int64_t ellipsis = ui::measure_text(fonts, style, kEllipsis).width;
    std::int64_t width = 0;
    std::size_t end = 0, pos = 0;
    while (pos < line.size()) {
        width += advance_of(fonts, style, ui::next_code_point(line, pos));
        if (static_cast<float>(width + ellipsis) > limit) break;
        end = pos;
    }
    ui::DrawString s = untranslated(line.substr(0, end));
    s.append(kEllipsis);
    return s;
}

bool handle_request_box_input(RequestBox& box, game::GameState& state, net::NetSession& session,
                              const RequestBoxEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    drop_old_invitations(state);
    const std::optional<hud::RequestCardLayout> layout = layout_of(env, w, h);
    if (!layout) return false;
    collect_pending_requests(state, box.requests);
    const bool pressed = ui::button_pressed(input.left);
    const bool released = ui::button_released(input.left);
    if (inside(layout->header, input)) {
        if (!released) return pressed;
        box.request_box_collapsed = !box.request_box_collapsed;
        return true;
    }
    const std::size_t shown = std::min(layout->cards.size(), box.requests.size());
    for (std::size_t k = 0; k < shown; ++k) {
        const hud::RequestCard& row = layout->cards[k];
        if (released && (inside(row.first_button, input) || inside(row.second_button, input))) {
            answer(state, session, box.requests[k], inside(row.first_button, input));
            return true;
        }
        if (inside(row.card, input)) return released || pressed;
    }
    if (layout->more && inside(layout->more_line, input)) return pressed || released;
    return false;
}

void draw_request_box(ui::UiDrawList& out, RequestBox& box, const game::GameState& state, ui::FontCell& cell,
                      const RequestBoxEnv& env, std::uint32_t w, std::uint32_t h) {
    const std::optional<hud::RequestCardLayout> layout = layout_of(env, w, h);
    if (!layout) return;
    collect_pending_requests(state, box.requests);
    const std::size_t n = box.requests.size();
    if (n == 0) return;
    auto fonts = cell.hold();
    const std::uint32_t bump = layout->touch ? 3 : 0;
    const std::size_t main = ui::get_text_style(*fonts, "GameText", 9 + bump, ui::kStandardStyleWord);
    const std::size_t small = ui::get_text_style(*fonts, "GameText", 8 + bump, ui::kStandardStyleWord);
    const float lh = static_cast<float>(ui::measure_text(*fonts, main, "Ag").height);

    const ui::UiRect& head = layout->header;
    ui::push_bordered_rect(out, head, kHeaderFill, kHeaderEdge);
    ui::push_quad_command(out, ui::ltrb(head.left, head.top, head.left + 3, head.bottom), kHeaderEdge);
    const float text_y = std::round(head.top + (head.height - lh) * 0.5f);
    out.emplace_back(ui::TextCmd{formatted("Requests ({})", n), main, head.left + 10, text_y, kHeaderEdge});
    const std::string_view mark = box.request_box_collapsed ? "+" : "-";
    const float mark_w = static_cast<float>(ui::measure_ui_text(*fonts, main, mark).width);
    out.emplace_back(ui::TextCmd{ui::DrawString(mark), main, head.right - mark_w - 10, text_y, kMarkColour});

    const std::size_t shown = std::min(layout->cards.size(), n);
    for (std::size_t k = 0; k < shown; ++k) {
        const PendingRequest& r = box.requests[k];
        const hud::RequestCard& row = layout->cards[k];
        const ui::UiRect& c = row.card;
        ui::push_bordered_rect(out, c, kRowFill, kRowEdge);
        ui::push_quad_command(out, ui::ltrb(c.left, c.top, c.left + 3, c.bottom), r.accent);
        out.emplace_back(ui::TextCmd{ui::DrawString(r.title), small, c.left + 10, c.top + 5, r.accent});
        const float limit = c.width - 20;
        const MessageLines lines = split_request_message(*fonts, main, r.message, limit);
        const std::array<std::string_view, 2> both{lines.first, lines.second};
        for (std::size_t j = 0; j < both.size(); ++j) {
            if (j == 1 && both[j].empty()) break;
            out.emplace_back(ui::TextCmd{fit_request_line(*fonts, main, both[j], limit), main, c.left + 10,
                                         c.top + 6 + static_cast<float>(j + 1) * lh, kMarkColour});
        }
        ui::push_bordered_rect(out, row.first_button, kAcceptFill, kAcceptEdge);
        ui::push_centered_label(out, *fonts, row.first_button, "Accept", main, lh);
        ui::push_bordered_rect(out, row.second_button, kDeclineFill, kDeclineEdge);
        ui::push_centered_label(out, *fonts, row.second_button, "Decline", main, lh);
    }
    if (layout->more) {
        const ui::UiRect& m = layout->more_line;
        ui::push_quad_command(out, m, kMoreFill);
        ui::DrawString more = formatted("{} more waiting", n - shown);
        const float mw = static_cast<float>(ui::measure_ui_text(*fonts, small, more).width);
        out.emplace_back(ui::TextCmd{std::move(more), small, std::round(m.left + (m.width - mw) * 0.5f), m.top + 2,
                                     kMoreColour});
    }
}

void RequestBoxFeature::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    const RequestBoxEnv env{&host.frame().gate(), &host.hud_providers()};
    host.input_slot(hud::InputSlot::request_box, [this, &state, &session, env](hud::FramePass& pass,
                                                                                const ui::FrameInput& in) {
        return handle_request_box_input(box_, state, session, env, in, pass.width, pass.height);
    });
    host.draw_slot(hud::DrawSlot::request_box, [this, &state, env](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (fonts_) draw_request_box(list, box_, state, *fonts_, env, pass.width, pass.height);
    });
    host.hud_providers().waiting_requests = [this, &state] {
        return hud::WaitingRequests{count_pending_requests(state), box_.request_box_collapsed};
    };
}

}  // namespace vanto::inven
