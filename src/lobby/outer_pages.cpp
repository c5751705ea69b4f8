// The pages of the outer stage, built once at start-up in a fixed order.
#include <fmt/format.h>

#include "lobby/lobby_events.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_hooks.hpp"
#include "ui/cfg.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {

namespace pages_detail {

constexpr std::uint16_t kCentred = ui::ALIGN_CENTER_X | ui::ALIGN_CENTER_Y;  // 18
constexpr std::uint16_t kGrow = ui::SIZE_X | ui::SIZE_Y;                     // 0x60

void add_page(OuterStage& stage, std::uint32_t page_id, std::size_t root) { add_to_page_table(stage, page_id, root); }

void put_on_list(OuterStage& stage, std::vector<OuterPage>& list, std::uint32_t page_id) {
    put_on_page_list(stage, list, page_id);
}

// A configured window page root (no parent).
std::size_t window_root(OuterStage& stage, std::uint8_t group, std::string_view control_id, std::uint16_t flags,
                        std::uint32_t numeric_id) {
    const std::size_t window = add_window_control(stage, group);
    configure(stage, window, std::nullopt, control_id, flags, numeric_id);
    return window;
}

// A text box made a selectable list with the mouse-over line.
void make_hover_list(OuterStage& stage, std::size_t box) {
    ui::TextBox& t = ui::text_box_of(stage.tree, box);
    t.marker = ui::MarkerState::on;
    t.selected_paragraph = -1;
    t.hovered_paragraph = -1;
    ui::add_text_box_hover_line(stage.tree, box);
}

std::size_t list_box(OuterStage& stage, std::size_t parent, std::string_view id, std::uint32_t numeric_id,
                     std::size_t style, std::uint32_t text_flags) {
    const std::size_t box = add_text_box(stage, parent, id, ui::ALIGN_TOP, numeric_id, style, text_flags);
    ui::text_box_of(stage.tree, box).paragraph_gap = 10.0f;
    return box;
}

void build_server_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    ServerSelect& s = stage.server;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = window_root(stage, 2, "OUTER_WINDOW", ui::kKeepConfiguredFlags, kServerPage);
    s.page = page;
    build_outer_window(stage, page, "SELECT_SERVER_PAGE", word_text(stage, "SELECT_SERVER", 0));

    if (stage.server.area_select) {
        build_text_button(stage, page, 4, 10, "SELECT_CHINA_AREA_BACK", word_text(stage, "SELECT_CHINA_AREA", 0));

        const std::size_t pane = add_window_control(stage, 3);
        configure(stage, pane, page, "OUTER_WINDOW", ui::kKeepConfiguredFlags, 9);
        build_outer_window(stage, pane, "SELECT_SERVER_PAGE", word_text(stage, "SELECT_SERVER", 0));
        const std::size_t connect = build_text_button(stage, pane, 3, 5, "SELECT_CHANNEL_CONNECT",
                                                      word_text(stage, "SELECT_SERVER_CONNECT", 0));
        set_button_hotkeys(stage, connect, kKeyReturn, kKeyPadEnter);
        s.channel_list = list_box(stage, pane, "SELECT_SERVER_LIST", 7, style, 0x14);
        make_hover_list(stage, s.channel_list);
        s.channel_state_list = list_box(stage, pane, "SELECT_SERVER_LIST_STATE", 0, style, 0x11);
        add_plain(stage, pane, "SELECT_SERVER_BOTTOM", ui::ALIGN_TOP, 0);
        // Beside the page: 5 units right of its configured right edge, level with its top.
        const ui::UiRect page_rect = tree.node(page).design_rect;
        ui::ControlNode& p = tree.node(pane);
        p.layout_flags = ui::ALIGN_TOP;
        p.design_rect = ui::UiRect::from_xywh(page_rect.right + 5 - page_rect.left, 0, p.design_rect.width,
                                              p.design_rect.height);
        p.visible = false;
        tree.node(page).children.push_back(pane);
        s.channel_pane = pane;
    }

    const std::size_t quit =
        build_text_button(stage, page, 4, 6, "SELECT_SERVER_QUIT", word_text(stage, "SELECT_SERVER_CONNECT", 1));
    set_button_hotkeys(stage, quit, kKeyEscape);
    s.list = list_box(stage, page, "SELECT_SERVER_LIST", 7, style, 0x12);
    make_hover_list(stage, s.list);

