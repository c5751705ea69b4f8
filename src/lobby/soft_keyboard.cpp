#include "lobby/soft_keyboard.hpp"

#include "lobby/outer_controls.hpp"
#include "lobby/page_commands.hpp"
#include "platform/secret.hpp"

namespace vanto::lobby {

namespace keyboard_detail {

// The lamps and the caps key follow `on`.
void show_caps(OuterStage& stage, bool on) {
    ui::UiTree& tree = stage.tree;
    stage.keyboard.caps_lock_shown = on;
    tree.node(stage.keyboard.upper_chars).visible = on;
    tree.node(stage.keyboard.lower_chars).visible = !on;
    button_set_state(stage, stage.keyboard.caps_lock_led, on);
}

struct Target {
    std::size_t box;
    bool login;
};

std::optional<Target> typing_target(OuterStage& stage) {
    if (outer_message_box_visible(stage) && stage.message.action == kTypedBoxAction)
        return Target{stage.message.edit, false};
    if (!outer_page_visible(stage, kLoginPage)) return std::nullopt;
    const std::optional<std::size_t> focused = edit_manager_of(stage, stage.login.edit_manager).focused;
    if (!focused) return std::nullopt;
    return Target{*focused, true};
}

}  // namespace keyboard_detail

void pop_utf8_char(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

void soft_keyboard_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    using namespace keyboard_detail;
    const bool caps = stage.tree.input.caps_toggle;
    if (stage.keyboard.caps_lock_shown != caps) show_caps(stage, caps);
    if (!command_clicked(flags)) return;
    const std::optional<Target> target = typing_target(stage);
    const bool letter = control >= 'A' && control <= 'Z';
    const bool digit = control >= '0' && control <= '9';
    if (letter || digit) {
        if (!target) return;
        char ch = static_cast<char>(control);
        if (letter && !caps) ch = static_cast<char>(control + 32);
        std::string text = edit_box_of(stage, target->box).text;
        text.push_back(ch);
        edit_box_set_text(stage, target->box, text);
        platform::wipe(text);
    } else if (control == kSoftKeyBackspace) {
        if (!target) return;
        std::string text = edit_box_of(stage, target->box).text;
        pop_utf8_char(text);
        edit_box_set_text(stage, target->box, text);
        platform::wipe(text);
    } else if (control == kSoftKeyTab) {
        if (target && target->login) edit_manager_next_field(stage, stage.login.edit_manager);
    } else if (control == kSoftKeyCaps) {
        show_caps(stage, !stage.keyboard.caps_lock_shown);
    }
}

}  // namespace vanto::lobby
