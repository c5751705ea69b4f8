// Opening, closing and stacking the outer pages; the lobby title, the message
// box and the screen switches.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/text.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "net/lobby_wire.hpp"
#include "platform/log.hpp"
#include "ui/cfg.hpp"
#include "ui/textbox.hpp"
#include "platform/secret.hpp"

namespace vanto::lobby {

namespace nav_detail {

void erase_page(std::vector<OuterPage>& list, std::uint32_t page_id) {
    std::erase_if(list, [page_id](const OuterPage& p) { return p.id == page_id; });
}

bool has_page(const std::vector<OuterPage>& list, std::uint32_t page_id) {
    return std::ranges::any_of(list, [page_id](const OuterPage& p) { return p.id == page_id; });
}

void ensure_on_list(OuterStage& stage, std::vector<OuterPage>& list, std::uint32_t page_id) {
    put_on_page_list(stage, list, page_id);
}

// The title entry of OUTER_LOBBY_TITLE_TEXT for a screen's main page.
std::optional<std::size_t> title_entry(std::uint32_t page_id) {
    switch (page_id) {
    case 1:
    case 2: return 0;
    case 5: return 1;
    case 7: return 4;
    case 8: return 5;
    case 23: return 6;
    default: return std::nullopt;
    }
}

// Moves a message-box button into a placement slot of the box.
void place_in_slot(OuterShared& stage, std::size_t button, std::size_t slot) {
    ui::UiTree& tree = stage.tree;
    const ui::UiRect slot_rect = tree.node(slot).design_rect;
    ui::UiRect& d = tree.node(button).design_rect;
    d = ui::UiRect::from_xywh(slot_rect.left, slot_rect.top, d.width, d.height);
    const ui::UiRect window = tree.node(stage.message.window).placed_rect;
    ui::set_control_position(tree, button, window.left + slot_rect.left, window.top + slot_rect.top, false);
    tree.node(button).visible = true;
}

void empty_edit_box(OuterStage& stage, std::size_t box) { edit_box_clear(stage, box); }

}  // namespace nav_detail

void put_on_page_list(OuterStage& stage, std::vector<OuterPage>& list, std::uint32_t page_id) {
    auto it = std::ranges::find_if(list, [page_id](const OuterPage& p) { return p.id == page_id; });
    if (it != list.end()) {
        open_outer_page(stage, it->root);
        return;
    }
    if (auto root = find_outer_page(stage, page_id)) list.push_back({page_id, *root});
}

std::optional<std::size_t> find_outer_page(const OuterShared& stage, std::uint32_t page_id) {
    for (const OuterPage& p : stage.page_table)
        if (p.id == page_id) return p.root;
    return std::nullopt;
}

bool outer_page_visible(const OuterShared& stage, std::uint32_t page_id) {
    const auto root = find_outer_page(stage, page_id);
    return root && stage.tree.node(*root).visible;
}

std::string word_text(const OuterStage& stage, std::string_view key, std::size_t index) {
    return data::get_game_text(stage.texts[0], key, index);
}

std::chrono::system_clock::time_point wall_now(const OuterStage& stage) {
    return stage.clock->wall_now();
}

void select_outer_item(OuterStage& stage, std::uint32_t page_id) {
    const auto root = find_outer_page(stage, page_id);
    if (!root) return;
    if (stage.active_page != root) {
        if (stage.active_page) stage.tree.node(*stage.active_page).input_active = false;
        stage.active_page = root;
    }
    open_outer_page(stage, *root);
    nav_detail::erase_page(stage.open_pages, page_id);
    stage.open_pages.push_back({page_id, *root});
    stage.tree.node(*root).input_active = true;
}

void hide_outer_page(OuterStage& stage, std::uint32_t page_id) {
    const auto root = find_outer_page(stage, page_id);
    if (!root || !stage.tree.node(*root).visible) return;
    stage.tree.node(*root).visible = false;
    const std::uint32_t numeric = stage.tree.node(*root).numeric_id;
    if (numeric == kRegisterPage) {
        edit_manager_focused_box(stage, stage.registration.edit_manager);
        net::send_register_init(stage.net, 0, stage.server.channel_number);
    } else if (numeric == kLoginPage) {
        edit_manager_focused_box(stage, stage.login.edit_manager);
    }
    if (!nav_detail::has_page(stage.open_pages, page_id)) return;
    nav_detail::erase_page(stage.open_pages, page_id);
    stage.open_pages.insert(stage.open_pages.begin(), {page_id, *root});
    stage.tree.node(*root).input_active = false;
    const std::size_t top = stage.open_pages.back().root;
    stage.tree.node(top).input_active = true;
    stage.active_page = top;
}

void set_outer_title_text(OuterStage& stage, std::uint32_t page_id) {
    const std::optional<std::size_t> entry = nav_detail::title_entry(page_id);
    nav_detail::ensure_on_list(stage, stage.backdrop_pages, kTitlePage);
    ui::text_box_clear(stage.tree, stage.backdrop.title_text);
    if (entry) {
        const std::string title = word_text(stage, "OUTER_LOBBY_TITLE_TEXT", *entry);
        ui::text_box_set_text(stage.tree, stage.backdrop.title_text, fmt::format("< {} >", title), kWhite);
    }
}

void show_outer_message_box(OuterStage& stage, std::string_view text, std::uint32_t kind, std::uint32_t action) {
    MessageBox& s = stage.message;
    ui::UiTree& tree = stage.tree;
    hide_outer_page(stage, kMessagePage);
    edit_box_of(stage, s.edit).password = false;
    stage.message.action = action;
    stage.message.kind = kind;
    ui::text_box_set_text(tree, s.text, text, kLabelColour);
    for (std::size_t node : {s.ok, s.cancel, s.yes, s.no, s.edit,
                             s.edit_frame})
        tree.node(node).visible = false;
    switch (kind) {
    case 0:
    case 4:
        nav_detail::place_in_slot(stage, s.ok, s.left_slot);
        nav_detail::place_in_slot(stage, s.cancel, s.right_slot);
        break;
    case 1:
        nav_detail::place_in_slot(stage, s.yes, s.left_slot);
        nav_detail::place_in_slot(stage, s.no, s.right_slot);
        break;
    case 2: nav_detail::place_in_slot(stage, s.ok, s.one_button_slot); break;
    case 3: nav_detail::place_in_slot(stage, s.cancel, s.one_button_slot); break;
    default: break;
    }
    if (kind == 4) {
        tree.node(s.edit_frame).visible = true;
        tree.node(s.edit).visible = true;
        // The box is for typing at once: whichever box held the focus (the
        // login form under the box, say) gives it up.
        if (const auto focused = focused_edit_box(stage)) edit_box_blur(stage, *focused);
        nav_detail::empty_edit_box(stage, s.edit);
        edit_box_text(stage, s.edit);
    }
    select_outer_item(stage, kMessagePage);
}

bool outer_message_box_visible(const OuterShared& stage) { return outer_page_visible(stage, kMessagePage); }

void realign_outer_pages(OuterShared& stage) {
    const std::vector<OuterPage> pages = stage.page_table;
    for (const OuterPage& p : pages) ui::apply_alignment(stage.tree, p.root);
}

void show_login_page(OuterStage& stage) {
    hide_outer_page(stage, kServerPage);
    nav_detail::ensure_on_list(stage, stage.backdrop_pages, kNoticePage);
    hide_outer_page(stage, kRegisterPage);
    select_outer_item(stage, kKeyboardPage);
    select_outer_item(stage, kLoginPage);
    set_outer_title_text(stage, kLoginPage);
}

void switch_to_register_page(OuterStage& stage) {
    hide_outer_page(stage, kKeyboardPage);
    hide_outer_page(stage, kLoginPage);
    nav_detail::ensure_on_list(stage, stage.backdrop_pages, kNoticePage);
    select_outer_item(stage, kRegisterPage);
    set_outer_title_text(stage, kRegisterPage);
}

void reset_outer_pages(OuterStage& stage, std::uint32_t from) {
    if (from == kCreatePage) {
        hide_outer_page(stage, kCreatePage);
        hide_outer_page(stage, kCreateInfoPage);
        hide_outer_page(stage, kRotatePage);
        // The hidden name box keeps no keys: typing on character select goes nowhere.
        if (focused_edit_box(stage) == stage.create.name_edit) edit_box_blur(stage, stage.create.name_edit);
        stage.create.running = false;
    } else if (from == kLoginPage) {
        hide_outer_page(stage, kServerPage);
        hide_outer_page(stage, kKeyboardPage);
    }
    hide_outer_page(stage, kRegisterPage);
    hide_outer_page(stage, from);
    hide_outer_page(stage, kNoticePage);
    CharacterSelect& c = stage.select;
    for (std::size_t text : c.info_texts) ui::text_box_clear(stage.tree, text);
    ui::text_box_clear(stage.tree, c.exp_text);
    set_gauge_fill(stage, c.exp_bar, 0.0f);
    set_brightness_thumb(stage, 0.5f);
    // The per-frame update draws the information and the slots afresh.
    stage.select.shown.info.reset();
    stage.select.shown.slots = {};
    for (std::size_t slot = 0; slot < kCharacterRows; ++slot) apply_outer_page_texts(stage, slot);
    select_outer_item(stage, kSelectPage);
    set_outer_title_text(stage, kSelectPage);
}

void back_to_character_select(OuterStage& stage) {
    hide_outer_page(stage, kMessagePage);
    // What the message box last asked and what was typed into it (a
    // password, for a delete) do not wait for the next box.
    ui::text_box_clear(stage.tree, stage.message.text);
    edit_box_clear(stage, stage.message.edit);
    if (focused_edit_box(stage) == stage.message.edit) edit_box_blur(stage, stage.message.edit);
    edit_box_clear(stage, stage.create.name_edit);
    fill_character_page(stage);
    // Closes the creation pages (dropping the name box's focus) and opens
    // character select.
    reset_outer_pages(stage, kCreatePage);
}

void log_out_to_server_select(OuterStage& stage) {
    if (stage.net.demo || net::agent_open(stage.net)) {
        net::close_agent_connection(stage.net);
        stage.login.reconnect = true;
    }
    for (std::uint32_t page : {kSelectPage, kCreatePage, kCreateInfoPage, kRotatePage})
        if (outer_page_visible(stage, page)) hide_outer_page(stage, page);
    stage.login.logged_in = false;
    stage.select.character_ids_received = false;
    platform::wipe(stage.account.panel.new_pin);  // the account's PIN does not outlive its session
    stage.select.character_records.clear();
    stage.select.character_ids.clear();
    stage.select.selected_character.reset();
    stage.select.first_slot = 0;
    return_to_server_select(stage, kSelectPage);
}

void set_gauge_fill(OuterShared& stage, const ProgressBar& gauge, float fraction) {
    ui::UiTree& tree = stage.tree;
    // NaN counts as empty.
    const float f = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    const float width = std::floor(gauge.rect.width * f);
    ui::ControlNode& n = tree.node(gauge.node);
    n.design_rect = ui::UiRect::from_xywh(gauge.rect.left, gauge.rect.top, width, gauge.rect.height);
    n.texture_rect = gauge.texture_rect;
    n.texture_rect.right = gauge.texture_rect.left + f * (gauge.texture_rect.right - gauge.texture_rect.left);
    n.texture_rect.width = n.texture_rect.right - n.texture_rect.left;
    if (const auto parent = n.parent) {
        const ui::UiRect p = tree.node(*parent).placed_rect;
        ui::layout_children(tree, *parent, p);
    }
}

void set_brightness_thumb(OuterStage& stage, float fraction) {
    ui::UiTree& tree = stage.tree;
    const ui::UiRect bar = tree.node(stage.select.bright_bar).design_rect;
    ui::ControlNode& thumb = tree.node(stage.select.bright_thumb);
    const float w = thumb.design_rect.width, h = thumb.design_rect.height;
    thumb.design_rect = ui::UiRect::from_xywh(fraction * (bar.width - w) + bar.left, thumb.design_rect.top, w, h);
    if (const auto parent = thumb.parent) {
        const ui::UiRect p = tree.node(*parent).placed_rect;
        const ui::UiRect d = thumb.design_rect;
        ui::set_control_position(tree, stage.select.bright_thumb, p.left + d.left, p.top + d.top, false);
    }
}

// -- Page set-up ---------------------------------------------------------------

std::uint32_t make_check_number(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    const std::int64_t unix_ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                                        now.time_since_epoch())
                                        .count();
    if (unix_ticks < 0) return 32655;
    const std::uint64_t c = static_cast<std::uint64_t>(unix_ticks);
    const std::uint64_t s = c / 10'000'000, f = c % 10'000'000;
    const std::uint32_t x = static_cast<std::uint32_t>(s) ^ static_cast<std::uint32_t>(f * 100);
    const std::uint32_t r = (x * 1103515245u + 12345u) >> 8;
    return r % 32000 + 10001;
}