    const std::size_t scroll = add_group_control(stage, page, "BASIC_SCROLLBAR", ui::SIZE_Y | ui::ALIGN_RIGHT, 8);
    fit_to_control(stage, scroll, "SERVER_SCROLLBAR");
    tree.node(scroll).visible = false;
    s.scroll_bar = scroll;
    add_plain(stage, page, "SELECT_SERVER_BOTTOM", ui::ALIGN_TOP, 0);
    tree.node(page).layout_flags = kCentred;
    add_page(stage, kServerPage, page);
    select_outer_item(stage, kServerPage);
}

void build_login_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    LoginForm& s = stage.login;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = window_root(stage, 1, "OUTER_WINDOW", ui::kKeepConfiguredFlags, kLoginPage);
    s.page = page;
    build_outer_window(stage, page, "LOGIN_PAGE", word_text(stage, "LOGIN_PAGE", 0));

    const std::size_t id_label = add_text_label(stage, page, "LOGIN_PAGE_ID", style);
    ui::text_box_set_text(tree, id_label, word_text(stage, "LOGIN_PAGE_IDPW", 0), kLabelColour);
    const std::size_t pw_label = add_text_label(stage, page, "LOGIN_PAGE_PW", style);
    {
        ui::ControlNode& n = tree.node(pw_label);
        n.design_rect.width += 10;
        n.design_rect.right += 10;
        n.placed_rect.width += 10;
        n.placed_rect.right += 10;
    }
    ui::text_box_set_text(tree, pw_label, word_text(stage, "LOGIN_PAGE_IDPW", 1), kLabelColour);
    add_line_box(stage, page, "BASIC_LINE_BOX_OUTER", "OUTER", "LOGIN_PAGE_ID_BACK");
    add_line_box(stage, page, "BASIC_LINE_BOX_OUTER", "OUTER", "LOGIN_PAGE_PW_BACK");

    const std::size_t manager = add_edit_manager(stage, page, "LOGIN_EDITMAN", 10);
    add_edit_box(stage, manager, 7, "LOGIN_EDIT_ID", "LOGIN_CARRAT", style, stage.login.id_max_length);
    const std::size_t pw = add_edit_box(stage, manager, 8, "LOGIN_EDIT_PW", "LOGIN_CARRAT", style,
                                        stage.login.password_max_length);
    edit_box_of(stage, pw).password = true;
    tree.node(page).children.push_back(manager);
    s.edit_manager = manager;

    s.save_id_button = add_button_control(stage, page, "LOGIN_PAGE_IDSAVE_BUTTON", "LOGIN_PAGE_IDSAVE_BUTTON_F", 11, 4);
    button_set_state(stage, s.save_id_button, stage.login.save_id);
    const std::size_t save_label = add_text_label(stage, page, "LOGIN_PAGE_IDSAVE_BACK", style);
    ui::text_box_set_text(tree, save_label, word_text(stage, "LOGIN_PAGE_IDSAVE_BACK", 0), kLabelColour);

    const std::size_t ok = build_text_button(stage, page, 3, 5, "LOGIN_PAGE_OK", word_text(stage, "LOGIN_PAGE_OKCANCEL", 0));
    set_button_hotkeys(stage, ok, kKeyReturn, kKeyPadEnter);
    const std::size_t cancel =
        build_text_button(stage, page, 3, 6, "LOGIN_PAGE_CANCEL", word_text(stage, "LOGIN_PAGE_OKCANCEL", 1));
    set_button_hotkeys(stage, cancel, kKeyEscape);
    const std::size_t reg =
        build_text_button(stage, page, 3, 12, "LOGIN_PAGE_REG", word_text(stage, "LOGIN_PAGE_OKCANCEL", 2));
    const std::size_t forgot =
        build_text_button(stage, page, 3, 13, "LOGIN_PAGE_FORGOT", word_text(stage, "LOGIN_PAGE_OKCANCEL", 3));
    tree.node(reg).visible = stage.login.register_enabled;
    tree.node(forgot).visible = stage.login.register_enabled;
    tree.node(page).layout_flags = kCentred;
    add_page(stage, kLoginPage, page);
    select_outer_item(stage, kLoginPage);
}

