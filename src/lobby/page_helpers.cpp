#include "lobby/page_helpers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "data/game_text.hpp"
#include "data/text.hpp"
#include "lobby/character_choice.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_update.hpp"
#include "lobby/register_submit.hpp"
#include "net/lobby_wire.hpp"
#include "platform/panic.hpp"
#include "ui/dispatch.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace page_helpers_detail {

OuterServices& services(OuterStage& stage) {
    if (!stage.services) panic("outer stage has no services for its page helpers");
    return *stage.services;
}

// The edit box with that numeric id among a manager's children; a control of
// another kind there is a broken invariant of the page layout.
std::optional<std::size_t> box_in(OuterStage& stage, std::size_t manager, std::uint32_t id) {
    const auto box = ui::find_child_by_id(stage.tree, manager, id);
    if (box) ui::edit_box_payload(stage.tree, *box);
    return box;
}

void set_caption(OuterStage& stage, std::optional<std::size_t> button, std::string_view text,
                 std::uint32_t colour = ui::kCaptionColour) {
    if (!button) return;
    const ui::ButtonPayload& b = ui::button_payload(stage.tree, *button);
    if (b.caption) ui::text_box_set_text(stage.tree, *b.caption, text, colour);
}

void set_visible(OuterStage& stage, std::optional<std::size_t> node, bool visible) {
    if (node) stage.tree.node(*node).visible = visible;
}

void clear_text_box(OuterStage& stage, std::optional<std::size_t> node) {
    if (node) ui::text_box_clear(stage.tree, *node);
}

std::size_t form_manager(const OuterStage& stage, AccountForm form) {
    return form == AccountForm::login ? stage.login.edit_manager : stage.registration.edit_manager;
}

// The box's text, its editing characters and any composition in progress go.
void empty_box_and_typing(OuterStage& stage, std::size_t box) {
    ui::edit_box_empty(stage.tree, box);
    stage.tree.editing.composition.clear();
}

// Ends a composition in the name box: the typed characters stay in the box,
// the buffer is given up.
void end_name_composition(OuterStage& stage, std::size_t box) {
    if (ui::edit_box_payload(stage.tree, box).focused) ui::edit_box_blur(stage.tree, box);
    stage.tree.editing.composition.clear();
}

void show_name_message(OuterStage& stage, std::string_view text, std::uint32_t action = kNameMessageAction) {
    show_outer_message_box(stage, text, 2, action);
}

constexpr std::uint32_t kLoginFields[] = {7, 8};
constexpr std::uint32_t kRegisterFields[] = {6, 7, 8, 9, 10, 11, 12, 13, 14};

constexpr std::uint8_t kClassColourList[16] = {0, 1, 2, 3, 0, 2, 3, 2, 1, 0, 1, 2, 1, 2, 1, 2};
constexpr std::uint16_t kClassColours[4][8] = {
    {0x598B, 0x77FF, 0x7EE6, 0x5F7F, 0x7E02, 0x7F52, 0x7BFF, 0x7FFF},
    {0x77FF, 0x598B, 0x7EE6, 0x5F7F, 0x7E02, 0x7F52, 0x7BFF, 0x7FFF},
    {0x4658, 0x7646, 0x7B0F, 0x5DC4, 0x7EE8, 0x6A6D, 0x6ECC, 0x7FFF},
    {0x7646, 0x4658, 0x7B0F, 0x5DC4, 0x7EE8, 0x6A6D, 0x6ECC, 0x7FFF},
};
constexpr std::uint16_t kCommonColours[12] = {0x0000, 0x7C00, 0x7C1F, 0x03E0, 0x03FF, 0x001F,
                                              0x7FE0, 0x7DE0, 0x3C1F, 0x31FA, 0x7EF3, 0x515F};


constexpr std::string_view kForbiddenNameChars = "~!@#$%^&*+|:?><,.;[]{}()\n\t\v\b\r\a\\'\" ";

