#pragma once
// The request box: a small HUD panel listing what waits for the player's
// answer (friend requests, party invitations, club requests), with Accept and
// Decline on each shown row. The list is rebuilt every frame from the queues
// of their owners; the box keeps only its folded flag and its storage.
//
// The party invitations are the game state's own queue (filled by 3354); the
// friend and club requests come through services their owners offer on the
// stage (none offered: none of that kind waits).
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/stage_feature.hpp"
#include "game/friend_requests.hpp"
#include "hud/game_overlay.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::ui {
class FontCell;
class FontSystem;
class InputGate;
}  // namespace vanto::ui

namespace vanto::game {
struct GameState;
}

namespace vanto::inven {

// ---- What waits ----

inline constexpr std::uint64_t kFriendRequestKind = 0;
inline constexpr std::uint64_t kPartyInvitationKind = 1;
inline constexpr std::uint64_t kClubRequestKind = 2;
inline constexpr std::uint32_t kFriendRequestAccent = 0xFF7FD4FF;
inline constexpr std::uint32_t kPartyInvitationAccent = 0xFFADFF2F;
inline constexpr std::uint32_t kClubRequestAccent = 0xFFFFD27A;
// A party invitation this old is dropped unanswered.
inline constexpr std::chrono::seconds kInvitationLife{60};
// Club list entries of these kinds and above ask for an answer.
inline constexpr std::uint8_t kFirstClubRequestKind = 12;
inline constexpr std::string_view kUnknownInviter = "A player";

struct PendingRequest {
    std::uint64_t kind = 0;
    std::uint64_t index = 0;  // the position in its own queue or list
    std::string title;
    std::string message;
    std::uint32_t accent = 0;
};

// The friends' owner offers the incoming friend requests.
using game::FriendRequestQueue;

// One entry of the clubs' request list; its text is already expanded by the
// clubs' own formatting (the box never fills a template with server data).
struct ClubRequestEntry {
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 8> args{};
    bool answered = false;
    std::string_view text;
};
// The clubs' owner: its request list in list order, and its answer.
class ClubRequestList {
public:
    virtual ~ClubRequestList() = default;
    virtual std::size_t club_request_count() const = 0;
    virtual ClubRequestEntry club_request(std::size_t index) const = 0;
    virtual void remove_club_request(std::size_t index) = 0;
    virtual void answer_club_notice(game::GameState& state, net::NetSession& session, std::uint8_t kind,
                                    std::span<const std::uint8_t, 8> args, bool accepted) = 0;
};

// The party's owner: an inviter's name from the party finder's list.
class PartyInviterNames {
public:
    virtual ~PartyInviterNames() = default;
    virtual std::optional<std::string_view> inviter_name(std::uint32_t character_id) const = 0;
};

// The club title of a request kind (12 and above).
std::string_view club_request_title(std::uint8_t kind);
// How many requests wait, without building their texts.
std::uint32_t count_pending_requests(const game::GameState& state);
// Every waiting request, friend requests first, then party invitations, then
// club requests; `out` is refilled in place so its storage is reused.
void collect_pending_requests(const game::GameState& state, std::vector<PendingRequest>& out);
// Drops the party invitations that arrived kInvitationLife ago or more (one
// stamped in the future stays).
void drop_old_invitations(game::GameState& state);

// ---- The message's two lines ----

// Views into the message: the first line, and the second before it is cut
// to the limit (empty when the message fits on one line).
struct MessageLines {
    std::string_view first;
    std::string_view second;
};
// Splits a message wider than the limit: the scan measures the growing prefix
// one glyph advance at a time; the first line ends at its last space when that
// lies beyond its first third (in bytes), else after the last character that
// fits; the second line is the rest without its leading white space.
MessageLines split_request_message(ui::FontSystem& fonts, std::size_t style, std::string_view message, float limit);
// The line as drawn: itself when it fits, else its longest leading run whose
// width with "…" fits, then "…"; measured incrementally. Untranslated.
ui::DrawString fit_request_line(ui::FontSystem& fonts, std::size_t style, std::string_view line, float limit);

// ---- The box ----

struct RequestBox {
    bool request_box_collapsed = false;
    // This frame's list, kept so its storage is reused.
    std::vector<PendingRequest> requests;
};

// What the box reads of its stage: the window gate (a window that holds the
// input hides the box) and the cards' place.
struct RequestBoxEnv {
    const ui::InputGate* gate = nullptr;
    const hud::HudProviders* providers = nullptr;
};

// The box's input, before the windows see it; true when it took the input.
bool handle_request_box_input(RequestBox& box, game::GameState& state, net::NetSession& session,
                              const RequestBoxEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
// The box's commands, appended to `out`.
void draw_request_box(ui::UiDrawList& out, RequestBox& box, const game::GameState& state, ui::FontCell& fonts,
                      const RequestBoxEnv& env, std::uint32_t w, std::uint32_t h);

// Joins the stage: the input at step 6, the drawing at row 38, and what waits
// as the HUD's provider (the request cards and their touch shapes read it).
class RequestBoxFeature final : public game::StageFeature {
public:
    // Without fonts the box draws nothing (its input still answers).
    explicit RequestBoxFeature(ui::FontCell* fonts = nullptr) : fonts_(fonts) {}
    std::string_view name() const override { return "request box"; }
    void attach(game::StageHost& host) override;
    const RequestBox& box() const { return box_; }

private:
    ui::FontCell* fonts_ = nullptr;
    RequestBox box_;
};

}  // namespace vanto::inven
