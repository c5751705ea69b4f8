#pragma once
// The outer stage: every screen shown before the game (login, server and
// channel choice, registration, the character pages, the message box, the
// waiting box and the soft keyboard) as pages of one retained control tree,
// the three lists that decide which pages are drawn and which one takes input,
// and the network session of the pre-game. Main thread only.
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
#include "lobby/page_refresh.hpp"
#include "net/dispatch.hpp"
#include "platform/clock.hpp"
#include "net/event.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "lobby/page_helpers.hpp"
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

// Character limits of the login boxes.
inline constexpr std::size_t kLoginFieldLimit = 14;

struct OuterPage {
    std::uint32_t id = 0;
    std::size_t root = 0;
    friend bool operator==(const OuterPage&, const OuterPage&) = default;
};

// The button and edit-box payloads of the control tree, under the names the
// page code uses.
using OuterButton = ui::ButtonPayload;
using OuterEditBox = ui::EditBox;

// The controls other code addresses directly.
struct OuterPageSlots {
    std::size_t server_page = 0, server_list = 0, server_scroll_bar = 0;
    std::size_t channel_pane = 0, channel_list = 0, channel_state_list = 0;
    std::size_t login_page = 0, login_edit_manager = 0, save_id_button = 0;
    std::size_t register_page = 0, register_edit_manager = 0;
    std::array<std::size_t, 6> register_show_buttons{};  // PASSWORD, PASSWORD2, PIN, PIN2, SA, SA2
    std::size_t captcha_text = 0, register_status_text = 0;
    std::size_t keyboard = 0, keyboard_upper_chars = 0, keyboard_lower_chars = 0, caps_lock_led = 0;
    std::size_t message_window = 0, message_text = 0;
    std::size_t message_ok = 0, message_cancel = 0, message_yes = 0, message_no = 0;
    std::size_t message_edit = 0, message_edit_frame = 0;
    std::size_t message_one_button_slot = 0, message_left_slot = 0, message_right_slot = 0;
    std::size_t wait_page = 0, wait_text_box = 0;
    std::size_t upper_image = 0, lower_image = 0, login_mark = 0;
    std::size_t title_group = 0, title_text = 0;
    std::size_t fullscreen_button = 0, fullscreen_button_alt = 0;
};

// A horizontal gauge: the node cut to the fill, with the placement and the
// image range it is cut from.
struct ProgressBar {
    std::size_t node = 0;
    ui::UiRect rect;          // the configured rectangle at full fill
    ui::UiRect texture_rect;  // the image's range at full fill
};

// One choice item of the create screen: K_OFF, K_ON, K_BOX and the clickable K_FOCUS.
struct ChoiceItem {
    std::size_t off = 0, on = 0, box = 0, focus = 0;
};

inline constexpr std::size_t kClassCount = 16;
inline constexpr std::size_t kCharacterRows = 4;

struct CharacterRow {
    std::size_t row = 0;
    std::size_t class_text = 0, level_text = 0, name_text = 0;
    std::array<std::size_t, kClassCount> on_pictures{}, off_pictures{};
    std::array<std::size_t, 2> select_pictures{};
    std::size_t highlight = 0;  // the row's frame, shown while the pointer is over it
    std::int32_t character_index = -1;  // the record the row shows
};