std::uint32_t count_for(const std::vector<std::uint32_t>& list, std::int32_t class_number) {
    if (class_number < 0 || static_cast<std::size_t>(class_number) >= list.size()) return 0;
    return list[static_cast<std::size_t>(class_number)];
}

}  // namespace page_helpers_detail

using page_helpers_detail::services;

// -- Form resets and Enter -------------------------------------------------------

void reset_name_edit_box(OuterStage& stage) {
    const std::size_t box = stage.create.name_edit;
    if (ui::edit_box_payload(stage.tree, box).focused) {
        ui::edit_box_blur(stage.tree, box);
    } else {
        stage.tree.editing.characters.clear();
        stage.tree.editing.caret = 0;
    }
    ui::EditBox& e = ui::edit_box_payload(stage.tree, box);
    e.text.clear();
    e.shown_text.clear();
    e.scroll_start = 0;
    e.caret_position = 0;
    ui::focus_edit_box(stage.tree, box);
}

void advance_account_form(OuterStage& stage, AccountForm form) {
    const std::size_t manager = page_helpers_detail::form_manager(stage, form);
    std::span<const std::uint32_t> fields = form == AccountForm::login
                                                ? std::span<const std::uint32_t>(page_helpers_detail::kLoginFields)
                                                : std::span<const std::uint32_t>(page_helpers_detail::kRegisterFields);
    const auto focused = ui::edit_manager_payload(stage.tree, manager).focused;
    if (focused && ui::edit_box_payload(stage.tree, *focused).focused) {
        const std::uint32_t id = stage.tree.node(*focused).numeric_id;
        const auto at = std::find(fields.begin(), fields.end(), id);
        if (id != 0 && at != fields.end() && at + 1 != fields.end()) {
            ui::commit_focused_edit_box(stage.tree);
            ui::edit_manager_focus(stage.tree, manager, *(at + 1));
            stage.layers.text_input_request = true;
            return;
        }
    }
    const auto page = find_outer_page(stage, form == AccountForm::login ? kLoginPage : kRegisterPage);
    if (!page) return;
    ui::commit_focused_edit_box(stage.tree);
    stage.layers.text_input_end = true;
    if (form == AccountForm::login) services(stage).run_outer_control_action(stage, *page, 5, ui::kFlagHotkey);
    else submit_register_page(stage);
}

std::string edit_box_shown_text(OuterStage& stage, AccountForm form, std::uint32_t numeric_id, bool masked) {
    const std::size_t manager = page_helpers_detail::form_manager(stage, form);
    const bool live = stage.account.panel_mode != 0 || !stage.account.panel_flag;
    return ui::edit_box_shown_text(stage.tree, manager, numeric_id, masked, live);
}

// -- Outer-screen pages ----------------------------------------------------------

namespace page_helpers_detail {

std::optional<std::size_t> wait_button(OuterStage& stage) {
    const auto root = find_outer_page(stage, kWaitPage);
    if (!root) return std::nullopt;
    const auto button = ui::find_child_by_id(stage.tree, *root, 5);
    if (button) ui::button_payload(stage.tree, *button);
    return button;
}

}  // namespace page_helpers_detail

void show_wait_server_ok(OuterStage& stage, std::string_view message, std::int32_t action, float seconds) {
    OuterServices& s = services(stage);
    // What the wait page's per-frame update counts down and shows.
    stage.wait.text = std::string(message);
    stage.wait.kind = action;
    stage.wait.time_left = seconds;
    const std::string caption = word_text(stage, "WAITSERVER_OKBUTTON", 0);
    page_helpers_detail::set_caption(stage, page_helpers_detail::wait_button(stage), caption);
    hide_outer_page(stage, kWaitPage);
    select_outer_item(stage, kWaitPage);
    s.update_wait_server_page(stage);
}

