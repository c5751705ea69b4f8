#pragma once
// The in-game frame: once per redraw of the game stage it drains the session's
// events into the game state, handles a lost connection, reports the pending
// one-shot, keeps the frame counters and the field probe, hands the input to
// the in-frame steps and the input pass in a fixed order, takes an exclusive
// window's path when one owns the screen, runs the world update at most once
// and builds the frame's draw list.
//
// The frame knows no feature's state. The game world comes in through
// FrameWorld (the game screen implements it over the game state); every step,
// exclusive path and draw row is a slot that a feature object fills. An empty
// slot does nothing and the frame goes on.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "net/event.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::hud {

inline constexpr std::string_view kFrameLog = "VantoClient::hud";

// The field probe: a header-only message on the field connection every 5 s.
inline constexpr std::uint32_t kFieldProbeType = 4494;
inline constexpr std::chrono::seconds kFieldProbeInterval{5};
inline constexpr std::string_view kConnectionLostNotice = "Connection lost. Reconnect to continue.";
// The hour clock wraps after this many seconds.
inline constexpr float kHourClockPeriod = 3600.0f;

// The club window's key (G) and the hold-to-PK key (Z), as scan codes of the key-bound input.
inline constexpr std::uint8_t kClubKey = 0x22;
inline constexpr std::uint8_t kPkHoldKey = 0x2C;
// The movable panels whose input or drawing the frame places.
inline constexpr std::uint32_t kChatPanel = 26;
inline constexpr std::uint32_t kMiniMapPanel = 27;
inline constexpr std::uint32_t kQuestTrackerPanel = 28;
inline constexpr std::uint32_t kTargetPanel = 30;
inline constexpr std::uint32_t kKillFeedPanel = 31;
inline constexpr std::uint32_t kVoicePanel = 32;

// Who owns the screen: the lobby pages, a lobby wait box, or the game.
inline constexpr std::uint8_t kOverlayLobby = 0;
inline constexpr std::uint8_t kOverlayWaitBox = 1;
inline constexpr std::uint8_t kOverlayGame = 2;

// The game menu's log-out request: none, character list, log out, leave.
inline constexpr std::uint8_t kNoLogoutRequest = 0xFF;

// ---- Input records ----

// No event at all: every key and button up, no wheel, motion or pointer slot,
// the frame time kept; the cursor kept or set to (-1, -1).
ui::FrameInput idle_input(const ui::FrameInput& from, bool keep_cursor);
// Keys, motion, buttons, wheel and the slots' active flags 0; cursor, slot
// positions and frame time kept.
ui::FrameInput cleared_input(const ui::FrameInput& from);
// Only the keys left: buttons, wheel, motion and the slots' active flags 0.
ui::FrameInput keys_only_input(const ui::FrameInput& from);
// The touch that acts as the pointer: the first active slot that was pressed
// or released this frame, else the first active slot; its position becomes
// the cursor and its state the left button (middle and right 0). Without an
// active slot the record is unchanged.
ui::FrameInput select_active_pointer(const ui::FrameInput& input);

// ---- What the frame drives ----

// The game world under the frame. The game screen implements it over its game
// state; tests use a recording one.
class FrameWorld {
public:
    virtual ~FrameWorld() = default;
    // One game event applied to the game state (the typed message dispatch).
    virtual void dispatch(net::Event event) = 0;
    // An event handler ordered a move to another map.
    virtual bool map_move_pending() const = 0;
    // The pending one-shot report (the ride confirmation), sent once.
    virtual void send_pending_report() = 0;
    // The simple-characters mode last applied, and applying a new one (other
    // players' records go; the server's updates bring them back).
    virtual bool simple_characters() const = 0;
    virtual void apply_simple_characters(bool simple) = 0;
    // A HUD notice.
    virtual void push_notice(std::string_view text, bool alert) = 0;
    // The world update: movement, timers and the tick; at most once a frame.
    virtual void world_update(const ui::FrameInput& input, std::uint32_t width, std::uint32_t height,
                              bool interface_has_input) = 0;
    // Hold-to-PK as the input pass left it, before the world update reads it.
    virtual void set_pk_hold(std::uint8_t /*hold*/) {}
};