void open_outer_page(OuterStage& stage, std::size_t page_node) {
    ui::UiTree& tree = stage.tree;
    tree.node(page_node).visible = true;
    switch (tree.node(page_node).numeric_id) {
    case kLoginPage:
        reset_login_form(stage);
        stage.login.reconnect = false;
        break;
    case kKeyboardPage: {
        stage.keyboard.caps_lock_shown = stage.keyboard.caps_lock;
        tree.node(stage.keyboard.upper_chars).visible = stage.keyboard.caps_lock;
        tree.node(stage.keyboard.lower_chars).visible = !stage.keyboard.caps_lock;
        button_set_state(stage, stage.keyboard.caps_lock_led, stage.keyboard.caps_lock);
        break;
    }
    case kRegisterPage: {
        reset_edit_manager(stage);
        net::send_register_init(stage.net, 1, stage.server.channel_number);
        stage.registration.check_number = std::to_string(make_check_number(wall_now(stage)));
        ui::text_box_clear(tree, stage.registration.captcha_text);
        ui::text_box_set_text(tree, stage.registration.captcha_text, stage.registration.check_number, kCheckNumberColour);
        break;
    }
    default: break;
    }
}

void return_to_server_select(OuterStage& stage, std::uint32_t leaving) {
    if (leaving == kSelectPage) hide_outer_page(stage, kSelectPage);
    if (leaving == kLoginPage) hide_outer_page(stage, kKeyboardPage);
    hide_outer_page(stage, kRegisterPage);
    hide_outer_page(stage, leaving);
    nav_detail::ensure_on_list(stage, stage.backdrop_pages, kNoticePage);
    ui::text_box_clear(stage.tree, stage.server.list);
    stage.server.list_built = false;
    stage.tree.node(stage.server.channel_pane).visible = false;
    stage.server.selected_group = -1;
    select_outer_item(stage, kServerPage);
    set_outer_title_text(stage, kServerPage);
}

