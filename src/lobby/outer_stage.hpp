#pragma once
// The outer stage: every screen shown before the game (login, server and
// channel choice, registration, the character pages, the message box, the
// waiting box and the soft keyboard) as pages of one retained control tree.
// What the pages share is OuterShared; each page keeps its own record next
// to its code. The network session, the text tables and the clock are the
// shell's, lent to the pages. Main thread only.
// Log target VantoClient::lobby.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/game_text.hpp"
#include "lobby/account_state.hpp"
#include "lobby/character_state.hpp"
#include "lobby/login_state.hpp"
#include "lobby/outer_shared.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_layers_state.hpp"
#include "lobby/register_state.hpp"
#include "lobby/server_select_state.hpp"
#include "lobby/soft_keyboard_state.hpp"
#include "lobby/wait_state.hpp"
#include "platform/clock.hpp"
#include "net/dispatch.hpp"
#include "net/event.hpp"
#include "net/session.hpp"
#include "ui/control_tree.hpp"
#include "ui/dispatch.hpp"
#include "ui/edit_state.hpp"

namespace vanto::lobby {

inline constexpr std::string_view kLobbyLog = "VantoClient::lobby";

// Page ids.
inline constexpr std::uint32_t kServerPage = 1;
inline constexpr std::uint32_t kNoticePage = 3;
inline constexpr std::uint32_t kLoginPage = 5;
inline constexpr std::uint32_t kKeyboardPage = 6;
inline constexpr std::uint32_t kSelectPage = 7;
inline constexpr std::uint32_t kCreatePage = 8;
inline constexpr std::uint32_t kCreateInfoPage = 9;
inline constexpr std::uint32_t kRotatePage = 10;
inline constexpr std::uint32_t kMessagePage = 11;
inline constexpr std::uint32_t kUpperImagePage = 12;
inline constexpr std::uint32_t kLowerImagePage = 13;
inline constexpr std::uint32_t kFullscreenPage = 14;
inline constexpr std::uint32_t kFullscreenAltPage = 15;
inline constexpr std::uint32_t kWaitPage = 16;
inline constexpr std::uint32_t kMessageDisplayPage = 19;
inline constexpr std::uint32_t kMessageImagePage = 20;
inline constexpr std::uint32_t kLoginMarkPage = 21;
inline constexpr std::uint32_t kTitlePage = 22;
inline constexpr std::uint32_t kRegisterPage = 23;

// Label colours and the texts of the outer pages.
inline constexpr std::uint32_t kLabelColour = 0xFFD3D3D3;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kCheckNumberColour = 0xFFFF4500;

// The pages' hotkeys: the control tree's scan codes.
using ui::kKeyDelete;
using ui::kKeyEscape;
using ui::kKeyPadEnter;
using ui::kKeyReturn;

// The word, in-game, extra and server-text tables.
using GameTexts = std::array<data::GameTextTable, 4>;

// What the shell lends the pages: it outlives every screen, so the game stage
// can take the session over at join.
struct StageLoan {
    net::NetSession& net;
    GameTexts& texts;
    const platform::Clock& clock;
};

// The outer pages: what they share, and each page's own record. The
// interface size in interface units is the tree's screen size: the shell's
// interface-scale update stores it there and calls realign_outer_pages.
struct OuterStage : OuterShared {
    explicit OuterStage(StageLoan loan) : texts(loan.texts), net(loan.net), clock(&loan.clock) {}
    // Pinned in place: the control tree's hooks point at the stage.
    OuterStage(const OuterStage&) = delete;
    OuterStage& operator=(const OuterStage&) = delete;

    // Borrowed from the shell.
    GameTexts& texts;
    net::NetSession& net;
    const platform::Clock* clock;
    // The lobby's handlers of the session's events (register_lobby_handlers).
    net::EventHandlers<OuterStage> net_handlers;

    PageLayers layers;
    ServerSelect server;
    LoginForm login;
    SoftKeyboard keyboard;
    Registration registration;
    WaitBox wait;
    CharacterSelect select;
    CharacterCreate create;
    AccountService account;

