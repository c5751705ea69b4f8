#include "lobby/page_commands.hpp"

#include <algorithm>

#include "lobby/character_choice.hpp"
#include "lobby/login_submit.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_update.hpp"
#include "lobby/register_submit.hpp"
#include "lobby/soft_keyboard.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {

namespace commands_detail {

bool released_inside(std::uint32_t flags) { return (flags & kCmdInside) && (flags & kCmdReleased); }
bool clicked_with_pointer(std::uint32_t flags) {
    return (flags & kCmdInside) && (flags & (kCmdReleased | kCmdDoubleReleased));
}

// The selected row of a list, when it is one of its rows.
std::optional<std::int32_t> selected_row(const OuterStage& stage, std::size_t list) {
    const ui::TextBox& box = ui::text_box_of(stage.tree, list);
    const std::int32_t row = box.selected_paragraph;
    if (row < 0 || static_cast<std::size_t>(row) >= box.paragraphs.size()) return std::nullopt;
    return row;
}

// The page whose root holds the node.
void hide_page_of(OuterStage& stage, std::size_t node) {
    std::size_t root = node;
    while (const auto parent = stage.tree.node(root).parent) root = *parent;
    for (const OuterPage& p : stage.page_table)
        if (p.root == root) {
            hide_outer_page(stage, p.id);
            return;
        }
}

std::uint8_t window_group(const OuterStage& stage, std::size_t container) {
    const auto* window = std::get_if<ui::WindowPayload>(&stage.tree.node(container).kind);
    return window ? window->page_kind : 0;
}

void answer_message_box(OuterStage& stage, std::uint32_t answer) {
    edit_box_blur(stage, stage.message.edit);
    ui::ControlNode& box = stage.tree.node(stage.message.window);
    box.input_flags = (box.input_flags | answer) & ~kCmdActivated;
    hide_outer_page(stage, kMessagePage);
}

void server_command(OuterStage& stage, std::size_t container, std::size_t child, std::uint32_t control,
                    std::uint32_t flags) {
    if (control == 6) {
        if (!command_clicked(flags)) return;
        show_outer_message_box(stage, ingame_text(stage, "CLOSE_GAME", 0), 0, 1);
        stage.tree.node(container).input_flags &= ~kCmdActivated;
    } else if (control == 7) {
        if (!released_inside(flags)) return;
        const std::optional<std::int32_t> row = selected_row(stage, child);
        if (!row) return;
        const bool changed = stage.server.selected_group != *row;
        stage.server.selected_group = *row;
        if (changed) fill_server_list_page(stage);
    } else if (control == 9) {
        if (flags & kCmdRowActivated) connect_selected_channel(stage);
    }
}

void channel_command(OuterStage& stage, std::size_t container, std::size_t child, std::uint32_t control,
                     std::uint32_t flags) {
    // The pane asks the server page to connect through the bits it passes up.
    const auto request_confirm = [&] { stage.tree.node(container).input_flags |= kCmdRowActivated | kCmdPassUp; };
    if (control == 5) {
        if (command_clicked(flags)) request_confirm();
    } else if (control == 7) {
        if (!(flags & kCmdInside)) return;
        if (flags & kCmdReleased)
            if (const std::optional<std::int32_t> row = selected_row(stage, child)) stage.server.selected_channel = *row;
        if (flags & kCmdDoubleReleased) request_confirm();
    }
}

void register_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (!command_clicked(flags)) return;
    if (control == 21) {
        submit_register_page(stage);
    } else if (control == 22) {
        if (stage.net.demo || net::agent_open(stage.net)) net::close_agent_connection(stage.net);
        stage.login.reconnect = true;
        return_to_server_select(stage, kRegisterPage);
    } else if (control == 23) {
        reset_edit_manager(stage);
    } else if (control >= 15 && control <= 20) {
        const std::size_t index = control - 15;
        stage.registration.checks[index] = !stage.registration.checks[index];
        show_register_page(stage, index);
    }
}

void create_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (!stage.create.ready || !command_clicked(flags)) return;
    // The choice step's buttons are the create buttons.
    const bool create_buttons_shown = stage.create.choice_step;
    switch (control) {
    case 7:
        if (!create_buttons_shown) set_select_page_buttons(stage);
        break;
    case 8: reset_outer_pages(stage, kCreatePage); break;
    case 9: show_outer_message_box(stage, extra_text(stage, "CHARACTERSTAGE_6", 0), 0, 9); break;
    case 10:
        if (create_buttons_shown) set_character_page_buttons(stage);
        else validate_character_name(stage);
        break;
    default: break;
    }
}