void show_wait_server_page(OuterStage& stage, std::uint32_t flags) {
    if (!(flags & kWaitDeleteFlags)) return;
    hide_outer_page(stage, kKeyboardPage);
    if (!(flags & kWaitDeleteStart)) {
        reset_pending_deletion(stage, true);
        return;
    }
    reset_pending_deletion(stage, false);
    show_wait_server_ok(stage, data::get_multiline_text(stage.texts[0], "WAITSERVER_DEL_CHARACTER"),
                        kDeleteCountdownKind, kDeleteCountdownSeconds);
    page_helpers_detail::set_caption(stage, page_helpers_detail::wait_button(stage),
                                     word_text(stage, "WAITSERVER_CANCELBUTTON", 0));
}

void focus_register_field_for_key(OuterStage& stage, std::string_view key) {
    static constexpr std::pair<std::string_view, std::uint32_t> kFields[] = {
        {"_USER_", 6},  {"_PASS_MISMATCH", 8}, {"_PASS_", 7}, {"_PASS2_MISMATCH", 10}, {"_PASS2_", 9},
        {"_MAIL_", 11}, {"_SA_MISMATCH", 13},  {"_SA_", 12},  {"_CAPTCHA_", 14},
    };
    const auto found = std::find_if(std::begin(kFields), std::end(kFields),
                                    [&](const auto& entry) { return key.find(entry.first) != std::string_view::npos; });
    if (found == std::end(kFields)) return;
    const std::uint32_t id = found->second;
    const std::size_t manager = stage.registration.edit_manager;
    if (key.ends_with("_MISMATCH")) {
        if (auto box = page_helpers_detail::box_in(stage, manager, id)) page_helpers_detail::empty_box_and_typing(stage, *box);
    }
    ui::edit_manager_focus(stage.tree, manager, id);
    stage.registration.field_focus = true;
}

std::array<std::size_t, 4> add_state_images(OuterStage& stage, std::size_t parent, std::string_view base_id,
                                            std::uint32_t numeric_id) {
    std::array<std::size_t, 4> nodes{};
    nodes[0] = ui::add_control(stage.tree, parent, fmt::format("{}_OFF", base_id), ui::ALIGN_TOP, 0);
    nodes[1] = ui::add_control(stage.tree, parent, fmt::format("{}_ON", base_id), ui::ALIGN_TOP, 0);
    nodes[2] = ui::add_control(stage.tree, parent, fmt::format("{}_BOX", base_id), ui::ALIGN_TOP, 0);
    nodes[3] = ui::add_control(stage.tree, parent, fmt::format("{}_FOCUS", base_id), ui::SIZE_X | ui::SIZE_Y, numeric_id);
    for (std::size_t n : nodes) stage.tree.node(n).visible = false;
    return nodes;
}

void reset_outer_panel(OuterStage& stage, std::size_t panel) {
    if (panel >= stage.account.panels.size()) panic(fmt::format("outer panel {} out of range", panel));
    OuterPanel& p = stage.account.panels[panel];
    for (std::size_t image : p.images) stage.tree.node(image).visible = false;
    for (std::size_t text : p.text_boxes) ui::text_box_clear(stage.tree, text);
    p.counters[0] = p.counters[1] = 0;
    p.selected = -1;
}

namespace page_helpers_detail {

void preview_type(OuterStage& stage, std::size_t manager, std::uint32_t id, std::string_view text) {
    const auto box = box_in(stage, manager, id);
    if (!box) return;
    ui::edit_box_set_text(stage.tree, *box, text);
    // The preview drives any page at any time: a box of another form may
    // still own the typing buffer.
    for (std::size_t i = 0; i < stage.tree.nodes.size(); ++i) {
        const auto* e = std::get_if<ui::EditBox>(&stage.tree.nodes[i].kind);
        if (e && e->focused && i != *box) ui::edit_box_blur(stage.tree, i);
    }
    ui::edit_manager_focus(stage.tree, manager, id);
    ui::edit_state_set_text(stage.tree.editing, ui::edit_box_payload(stage.tree, *box).text);
}

}  // namespace page_helpers_detail

