// The login page's buttons and the character checks of the login fields.
#include "lobby/login_submit.hpp"

#include <algorithm>

#include "settings/legacy_settings.hpp"
#include "data/text.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "net/lobby_wire.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"

namespace vanto::lobby {

namespace login_detail {

constexpr std::uint32_t kOk = 5, kCancel = 6, kSaveId = 11, kRegister = 12, kForgot = 13;
constexpr std::uint32_t kIdBox = 7, kPasswordBox = 8;

std::string login_box_text(const OuterStage& stage, std::uint32_t id) {
    if (auto box = find_edit_box(stage, stage.login.edit_manager, id)) return edit_box_of(stage, *box).text;
    return {};
}

bool version_file_usable(const OuterStage& stage) {
    return stage.login.version_file && stage.login.version_file->size() >= settings::kClientVersionSize;
}

void submit(OuterStage& stage, std::size_t window) {
    stage.tree.node(window).input_flags &= ~kControlActivated;
    // An id of spaces alone is no id.
    const std::string user_id{data::trim_white_space(login_box_text(stage, kIdBox))};
    std::string password = login_box_text(stage, kPasswordBox);
    if (user_id.empty() || password.empty()) {
        platform::wipe(password);
        show_outer_message_box(stage, ex_game_text(stage, "LOGINSTAGE_5"), 2, 0);
        return;
    }
    const char* refusal = nullptr;
    if (!check_login_field(user_id)) refusal = "LOGIN_PAGE_ID_ERROR";
    else if (!check_login_field(password)) refusal = "LOGIN_PAGE_PW_ERROR";
    if (refusal) {
        platform::wipe(password);
        show_outer_message_box(stage, ex_game_text(stage, refusal), 2, 0);
        return;
    }
    // Without a usable version file every answer would be refused while the
    // server kept the account logged in: refuse before anything is sent.
    if (!version_file_usable(stage)) {
        platform::wipe(password);
        show_outer_message_box(stage, ex_game_text(stage, settings::kVersionFileMissingText), 2, kActionQuit);
        return;
    }
    net::send_login_request(stage.net, user_id, password, stage.server.channel_number);
    platform::wipe(password);
    // The password has done its work: it does not wait in the box for the next visitor.
    if (auto box = find_edit_box(stage, stage.login.edit_manager, kPasswordBox)) edit_box_clear(stage, *box);
    stage.login.last_login_id = user_id;
    show_outer_message_box(stage, ex_game_text(stage, "LOGINSTAGE_6"), 3, kActionCloseAndLeave);
    stage.message.leave_page = kLoginPage;
}

}  // namespace login_detail

void submit_login_page(OuterStage& stage, std::size_t window, std::uint32_t control, std::uint32_t flags) {
    using namespace login_detail;
    const bool clicked = control_clicked(flags);
    switch (control) {
    case kOk:
        if (clicked) submit(stage, window);
        break;
    case kCancel:
        if (!clicked) break;
        if (stage.net.demo || net::agent_open(stage.net)) {
            net::close_agent_connection(stage.net);
            stage.login.reconnect = true;
        }
        return_to_server_select(stage, kLoginPage);
        break;
    case kSaveId:
        if ((flags & kControlInside) != 0 && (flags & kControlReleased) != 0) {
            stage.login.save_id = !stage.login.save_id;
            button_set_state(stage, stage.login.save_id_button, stage.login.save_id);
        }
        break;
    case kRegister:
        if (clicked) switch_to_register_page(stage);
        break;
    case kForgot:
        if (clicked) log::info(kLobbyLog, "the forgot-password page is not ported yet");
        break;
    default: break;
    }
}

bool check_login_field(std::string_view text) {
    const std::string_view trimmed = data::trim_white_space(text);
    std::size_t pos = 0;
    while (pos < trimmed.size()) {
        const std::uint32_t c = data::next_code_point(trimmed, pos);
        if (c < 0x80 && kForbiddenLoginChars.find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

std::string trimmed_list_entry(std::span<const std::string> list, std::size_t index) {
    if (index >= list.size()) return {};
    return std::string(data::trim_white_space(list[index]));
}

bool text_has_any_of(std::string_view text, std::string_view set) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        data::next_code_point(text, pos);
        const std::string_view character = text.substr(start, pos - start);
        std::size_t at = 0;
        while (at < set.size()) {
            const std::size_t from = at;
            data::next_code_point(set, at);
            if (set.substr(from, at - from) == character) return true;
        }
    }
    return false;
}

}  // namespace vanto::lobby
