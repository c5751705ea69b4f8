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
    // The game menu's request, taken after the input pass.
    std::uint8_t logout_request = kNoLogoutRequest;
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
};

// A draw row of the normal path, appended in registration order.
using DrawRow = std::function<void(const FramePass&, ui::UiDrawList&)>;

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
    // The window input pass (step 17), in the order registered; the key-bound
    // input is made before it and the skill bar step ends it.
    void add_input_step(FrameStep* step) { input_pass_.push_back(step); }
    // Turns the main input into the key-bound input the input pass reads.
    void set_key_binding(std::function<ui::FrameInput(const ui::FrameInput&)> bind) { bind_ = std::move(bind); }
    // The skill bar step, fed the held input while the HUD layout is edited.
    void set_skill_bar_step(std::function<bool(const ui::FrameInput&, const FramePass&)> step) {
        skill_bar_ = std::move(step);
    }
    ExclusiveWindow& exclusive(ExclusivePath path) { return exclusive_[static_cast<std::size_t>(path)]; }
    void add_draw_row(DrawRow row) { draw_rows_.push_back(std::move(row)); }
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
    // The game menu sets it; the frame takes it after the input pass.
    std::uint8_t logout_request = kNoLogoutRequest;

private:
    bool drain(const FrameContext& context, FrameResult& result);
    void lose_connection(const FrameContext& context, FrameResult& result);
    void count_frame(float frame_time);
    void run_probe(const FrameContext& context);
    bool try_exclusive(const FrameContext& context, FramePass& pass, std::size_t first, std::size_t last,
                       ui::UiDrawList& out, FrameResult& result);

    std::array<FrameStep*, kInFrameSlots> steps_{};
    std::vector<FrameStep*> input_pass_;
    std::function<ui::FrameInput(const ui::FrameInput&)> bind_;
    std::function<bool(const ui::FrameInput&, const FramePass&)> skill_bar_;
    std::array<ExclusiveWindow, kExclusivePaths> exclusive_{};
    std::vector<DrawRow> draw_rows_;
    std::function<bool(FramePass&)> death_;
    std::function<void(FramePass&)> touch_routing_;
    ui::InputGate gate_;
    Signal connection_lost_;
    FrameCounters counters_;
    FieldProbe probe_;
    // The taken queue, kept so its storage is reused frame after frame.
    std::vector<net::Event> taken_;
};

}  // namespace vanto::hud
