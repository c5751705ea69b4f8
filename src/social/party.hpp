#pragma once
// The own party: its members, id, leader and loot rules as the server's party
// replies fill them, and the interface's own fields (selection, open
// drop-down, scroll, the pending loot-rule change, the display switches, the
// window's gate record). The party requests and their checks live here too:
// they spare the server a request it would refuse, the server decides.
// Membership changes only through set_party, change_member and clear_party.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/hostility_facts.hpp"
#include "game/own_rename.hpp"
#include "game/party_view.hpp"
#include "game/player_menu.hpp"
#include "math/math.hpp"
#include "net/party_wire.hpp"
#include "platform/clock.hpp"
#include "social/friends.hpp"
#include "social/party_extent.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/input_gate.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
class StageHost;
}
namespace vanto::hud {
struct GameMenuHost;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

inline constexpr std::size_t kPartyShownMembers = 8;
inline constexpr std::uint8_t kPartyPositionKnown = 1;  // bit 0 of position_flags

struct PartyMember {
    std::string name;  // display text only
    std::uint8_t position_flags = 0;
    math::Vec3 position;
    std::uint32_t hp = 0;
    std::uint32_t hp_max = 0;
    std::uint32_t character_id = 0;
    std::uint32_t class_flags = 0;  // one bit per class
    std::uint32_t map_id = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    // The party news carry four status values: HP, HP maximum and these two,
    // kept as they came.
    std::array<std::uint32_t, 2> more_status{};
};

struct PartyRules {
    std::uint32_t item = 0;
    std::uint32_t money = 0;
    friend bool operator==(const PartyRules&, const PartyRules&) = default;
};

inline constexpr std::uint32_t kTouchScrollStarted = 0;
inline constexpr std::uint32_t kTouchScrollMoved = 1;
inline constexpr std::uint32_t kTouchScrollIdle = 2;

struct PartyState {
    PartyRules preferred;  // sent with an invitation while not in a party
    std::optional<std::size_t> selected;
    std::optional<std::uint32_t> open_drop_down;  // 0 item rule, 1 money rule
    std::vector<PartyMember> members;
    std::optional<std::uint32_t> party_id;
    struct PendingLoot {
        PartyRules rules;
        platform::SteadyClock::time_point sent{};
    };
    std::optional<PendingLoot> pending_loot;
    struct TouchScroll {
        std::uint64_t first = 0;
        float y = 0;
        std::uint8_t state = kTouchScrollIdle;
    } touch_scroll;
    PartyRules rules;
    std::array<float, 2> cursor{};
    std::uint64_t first_visible = 0;
    struct Drag {
        bool on = false;
        float grab_x = 0, grab_y = 0;
    } drag;
    std::uint32_t leader_id = 0;
    // Set while the own invitation waits for its answer: the invitation's
    // answer or the party's information ends the wait.
    bool invite_pending = false;
    bool hide_display = false;
    bool hide_buffs = false;
    ui::PartyGateState gate;  // the window's open flag and offset