void preview_type_login_field(OuterStage& stage, bool password, std::string_view text) {
    const auto root = find_outer_page(stage, kLoginPage);
    if (!root) return;
    const auto manager = ui::find_child_by_id(stage.tree, *root, 10);
    if (!manager) return;
    ui::edit_manager_payload(stage.tree, *manager);
    page_helpers_detail::preview_type(stage, *manager, password ? 8 : 7, text);
}

void preview_type_register_field(OuterStage& stage, std::size_t field, std::string_view text) {
    if (field > 8) return;
    page_helpers_detail::preview_type(stage, stage.registration.edit_manager, 6 + static_cast<std::uint32_t>(field),
                                      text);
}

void preview_submit_register_form(OuterStage& stage, const RegisterFixture& fx, std::size_t count) {
    const std::size_t manager = stage.registration.edit_manager;
    auto put = [&](std::uint32_t id, std::string_view text) {
        if (auto box = page_helpers_detail::box_in(stage, manager, id)) ui::edit_box_set_text(stage.tree, *box, text);
    };
    put(6, count >= 1 ? fx.user_id : "");
    put(7, count >= 2 ? fx.password : "");
    put(8, count >= 2 ? fx.password : "");
    put(9, count >= 3 ? fx.second_password : "");
    put(10, count >= 3 ? fx.second_password : "");
    put(11, count >= 4 ? fx.email : "");
    put(12, count >= 5 ? fx.secret_answer : "");
    put(13, count >= 5 ? fx.secret_answer : "");
    put(14, count <= 5 ? std::string_view(stage.registration.check_number) : std::string_view(fx.check_number));
    submit_register_page(stage);
}

// -- Character pages -------------------------------------------------------------

// The choice step shows panel A (school, sex, class), the name step panel B
// (appearance and name); the create window's buttons 10 and 7 are page
// buttons 1 and 2, whose captions follow the step. Button 10 goes on (Next,
// then Create) and button 7 back, so each caption text names one action, the
// same one the touch page's buttons give it.
void set_select_page_buttons(OuterStage& stage) {
    CharacterCreate& f = stage.create;
    const CharacterCreate& c = stage.create;
    if (!f.running || f.choice_step) return;
    stage.tree.node(c.panel_a).visible = true;
    stage.tree.node(c.panel_b).visible = false;
    page_helpers_detail::set_caption(stage, c.game_start_button,
                                     word_text(stage, "CHARACTER_CREATE_PAGE_BUTTON_TEXT", 1));
    page_helpers_detail::set_caption(
        stage, c.create_button,
        fmt::format("{}({})", word_text(stage, "SELECT_CHARACTER_PAGE_BUTTON", 0), stage.select.cha_remain));
    f.choice_step = true;
}

void set_character_page_buttons(OuterStage& stage) {
    CharacterCreate& f = stage.create;
    const CharacterCreate& c = stage.create;
    if (!f.running || !f.choice_step || !check_new_character_choices(stage)) return;
    stage.tree.node(c.panel_a).visible = false;
    stage.tree.node(c.panel_b).visible = true;
    page_helpers_detail::set_caption(stage, c.game_start_button, word_text(stage, "CHARACTER_CREATE_PAGE_BUTTON", 1));
    page_helpers_detail::set_caption(stage, c.create_button, word_text(stage, "CHARACTER_CREATE_PAGE_BUTTON_TEXT", 0));
    f.choice_step = false;
    // The name is typed next: the box takes the keys at once.
    focus_name_edit_box(stage);
}

bool check_new_character_choices(OuterStage& stage) {
    const CreateChoice& c = stage.create.choice;
    std::string_view key;
    if (static_cast<std::uint32_t>(c.school) > 2) key = "NEW_CHAR_SELECT_SCHOOL_ERROR";
    else if (static_cast<std::uint32_t>(c.sex) > 1) key = "NEW_CHAR_SELECT_SEX_ERROR";
    else if (static_cast<std::uint32_t>(c.class_number) > 15) key = "NEW_CHAR_SELECT_CLASS_ERROR";
    else return true;
    show_outer_message_box(stage, word_text(stage, key, 0), 2, 0);
    return false;
}