    OuterServices* services = nullptr;  // the page helpers need it; none: the page code's own, made by the build
    std::unique_ptr<OuterServices> own_services;
    std::unique_ptr<ui::UiPageHooks> page_hooks;  // the tree's hooks point here
};

// -- Building ---------------------------------------------------------------

// Builds every page into a freshly created stage, in the fixed order, and
// leaves the server-select page open and active.
void build_outer_pages(OuterStage& stage);
// The character-select and create pages 7 to 10.
void draw_character_select_page(OuterStage& stage);

// -- Navigation ---------------------------------------------------------------

// Page id -> root node; none for an id never built.
std::optional<std::size_t> find_outer_page(const OuterShared& stage, std::uint32_t page_id);
bool outer_page_visible(const OuterShared& stage, std::uint32_t page_id);
// Puts a page on a drawing list, or opens it again when it is already there.
void put_on_page_list(OuterStage& stage, std::vector<OuterPage>& list, std::uint32_t page_id);

void select_outer_item(OuterStage& stage, std::uint32_t page_id);
void hide_outer_page(OuterStage& stage, std::uint32_t page_id);
void set_outer_title_text(OuterStage& stage, std::uint32_t page_id);
void show_outer_message_box(OuterStage& stage, std::string_view text, std::uint32_t kind, std::uint32_t action);
bool outer_message_box_visible(const OuterShared& stage);
void realign_outer_pages(OuterShared& stage);
void show_login_page(OuterStage& stage);
void switch_to_register_page(OuterStage& stage);
void reset_outer_pages(OuterStage& stage, std::uint32_t from);
void log_out_to_server_select(OuterStage& stage);
// From creation (or a message box over it) back to character selection: the
// creation and message pages close, the message's texts and the name box are
// emptied, the character rows are filled again and the select pages open.
void back_to_character_select(OuterStage& stage);
void set_gauge_fill(OuterShared& stage, const ProgressBar& gauge, float fraction);
void set_brightness_thumb(OuterStage& stage, float fraction);

// Makes the page visible and runs its set-up (login form, soft keyboard,
// registration form).
void open_outer_page(OuterStage& stage, std::size_t page_node);
// Back to server select from `leaving`: the pages being left close, the
// notice line stays on the backdrop list, the server list is emptied and the
// server page opens with its title. The one road back to the server list.
void return_to_server_select(OuterStage& stage, std::uint32_t leaving);

// -- Page helpers ---------------------------------------------------------------

// Empties the login id and password boxes.
void clear_login_fields(OuterStage& stage);
// The login form's set-up: no focus, both boxes empty, the focus on the id box,
// then the pending login value or the saved id in it.
void reset_login_form(OuterStage& stage);
// The registration form's set-up: show flags off, boxes empty, focus on the first.
void reset_edit_manager(OuterStage& stage);
// After show flag `index` (0..5) of the registration form changed.
void show_register_page(OuterStage& stage, std::size_t index);
// The registration check number for a wall time: five digits, 10001..42000.
std::uint32_t make_check_number(std::chrono::system_clock::time_point now);

// Fills the four character rows from the character list and forgets the create choice.
void fill_character_page(OuterStage& stage);
// Empties character row `slot` (0..3): its pictures hidden, its texts cleared.
void apply_outer_page_texts(OuterStage& stage, std::size_t slot);
// Empties and hides the school, sex and class windows of the create screen.
void set_page_visible(OuterStage& stage);
// The class window for `class_number`; none (or out of range) leaves it empty.
void fill_new_character_page(OuterStage& stage, std::optional<std::size_t> class_number);

// The word table's text (index `index` of `key`).
std::string word_text(const OuterStage& stage, std::string_view key, std::size_t index);

// The stage's default wall clock when none is set.
std::chrono::system_clock::time_point wall_now(const OuterStage& stage);

// Class names of the character pages, in class order: the select screen's and
// the create screen's spelling.
std::string select_class_key(std::size_t class_number);
std::string create_class_key(std::size_t class_number);

}  // namespace vanto::lobby