struct RegisterField {
    std::string_view name;
    std::uint32_t edit_id;
    std::size_t limit;
    bool masked;
};

constexpr std::array<RegisterField, 9> kRegisterFields = {{
    {"USER", 6, 11, false},
    {"PASSWORD", 7, 11, true},
    {"PASSWORD2", 8, 11, true},
    {"PIN", 9, 11, true},
    {"PIN2", 10, 11, true},
    {"MAIL", 11, 50, false},
    {"SA", 12, 11, true},
    {"SA2", 13, 11, true},
    {"CAPTCHA", 14, 7, false},
}};

void build_register_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    Registration& s = stage.registration;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = window_root(stage, 6, "OUTER_WINDOW", ui::kKeepConfiguredFlags, kRegisterPage);
    s.page = page;
    const auto reg_text = [&](std::size_t i) { return word_text(stage, "KYN_REGISTER_WINDOW", i); };
    build_outer_window(stage, page, "KYN_REGISTER_PAGE", reg_text(0));

    for (const RegisterField& f : kRegisterFields)
        add_line_box(stage, page, "BASIC_LINE_BOX_QUEST_LIST", "QUEST_LIST",
                     fmt::format("KYN_REGISTER_PAGE_LINE_{}", f.name));
    for (std::size_t i = 0; i < kRegisterFields.size(); ++i) {
        const std::size_t label =
            add_text_label(stage, page, fmt::format("KYN_REGISTER_PAGE_STATIC_{}", kRegisterFields[i].name), style);
        const std::array<std::string, 1> caption = {reg_text(i + 1)};
        ui::text_box_fit_font_size(tree, label, caption);
        ui::text_box_set_text(tree, label, caption[0], kWhite);
    }
    const std::size_t info = add_text_label(stage, page, "KYN_REGISTER_PAGE_STATIC_INFO", style);
    ui::text_box_set_text(tree, info, data::get_game_text(stage.texts[1], "KYN_REGISTER_INFO_NOT_CASE_SENSITIVE", 0),
                          kWhite);

    const std::size_t manager = add_edit_manager(stage, page, "KYN_REGISTER_PAGE_EDITMAN", 5);
    for (const RegisterField& f : kRegisterFields) {
        const std::size_t box = add_edit_box(stage, manager, f.edit_id, fmt::format("KYN_REGISTER_PAGE_TEXT_{}", f.name),
                                             "KYN_REGISTER_PAGE_CARRAT", style, f.limit);
        edit_box_of(stage, box).password = f.masked;
    }
    tree.node(page).children.push_back(manager);
    s.edit_manager = manager;

    static constexpr std::array<std::string_view, 6> kShown = {"PASSWORD", "PASSWORD2", "PIN", "PIN2", "SA", "SA2"};
    const std::array<std::string, 2> show_captions = {reg_text(10), reg_text(11)};
    for (std::size_t i = 0; i < kShown.size(); ++i) {
        const std::size_t button =
            build_text_button(stage, page, 3, static_cast<std::uint32_t>(15 + i),
                              fmt::format("KYN_REGISTER_PAGE_SHOW_{}", kShown[i]), show_captions[0]);
        ui::set_button_caption_fitted(tree, button, show_captions);
        s.show_buttons[i] = button;
    }
    struct Action {
        std::string_view id;
        std::uint32_t numeric_id;
        std::size_t caption;
    };
    for (const Action& a : {Action{"KYN_REGISTER_PAGE_BUTTON_REGISTER", 21, 12},
                            Action{"KYN_REGISTER_PAGE_BUTTON_RESET", 23, 13},
                            Action{"KYN_REGISTER_PAGE_BUTTON_CANCEL", 22, 14}}) {
        const std::array<std::string, 1> caption = {reg_text(a.caption)};
        const std::size_t button = build_text_button(stage, page, 3, a.numeric_id, a.id, caption[0]);
        ui::set_button_caption_fitted(tree, button, caption);
    }
    s.captcha_text = add_text_box(stage, page, "KYN_REGISTER_PAGE_RANDOM_CAPTCHA", ui::ALIGN_TOP, 0, style, 1);
    s.status_text = add_text_box(stage, page, "KYN_REGISTER_PAGE_INFO_STATUS", ui::ALIGN_TOP, 0, style, 1);
    tree.node(page).layout_flags = kCentred;
    add_page(stage, kRegisterPage, page);
    select_outer_item(stage, kRegisterPage);
    hide_outer_page(stage, kRegisterPage);
}