std::uint32_t class_description_number(std::size_t class_number) {
    static constexpr std::uint32_t kNumbers[16] = {1, 2, 3, 4, 0, 0, 1, 2, 3, 4, 5, 5, 6, 6, 7, 7};
    return class_number < 16 ? kNumbers[class_number] : 0;
}

void show_class_description(OuterStage& stage, std::uint32_t entry) {
    const CharacterCreate& c = stage.create;
    ui::text_box_clear(stage.tree, c.class_name_text);
    ui::text_box_clear(stage.tree, c.class_info_text);
    for (std::size_t picture : c.class_pictures) stage.tree.node(picture).visible = false;
    if (entry > 15) return;
    stage.tree.node(c.class_pictures[entry]).visible = true;
    const std::uint32_t n = class_description_number(entry);
    ui::text_box_set_text(stage.tree, c.class_name_text, word_text(stage, "NEW_CHAR_SELECT_CLASS_NAME", n),
                          kClassTextColour);
    ui::text_box_set_text(stage.tree, c.class_info_text,
                          word_text(stage, fmt::format("NEW_CHAR_SELECT_CLASS_DEC{}", n), 0), kClassTextColour);
}

void reset_class_choice_view(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    const CharacterCreate& c = stage.create;
    stage.create.choice = CreateChoice{};
    // Nothing chosen: every item shows its normal look; of the classes only
    // the male set's available ones are offered until a sex is chosen.
    const auto reset_item = [&](const ChoiceItem& item, bool offered) {
        tree.node(item.on).visible = false;
        tree.node(item.box).visible = false;
        tree.node(item.off).visible = offered;
        tree.node(item.focus).visible = offered;
    };
    for (const ChoiceItem& item : c.schools) reset_item(item, true);
    for (const ChoiceItem& item : c.sexes) reset_item(item, true);
    for (std::size_t i = 0; i < c.classes.size(); ++i)
        reset_item(c.classes[i], class_is_male(i) && class_available(stage, i));
}

void start_character_creation(OuterStage& stage) {
    OuterServices& s = services(stage);
    CharacterCreate& f = stage.create;
    for (std::uint32_t id : {kSelectPage, kSelectPage, kNoticePage, kRegisterPage}) hide_outer_page(stage, id);
    reset_class_choice_view(stage);
    s.reset_character_preview(stage);
    // The appearance texts are written again by the next frame's update.
    for (std::size_t text : {stage.create.face_type_text, stage.create.hair_type_text})
        ui::text_box_clear(stage.tree, text);
    stage.create.shown.face.reset();
    stage.create.shown.hair.reset();
    stage.create.shown.colour.reset();
    page_helpers_detail::end_name_composition(stage, stage.create.name_edit);
    page_helpers_detail::empty_box_and_typing(stage, stage.create.name_edit);
    f.running = true;
    f.choice_step = false;
    f.colour_index = 0;
    f.style_colour_index = -1;
    f.size_setting = 1.0f;
    set_select_page_buttons(stage);
    reset_character_info_panel(stage);
    stage.create.new_character = NewCharacter{};
    // The description windows of an earlier creation go; the items already
    // show the empty choice.
    set_page_visible(stage);
    stage.create.last_processed_choice = CreateChoice{};
    for (std::uint32_t id : {kCreatePage, kCreateInfoPage, kRotatePage}) select_outer_item(stage, id);
    set_outer_title_text(stage, kCreatePage);
}

NameVerdict check_character_name(std::string_view name) {
    if (name.empty()) return NameVerdict::too_short;
    std::size_t pos = 0;
    bool control = false;
    while (pos < name.size()) {
        const std::uint32_t c = data::next_code_point(name, pos);
        if (c < 0x80 && page_helpers_detail::kForbiddenNameChars.find(static_cast<char>(c)) != std::string_view::npos)
            return NameVerdict::forbidden;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) control = true;
    }
    if (name.size() > kMaxNameBytes) return NameVerdict::too_long;
    // Control characters outside the listed set are refused like the listed ones.
    if (control) return NameVerdict::forbidden;
    if (name.size() < kMinNameBytes) return NameVerdict::too_short;
    return NameVerdict::ok;
}

