#pragma once
// The screens the frame runs: the pre-game pages today, the game stage next.
// Each screen owns its state and gives the frame three steps (input, update,
// draw). What the frame must know of a screen comes through a few questions
// that name no feature: how the frame should look, where typed text goes,
// what the screen asks of the shell. A screen joins by registration in the
// shell's ScreenSet; nothing central names it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::client {

struct GraphicsState;
struct SceneDraw;

// The game's options the frame reads (a world screen's).
struct FrameOptions {
    std::uint8_t resolution_3d = 0;  // 0 automatic, 1..4 fixed scales
    std::uint8_t frame_rate = 2;     // 0: 30 fps, 1: 60 fps, other: no cap
    bool post_effects = false;
    std::uint8_t bloom = 0;
    std::uint8_t vivid = 0;
    std::uint8_t sharpen = 0;
    bool shadows = true;
};

// One-frame requests of a screen, taken (cleared) by the frame.
struct ScreenRequests {
    bool quit = false;
    bool fullscreen_toggle = false;
    bool edit_box_focused = false;  // an edit box was focused this frame
    bool text_changed_by_program = false;
    // The touch keyboard: bring it up for the focused box; copy what was
    // typed into the box and close it.
    bool keyboard_wanted = false;
    bool keyboard_done = false;

    void merge(const ScreenRequests& o) {
        quit |= o.quit;
        fullscreen_toggle |= o.fullscreen_toggle;
        edit_box_focused |= o.edit_box_focused;
        text_changed_by_program |= o.text_changed_by_program;
        keyboard_wanted |= o.keyboard_wanted;
        keyboard_done |= o.keyboard_done;
    }
};

// How a screen wants this frame drawn and its input read.
struct ScreenLook {
    // A game world: the game's options, screenshots, the touch keyboard
    // button and the in-game rules of text input and pointer grabbing.
    bool world = false;
    // The scene goes to the renderer's own image (the death screen), not to
    // the frame's target.
    bool scene_to_own_image = false;
    // Typed text goes to a field with its own keyboard button (the touch
    // layout's chat): the frame's keyboard button stays away, a line end
    // from the input method is an Enter press.
    bool own_keyboard_button = false;
    // The touch layout takes touches itself: none becomes the pointer.
    bool takes_touches = false;
    // The pointer may not be grabbed (a layout or window takes the input).
    bool grab_blocked = false;
    // A cover over the whole window hides the world (the loading screen): its
    // frames are drawn for what drawing brings in (the textures a frame asks
    // for, the settled frames the screen waits for), never seen.
    bool world_covered = false;
};

// The focused edit box of a screen's control tree, as the frame's keyboard
// upkeep sees it.
struct TextFocus {
    bool shown = false;  // it and everything above it visible
};

class Screen {
public:
    virtual ~Screen() = default;

    // Whether the frame runs the screen now.
    virtual bool active() const { return true; }
    // The three steps of a frame: the frame's input, one update of the
    // screen's state, its interface commands appended to the frame's list.
    virtual void input(const ui::FrameInput& input) = 0;
    virtual void update() = 0;
    virtual void draw(ui::UiDrawList& list) = 0;

    virtual ScreenLook look() const { return {}; }
    virtual ScreenRequests take_requests() { return {}; }

    // The 3-D scene (world screens); true when one was drawn.
    virtual bool draw_scene(GraphicsState& gpu, const SceneDraw& draw) {
        (void)gpu, (void)draw;
        return false;
    }
    // Pictures drawn off screen before the interface (character previews).
    virtual void draw_offscreen(GraphicsState& gpu) { (void)gpu; }

    // Text input: the focused edit box (none: no box has the focus), whether
    // a cursor at `cursor` in window pixels is on it, and copying the shared
    // editing characters into it.
    virtual std::optional<TextFocus> text_focus() const { return std::nullopt; }
    virtual bool text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const {
        (void)scale, (void)cursor;
        return false;
    }
    virtual void sync_text_focus() {}
    // The focused text field of a world screen on a logical screen, for the
    // input method's window.
    virtual std::optional<ui::UiRect> text_field_rect(std::uint32_t lw, std::uint32_t lh) const {
        (void)lw, (void)lh;
        return std::nullopt;
    }
    // The input method was switched off: a field that takes its text on that
    // (the touch chat) takes it.
    virtual void ime_disabled() {}

    // Pointer grabbing: whether a key (device 0) or button (device 1) is bound
    // to a grab, and the window lost the focus (held keys end).
    virtual bool grabs_pointer(std::uint8_t device, std::uint32_t code) const {
        (void)device, (void)code;
        return false;
    }
    virtual void focus_lost() {}
    // A line from the shell to the player (a saved picture, a failure).
    virtual void system_line(const std::string& text, bool alert) { (void)text, (void)alert; }
};

// The screens of the shell, run in the order they registered. The frame's
// interface list is kept here from frame to frame, so a steady frame reuses
// its storage.
class ScreenSet {
public:
    // Registers a screen; it runs after those registered before it.
    Screen& add(std::unique_ptr<Screen> screen);
    template <class S, class... Args>
    S& emplace(Args&&... args) {
        auto owned = std::make_unique<S>(std::forward<Args>(args)...);
        S& s = *owned;
        add(std::move(owned));
        return s;
    }

    // One frame of every active screen: the input, update and draw steps.
    // The list is the set's own, valid until the next frame.
    ui::UiDrawList& run(const ui::FrameInput& input);

    // The merged look and requests of the active screens.
    ScreenLook look() const;
    ScreenRequests take_requests();
    // The first active screen with a focused edit box, and the first one's
    // focused text field.
    Screen* text_focus_owner() const;
    std::optional<ui::UiRect> text_field_rect(std::uint32_t lw, std::uint32_t lh) const;

    bool draw_scene(GraphicsState& gpu, const SceneDraw& draw);
    void draw_offscreen(GraphicsState& gpu);
    void ime_disabled();
    bool grabs_pointer(std::uint8_t device, std::uint32_t code) const;
    void focus_lost();
    void system_line(const std::string& text, bool alert);

    std::size_t size() const { return screens_.size(); }
    // The list the last frame's screens drew, until the next frame.
    const ui::UiDrawList& last_list() const { return list_; }

private:
    std::vector<std::unique_ptr<Screen>> screens_;
    ui::UiDrawList list_;
};

}  // namespace vanto::client
