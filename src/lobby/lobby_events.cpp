// The outer screens' per-frame pass and the lobby's network events.
#include "lobby/lobby_events.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/legacy_settings.hpp"
#include "data/text.hpp"
#include "lobby/account_forms.hpp"
#include "lobby/character_choice.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "lobby/page_update.hpp"
#include "lobby/register_submit.hpp"
#include "net/lobby_wire.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "ui/textbox.hpp"
#include "platform/secret.hpp"

namespace vanto::lobby {

namespace events_detail {

constexpr std::uint32_t kRed = kRegisterProblemColour;
constexpr std::uint32_t kGreen = 0xFFADFF2F;

struct LoginRefusal {
    std::string_view key;
    std::uint32_t action;
};

// Codes 1 to 23 of a refused login.
LoginRefusal login_refusal(std::uint16_t code) {
    switch (code) {
    case 2: return {"LOGINSTAGE_8", kActionClearLogin};
    case 3: return {"LOGINSTAGE_9", kActionClearLogin};
    case 4: return {"LOGINSTAGE_10", kActionClearLogin};
    case 5: return {"LOGINSTAGE_11", kActionClearLogin};
    case 6: return {"LOGINSTAGE_12", kActionClearLogin};
    case 7: return {"LOGINSTAGE_BLOCK", kActionClearLogin};
    case 8: return {"LOGINSTAGE_INVALID_LOGIN", kActionQuit};
    case 9: return {"LOGINSTAGE_EXPIRED_USER", kActionQuit};
    case 10: return {"LOGINSTAGE_NOGID", kActionQuit};
    case 11: return {"LOGINSTAGE_NOUID", kActionQuit};
    case 12: return {"LOGINSTAGE_UNKNOWN_FAILED", kActionQuit};
    case 13: return {"LOGINSTAGE_SSN_FAILED", kActionQuit};
    case 14: return {"LOGINSTAGE_ADULT_FAILED", kActionQuit};
    case 15: return {"LOGINSTAGE_FULL", kActionClearLogin};
    case 16: return {"LOGINSTAGE_18LESS_TIME_FAILED", kActionQuit};
    case 17: return {"LOGINSTAGE_18LESS_FAILED", kActionQuit};
    case 18: return {"LOGINSTAGE_18MORE_FAILED", kActionQuit};
    case 19: return {"LOGINSTAGE_RANDOM_PASS_FAILED", kActionClearLogin};
    case 21: return {"LOGIN_ALREADYOFFLINE", kActionQuit};
    case 22: return {"LOGINSTAGE_13", kActionClearLogin};
    case 23: return {"LOGINSTAGE_30", kActionClearLogin};
    default: return {"LOGIN_FAILED", kActionClearLogin};
    }
}

struct RegisterText {
    std::string_view key;
    std::uint32_t colour;
};

std::optional<RegisterText> register_text(std::uint32_t code) {
    switch (code) {
    case 0: return RegisterText{"KYN_REGISTER_FB_ERROR_SERVER", kRed};
    case 1: return RegisterText{"KYN_REGISTER_FB_ERROR_NOTREG", kRed};
    case 2: return RegisterText{"KYN_REGISTER_FB_ERROR_ONREGWAIT", kRed};
    case 3: return RegisterText{"KYN_REGISTER_FB_GOOD_WAITING", kGreen};
    case 4: return RegisterText{"KYN_REGISTER_FB_RESULT_ERROR", kRed};
    case 5: return RegisterText{"KYN_REGISTER_FB_RESULT_TAKEN", kRed};
    case 6: return RegisterText{"KYN_REGISTER_FB_RESULT_DONE", kGreen};
    case 8:
    case 13: return RegisterText{"KYN_REGISTER_FB_USER_SIZE", kRed};
    case 9:
    case 14: return RegisterText{"KYN_REGISTER_FB_PASS_SIZE", kRed};
    case 10:
    case 15: return RegisterText{"KYN_REGISTER_FB_PASS2_SIZE", kRed};
    case 11:
    case 16: return RegisterText{"KYN_REGISTER_FB_MAIL_SIZE", kRed};
    case 12:
    case 17: return RegisterText{"KYN_REGISTER_FB_SA_SIZE", kRed};
    case 18: return RegisterText{"KYN_REGISTER_FB_USER_STRING", kRed};
    case 19: return RegisterText{"KYN_REGISTER_FB_PASS_STRING", kRed};
    case 20: return RegisterText{"KYN_REGISTER_FB_PASS2_STRING", kRed};
    case 21: return RegisterText{"KYN_REGISTER_FB_MAIL_STRING", kRed};
    case 22: return RegisterText{"KYN_REGISTER_FB_SA_STRING", kRed};
    default: return std::nullopt;
    }
}

void close_connection_for_reconnect(OuterStage& stage) {
    if (stage.net.demo || net::agent_open(stage.net)) {
        net::close_agent_connection(stage.net);
        stage.login.reconnect = true;
    }
}

void on_login(OuterStage& stage, net::LoginResult& r) {
    stage.login.refusal = r.result == 0 ? std::nullopt : std::optional<std::uint16_t>(r.result);
    stage.select.cha_remain = r.cha_remain;
    stage.account.email = r.email;
    stage.account.online_time = r.online_time;
    stage.account.e_points = r.e_points;
    stage.account.g_points = r.g_points;
    stage.create.extreme_m = r.extreme_m;
    stage.create.extreme_w = r.extreme_w;
    if (!stage.login.version_file || stage.login.version_file->size() < settings::kClientVersionSize) {
        hide_outer_page(stage, kMessagePage);
        show_outer_message_box(stage, ex_game_text(stage, settings::kVersionFileMissingText), 2, kActionQuit);
        return;
    }
    if (r.result == 40 || r.result == 41) {
        hide_outer_page(stage, kMessagePage);
        std::string text{data::trim_white_space(r.server_message)};
        if (text.empty()) text = r.result == 40 ? kOutOfDateText : kMaintenanceText;
        else text = r.server_message;
        show_outer_message_box(stage, text, 2, kActionClearLogin);
        return;
    }
    if (r.result == 0) {
        hide_outer_page(stage, kMessagePage);
        const settings::VersionCheck check = settings::check_client_version(
            stage.login.version_file, true, r.server_game_version, r.server_patch_version);
        if (check != settings::VersionCheck::accepted) {
            show_outer_message_box(stage, ex_game_text(stage, settings::kVersionTooOldText), 2, kActionQuit);
            return;
        }
        stage.login.logged_in = true;
        stage.select.character_records.clear();
        stage.select.character_ids.clear();
        stage.select.character_ids_received = false;
        stage.select.selected_character.reset();
        net::send_lobby_ready(stage.net);
        reset_outer_pages(stage, kLoginPage);
        log_character_list(stage);
        return;
    }
    const LoginRefusal refusal = login_refusal(r.result);
    // Back to server select first, so the box stays on top of it.
    if (r.result == 15) return_to_server_select(stage, kLoginPage);
    show_outer_message_box(stage, ex_game_text(stage, refusal.key), 2, refusal.action);
}

void on_character_ids(OuterStage& stage, net::CharacterIds& e) {
    log::info(kLobbyLog, "account has {} character(s) on this server: {}", e.ids.size(), fmt::join(e.ids, ", "));
    for (std::uint32_t id : e.ids) net::send_character_info_request(stage.net, id);
    stage.select.character_ids.assign(e.ids.begin(), e.ids.end());
    stage.select.character_ids_received = true;
    log_character_list(stage);
    if (stage.select.character_ids.empty() && stage.select.cha_remain != 0 && outer_page_visible(stage, kSelectPage))
        start_character_creation(stage);
}

void on_character_info(OuterStage& stage, net::CharacterInfo& e) {
    auto it = std::ranges::find_if(stage.select.character_records, [&](const net::CharacterRecord& r) {
        return r.character_id == e.record.character_id;
    });
    if (it != stage.select.character_records.end()) {
        *it = std::move(e.record);
    } else {
        const std::uint32_t id = e.record.character_id;
        stage.select.character_records.push_back(std::move(e.record));
        if (stage.select.character_ids.size() < stage.select.character_records.size()) stage.select.character_ids.push_back(id);
    }
    log_character_list(stage);
}

void on_join_failed(OuterStage& stage, net::JoinFailed& e) {
    stage.select.join_pending = false;
    hide_outer_page(stage, kMessagePage);
    if (e.reason == 1) show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_10"), 2, 1002);
    else if (e.reason == 2) show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_12"), 2, 1004);
    else show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_11"), 2, 1003);
}

void on_register(OuterStage& stage, net::RegisterResult& e) {
    const auto entry = register_text(e.result);
    if (!entry) return;
    const std::string text = in_game_text(stage, entry->key);
    if (e.result == 6)
        if (auto box = find_edit_box(stage, stage.registration.edit_manager, kRegisterUserBox))
            stage.registration.user_id = edit_box_of(stage, *box).text;
    set_register_status(stage, text, entry->colour);
    if (e.result == 4 || e.result == 6) {
        close_connection_for_reconnect(stage);
        return_to_server_select(stage, kRegisterPage);
        show_outer_message_box(stage, text, 2, 0);
    }
}

void on_create(OuterStage& stage, net::CreateResult& e) {
    static constexpr std::array<std::string_view, 8> kRefusals = {
        "CREATESTAGE_5", "NEWCHAR_NAME_TOO_SHORT", "CREATESTAGE_6",     "CREATESTAGE_7",
        "CREATESTAGE_9", "CREATESTAGE_10",         "CHARACTER_BADNAME", "CHARACTER_BADSCALE"};
    const std::uint32_t r = e.record.result;
    if (r == 1) {
        show_outer_message_box(stage, ex_game_text(stage, "CREATESTAGE_4"), 2, kActionLeaveCreate);
        stage.create.extreme_m = e.record.extreme_m;
        stage.create.extreme_w = e.record.extreme_w;
        stage.select.cha_remain = e.record.cha_remain;
        // The new character joins the list as the announced ones do: by its
        // number now, by its record once the server answers for it.
        const std::uint32_t id = e.record.cha_num;
        if (id != 0 && std::ranges::find(stage.select.character_ids, id) == stage.select.character_ids.end()) {
            stage.select.character_ids.push_back(id);
            net::send_character_info_request(stage.net, id);
        }
    } else if (r >= 2 && r <= 9) {
        show_outer_message_box(stage, ex_game_text(stage, kRefusals[r - 2]), 2, 0);
    }
    stage.create.ready = true;
    // A refused character is still being made: its page takes its steps again.
    if (r != 1 && outer_page_visible(stage, kCreatePage)) stage.create.running = true;
}

void on_delete(OuterStage& stage, net::DeleteResult& e) {
    hide_outer_page(stage, kMessagePage);
    stage.select.pending_delete.reset();
    std::string_view key = "CHAR_DEL_FAILED";
    if (e.answer == 2157) {
        key = "CHAR_DEL_CLUB_FAILED";
    } else if (e.answer == 2154) {
        std::erase_if(stage.select.character_records,
                      [&](const net::CharacterRecord& r) { return r.character_id == e.character_id; });
        std::erase(stage.select.character_ids, e.character_id);
        stage.select.selected_character.reset();
        const std::size_t n = std::max(stage.select.character_records.size(), stage.select.character_ids.size());
        if (stage.select.first_slot + kCharacterRows > n) stage.select.first_slot = n >= kCharacterRows ? n - kCharacterRows : 0;
        if (e.extreme_m >= 0) stage.create.extreme_m = static_cast<std::uint32_t>(e.extreme_m);
        if (e.extreme_w >= 0) stage.create.extreme_w = static_cast<std::uint32_t>(e.extreme_w);
        if (e.cha_remain != -1) stage.select.cha_remain = e.cha_remain;
        key = "CHAR_DEL_SUCCEED";
    }
    show_outer_message_box(stage, data::get_multiline_text(stage.texts[0], key), 2, 0);
}

// The panel's record takes the answer: status, balances, open form.
void on_account(OuterStage& stage, net::AccountAnswer& a) { apply_account_answer(stage, a); }

// Step 1: the full-screen button.
void place_fullscreen_button(OuterStage& stage) {
    if (stage.layers.fullscreen_switch_a == 1 && stage.layers.fullscreen_switch_b != 0) {
        put_on_page_list(stage, stage.overlay_pages, kFullscreenPage);
    } else {
        hide_outer_page(stage, kFullscreenPage);
    }
    const auto button = find_outer_page(stage, kFullscreenPage);
    const auto rest = find_outer_page(stage, kFullscreenAltPage);
    if (button && rest && stage.tree.node(*button).visible) {
        const ui::UiRect r = stage.tree.node(*rest).placed_rect;
        ui::set_control_position(stage.tree, *button, r.left, r.top, false);
    }
}

// Step 4: a lost login connection.
void watch_connection(OuterStage& stage) {
    if (stage.net.demo || net::agent_open(stage.net) || outer_message_box_visible(stage)) return;
    if (stage.login.reconnect) {
        if (!reconnect_login_server(stage.net))
            show_outer_message_box(stage, ex_game_text(stage, "SERVERSTAGE_3"), 0, kActionQuit);
    } else {
        show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_2"), 2, kActionLogOut);
    }
}

// Step 5: Alt+F4.
void watch_close_keys(OuterStage& stage) {
    const ui::FrameInput& in = stage.tree.input;
    if (ui::key_held(in, ui::kKeyLeftAlt) && ui::key_pressed(in, ui::kKeyF4))
        show_outer_message_box(stage, in_game_text(stage, "CLOSE_GAME"), 0, kActionQuit);
}

bool shown(const OuterStage& stage, std::size_t node) { return stage.tree.node(node).visible; }

// Step 6: the fixed pieces for the screen size.
void place_fixed_pieces(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    const float W = tree.screen_width, H = tree.screen_height;
    const float bar = std::trunc(0.1f * H);
    ui::layout_children(tree, stage.backdrop.upper_image, ui::UiRect{0, W, 0, bar, W, bar});
    ui::layout_children(tree, stage.backdrop.lower_image, ui::UiRect{0, W, H - bar, H, W, bar});
    const ui::UiRect top_image = tree.node(stage.backdrop.upper_image).placed_rect;
    const ui::UiRect bottom_image = tree.node(stage.backdrop.lower_image).placed_rect;
    const bool top_shown = shown(stage, stage.backdrop.upper_image);

    if (shown(stage, stage.backdrop.title_group) && top_shown) {
        const ui::UiRect t = tree.node(stage.backdrop.title_group).placed_rect;
        const float half_w = static_cast<float>(tree.screen_width / 2);
        ui::set_control_position(tree, stage.backdrop.title_group, half_w - t.width * 0.5f, top_image.bottom - 40, false);
    }
    if (shown(stage, stage.keyboard.page)) {
        ui::UiRect k = tree.node(stage.keyboard.page).placed_rect;
        if (shown(stage, stage.login.page)) {
            ui::set_control_position(tree, stage.keyboard.page, k.left, tree.node(stage.login.page).placed_rect.bottom + 13, false);
            k = tree.node(stage.keyboard.page).placed_rect;
        }
        if (outer_message_box_visible(stage)) {
            const float box_bottom = tree.node(stage.message.window).placed_rect.bottom;
            const float left = std::floor((W - k.width) * 0.5f);
            float top = box_bottom + 13;
            if (top + k.height > H) top = std::min(H - k.height - 4, box_bottom);
            ui::set_control_position(tree, stage.keyboard.page, left, top, false);
        }
    }
    if (top_shown) {
        const ui::UiRect m = tree.node(stage.backdrop.login_mark).placed_rect;
        ui::set_control_position(tree, stage.backdrop.login_mark, m.left, top_image.bottom + 10, false);
    }

    const float upper = (top_shown ? top_image.bottom : 0) + 2;
    const float lower = shown(stage, stage.backdrop.lower_image) ? bottom_image.top : H;
    const auto place_right = [&](std::size_t node) {
        const ui::UiRect r = tree.node(node).placed_rect;
        const float top = H < upper + r.height ? std::max(H - r.height, 0.0f) : upper;
        ui::set_control_position(tree, node, W - r.width - 2, top, false);
    };
    if (outer_page_visible(stage, kSelectPage) && shown(stage, stage.select.char_list)) place_right(stage.select.char_list);
    if (outer_page_visible(stage, kCreatePage) && shown(stage, stage.create.create_window)) {
        place_right(stage.create.create_window);
        if (find_outer_page(stage, kCreateInfoPage)) {
            const float panel_width = tree.node(stage.create.info_page).placed_rect.width;
            const bool room = tree.node(stage.create.create_window).placed_rect.left >= 4 + panel_width;
            tree.node(stage.create.info_page).visible = room;
            if (room) ui::set_control_position(tree, stage.create.info_page, 2, upper, false);
        }
    }
    if (outer_page_visible(stage, kRotatePage)) {
        const ui::UiRect r = tree.node(stage.create.rotate_window).placed_rect;
        ui::set_control_position(tree, stage.create.rotate_window, std::floor(W * 0.5f) - 0.5f * r.width + 20,
                                 lower - 10 - r.height, false);
    }
}

}  // namespace events_detail

std::string ex_game_text(const OuterStage& stage, std::string_view key) { return data::get_game_text(stage.texts[2], key, 0); }
std::string in_game_text(const OuterStage& stage, std::string_view key) { return data::get_game_text(stage.texts[1], key, 0); }


std::string take_new_pin(OuterStage& stage) {
    std::string pin = stage.account.panel.new_pin;
    platform::wipe(stage.account.panel.new_pin);
    return pin;
}

void forget_new_pin(OuterStage& stage) { platform::wipe(stage.account.panel.new_pin); }

namespace events_detail {

void on_game_complete(OuterStage& stage, net::GameComplete& e) {
    log::info(kLobbyLog, "NET_MSG_LOBBY_GAME_COMPLETE -> game stage");
    hide_outer_page(stage, kMessagePage);
    stage.select.game_join = std::move(e.join);
}

void on_disconnected(OuterStage&, net::Disconnected&) { log::warn(kLobbyLog, "server closed the connection"); }

// Events of a kind the lobby has no handler for: the game stage's are kept for
// it, in order; the rest are only noted.
void on_other(OuterStage& stage, net::Event& event) {
    if (event.scope() == net::EventScope::game)
        net::keep_lobby_game_event(stage.select.pending_game_events, std::move(event));
    else
        log::debug(kLobbyLog, "unhandled lobby event");
}

}  // namespace events_detail

void register_lobby_handlers(OuterStage& stage) {
    using namespace events_detail;
    net::EventHandlers<OuterStage>& h = stage.net_handlers;
    h.on<net::LoginResult>(on_login);
    h.on<net::CharacterIds>(on_character_ids);
    h.on<net::CharacterInfo>(on_character_info);
    h.on<net::JoinFailed>(on_join_failed);
    h.on<net::RegisterResult>(on_register);
    h.on<net::CreateResult>(on_create);
    h.on<net::DeleteResult>(on_delete);
    h.on<net::GameComplete>(on_game_complete);
    h.on<net::AccountAnswer>(on_account);
    h.on<net::Disconnected>(on_disconnected);
    h.otherwise(on_other);
}

void apply_lobby_event(OuterStage& stage, net::Event event) { stage.net_handlers.dispatch(stage, event); }

void handle_lobby_stage(OuterStage& stage) {
    using namespace events_detail;
    place_fullscreen_button(stage);

    net::poll_network(stage.net);
    for (net::Event& event : net::take_events(stage.net)) stage.net_handlers.dispatch(stage, event);

    // Keys consumed by the pages and the buttons' hotkeys count for one frame:
    // the next press of a key acts again.
    stage.layers.handled_keys.clear();
    stage.tree.key_latch.clear();
    stage.layers.pointer_on_pages = false;
    run_page_layer(stage, PageLayer::open, true);
    run_page_layer(stage, PageLayer::backdrop, false);
    run_page_layer(stage, PageLayer::overlay, false);

    watch_connection(stage);
    watch_close_keys(stage);
    place_fixed_pieces(stage);
}

void log_character_list(const OuterStage& stage) {
    if (!stage.login.logged_in || !log::enabled(log::Level::info, kLobbyLog)) return;
    std::string text = fmt::format("Login OK. {} character(s), {} slot(s) left.", stage.select.character_ids.size(),
                                   stage.select.cha_remain);
    for (const net::CharacterRecord& r : stage.select.character_records)
        text += fmt::format("\r\n{}  Lv.{}  (class {}, school {})", r.name, r.level, r.class_bits, r.school);
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\r\n") == 0) {
            line += " | ";
            ++at;
        } else {
            line += text[at];
        }
    }
    log::info(kLobbyLog, "{}", line);
}

CharacterSpot find_character_spot(std::span<const SceneBox> boxes, std::uint32_t n) {
    const std::string name = fmt::format("character[{:02}]", n);
    for (const SceneBox& box : boxes) {
        if (data::ascii_lower(box.name) != name) continue;
        CharacterSpot spot{true, {}};
        for (std::size_t axis = 0; axis < 3; ++axis)
            spot.point[axis] = (box.minimum[axis] + box.maximum[axis]) * 0.5f;
        return spot;
    }
    return {};
}

}  // namespace vanto::lobby