// What one frame is lent by its caller.
struct FrameContext {
    net::NetSession& session;
    FrameWorld& world;
    const platform::Clock& clock;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool offline = false;
    bool touch_layout = false;
    // Lobby overlay mode (kOverlayGame while the game owns the screen).
    std::uint8_t& overlay_mode;
    // The lobby controller is loading a map (its loading screen is up).
    bool map_loading = false;
    // The CharacterSimple option and the window loop's forcing flag.
    bool character_simple_option = false;
    bool force_simple_characters = false;
    // The HUD layout editor is open: the input is held for the skill bar step.
    bool hud_layout_editing = false;
    // A text entry is active (the chat's entry target, the trade's text flag
    // or the shared text entry): the keys are text, not actions.
    bool text_entry_active = false;
    // The shared text entry alone (the display hot keys' guard).
    bool shared_entry_active = false;
    // The character view is kept on a narrow screen.
    bool character_view_kept = false;
    // The lobby's message box or wait box is up over the game.
    bool outer_box_shown = false;
};

// A feature that shows one of the lobby's boxes over the game answers whether
// it does (the stage sets FrameContext::outer_box_shown from it).
struct OuterBoxHold {
    std::function<bool()> shown;
};

// The shared working record of one frame, handed to every step.
struct FramePass {
    ui::FrameInput main;                 // the frame's working input
    std::optional<ui::FrameInput> held;  // the input held while the HUD layout is edited
    bool window_blocks_world = false;
    bool interface_has_input = false;
    bool touch_layout = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    platform::SteadyClock::time_point now{};
    // The game menu's request, taken right after the menu's step.
    std::uint8_t logout_request = kNoLogoutRequest;
    // The key-bound working copy of the late steps (step 32 on).
    ui::FrameInput working;
    // The chat yields the focus (also given to the chat window's drawing).
    bool chat_yields_focus = true;
    // Hold-to-PK as this frame's pass wrote it.
    std::uint8_t pk_hold = 0;
    // Worked out for the handlers' own extras: a text entry is active, a trade
    // or a request is up, a window other than the world map is open, a modal
    // state is up (the party information's extra).
    bool text_entry_active = false;
    bool social_dialog = false;
    bool another_window_open = false;
    bool modal_up = false;
    // A step that takes the input hides it from the later steps.
    void consume(bool keep_cursor) { main = idle_input(main, keep_cursor); }
};

// A step of the frame that a feature fills. `blocks_world` answers step 10's
// first question (an item card dialog, a style card or a reward box is open).
class FrameStep {
public:
    virtual ~FrameStep() = default;
    virtual void run(FramePass& pass) = 0;
    virtual bool blocks_world() const { return false; }
};

// The in-frame steps 12 to 16, in frame order.
enum class InFrameSlot : std::uint8_t {
    club_war,  // the club war's clocks, ranking requests and title taps
    battlefield,
    competition,
    personal_store,
    card_dialogs,
    style_card,
    gm_window,
    party_finder,  // with the queued agent messages
    codex,
    pandora,
    ranking,
    quest,  // automatic questing and the quest journal
    count
};
inline constexpr std::size_t kInFrameSlots = static_cast<std::size_t>(InFrameSlot::count);

// The exclusive windows' paths, in the order they are tested.
enum class ExclusivePath : std::uint8_t {
    death,
    battlefield,
    personal_store,
    gm_window,
    party_finder,
    codex_pandora_ranking,
    quest_journal,
    club_dialogs,
    reward_box,
    product,
    inventory,
    battle_pass,
    workshop,
    locker,
    item_mall,
    world_map,
    count
};
inline constexpr std::size_t kExclusivePaths = static_cast<std::size_t>(ExclusivePath::count);