std::string name_too_long_text() {
    return fmt::format("The name is too long.\nNames hold {} bytes: up to 16 Latin letters, or about 10 Thai / "
                       "Chinese / Korean ones.",
                       kMaxNameBytes);
}

std::string_view name_too_short_text() {
    return "The name is too short: use at least 4 letters (2 Thai / Chinese / Korean ones), without spaces.";
}

void validate_character_name(OuterStage& stage) {
    if (!check_new_character_choices(stage) || stage.create.choice_step) return;
    CharacterCreate& f = stage.create;
    const std::size_t box = stage.create.name_edit;
    const std::string name = ui::edit_box_payload(stage.tree, box).text;
    if (ui::edit_box_payload(stage.tree, box).focused && !stage.tree.editing.composition.empty())
        page_helpers_detail::end_name_composition(stage, box);
    if (name.empty()) {
        page_helpers_detail::show_name_message(stage, word_text(stage, "CREATE_CHARACTER_NAME_ERROR_EMPTY", 0), 0);
        return;
    }
    const std::string_view trimmed = data::trim_white_space(name);
    switch (check_character_name(trimmed)) {
    case NameVerdict::forbidden:
        page_helpers_detail::empty_box_and_typing(stage, box);
        page_helpers_detail::show_name_message(stage, word_text(stage, "CREATE_CHARACTER_NAME_ERROR", 0));
        return;
    case NameVerdict::too_long: page_helpers_detail::show_name_message(stage, name_too_long_text()); return;
    case NameVerdict::too_short: page_helpers_detail::show_name_message(stage, name_too_short_text()); return;
    case NameVerdict::ok: break;
    }
    const NewCharacter& c = stage.create.new_character;
    if (!c.valid || c.class_number >= kNoClass) {
        // No class the account may create: say so and leave the page open for a choice.
        show_outer_message_box(stage, word_text(stage, "NEW_CHAR_SELECT_CLASS_ERROR", 0), 2, 0);
        return;
    }
    // The name that passed the rule is the name sent: no white space at its ends.
    net::send_create_character(stage.net, static_cast<std::int32_t>(c.class_number), c.looks[kLookSchool],
                               c.looks[kLookFace], c.looks[kLookHair], c.looks[kLookHairColour], c.looks[kLookMale],
                               c.scale, trimmed);
    f.running = false;
    // Until the server answers, the create window's buttons wait: a second
    // click sends nothing. A session that sends nothing gets no answer.
    if (!stage.net.demo && !stage.net.offline) stage.create.ready = false;
}

void preview_enter_character_name(OuterStage& stage, std::string_view text) {
    ui::edit_box_set_text(stage.tree, stage.create.name_edit, text);
    validate_character_name(stage);
}

// -- Touch creation, info panel ---------------------------------------------------

std::uint16_t creation_colour(std::int64_t class_number, std::uint32_t index) {
    if (index >= 8) return page_helpers_detail::kCommonColours[std::min<std::uint32_t>(index, 19) - 8];
    const std::uint64_t entry = std::min<std::uint64_t>(static_cast<std::uint64_t>(class_number), 15);
    std::uint8_t list = page_helpers_detail::kClassColourList[entry];
    if (class_number == 3 || class_number == 6) list = 3;
    return page_helpers_detail::kClassColours[list][index];
}

void focus_name_edit_box(OuterStage& stage) {
    const std::size_t name = stage.create.name_edit;
    if (!ui::edit_box_payload(stage.tree, name).focused) {
        for (std::size_t i = 0; i < stage.tree.nodes.size(); ++i) {
            const auto* e = std::get_if<ui::EditBox>(&stage.tree.nodes[i].kind);
            if (!e || !e->focused || !stage.tree.nodes[i].visible) continue;
            if (i != name) ui::edit_box_blur(stage.tree, i);
            break;
        }
        ui::focus_edit_box(stage.tree, name);
    }
    stage.layers.text_input_request = true;
}