// A group that grows into a framed box, then keeps its place.
std::size_t framed_group(OuterStage& stage, std::size_t parent, std::string_view id,
                         std::optional<std::string_view> body, std::optional<std::array<std::string_view, 4>> sides,
                         std::string_view sizing_id) {
    const std::size_t group = stage.tree.append(ui::GroupControl{});
    configure(stage, group, parent, id, kGrow, 0);
    add_frame_controls(stage, group, body, sides, sizing_id);
    stage.tree.node(group).layout_flags = ui::ALIGN_TOP;
    stage.tree.node(parent).children.push_back(group);
    return group;
}

constexpr std::array<std::string_view, 4> kSystemMessageSides = {
    "BASIC_LINE_BOX_LEFT_SYSTEM_MESSAGE", "BASIC_LINE_BOX_RIGHT_SYSTEM_MESSAGE", "BASIC_LINE_BOX_TOP_SYSTEM_MESSAGE",
    "BASIC_LINE_BOX_BOTTOM_SYSTEM_MESSAGE"};

void build_message_display(OuterStage& stage) {
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = add_group_control(stage, std::nullopt, "BASIC_MESSAGE_DISPLAY", ui::ALIGN_CENTER_X,
                                               kMessageDisplayPage);
    framed_group(stage, page, "BASIC_LINE_BOX_MESSAGE", "BASIC_SYSTEM_BODY_MAIN_LIGHTGRAY", kSystemMessageSides,
                 "BASIC_LINE_BOX_MESSAGE");
    framed_group(stage, page, "BASIC_LINE_BOX_MINIPARTY", "BASIC_LINE_BOX_BODY_MINIPARTY", std::nullopt,
                 "BASIC_MESSAGE_LINE_TEXTBOX");
    const std::size_t text = add_text_box(stage, page, "BASIC_MESSAGE_TEXTBOX", kGrow, 0, style, 0x40);
    stage.tree.node(text).layout_flags = ui::ALIGN_TOP;
    add_page(stage, kMessageDisplayPage, page);
    put_on_list(stage, stage.overlay_pages, kMessageDisplayPage);
    stage.tree.node(page).visible = false;

    const std::size_t image = stage.tree.append(ui::PlainControl{});
    configure(stage, image, std::nullopt, "BASIC_MESSAGE_DISPLAY", ui::ALIGN_CENTER_X,
                          kMessageImagePage);
    add_page(stage, kMessageImagePage, image);
}

void build_keyboard(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    SoftKeyboard& s = stage.keyboard;
    const std::size_t kb = tree.append(ui::PassKeyboardControl{});
    configure(stage, kb, std::nullopt, "PASS_KEYBOARD", ui::ALIGN_CENTER_X, kKeyboardPage);
    s.page = kb;
    add_plain(stage, kb, "PASS_KEYBOARD_FORM", ui::ALIGN_TOP, 1);
    for (char c = '0'; c <= '9'; ++c)
        add_button_control(stage, kb, fmt::format("KEY_BUTTON_{}", c), "KEY_BUTTON_FLIP", static_cast<std::uint32_t>(c), 2);
    for (char c = 'A'; c <= 'Z'; ++c)
        add_button_control(stage, kb, fmt::format("KEY_BUTTON_{}", c), "KEY_BUTTON_FLIP", static_cast<std::uint32_t>(c), 2);
    add_button_control(stage, kb, "KEY_BUTTON_BACK", "KEY_BUTTON_FLIP", 2, 2);
    add_button_control(stage, kb, "KEY_BUTTON_TAB", "KEY_BUTTON_L_FLIP", 3, 2);
    add_button_control(stage, kb, "KEY_BUTTON_CAPSL", "KEY_BUTTON_L_FLIP", 4, 2);
    s.caps_lock_led = add_button_control(stage, kb, "KEY_BUTTON_CAPSL_LED", "KEY_BUTTON_CAPSL_LED_FLIP", 5, 4);
    add_plain(stage, kb, "PASS_KEYBOARD_NUMBER", ui::ALIGN_TOP, 6);
    s.lower_chars = add_plain(stage, kb, "PASS_KEYBOARD_LOW_CHAR", ui::kKeepConfiguredFlags, 7);
    tree.node(s.lower_chars).visible = false;
    s.upper_chars = add_plain(stage, kb, "PASS_KEYBOARD_UP_CHAR", ui::kKeepConfiguredFlags, 8);
    tree.node(s.upper_chars).visible = false;
    add_page(stage, kKeyboardPage, kb);
    select_outer_item(stage, kKeyboardPage);
}