// A window that owns the screen when its guard holds: the frame runs the
// world update with an idle input and ends with a list of only the window
// and its companions.
struct ExclusiveWindow {
    std::function<bool(const FramePass&)> guard;
    std::function<void(const FramePass&, ui::UiDrawList&)> draw;
    // The window asks for its companions: the frame draws them under it in
    // their fixed order (the name plates, the store panel where the path has
    // it, the basic information). The paths of the death screen and of the
    // full-screen windows (reward box on) have none and draw only themselves.
    bool companions = false;
};
// The windows of in-frame step 15 (the codex, Zavidid's Box and the ranking)
// share the path codex_pandora_ranking: each has its own entry there, and the
// path, taken when any entry's guard holds, draws the companions and then
// every entry whose guard holds, in this order.
enum class StepWindow : std::uint8_t { codex, pandora, ranking, count };
inline constexpr std::size_t kStepWindows = static_cast<std::size_t>(StepWindow::count);
// Which companions a path draws under its window when asked.
enum class Companions : std::uint8_t { none, plates_and_info, plates_store_panel_and_info };
Companions path_companions(ExclusivePath path);

// ---- The window input pass ----

// The handlers the input pass calls, each registered by its window's owner.
// A handler gets the pass and the form of the input its step decides, and
// answers whether it took the input. An empty slot takes nothing.
enum class InputSlot : std::uint8_t {
    club_window,
    reward_box,
    auto_hunt_buttons,
    auto_potion_panel,
    move_to_friend,
    request_box,
    friend_action,
    chat_macro_window,
    chat,
    product,
    split_stack,
    battle_pass,
    workshop_request,
    workshop,
    locker,
    item_preview,
    item_mall,
    inspect,
    party_info,
    world_map,
    buff_hud,
    game_menu,
    voice,
    quick_chat,
    destiny_box,
    key_bindings,
    pet,
    trade,
    npc_service,
    npc_shop,
    chat_macro_keys,
    display_hotkeys,
    quick_slot_click,
    quick_slot_keys,
    map_move,
    player_menu,
    buff_tap,
    count
};
inline constexpr std::size_t kInputSlots = static_cast<std::size_t>(InputSlot::count);
using InputHandler = std::function<bool(FramePass&, const ui::FrameInput&)>;
// Whether a window drawn at some row holds the screen point (x, y) this frame.
using PointerCover = std::function<bool(const FramePass&, std::int32_t x, std::int32_t y)>;

// The 47 steps of the pass, in order.
enum class InputStep : std::uint8_t {
    club_key,            // 1
    club_window,         // 2
    reward_box,          // 3
    auto_panels,         // 4
    move_to_friend,      // 5
    request_box,         // 6
    friend_action,       // 7
    chat_macro_window,   // 8
    chat,                // 9
    product,             // 10
    split_stack,         // 11
    battle_pass,         // 12
    workshop,            // 13
    locker,              // 14
    item_preview,        // 15
    item_mall,           // 16
    inspect,             // 17
    party_info,          // 18
    world_map,           // 19
    buff_hud,            // 20
    workshop_send,       // 21
    auto_potion,         // 22
    auto_hunt,           // 23
    workshop_update,     // 24 (W)
    game_menu,           // 25 (M)
    logout_check,        // 26
    voice,               // 27 (V)
    quick_chat,          // 28 (Q)
    destiny_box,         // 29 (D)
    hide,                // 30
    key_bindings,        // 31 (K)
    working_copy,        // 32
    pet,                 // 33 (P)
    trade_and_service,   // 34 (T, N)
    pk_and_npc_shop,     // 35 (S)
    group_hide,          // 36 (G)
    chat_macro_keys,     // 37
    display_hotkeys,     // 38
    auto_hunt_keys,      // 39 (L)
    quick_slots,         // 40 (U)
    world_blocked,       // 41 (B)
    map_move_and_menu,   // 42 (A)
    split_stack_late,    // 43 (X)
    late_hide,           // 44
    buff_tap,            // 45
    skill_bar,           // 46
    world_update,        // 47
    count
};
inline constexpr std::size_t kInputSteps = static_cast<std::size_t>(InputStep::count);