void handle_mobile_create_tap(OuterStage& stage, const TouchCreateLayout& layout, float x, float y) {
    CharacterCreate& f = stage.create;
    NewCharacter& record = stage.create.new_character;
    // The steppers count the styles of the class being styled.
    const std::int32_t c = record.class_number < kNoClass ? static_cast<std::int32_t>(record.class_number) : -1;
    const std::int64_t colour_class = static_cast<std::int64_t>(record.class_number);
    auto previous = [](std::uint16_t& value, std::uint32_t count) {
        const std::uint32_t n = count > 0 ? count - 1 : 0;
        value = value == 0 ? static_cast<std::uint16_t>(n) : static_cast<std::uint16_t>(value - 1);
    };
    auto next = [](std::uint16_t& value, std::uint32_t count) {
        const std::uint32_t n = count > 0 ? count - 1 : 0;
        value = value < n ? static_cast<std::uint16_t>(value + 1) : 0;
    };
    // No wrap; from "none picked" (-1) both steppers pick entry 0.
    auto colour = [&](std::int32_t step) {
        f.style_colour_index = std::clamp(f.style_colour_index + step, 0, static_cast<std::int32_t>(kMaxColourIndex));
        record.looks[kLookHairColour] = creation_colour(colour_class, static_cast<std::uint32_t>(f.style_colour_index));
    };
    auto size = [&](float step) {
        f.size_setting = std::clamp(f.size_setting + step, kMinCreateScale, kMaxCreateScale);
        record.scale = f.size_setting;
    };
    if (ui::rect_takes_point(layout.back, x, y)) {
        if (ui::edit_box_payload(stage.tree, stage.create.name_edit).focused) {
            ui::edit_box_blur(stage.tree, stage.create.name_edit);
            stage.tree.editing.composition.clear();
        }
        set_select_page_buttons(stage);
    } else if (ui::rect_takes_point(layout.create, x, y)) {
        validate_character_name(stage);
    } else if (ui::rect_takes_point(layout.fourth_previous, x, y)) {
        previous(record.looks[kLookFace], page_helpers_detail::count_for(f.fourth_choices, c));
    } else if (ui::rect_takes_point(layout.fourth_next, x, y)) {
        next(record.looks[kLookFace], page_helpers_detail::count_for(f.fourth_choices, c));
    } else if (ui::rect_takes_point(layout.second_previous, x, y)) {
        previous(record.looks[kLookHair], page_helpers_detail::count_for(f.second_choices, c));
        record.looks[kLookHairColour] = creation_colour(colour_class, record.looks[kLookHair]);
    } else if (ui::rect_takes_point(layout.second_next, x, y)) {
        next(record.looks[kLookHair], page_helpers_detail::count_for(f.second_choices, c));
        record.looks[kLookHairColour] = creation_colour(colour_class, record.looks[kLookHair]);
    } else if (ui::rect_takes_point(layout.colour_previous, x, y)) {
        colour(-1);
    } else if (ui::rect_takes_point(layout.colour_next, x, y)) {
        colour(1);
    } else if (ui::rect_takes_point(layout.zoom_out, x, y)) {
        size(-kCreateScaleStep);
    } else if (ui::rect_takes_point(layout.zoom_in, x, y)) {
        size(kCreateScaleStep);
    } else if (ui::rect_takes_point(layout.name_field, x, y) || ui::rect_takes_point(layout.name_field_alt, x, y)) {
        focus_name_edit_box(stage);
    }
}

void reset_character_info_panel(OuterStage& stage) {
    CharacterSelect& f = stage.select;
    for (const auto& text : f.info_panel_texts) page_helpers_detail::clear_text_box(stage, text);
    for (const auto& control : f.info_controls) page_helpers_detail::set_visible(stage, control, false);
    show_class_description(stage, static_cast<std::uint32_t>(-1));
    f.panel_character = UINT64_MAX;
    f.panel_character_slot = UINT32_MAX;
}

}  // namespace vanto::lobby
