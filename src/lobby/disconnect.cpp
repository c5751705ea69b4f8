#include "lobby/disconnect.hpp"

#include <algorithm>

#include "lobby/lobby_events.hpp"
#include "lobby/page_layers.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "ui/dispatch.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace disconnect_detail {

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The frame's input to one page alone: the page's controls and their commands.
void input_to_page(OuterStage& stage, std::uint32_t page_id, const ui::FrameInput& input) {
    const auto root = find_outer_page(stage, page_id);
    if (!root || !stage.tree.node(*root).visible) return;
    stage.tree.input = input;
    ui::handle_ui_input(stage.tree, *root, true);
    ui::tick_controls(stage.tree, *root);
}

void show_wait_page(OuterStage& stage) {
    show_wait_server_ok(stage, in_game_text(stage, kWaitServerKey), kDisconnectWaitKind, kDisconnectWaitSeconds);
}

bool wait_button_used(const OuterStage& stage) {
    const auto root = find_outer_page(stage, kWaitPage);
    if (!root) return false;
    const auto button = ui::find_child_by_id(stage.tree, *root, 5);
    if (!button) return false;
    const std::uint32_t flags = stage.tree.node(*button).input_flags;
    return (flags & kWaitButtonActivated) != 0 || (flags & kWaitButtonReleasedInside) == kWaitButtonReleasedInside;
}

}  // namespace disconnect_detail

std::string disconnected_text(const OuterStage& stage) {
    std::string text = in_game_text(stage, kDisconnectedKey);
    if (disconnect_detail::blank(text)) text = std::string(kDisconnectedFallback);
    return text;
}

bool run_disconnect_pages(OuterStage& stage, std::uint8_t& state, const ui::FrameInput& input) {
    using namespace disconnect_detail;
    if (state == kDisconnectWaitPage) {
        if (!outer_page_visible(stage, kWaitPage)) show_wait_page(stage);
        // The page's own input step counts its time down by the frame's time
        // and shows what is left.
        input_to_page(stage, kWaitPage, input);
        if (stage.wait.time_left < kDisconnectLeaveBelow || wait_button_used(stage)) {
            stage.wait.kind = 0;
            hide_outer_page(stage, kWaitPage);
            state = kDisconnectNone;
            return true;
        }
        return false;
    }
    if (state != kDisconnectMessageBox) return false;
    if (!outer_message_box_visible(stage))
        show_outer_message_box(stage, disconnected_text(stage), kDisconnectBoxKind, kDisconnectBoxAction);
    input_to_page(stage, kMessagePage, input);
    const auto root = find_outer_page(stage, kMessagePage);
    const std::uint32_t answer = root ? stage.tree.node(*root).input_flags & (kPageConfirm | kPageDecline) : 0;
    if (answer != 0) {
        stage.tree.node(*root).input_flags &= ~(kPageConfirm | kPageDecline);
        hide_outer_page(stage, kMessagePage);
        show_wait_page(stage);
        state = kDisconnectWaitPage;
    }
    return false;
}

void draw_disconnect_pages(const OuterStage& stage, std::uint8_t state, ui::UiDrawList& list) {
    const std::uint32_t page = state == kDisconnectMessageBox ? kMessagePage
                               : state == kDisconnectWaitPage ? kWaitPage
                                                              : 0;
    if (page == 0) return;
    if (const auto root = find_outer_page(stage, page); root && stage.tree.node(*root).visible)
        ui::draw_control_tree(stage.tree, *root, list);
}

void drop_game_connection(OuterStage& stage) {
    net::close_agent_connection(stage.net);
    net::drop_join_answer(stage.net);
    stage.net.events.clear();
    stage.select.pending_game_events.clear();
    stage.select.game_join.reset();
    stage.select.join_pending = false;
}

void reset_outer_to_server_page(OuterStage& stage, LobbyWorld& world) {
    stage.wait.kind = 0;
    hide_outer_page(stage, kMessagePage);
    hide_outer_page(stage, kWaitPage);
    world = LobbyWorld{};
    // Closes the connection if it is still open, hides the character pages,
    // empties the character list and opens the server page.
    log_out_to_server_select(stage);
}

void reconnect_after_game(OuterStage& stage, std::uint8_t mode, std::int32_t group, std::uint32_t channel) {
    if (mode == kLeaveToLogin && group >= 0 &&
        net::connect_game_server(stage.net, static_cast<std::uint32_t>(group), channel)) {
        stage.server.group_number = group;
        stage.server.channel_number = channel;
        show_login_page(stage);
        return;
    }
    if (!net::connect_login_server(stage.net))
        log::warn(kLobbyLog, "login server not reachable after leaving the game");
}

}  // namespace vanto::lobby
