#pragma once
// The friend and block lists the game server keeps for the player, the
// actions on a listed name (whisper, party invite, the move with a Friend
// Card, block or unblock, remove, add by name) and the friends window.
// The lists change only by the server's friend replies; the actions send
// requests and report refusals as HUD notices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hud/game_overlay.hpp"
#include "math/math.hpp"
#include "net/friend_wire.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::lobby {
struct OuterStage;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
class FontCell;
}

namespace vanto::social {

using net::FriendEvent;
using net::FriendInfo;
using net::kRelationBlocked;
using net::kRelationFriend;
using net::kRelationRemovedYou;

inline constexpr std::string_view kFriendsLog = "VantoClient::friends";

// What the server can make the client hold.
inline constexpr std::size_t kMaxFriendEntries = 1000;
inline constexpr std::size_t kMaxFriendRequests = 64;
// A move asked for blocks the next one this long, answered or not.
inline constexpr float kMoveGuardSeconds = 10.0f;
// The item type of a Friend Card.
inline constexpr std::uint32_t kFriendCardType = 28;

// The five actions, by their button's index.
enum FriendAction : std::uint64_t { kWhisper = 0, kPartyInvite = 1, kMoveTo = 2, kBlockToggle = 3, kRemove = 4 };

// The confirmation box's action id and the wait box's kind and time.
inline constexpr std::uint32_t kMoveBoxKind = 1;
inline constexpr std::uint32_t kMoveBoxAction = 2001;
inline constexpr std::int32_t kMoveWaitKind = 3;
inline constexpr float kMoveWaitSeconds = 10.0f;
inline constexpr float kMoveWaitLeaveBelow = 1.0f;

inline constexpr std::string_view kUnavailableText = "Friends aren't available right now";
inline constexpr std::string_view kFriendMoveKey = "FRIEND_MOVE";
inline constexpr std::string_view kFriendMoveBuiltIn = "Are you sure you want to move to [%s]?";
inline constexpr std::string_view kWaitServerKey = "WAITSERVER_MESSAGE";
inline constexpr std::string_view kWaitServerBuiltIn = "Please wait...";

struct ListDrag {
    std::uint64_t active = 0;
    float start_y = 0;
    std::int64_t start_scroll = 0;
};

// The names of one tab in display order, kept while the list and the tab
// stay as they are.
struct TabNames {
    std::vector<std::string> names;
    std::uint64_t generation = ~0ull;
    std::uint64_t tab = ~0ull;
};

struct FriendsState {
    ListDrag drag;
    std::deque<std::string> incoming_requests;  // oldest first, no name twice
    std::optional<std::string> selected_name;
    std::optional<std::string> confirm_name;
    std::optional<std::string> moving_name;
    platform::SteadyClock::time_point moving_since{};
    // Byte order of the UTF-8 names, a name before a longer one it begins.
    std::map<std::string, FriendInfo, std::less<>> friends;
    std::uint64_t tab = 0;  // 0 Friends, 1 Blocked
    std::int64_t scroll = 0;
    std::array<float, 2> pointer{};
    bool window_shown = false;
    bool add_focus = false;
    bool move_wait_shown = false;
    // Counts every change of the friend map (the window's name cache reads it).
    std::uint64_t generation = 0;
    TabNames tab_names;
};

// A member of the own party, as the party's owner offers it.
struct PartyMemberView {
    std::string name;
    std::uint32_t position_valid = 0;  // 1: position holds
    math::Vec3 position;
    std::uint32_t character_id = 0;
    std::uint32_t map_id = 0;
};
// The own party's members (the party feature offers it; none: no party).
class PartyRoster {
public:
    virtual ~PartyRoster() = default;
    virtual const std::vector<PartyMemberView>& party_members(const game::GameState& state) const = 0;
};

// What the friend code borrows from the stage for one call.
struct FriendsContext {
    game::GameState& state;
    net::NetSession& session;
    FriendsState& friends;
    const data::GameTextTable* texts = nullptr;  // the in-game texts (FRIEND_MOVE, WAITSERVER_MESSAGE)
    ui::EditState* entry = nullptr;              // the shared edit box (none: the add box cannot type)
    lobby::OuterStage* outer = nullptr;          // the lobby's pages (none: no move box)
    hud::TargetMemory* invites = nullptr;        // the party invite's repeat guard
};

// ---- Replies and lists ----

void handle_friend_reply(game::GameState& state, FriendsState& friends, FriendEvent event);
// The names of the current tab: blocked ones on tab 1, all others on any
// other tab, online first, then by name bytes.
std::vector<std::string> friend_names_for_tab(const FriendsState& friends);
// The same, rebuilt only when the list or the tab changed.
const std::vector<std::string>& cached_names_for_tab(FriendsState& friends);

struct FriendCards {
    std::uint16_t cell_x = 0;
    std::uint16_t cell_y = 0;
    std::uint16_t count = 0;  // saturates at 65535
};
std::optional<FriendCards> find_friend_cards(const game::GameState& state);

bool is_blocked(const FriendsState& friends, std::string_view name);

// ---- Actions ----

bool friends_unavailable(const game::GameState& state, const net::NetSession& session);
void perform_friend_action(FriendsContext& c, std::uint64_t index, std::string_view name);
std::optional<std::string> check_move_to_friend(const game::GameState& state, const FriendsState& friends,
                                                std::string_view name);
// FRIEND_MOVE with every "%s" replaced by the name (the built-in text when blank).
std::string friend_move_text(const data::GameTextTable* texts, std::string_view name);
// The move's confirmation and wait boxes; true when it took the frame's input.
bool confirm_move_to_friend(FriendsContext& c, const ui::FrameInput& input);
// Whether the move flow holds one of the lobby's boxes over the game.
bool move_box_shown(const FriendsState& friends);
void focus_friend_add_box(FriendsContext& c);
void submit_friend_add(FriendsContext& c);
// The add box loses the text focus (its text stays in the shared box).
void unfocus_friend_add_box(FriendsContext& c);
// The chat's "/fl": the window opens on the first tab at the top.
void open_friends_window(FriendsState& friends);
// F and the game menu: the window flips (or opens) without the add box's focus.
void toggle_friends_window(FriendsContext& c);
void close_friends_window(FriendsContext& c);

// ---- Window ----

struct FriendsLayout {
    ui::UiRect panel, close, add_box, add_button, list;
    std::array<ui::UiRect, 2> tabs;
    std::array<ui::UiRect, 5> actions;
    std::size_t visible_rows = 1;
};
FriendsLayout friends_layout(std::uint32_t width, std::uint32_t height);

// The window's frame input; true when the window was open at the start.
bool update_friends_window(FriendsContext& c, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height);
// The second line of a row.
std::string friend_second_line(const game::GameState& state, const FriendsState& friends, std::string_view name,
                               const FriendInfo& info);
void draw_friends_window(FriendsContext& c, ui::FontCell& fonts, std::uint32_t width, std::uint32_t height,
                         ui::UiDrawList& list);

}  // namespace vanto::social