// The input a step's handler gets.
enum class InputForm : std::uint8_t {
    none,           // the frame's own step
    main,           // the main input
    key_bound,      // the main input through the key bindings
    chat_panel,     // the main input in the chat panel's default place
    map_panel,      // the key-bound input in the minimap panel's default place
    main_or_keys,   // the main input, or its keys-only copy while the pointer is another's
    working,        // the working copy
    working_or_keys // the working copy, or its keys-only copy
};
// What the frame does with the main input once the step took it.
enum class InputHide : std::uint8_t {
    none,
    idle_no_cursor,
    idle_keep_cursor,
    cleared,              // keys, buttons, wheel, motion and slot flags
    cleared_keys_buttons, // keys, buttons, wheel and motion
    exclusive,            // the window's exclusive path while it stays open
    result,               // the result is kept for the later guards
};
struct InputStepRow {
    InputStep step;
    InputForm form;
    InputHide hide;
    bool joins;  // the result joins interface-has-input
};
extern const std::array<InputStepRow, kInputSteps> kInputPass;

// ---- The draw pass ----

// The 67 rows of the stacking order, the first at the bottom.
enum class DrawSlot : std::uint8_t {
    debug_line,           // 1
    hunt_ring,            // 2
    name_plates,          // 3
    head_chat,            // 4
    personal_store,       // 5
    damage_numbers,       // 6 (the floating texts follow in the same row)
    basic_info,           // 7
    quest_prompts,        // 8, panel 28
    fading_notice,        // 9
    notice_panel,         // 10
    admin_message,        // 11
    gm_window,            // 12
    pet_status,           // 13
    party_display,        // 14
    destiny_box_low,      // 15
    voice_panel,          // 16, panel 32
    quick_chat,           // 17
    bonus_time,           // 18
    target_panel,         // 19, panel 30
    club_war,             // 20
    battlefield_notify,   // 21
    party_finder_button,  // 22
    minimap,              // 23, panel 27
    kill_streak,          // 24
    kill_feed,            // 25, panel 31
    hud_windows_a,        // 26
    quick_items,          // 27
    inventory,            // 28
    quick_slot_chooser,   // 29
    style_card,           // 30
    item_card,            // 31
    hud_windows_b,        // 32
    auto_hunt_low,        // 33
    auto_potion_low,      // 34
    chat_window,          // 35, panel 26
    friends,              // 36
    chat_macro,           // 37
    request_box,          // 38
    party_window,         // 39
    inspect,              // 40
    outer_box,            // 41
    map_move,             // 42
    npc_shop,             // 43
    item_preview,         // 44
    npc_service,          // 45
    social,               // 46
    mic_prompt,           // 47
    duel_banner,          // 48
    stat_hint,            // 49
    destiny_box_high,     // 50
    pet_window,           // 51
    game_menu,            // 52
    workshop,             // 53
    battle_pass,          // 54
    club_dialogs,         // 55
    battlefield,          // 56
    party_finder,         // 57
    codex,                // 58
    pandora,              // 59
    ranking,              // 60
    quest_journal,        // 61
    reward_box,           // 62
    buff_hud,             // 63
    auto_hunt_high,       // 64
    auto_potion_high,     // 65
    key_binding_window,   // 66
    hud_windows_c,        // 67
    count
};
inline constexpr std::size_t kDrawSlots = static_cast<std::size_t>(DrawSlot::count);

// The row a slot's window is drawn at, for the slots whose window another,
// drawn above it, can lie over; none for the others.
std::optional<DrawSlot> drawn_row(InputSlot slot);
// A piece appends its commands to the frame's list.
using DrawRow = std::function<void(const FramePass&, ui::UiDrawList&)>;
// The variable that shows the debug status line (any value, the empty one too).
inline constexpr const char* kDebugHudVariable = "VANTO_DEBUG_HUD";