// The character-select and character-create pages.
struct CharacterPages {
    std::size_t select_root = 0;
    std::array<std::size_t, 3> info_texts{};
    ProgressBar exp_bar;
    std::size_t exp_text = 0;
    std::size_t bright_bar = 0, bright_thumb = 0;
    std::size_t char_list = 0;
    std::array<CharacterRow, kCharacterRows> rows{};
    std::size_t button_group = 0, new_button = 0, select_server_text = 0;
    std::size_t create_window = 0, panel_a = 0, panel_b = 0;
    std::size_t create_button = 0, game_start_button = 0, create_server_text = 0;
    std::array<ChoiceItem, 3> schools{};  // SM, HA, BH
    std::array<ChoiceItem, 2> sexes{};    // MALE, FEMALE
    std::array<ChoiceItem, kClassCount> classes{};
    std::size_t face_type_text = 0, hair_type_text = 0, hair_colour_frame = 0;
    ProgressBar scale_bar;
    std::size_t name_edit = 0;
    std::size_t info_page = 0;
    std::size_t school_window = 0, sex_window = 0, class_window = 0;
    std::size_t school_name_text = 0, school_info_text = 0;
    std::array<std::size_t, 3> school_pictures{};  // BH, HA, SM
    std::size_t sex_name_text = 0;
    std::array<std::size_t, 2> sex_pictures{};  // MALE, FEMALE
    std::size_t class_name_text = 0, class_info_text = 0;
    std::array<std::size_t, kClassCount> class_pictures{};
    std::size_t rotate_window = 0;
};

// A school, sex and class choice; -1 = none.
struct CreateChoice {
    std::int32_t school = -1, sex = -1, class_number = -1;
    friend bool operator==(const CreateChoice&, const CreateChoice&) = default;
};

// The open account-service form as far as the lobby's answers touch it; the
// account panel owns the rest. Fields may hold passwords and PINs.
inline constexpr std::uint8_t kNoAccountAction = 255;
struct AccountFormState {
    std::uint8_t action = kNoAccountAction;
    std::vector<std::string> fields;
    std::vector<std::uint8_t> field_marks;
};

// The last account-service answer, for the account panel.
struct AccountResult {
    std::string text;
    bool success = false;
};

struct OuterStage;
// One page's share of the frame's input: the control tree's dispatch of the
// page node, then its per-frame control animation.
using PageDispatchFn = std::function<void(OuterStage&, std::size_t page_node, bool active)>;

// The interface size in interface units is the tree's screen size: the shell's
// interface-scale update stores it there and calls realign_outer_pages.
struct OuterStage {
    OuterStage() = default;
    // Pinned in place: `pages` refers into the record itself.
    OuterStage(const OuterStage&) = delete;
    OuterStage& operator=(const OuterStage&) = delete;

    ui::UiTree tree;
    // Word table, in-game table, extra table, server-text table.
    std::array<data::GameTextTable, 4> texts;
    net::NetSession net;

    std::optional<std::size_t> active_page;
    std::vector<OuterPage> page_table;
    std::vector<OuterPage>& pages = page_table;  // the toolkit side's name of the page table
    std::vector<OuterPage> backdrop_pages;
    std::vector<OuterPage> open_pages;  // the last entry is the top, active page
    std::vector<OuterPage> overlay_pages;
    OuterPageSlots slots;

    std::uint64_t id_max_length = kLoginFieldLimit;
    std::uint64_t password_max_length = kLoginFieldLimit;
    bool area_select = true;
    std::int32_t selected_group = -1;
    std::int32_t selected_channel = -1;
    std::uint32_t channel_number = 0;
    std::uint32_t message_action = 0;
    std::uint32_t message_kind = 0;
    bool reconnect_login = false;
    bool register_enabled = false;
    bool save_id = false;
    std::string saved_user_id;
    std::string pending_login;  // taken by the login form's reset
    bool caps_lock = false;
    bool caps_lock_shown = false;
    bool server_list_built = false;
    bool logged_in = false;
    bool character_ids_received = false;  // the account's character list was announced

    // Registration.
    std::array<bool, 6> register_checks{};  // show flags of the six secret fields
    std::string check_number;
    bool register_field_focus = false;

    // Character pages.
    CharacterPages chars;
    std::vector<net::CharacterRecord> character_records;
    std::vector<std::uint32_t> character_ids;
    std::optional<std::uint32_t> selected_character;
    std::size_t first_slot = 0;
    std::vector<std::string> class_names;  // by class index
    CreateChoice choice, last_processed_choice, last_shown_choice;
    std::array<bool, 3> class_switches{true, false, false};  // scientist, assassin, tricker
    std::int32_t last_shown_class = -1;