void choice_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (!(flags & kCmdInside)) return;
    CharacterCreate& c = stage.create;
    ui::UiTree& tree = stage.tree;
    CreateChoice& choice = stage.create.choice;
    const bool click = clicked_with_pointer(flags);
    // The choice errors are the word table's, as the step check's are.
    const auto school_error = [&] {
        show_outer_message_box(stage, word_text(stage, "NEW_CHAR_SELECT_SCHOOL_ERROR", 0), 2, 0);
    };
    // The item under the pointer shows its frame (its hover marker) this frame.
    if (control >= 5 && control <= 7) {
        const std::int32_t school = static_cast<std::int32_t>(control - 5);
        tree.node(c.schools[control - 5].box).visible = true;
        if (click && choice.school != school) {
            choice.school = school;
            choice.sex = -1;
            choice.class_number = -1;
        }
    } else if (control == 8 || control == 9) {
        const std::int32_t sex = static_cast<std::int32_t>(control - 8);
        tree.node(c.sexes[control - 8].box).visible = true;
        if (click && choice.sex != sex) {
            if (choice.school < 0) {
                school_error();
            } else {
                choice.sex = sex;
                choice.class_number = -1;
            }
        }
    } else if (control >= 10 && control <= 25) {
        tree.node(c.classes[control - 10].box).visible = true;
        if (!click) return;
        if (choice.school < 0)
            school_error();
        else if (choice.sex < 0 || choice.sex > 1)
            show_outer_message_box(stage, word_text(stage, "NEW_CHAR_SELECT_SEX_ERROR", 0), 2, 0);
        else
            choice.class_number = static_cast<std::int32_t>(control - 10);
    }
}

std::uint32_t count_for_class(const std::vector<std::uint32_t>& counts, std::int32_t class_number) {
    if (class_number < 0 || static_cast<std::size_t>(class_number) >= counts.size()) return 0;
    return counts[static_cast<std::size_t>(class_number)];
}

std::uint16_t step_wrapping(std::uint16_t value, std::uint32_t count, bool up) {
    if (count == 0) return 0;
    if (up) return value + 1u >= count ? 0 : static_cast<std::uint16_t>(value + 1);
    return value == 0 || value >= count ? static_cast<std::uint16_t>(count - 1) : static_cast<std::uint16_t>(value - 1);
}

void appearance_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (!clicked_with_pointer(flags)) return;
    const Appearance p = appearance_of(stage);
    const std::int32_t class_number = stage.create.choice.class_number;
    switch (control) {
    case 5:
    case 6:
        p.face = step_wrapping(p.face, count_for_class(stage.create.fourth_choices, class_number), control == 6);
        break;
    case 7:
    case 8:
        p.hair_style =
            step_wrapping(p.hair_style, count_for_class(stage.create.second_choices, class_number), control == 8);
        p.hair_colour = default_hair_colour(class_number, p.hair_style, HairButtons::style);
        break;
    case 9:
    case 10:
        if (control == 9)
            p.hair_colour_index = p.hair_colour_index <= 1 ? 0 : p.hair_colour_index - 1;
        else
            p.hair_colour_index = std::min<std::uint32_t>(p.hair_colour_index + 1, kMaxColourIndex);
        p.hair_colour = default_hair_colour(class_number, p.hair_colour_index, HairButtons::colour);
        break;
    case 11:
    case 12:
        p.scale = std::clamp(p.scale + (control == 11 ? -kCreateScaleStep : kCreateScaleStep), kMinCreateScale,
                             kMaxCreateScale);
        stage.create.preview.model_scale = p.scale;
        break;
    case 13:
        // A click on the name box is for typing in it.
        focus_name_edit_box(stage);
        break;
    default: break;
    }
}

void rotate_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (!command_pressed_inside(flags) && !(flags & kCmdActivated)) return;
    CharacterPreview& p = stage.create.preview;
    if (control == 5)
        p.rotation = std::min(p.rotation + 0.1f, 4.0f);
    else if (control == 6)
        p.rotation = std::max(p.rotation - 0.1f, -4.0f);
    else
        return;
    p.rotation_rate = std::max(p.rotation_rate - 0.05f, 0.5f);
}

void slot_command(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    if (control < 5 || control > 8 || !(flags & kCmdInside)) return;
    const std::size_t slot = control - 5;
    const std::size_t index = stage.select.first_slot + slot;
    if (index >= stage.select.character_records.size()) return;
    stage.tree.node(stage.select.rows[slot].highlight).visible = true;
    if (flags & kCmdReleased) stage.select.selected_character = stage.select.character_records[index].character_id;
}