    bool in_party() const { return party_id.has_value() && !members.empty(); }
};

// ---- Texts ----
inline constexpr std::string_view kLootLeaderOnlyText = "Only the party leader can change loot rules.";
inline constexpr std::string_view kLootTimeoutText =
    "No loot-rule confirmation. Update ServerAgent and ServerField, then try again.";
inline constexpr std::string_view kLootRejectedText =
    "Party loot change rejected. Only the current leader can change it.";
inline constexpr std::string_view kInviteLeaderOnlyText = "Only the party leader can invite";
inline constexpr std::string_view kPartyFullText = "The party is full";
inline constexpr std::string_view kSomePlayerText = "A player";
// A loot change without an answer is given up after this many whole seconds.
inline constexpr std::int64_t kLootChangeSeconds = 6;

// The first min(count, 8) members, in list order.
std::vector<const PartyMember*> party_member_refs(const std::vector<PartyMember>& members);
// The id of the member at `position` among those first eight; none past them.
std::optional<std::uint32_t> party_member_id_at(const std::vector<PartyMember>& members, std::size_t position);
// The member's name from the party, else the player's in view, else "A player".
std::string player_name_by_id(const game::GameState& state, const PartyState& party, std::uint32_t id);
// Nothing when the player may be invited, else the refusal.
std::optional<std::string> check_party_invite(const game::GameState& state, const PartyState& party,
                                              std::uint32_t id);

// ---- Requests: each tests its precondition and sends, or does nothing ----
void request_party_remove_member(const game::GameState& state, const PartyState& party, net::NetSession& session,
                                 std::uint32_t id);
void request_party_delegate(const game::GameState& state, const PartyState& party, net::NetSession& session,
                            std::uint32_t id);
void request_party_release(const game::GameState& state, const PartyState& party, net::NetSession& session);
// `which` 0 item rule, 1 money rule (others ignored).
void set_party_loot_rule(game::GameState& state, PartyState& party, net::NetSession& session, std::uint32_t which,
                         std::uint32_t value, platform::SteadyClock::time_point now);
// Drops a loot change unanswered for 6 s, with the time-out line.
void expire_loot_change(game::GameState& state, PartyState& party, platform::SteadyClock::time_point now);
// The server's answer to a loot change.
void handle_party_loot_reply(game::GameState& state, PartyState& party, const net::PartyLootReply& reply,
                             platform::SteadyClock::time_point now);

// What the party's drawing borrows from the stage.
struct PartyLoan {
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    ui::FontCell* fonts = nullptr;  // none: nothing is drawn
};

// The party's owner on the stage: the record, and what it offers others.
class PartyBook final : public game::PartyView,
                        public game::PartyMembers,
                        public game::PartyInvites,
                        public PartyRoster,
                        public PartyDisplayExtent {
public:
    PartyState& state() { return party_; }
    const PartyState& state() const { return party_; }

    // The party replies' calls.
    void set_party(std::uint32_t party_id, std::uint32_t leader_id, PartyRules rules, std::vector<PartyMember> members);
    // Replaces the member of the same character id, or adds it.
    void change_member(PartyMember member);
    // The party ended: membership and the interface's party fields go, the
    // window's place and open flag stay.
    void clear_party();

    // game::PartyView
    bool in_party() const override { return party_.in_party(); }
    std::uint32_t party_id() const override { return party_.party_id.value_or(0); }
    std::uint32_t leader_id() const override { return party_.leader_id; }
    std::array<std::uint32_t, 2> loot_rules() const override { return {party_.rules.item, party_.rules.money}; }
    std::size_t member_count() const override { return party_.members.size(); }
    game::PartyMemberRef member(std::size_t index) const override;
    // game::PartyMembers
    game::PartyFacts party_facts(const game::GameState& state) const override;
    // game::PartyInvites
    std::optional<std::string> party_invite_check(const game::GameState& state, std::uint32_t target) const override {
        return check_party_invite(state, party_, target);
    }
    std::array<std::uint32_t, 2> party_options(const game::GameState&) const override {
        return {party_.preferred.item, party_.preferred.money};
    }
    void party_invite_sent(game::GameState&, std::uint32_t) override { party_.invite_pending = true; }
    // PartyRoster (empty outside a party)
    const std::vector<PartyMemberView>& party_members(const game::GameState& state) const override;
    // PartyDisplayExtent (party_display.cpp)
    float party_display_bottom(const game::GameState& state, const hud::HudView& view, std::uint32_t w,
                               std::uint32_t h) const override;

    // The game menu's openers (the own row's view button opens the character window).
    hud::GameMenuHost* menu() const { return menu_; }
    void set_menu(hud::GameMenuHost* menu) { menu_ = menu; }
    // The screen of the latest frame (0 × 0 before the first).
    std::array<std::uint32_t, 2> screen() const { return screen_; }
    void set_screen(std::uint32_t w, std::uint32_t h) { screen_ = {w, h}; }
    // The display's list before the HUD layout moves it, kept between frames.
    ui::UiDrawList& scratch() { return scratch_; }

private:
    hud::GameMenuHost* menu_ = nullptr;
    std::array<std::uint32_t, 2> screen_{};
    ui::UiDrawList scratch_;
    void refresh();
    PartyState party_;
    std::vector<std::uint32_t> ids_;
    std::vector<PartyMemberView> roster_;
    std::vector<PartyMemberView> no_roster_;
};

// The own character's rename reaches its entry in the party list (keyed by
// the own game id): the social feature's member of game::OwnRenamed.
class PartyOwnRename final : public game::OwnRenamed {
public:
    explicit PartyOwnRename(PartyBook& book) : book_(book) {}
    void own_renamed(game::GameState& state, std::string_view name) override;

private:
    PartyBook& book_;
};

// The server's news of the own party, applied through the book's calls.
void apply_party_news(game::GameState& state, PartyBook& book, const net::PartyNews& news);

// Registers the party's rows, slots, providers and services on the stage.
void attach_party(game::StageHost& host, PartyBook& book, const PartyLoan& loan);
// Finds the game menu's Party entry and the other features' services.
void link_party(game::StageHost& host, PartyBook& book, const PartyLoan& loan);

}  // namespace vanto::social