// A listener list that any subsystem may fire.
class Signal {
public:
    using Listener = std::function<void()>;
    void connect(Listener listener) { listeners_.push_back(std::move(listener)); }
    void fire() const {
        for (const Listener& l : listeners_) l();
    }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

// How the frame ended.
enum class FrameEnd : std::uint8_t {
    normal,        // world update and draw pass
    map_move,      // the drain stopped on a map move: no world update, empty list
    map_loading,   // world update with an idle input, empty list
    exclusive,     // an exclusive window's path
    logout,        // the game menu's log-out request
};

struct FrameResult {
    FrameEnd end = FrameEnd::normal;
    std::optional<ExclusivePath> path;  // the path taken (FrameEnd::exclusive)
    std::uint8_t logout_request = kNoLogoutRequest;
    // The connection closed and the lobby's disconnect box is to open.
    bool disconnect_box = false;
};

// The frame's counters and probe, kept between frames.
struct FrameCounters {
    std::uint32_t frames = 0;
    float elapsed = 0;
    std::uint32_t frames_per_second = 0;
    float hour_clock = 0;
};
struct FieldProbe {
    std::optional<platform::SteadyClock::time_point> last_sent;
    std::optional<platform::SteadyClock::time_point> next_due;
    std::optional<platform::SteadyClock::duration> answer;  // filled by the network layer
    std::uint32_t sent = 0;
};

class GameFrame {
public:
    GameFrame();

    // One redraw of the game stage: `input` is the caller's, `out` is cleared
    // and receives the frame's draw list.
    FrameResult update_game_frame(const FrameContext& context, const ui::FrameInput& input, ui::UiDrawList& out);

    // Slots.
    void set_step(InFrameSlot slot, FrameStep* step) { steps_[static_cast<std::size_t>(slot)] = step; }
    FrameStep* step(InFrameSlot slot) const { return steps_[static_cast<std::size_t>(slot)]; }
    // A handler of the window input pass.
    void set_input_handler(InputSlot slot, InputHandler handler) {
        handlers_[static_cast<std::size_t>(slot)] = std::move(handler);
    }
    // Moves the input into a movable panel's default place (elements 26, 27, 30).
    void set_panel_input(std::function<ui::FrameInput(std::uint32_t element, const ui::FrameInput&)> map) {
        panel_input_ = std::move(map);
    }
    // Turns the main input into the key-bound input the input pass reads.
    void set_key_binding(std::function<ui::FrameInput(const ui::FrameInput&)> bind) { bind_ = std::move(bind); }
    // The input through the player's key bindings (unchanged without them).
    ui::FrameInput key_bound(const ui::FrameInput& in) const { return bind_ ? bind_(in) : in; }
    // The input moved into a movable panel's default place (unchanged without a mapping).
    ui::FrameInput panel_input(std::uint32_t element, const ui::FrameInput& in) const {
        return panel_input_ ? panel_input_(element, in) : in;
    }
    // The skill bar step, fed the held input while the HUD layout is edited.
    void set_skill_bar_step(std::function<bool(const ui::FrameInput&, const FramePass&)> step) {
        skill_bar_ = std::move(step);
    }
    // A window drawn at `row` that can lie over windows drawn under it: while
    // the pointer is on it, the input steps of the windows drawn under that
    // row get the input without the pointer's buttons, wheel and touches (the
    // keys stay), so what is drawn on top gets the click first, whatever the
    // order of the input pass.
    void add_pointer_cover(DrawSlot row, PointerCover covers) { covers_.push_back({row, std::move(covers)}); }
    ExclusiveWindow& exclusive(ExclusivePath path) { return exclusive_[static_cast<std::size_t>(path)]; }
    // An entry of the shared path of step 15 (its `companions` is the path's).
    ExclusiveWindow& exclusive(StepWindow window) { return step_windows_[static_cast<std::size_t>(window)]; }
    // A piece's row. The pieces that move with their window register at the
    // low row (15, 33, 34) and the HUD windows at row 26: the frame draws
    // them at the row their state asks for.
    void set_draw_row(DrawSlot slot, DrawRow row) { draw_rows_[static_cast<std::size_t>(slot)] = std::move(row); }
    // Appends one registered row's commands (the frame draws an exclusive
    // window's companions this way).
    void draw_piece(DrawSlot slot, const FramePass& pass, ui::UiDrawList& list) const {
        if (const DrawRow& r = draw_rows_[static_cast<std::size_t>(slot)]) r(pass, list);
    }
    // Places a movable panel's commands (rows 8, 16, 19, 23, 25 and 35) by
    // its saved rectangle.
    void set_panel_placer(std::function<void(ui::UiDrawList&, std::uint32_t element)> place) {
        place_panel_ = std::move(place);
    }
    // The death screen's logic (step 8): true while the own character stays dead.
    void set_death_step(std::function<bool(FramePass&)> step) { death_ = std::move(step); }
    // The touch routing (step 9).
    void set_touch_routing(std::function<void(FramePass&)> route) { touch_routing_ = std::move(route); }