void build_message_box(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    MessageBox& s = stage.message;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = window_root(stage, 4, "BASIC_MODAL_WINDOW", kCentred, kMessagePage);
    s.window = page;
    framed_group(stage, page, "BASIC_LINE_BOX_SYSTEM_MESSAGE", "BASIC_SYSTEM_BODY_MAIN_LIGHTGRAY", kSystemMessageSides,
                 "BASIC_MODAL_LINE_BOX");
    framed_group(stage, page, "BASIC_LINE_BOX_MINIPARTY", "BASIC_LINE_BOX_BODY_MINIPARTY", std::nullopt,
                 "BASIC_MODAL_LINE_TEXTBOX");
    s.text = add_text_box(stage, page, "BASIC_MODAL_TEXTBOX", kGrow, 0, style, 0x40);
    tree.node(s.text).layout_flags = ui::ALIGN_TOP;

    const auto modal_button = [&](std::string_view id, std::uint32_t numeric_id, std::size_t caption,
                                  std::uint8_t key1, std::uint8_t key2) {
        const std::size_t b = build_text_button(stage, page, 4, numeric_id, id, word_text(stage, "MODAL_BUTTON", caption));
        set_button_hotkeys(stage, b, key1, key2);
        return b;
    };
    s.ok = modal_button("MODAL_OK", 7, 0, kKeyReturn, kKeyPadEnter);
    s.cancel = modal_button("MODAL_CANCEL", 8, 1, kKeyEscape, 0);
    s.yes = modal_button("MODAL_YES", 5, 2, kKeyReturn, kKeyPadEnter);
    s.no = modal_button("MODAL_NO", 6, 3, kKeyEscape, 0);
    s.edit_frame = add_line_box(stage, page, "BASIC_LINE_BOX_EDIT", "EDIT", "BASIC_MODAL_EDIT_BOX_BACK");

    const std::size_t edit = new_edit_box_node(stage);
    configure(stage, edit, page, "BASIC_MODAL_EDIT_BOX", ui::SIZE_X | ui::ALIGN_BOTTOM, 9);
    keep_numeric_id(stage, edit, 9);
    add_caret_control(stage, edit, "MODAL_CARRAT");
    edit_box_of(stage, edit).style = style;
    edit_box_of(stage, edit).max_length = 16;
    tree.node(page).children.push_back(edit);
    s.edit = edit;

    s.one_button_slot = add_plain(stage, page, "BASIC_MODAL_1BUTTON", ui::ALIGN_TOP, 0);
    s.left_slot = add_plain(stage, page, "BASIC_MODAL_2BUTTON_LEFT", ui::ALIGN_TOP, 0);
    s.right_slot = add_plain(stage, page, "BASIC_MODAL_2BUTTON_RIGHT", ui::ALIGN_TOP, 0);
    add_page(stage, kMessagePage, page);
    select_outer_item(stage, kMessagePage);
}

std::size_t plain_page(OuterStage& stage, std::string_view id, std::uint16_t flags, std::uint32_t page_id) {
    const std::size_t node = stage.tree.append(ui::PlainControl{});
    configure(stage, node, std::nullopt, id, flags, page_id);
    add_page(stage, page_id, node);
    return node;
}

void build_notice_lines(OuterStage& stage) {
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page =
        add_text_box(stage, std::nullopt, "COPYRIGHT", ui::SIZE_X | ui::ALIGN_BOTTOM, kNoticePage, style, 2);
    ui::text_box_of(stage.tree, page).line_gap = 5.0f;
    // Two entries of one box: the second must not replace the first.
    ui::text_box_add_paragraph(stage.tree, page, word_text(stage, "COPYRIGHT_TITLE", 0), kLabelColour);
    ui::text_box_add_paragraph(stage.tree, page, word_text(stage, "COPYRIGHT_COMPANY", 0), kLabelColour);
    add_page(stage, kNoticePage, page);
    put_on_list(stage, stage.backdrop_pages, kNoticePage);
}