    // Lobby events, page layers, login and character choice.
    std::optional<std::vector<std::uint8_t>> version_file;  // cVer.bin as read at start-up
    std::string last_login_id;
    std::uint32_t box_leave_page = 0;
    std::int16_t cha_remain = 0;
    std::uint32_t extreme_m = 0, extreme_w = 0;
    std::string account_email;
    std::uint32_t online_time = 0, e_points = 0, g_points = 0;
    AccountResult account_result;
    AccountFormState account_form;
    std::string new_pin;  // shown once, wiped when its panel closes
    std::string register_user_id;
    std::vector<net::Event> pending_game_events;
    // The lobby's handlers of the session's events (register_lobby_handlers).
    net::EventHandlers<OuterStage> net_handlers;
    std::unique_ptr<net::JoinRecord> game_join;
    bool join_pending = false;
    std::optional<std::uint32_t> pending_delete;
    bool create_ready = true;  // no create request is out
    std::vector<ui::KeyLatch> handled_keys;
    bool input_available = false;
    bool pointer_on_pages = false;
    bool quit_requested = false;
    bool fullscreen_requested = false;
    std::uint8_t fullscreen_switch_a = 0, fullscreen_switch_b = 0;
    std::int32_t wait_kind = 0;  // 0 none, 101 the delete countdown
    float wait_time_left = 0.0f;
    std::string wait_text;
    NewCharacter new_character;
    PageDispatchFn page_dispatch;  // none: the control tree's dispatch and caret animation

    const platform::Clock* clock = &platform::system_clock();  // lent by the shell

    OuterForms forms;                   // what the page helpers keep besides the above
    OuterServices* services = nullptr;  // the page helpers need it; none: the page code's own, made by the build
    std::unique_ptr<OuterServices> own_services;

    // Page updates and commands.
    std::int32_t group_number = 0;  // the server group last connected to
    std::array<std::uint64_t, kChannelCount> channel_states{};  // by channel-list row; 3 = full
    std::vector<std::int32_t> server_list_values;   // per row of the server list: its group
    std::vector<std::int32_t> channel_list_values;  // per row of the channel list: its channel
    CharacterPreview preview;
    PageRefresh refresh;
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
std::optional<std::size_t> find_outer_page(const OuterStage& stage, std::uint32_t page_id);
bool outer_page_visible(const OuterStage& stage, std::uint32_t page_id);
// Puts a page on a drawing list, or opens it again when it is already there.
void put_on_page_list(OuterStage& stage, std::vector<OuterPage>& list, std::uint32_t page_id);

void select_outer_item(OuterStage& stage, std::uint32_t page_id);
void hide_outer_page(OuterStage& stage, std::uint32_t page_id);
void set_outer_title_text(OuterStage& stage, std::uint32_t page_id);
void show_outer_message_box(OuterStage& stage, std::string_view text, std::uint32_t kind, std::uint32_t action);
bool outer_message_box_visible(const OuterStage& stage);
void realign_outer_pages(OuterStage& stage);
void show_login_page(OuterStage& stage);
void switch_to_register_page(OuterStage& stage);
void reset_outer_pages(OuterStage& stage, std::uint32_t from);
void log_out_to_server_select(OuterStage& stage);
void set_gauge_fill(OuterStage& stage, const ProgressBar& gauge, float fraction);
void set_brightness_thumb(OuterStage& stage, float fraction);

// Makes the page visible and runs its set-up (login form, soft keyboard,
// registration form).
void open_outer_page(OuterStage& stage, std::size_t page_node);
// Back to server select from `leaving`: the pages being left close, the
// notice line stays on the backdrop list, the server list is emptied and the
// server page opens with its title. The one road back to the server list.
void return_to_server_select(OuterStage& stage, std::uint32_t leaving);

// The older names of the toolkit side.
inline void relayout_outer_pages(OuterStage& stage) { realign_outer_pages(stage); }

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