void window_command(OuterStage& stage, std::size_t container, std::size_t child, std::uint32_t control,
                    std::uint32_t flags) {
    const std::uint8_t group = window_group(stage, container);
    switch (group) {
    case 0:
    case kGroupWait:
        if (!command_clicked(flags)) return;
        if (control == 3) {
            hide_page_of(stage, container);
        } else if (group == kGroupWait && control == 5 && stage.wait.kind == kDeleteCountdownKind) {
            reset_pending_deletion(stage, true);
        }
        break;
    case kGroupLogin: submit_login_page(stage, container, control, flags); break;
    case kGroupServer: server_command(stage, container, child, control, flags); break;
    case kGroupChannel: channel_command(stage, container, child, control, flags); break;
    case kGroupMessage:
        if (!command_clicked(flags)) return;
        if (control == 5 || control == 7) answer_message_box(stage, kCmdConfirmed);
        else if (control == 6 || control == 8) answer_message_box(stage, kCmdDeclined);
        break;
    case kGroupRegister: register_command(stage, control, flags); break;
    case kGroupCharButtons: check_character_select(stage, control, flags); break;
    case kGroupCreate: create_command(stage, control, flags); break;
    case kGroupChoice: choice_command(stage, control, flags); break;
    case kGroupAppearance: appearance_command(stage, control, flags); break;
    case kGroupRotate: rotate_command(stage, control, flags); break;
    case kGroupCharList: slot_command(stage, control, flags); break;
    default: break;
    }
}

}  // namespace commands_detail

Appearance appearance_of(OuterStage& stage) {
    NewCharacter& record = stage.create.new_character;
    return Appearance{record.looks[kLookFace], record.looks[kLookHair], record.looks[kLookHairColour],
                      stage.create.colour_index, record.scale};
}

bool command_clicked(std::uint32_t flags) {
    return (flags & kCmdActivated) || ((flags & kCmdInside) && (flags & (kCmdReleased | kCmdDoubleReleased)));
}

bool command_pressed_inside(std::uint32_t flags) {
    return (flags & kCmdInside) && (flags & (kCmdPressed | kCmdHeld));
}

std::uint16_t default_hair_colour(std::int32_t class_number, std::uint32_t index, HairButtons buttons) {
    // No class, and for the colour buttons a class above 15, take the first class's colours.
    const bool first_class = class_number < 0 || (buttons == HairButtons::colour && class_number > 15);
    return creation_colour(first_class ? 0 : class_number, index);
}

void connect_selected_channel(OuterStage& stage) {
    const std::int32_t channel_row = stage.server.selected_channel;
    if (channel_row < 0 || static_cast<std::size_t>(channel_row) >= kChannelCount) return;
    if (stage.server.channel_states[static_cast<std::size_t>(channel_row)] == kChannelFull) {
        show_outer_message_box(stage, extra_text(stage, "LOGINSTAGE_FULL", 0), 2, 12);
        return;
    }
    const std::int32_t group_row = stage.server.selected_group;
    if (group_row < 0) return;
    const auto value_at = [](const std::vector<std::int32_t>& values, std::int32_t row) {
        return static_cast<std::size_t>(row) < values.size() ? values[static_cast<std::size_t>(row)] : -1;
    };
    const std::int32_t group = value_at(stage.server.list_values, group_row);
    const std::int32_t channel = value_at(stage.server.channel_list_values, channel_row);
    if (group < 0 || channel < 0) return;
    stage.server.group_number = group;
    stage.server.channel_number = static_cast<std::uint32_t>(channel);
    if (!net::connect_game_server(stage.net, static_cast<std::uint32_t>(group), static_cast<std::uint32_t>(channel))) {
        show_outer_message_box(stage, extra_text(stage, "SERVERSTAGE_5", 0), 2, 0);
        return;
    }
    show_login_page(stage);
}

namespace commands_detail {

void run_action(OuterStage& stage, std::size_t container, std::size_t child, std::uint32_t control,
                std::uint32_t flags) {
    if (flags == 0 || control >= kCmdControlLimit) return;
    const ui::ControlKind& kind = stage.tree.node(container).kind;
    if (std::holds_alternative<ui::PassKeyboardControl>(kind)) {
        soft_keyboard_command(stage, control, flags);
    } else if (std::holds_alternative<ui::EditManager>(kind)) {
        if (command_pressed_inside(flags) && std::holds_alternative<ui::EditBox>(stage.tree.node(child).kind))
            edit_manager_focus(stage, container, control);
    } else if (std::holds_alternative<ui::WindowPayload>(kind)) {
        window_command(stage, container, child, control, flags);
    }
}

}  // namespace commands_detail

void run_outer_command(OuterStage& stage, std::size_t container, std::size_t child) {
    const ui::ControlNode& node = stage.tree.node(child);
    commands_detail::run_action(stage, container, child, node.numeric_id, node.input_flags);
}

void run_outer_action(OuterStage& stage, std::size_t container, std::uint32_t control, std::uint32_t flags) {
    for (std::size_t child : stage.tree.node(container).children)
        if (stage.tree.node(child).numeric_id == control) {
            commands_detail::run_action(stage, container, child, control, flags);
            return;
        }
}

}  // namespace vanto::lobby