// -- Forms ---------------------------------------------------------------

void clear_login_fields(OuterStage& stage) {
    const std::size_t manager = stage.login.edit_manager;
    for (std::uint32_t id : {7u, 8u})
        if (auto box = find_edit_box(stage, manager, id)) nav_detail::empty_edit_box(stage, *box);
}

void reset_login_form(OuterStage& stage) {
    const std::size_t manager = stage.login.edit_manager;
    edit_manager_focused_box(stage, manager);
    clear_login_fields(stage);
    edit_manager_of(stage, manager).tab_counter = 1;
    const std::vector<std::size_t>& children = stage.tree.node(manager).children;
    if (!children.empty()) {
        const std::size_t first = children.front();
        edit_manager_of(stage, manager).focused = first;
        edit_box_text(stage, first);
    }
    std::string value = std::exchange(stage.login.pending_login, {});
    if (value.empty() && stage.login.save_id) value = stage.login.saved_user_id;
    else
        value = data::ascii_lower(value);
    if (value.empty()) return;
    if (auto box = find_edit_box(stage, manager, 7)) {
        edit_box_set_text(stage, *box, value);
        edit_manager_next_field(stage, manager);
    }
}

void reset_edit_manager(OuterStage& stage) {
    stage.registration.checks = {};
    for (std::size_t i = 0; i < stage.registration.checks.size(); ++i) show_register_page(stage, i);
    const std::size_t manager = stage.registration.edit_manager;
    edit_manager_focused_box(stage, manager);
    for (std::uint32_t id = 6; id <= 14; ++id)
        if (auto box = find_edit_box(stage, manager, id)) nav_detail::empty_edit_box(stage, *box);
    edit_manager_focused_box(stage, manager);
    edit_manager_of(stage, manager).tab_counter = 1;
    const std::vector<std::size_t>& children = stage.tree.node(manager).children;
    if (!children.empty()) {
        edit_manager_of(stage, manager).focused = children.front();
        edit_box_text(stage, children.front());
    }
    ui::text_box_clear(stage.tree, stage.registration.status_text);
}

void show_register_page(OuterStage& stage, std::size_t index) {
    static constexpr std::array<std::uint32_t, 6> kFieldIds = {7, 8, 9, 10, 12, 13};
    if (index >= kFieldIds.size()) return;
    const std::size_t manager = stage.registration.edit_manager;
    edit_manager_focus(stage, manager, kFieldIds[index]);
    const bool shown = stage.registration.checks[index];
    if (auto box = find_edit_box(stage, manager, kFieldIds[index])) edit_box_of(stage, *box).password = !shown;
    set_button_caption(stage, stage.registration.show_buttons[index],
                       data::get_game_text(stage.texts[0], "KYN_REGISTER_WINDOW", shown ? 11 : 10));
}

}  // namespace vanto::lobby
