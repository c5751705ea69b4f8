#pragma once
// The interface input gate: each frame the in-game frame and a few HUD pieces
// ask whether a click belongs to a window rather than to the 3-D world, and
// whether any window or modal state is open at all. There is no retained list
// of open windows; each window feature registers an entry that answers from its
// own state, and the gate asks the entries in a fixed order. A window that has
// not registered counts as closed.
#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {

// The entries, in the order the gate asks them. The first twenty-five are the
// plain states that block a world click whenever they hold.
enum class GateEntry : std::uint8_t {
    auto_potion,
    auto_hunt,
    personal_store,          // own store state other than "no store"
    store_opening_prompt,
    store_text_entry,
    store_listing_request,
    game_menu,
    npc_shop,
    npc_talk,
    mall_shop,
    mall_bank,
    crafting,
    skill,
    settings,
    key_binding,
    world_map,
    battle_pass,
    workshop,
    trade,
    incoming_request,
    outgoing_request,
    pet,
    destiny_box,
    held_item,
    own_dead,
    // Windows that answer with a hit test (whole screen where they say so).
    party_finder,
    codex,
    pandora,
    ranking,
    bag_windows,  // the bag and the character window share one test
    party,
    // Plain open states the capture question reads.
    bag,
    character,
    friends,
    inspect,
    club_modal,  // any dialog, menu or request of the club window
    locker,
    chat_macro,
    reward_box,
    style_card,
    wear_preview,
    move_to_friend,
    hud_layout_editor,
    chat,
    quest,
    gm_tool,
    // The buff HUD's effect-removal and oblivion confirms: they hold a touch
    // (their buttons are tapped, the world gets nothing) without blocking
    // the pointer's world click, which their own input step takes.
    effect_confirm,
    touch_layout,  // not a window: selects the touch rules
    count
};

inline constexpr std::size_t kGateEntryCount = static_cast<std::size_t>(GateEntry::count);

// What a feature registers. `open` answers the window's state test; `contains`,
// for the hit-test entries, answers whether the point (x, y) on a w x h screen
// lies in the window (it does its own open test first). Both read `owner`,
// which the feature keeps alive while registered.
struct GateHook {
    bool (*open)(const void* owner) = nullptr;
    bool (*contains)(const void* owner, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) = nullptr;
    const void* owner = nullptr;
};

class InputGate {
public:
    void register_entry(GateEntry entry, GateHook hook) { hooks_[index(entry)] = hook; }
    void unregister_entry(GateEntry entry) { hooks_[index(entry)] = {}; }

    bool is_open(GateEntry entry) const {
        const GateHook& h = hooks_[index(entry)];
        return h.open != nullptr && h.open(h.owner);
    }
    bool contains(GateEntry entry, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) const {
        const GateHook& k = hooks_[index(entry)];
        return k.contains != nullptr && k.contains(k.owner, x, y, w, h, touch);
    }

private:
    static std::size_t index(GateEntry e) { return static_cast<std::size_t>(e); }
    std::array<GateHook, kGateEntryCount> hooks_{};
};

// Does a click or touch at (x, y) on a w x h screen belong to the interface?
bool is_world_input_blocked(const InputGate& gate, float x, float y, std::uint32_t w, std::uint32_t h);
// Is any window, dialog or modal state open? Never depends on the pointer.
bool is_ui_capturing_input(const InputGate& gate, std::uint32_t w, std::uint32_t h);

// ---- The window hit tests built as geometry over their layouts ----

struct CodexGateState {
    bool open = false;
    bool registration_prompt_open = false;
};
// The codex window's pointer-layout rectangle for a w x h screen (width 0 when
// there is no room).
UiRect codex_gate_rect(std::uint32_t w, std::uint32_t h);
bool codex_window_contains(const CodexGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch);

struct RankingGateState {
    bool open = false;
    // The ranking layout's window rectangle for a screen; its owner supplies it.
    UiRect (*window_rect)(std::uint32_t w, std::uint32_t h) = nullptr;
};
bool ranking_window_contains(const RankingGateState& s, float x, float y, std::uint32_t w, std::uint32_t h,
                             bool touch);

inline constexpr std::int32_t kBagActionIdle = 2;
inline constexpr std::uint16_t kSplitStackClosed = 2;
// Below this width a portrait screen shows bag and character in one view.
inline constexpr std::uint32_t kCombinedBagViewMaxWidth = 760;

struct BagGateState {
    bool bag_open = false;
    bool character_open = false;
    std::int32_t action_state = kBagActionIdle;
    std::uint16_t split_state = kSplitStackClosed;
    bool combined_shows_character = false;  // page flag of the combined view
};
struct BagGateRects {
    UiRect bag;
    UiRect split;
};
BagGateRects bag_gate_rects(std::uint32_t w, std::uint32_t h);
bool bag_windows_contain(const BagGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch);

struct PartyGateState {
    bool open = false;
    float drag_x = 0.0f;
    float drag_y = 0.0f;
};
struct PartyGateLayout {
    float scale = 0.0f;
    int rows = 0;
    UiRect panel;
    UiRect close;
};
PartyGateLayout party_gate_layout(const PartyGateState& s, std::uint32_t w, std::uint32_t h, bool touch);
bool party_window_contains(const PartyGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch);

// Hooks for the records above, for the owning features to register.
GateHook codex_gate_hook(const CodexGateState& s);
GateHook ranking_gate_hook(const RankingGateState& s);
GateHook bag_windows_gate_hook(const BagGateState& s);
GateHook party_gate_hook(const PartyGateState& s);
// A plain open state read from a byte flag the feature owns.
GateHook flag_gate_hook(const bool& open);

// A copy of `in` whose pointer positions are in the unmagnified pixels of a
// window drawn `factor` times larger. Factors of 1 or below copy unchanged.
FrameInput unzoom_frame_input(const FrameInput& in, float factor);

}  // namespace vanto::ui