void build_wait_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    const std::size_t style = game_text_style(stage, 9);
    const std::size_t page = window_root(stage, 5, "WAITSERVER_DISPLAY", kCentred, kWaitPage);
    stage.wait.page = page;
    add_line_box(stage, page, "BASIC_LINE_BOX_WAITSERVER", "WAITSERVER", "WAITSERVER_LINE_BOX");
    stage.wait.text_box = add_text_box(stage, page, "WAITSERVER_TEXTBOX", kGrow, 0, style, 2);
    ui::text_box_of(tree, stage.wait.text_box).line_gap = 6.0f;
    const std::size_t ok =
        build_text_button(stage, page, 0, 5, "WAITSERVER_OK", word_text(stage, "WAITSERVER_OKBUTTON", 0));
    set_button_hotkeys(stage, ok, kKeyReturn);
    add_page(stage, kWaitPage, page);
    select_outer_item(stage, kWaitPage);
}

void build_title(OuterStage& stage) {
    const std::size_t style = game_text_style(stage, 12);
    const std::size_t group = add_group_control(stage, std::nullopt, "OUTER_LOBBY_TITLE", ui::kKeepConfiguredFlags,
                                                kTitlePage);
    stage.backdrop.title_text = add_text_box(stage, group, "OUTER_LOBBY_TITLE_TEXT", ui::ALIGN_TOP, 0, style, 0x12);
    stage.tree.node(group).layout_flags = kGrow;
    stage.backdrop.title_group = group;
    add_page(stage, kTitlePage, group);
    put_on_list(stage, stage.backdrop_pages, kTitlePage);
}

}  // namespace pages_detail

void build_outer_pages(OuterStage& stage) {
    using namespace pages_detail;
    if (!stage.services) {
        stage.own_services = std::make_unique<PageCodeServices>();
        stage.services = stage.own_services.get();
    }
    stage.login.id_max_length = kLoginFieldLimit;
    stage.login.password_max_length = kLoginFieldLimit;
    stage.server.area_select = true;
    stage.server.selected_group = -1;
    stage.server.selected_channel = -1;
    for (std::size_t c = 0; c < kClassCount; ++c)
        stage.select.class_names.push_back(word_text(stage, "NEW_CHAR_SELECT_CLASS_NAME", class_description_number(c)));

    register_lobby_handlers(stage);
    build_server_page(stage);
    build_login_page(stage);
    build_register_page(stage);
    build_message_display(stage);
    build_keyboard(stage);
    build_message_box(stage);

    BackdropSlots& s = stage.backdrop;
    s.upper_image = plain_page(stage, "OUTER_UP_IMAGE", kGrow, kUpperImagePage);
    put_on_list(stage, stage.backdrop_pages, kUpperImagePage);
    s.lower_image = plain_page(stage, "OUTER_DN_IMAGE", kGrow, kLowerImagePage);
    put_on_list(stage, stage.backdrop_pages, kLowerImagePage);
    build_notice_lines(stage);
    s.fullscreen_button = plain_page(stage, "FULLSCREEN_OUTER", ui::ALIGN_RIGHT, kFullscreenPage);
    put_on_list(stage, stage.overlay_pages, kFullscreenPage);
    s.fullscreen_button_alt = plain_page(stage, "FULLSCREEN_OUTER", ui::ALIGN_RIGHT, kFullscreenAltPage);
    stage.tree.node(s.fullscreen_button_alt).visible = false;
    build_wait_page(stage);
    s.login_mark = plain_page(stage, "LOGIN_MARK", kCentred, kLoginMarkPage);
    put_on_list(stage, stage.backdrop_pages, kLoginMarkPage);
    build_title(stage);
    draw_character_select_page(stage);
    realign_outer_pages(stage);
    const std::vector<OuterPage> open = stage.open_pages;
    for (const OuterPage& p : open) hide_outer_page(stage, p.id);
    select_outer_item(stage, kServerPage);
    set_outer_title_text(stage, kServerPage);
}

}  // namespace vanto::lobby