    // The window gate the frame asks at step 10; windows register their entries.
    ui::InputGate& gate() { return gate_; }
    const ui::InputGate& gate() const { return gate_; }
    // Fired on a lost connection: listeners return their connection-bound
    // state to its entry values.
    Signal& connection_lost() { return connection_lost_; }

    const FrameCounters& counters() const { return counters_; }
    const FieldProbe& probe() const { return probe_; }
    // The game menu sets it; the frame takes it right after the menu's step.
    std::uint8_t logout_request = kNoLogoutRequest;
    // The club window's open request: the club key and the menu's club entry
    // set it, the club window reads and clears it.
    std::uint8_t club_window_request = 0;
    // Hold-to-PK as the last pass wrote it.
    std::uint8_t pk_hold() const { return pk_hold_; }

private:
    bool drain(const FrameContext& context, FrameResult& result);
    void lose_connection(const FrameContext& context, FrameResult& result);
    void count_frame(float frame_time);
    void run_probe(const FrameContext& context);
    bool try_exclusive(const FrameContext& context, FramePass& pass, std::size_t first, std::size_t last,
                       ui::UiDrawList& out, FrameResult& result);
    bool take_path(const FrameContext& context, FramePass& pass, ExclusivePath path, const ui::FrameInput& idle,
                   ui::UiDrawList& out, FrameResult& result);
    void draw_companions(ExclusivePath path, const FramePass& pass, ui::UiDrawList& out) const;
    // The input pass; true when the frame ended on one of its paths.
    bool input_pass(const FrameContext& context, FramePass& pass, ui::UiDrawList& out, FrameResult& result);
    void draw_pass(const FrameContext& context, FramePass& pass, ui::UiDrawList& out);
    bool call(InputSlot slot, FramePass& pass, const ui::FrameInput& input);
    bool has(InputSlot slot) const { return static_cast<bool>(handlers_[static_cast<std::size_t>(slot)]); }
    // A window drawn above the slot's own row holds the pointer.
    bool pointer_covered(InputSlot slot, const FramePass& pass) const;

    struct Cover {
        DrawSlot row;
        PointerCover covers;
    };
    std::vector<Cover> covers_;

    std::array<FrameStep*, kInFrameSlots> steps_{};
    std::array<InputHandler, kInputSlots> handlers_{};
    std::function<ui::FrameInput(std::uint32_t, const ui::FrameInput&)> panel_input_;
    std::function<void(ui::UiDrawList&, std::uint32_t)> place_panel_;
    std::function<ui::FrameInput(const ui::FrameInput&)> bind_;
    std::function<bool(const ui::FrameInput&, const FramePass&)> skill_bar_;
    std::array<ExclusiveWindow, kExclusivePaths> exclusive_{};
    std::array<ExclusiveWindow, kStepWindows> step_windows_{};
    std::array<DrawRow, kDrawSlots> draw_rows_{};
    // A panel row's own list before it is placed; kept so its storage is reused.
    ui::UiDrawList panel_scratch_;
    std::uint8_t pk_hold_ = 0;
    std::function<bool(FramePass&)> death_;
    std::function<void(FramePass&)> touch_routing_;
    ui::InputGate gate_;
    Signal connection_lost_;
    FrameCounters counters_;
    FieldProbe probe_;
    net::NetMessage probe_message_;
    // The taken queue, kept so its storage is reused frame after frame.
    std::vector<net::Event> taken_;
};

}  // namespace vanto::hud
