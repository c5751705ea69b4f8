// The page layers' share of the frame's input and the message-box actions.
#include "lobby/page_layers.hpp"

#include <algorithm>

#include "data/game_text.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/outer_controls.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "ui/dispatch.hpp"
#include "ui/scratch.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace layers_detail {

constexpr std::uint32_t kActivateOrPress = 0x420202;  // activated, or a button pressed this frame
constexpr std::uint32_t kAnyButtonBits = 0x3E3E36;
constexpr std::uint32_t kPressedOrHeld = 0x06;
constexpr std::uint32_t kReleasedBits = 0x30;

std::vector<OuterPage>& layer_list(OuterStage& stage, PageLayer layer) {
    switch (layer) {
    case PageLayer::backdrop: return stage.backdrop_pages;
    case PageLayer::overlay: return stage.overlay_pages;
    case PageLayer::open:
    default: return stage.open_pages;
    }
}

void dispatch(OuterStage& stage, std::size_t node, bool active) {
    if (stage.layers.page_dispatch) {
        stage.layers.page_dispatch(stage, node, active);
        return;
    }
    ui::handle_ui_input(stage.tree, node, active);
    ui::tick_controls(stage.tree, node);
}

void move_to_top(std::vector<OuterPage>& list, std::uint32_t page_id, std::size_t node) {
    std::erase_if(list, [page_id](const OuterPage& p) { return p.id == page_id; });
    list.push_back({page_id, node});
}

// The player asked to try again: the connection watch shows this box again
// when the connect gives up.
void reconnect_or_ask_again(OuterStage& stage) {
    stage.login.reconnect = true;
    if (!net::connect_login_server(stage.net)) show_outer_message_box(stage, ex_game_text(stage, "SERVERSTAGE_3"), 0, kActionQuit);
}

void close_login_connection(OuterStage& stage) {
    if (stage.net.demo || net::agent_open(stage.net)) {
        net::close_agent_connection(stage.net);
        stage.login.reconnect = true;
    }
}

}  // namespace layers_detail

void drop_edit_focus(OuterStage& stage) {
    if (const auto focused = focused_edit_box(stage)) edit_box_blur(stage, *focused);
}

void carry_out_box_action(OuterStage& stage, std::uint32_t flags) {
    using namespace layers_detail;
    const bool confirm = (flags & kPageConfirm) != 0;
    const bool decline = (flags & kPageDecline) != 0;
    switch (stage.message.action) {
    case kActionQuit:
        if (confirm) stage.layers.quit_requested = true;
        else if (decline) reconnect_or_ask_again(stage);
        break;
    case kActionServerList:
        // Closes by itself once the list is in, answered or not.
        if ((stage.net.demo || net::agent_open(stage.net)) && stage.net.list_complete) hide_outer_page(stage, kMessagePage);
        else if (decline || net::agent_connect_failed(stage.net))
            // A connect given up while the box waited for the list asks again.
            show_outer_message_box(stage, ex_game_text(stage, "SERVERSTAGE_3"), 0, kActionQuit);
        break;
    case kActionLeavePage:
        if (confirm) return_to_server_select(stage, stage.message.leave_page);
        break;
    case kActionCloseAndLeave:
        if (decline) {
            // The stage closed the connection itself: the login server is
            // connected again rather than reported as lost.
            net::close_agent_connection(stage.net);
            stage.login.reconnect = true;
            return_to_server_select(stage, stage.message.leave_page);
        }
        break;
    case kActionLogOut:
    case kActionLogOutToServers:
        if (confirm) log_out_to_server_select(stage);
        break;
    case kActionDeleteCharacter:
        // The wait page's helper starts the countdown or forgets the character.
        if (confirm) show_wait_server_page(stage, kWaitDeleteStart);
        else if (decline) show_wait_server_page(stage, kWaitDeleteCancel);
        break;
    case kActionLeaveCreate:
        if (confirm) reset_outer_pages(stage, kCreatePage);
        break;
    case kActionClearLogin:
        if (confirm) clear_login_fields(stage);
        break;
    case kActionDropFocus:
        if (confirm) drop_edit_focus(stage);
        break;
    case kActionLeaveGameServer:
        if (confirm) {
            stage.login.logged_in = false;
            stage.select.character_ids_received = false;
            net::close_agent_connection(stage.net);
            stage.login.reconnect = true;
            return_to_server_select(stage, kSelectPage);
        }
        break;
    case kActionAbandonJoin:
        if (decline) {
            stage.select.join_pending = false;
            net::forget_field_order(stage.net);
            close_login_connection(stage);
            log_out_to_server_select(stage);
        }
        break;
    case 1002:
    case 1003:
    case 1004:
        if (confirm) hide_outer_page(stage, kMessagePage);
        break;
    default: break;
    }
}

void run_page_layer(OuterStage& stage, PageLayer layer, bool first) {
    using namespace layers_detail;
    ui::UiTree& tree = stage.tree;
    if (first) stage.layers.input_available = true;
    // A copy, as pages move while it is walked; kept across frames.
    thread_local std::vector<OuterPage> scratch;
    const ui::ScratchCopy<OuterPage> pages(scratch, layer_list(stage, layer));
    for (std::size_t k = pages.size(); k-- > 0;) {
        const OuterPage page = pages[k];
        if (!tree.node(page.root).visible) continue;
        bool permission = stage.layers.input_available;
        // The soft keyboard types into the delete box's input although the box lies above it.
        if (!permission && page.id == kKeyboardPage && stage.message.action == kActionDeleteCharacter)
            permission = outer_message_box_visible(stage);
        const auto active_before = stage.active_page;
        dispatch(stage, page.root, permission);
        if (!permission) continue;
        const std::uint32_t flags = tree.node(page.root).input_flags;
        // A page that has just opened a message box (the quit box from the
        // server page's Quit, say) leaves it on top: raising or activating
        // the page for the same click would hide the box behind it, out of
        // reach of its keys.
        const bool opened_box = page.id != kMessagePage && stage.active_page != active_before &&
                                outer_message_box_visible(stage) && stage.active_page == find_outer_page(stage, kMessagePage);
        if (opened_box) {
            stage.layers.input_available = false;
            if ((flags & kPagePointerInside) != 0) stage.layers.pointer_on_pages = true;
            continue;
        }

        if (page.id == kMessagePage) carry_out_box_action(stage, flags);
        if (page.id == kFullscreenPage && (flags & kPagePointerInside) != 0) {
            if ((flags & kPressedOrHeld) != 0) {
                if (const auto rest = find_outer_page(stage, kFullscreenAltPage)) {
                    const ui::UiRect r = tree.node(*rest).placed_rect;
                    ui::set_control_position(tree, page.root, r.left + 1, r.top + 1, false);
                }
            }
            if ((flags & kReleasedBits) != 0) stage.layers.fullscreen_requested = true;
        }
        if ((flags & kPageRaise) != 0) {
            move_to_top(layer_list(stage, layer), page.id, page.root);
            stage.layers.pointer_on_pages = true;
            stage.layers.input_available = false;
            continue;
        }
        if (!first || !stage.layers.input_available || (flags & (kPagePointerInside | kPageActivated)) == 0) continue;
        if ((flags & kActivateOrPress) != 0) {
            const auto node = find_outer_page(stage, page.id);
            if (node && tree.node(*node).visible && stage.active_page != node) {
                if (stage.active_page) tree.node(*stage.active_page).input_active = false;
                stage.active_page = node;
                move_to_top(stage.open_pages, page.id, *node);
                tree.node(*node).input_active = true;
            }
        }
        if ((flags & kAnyButtonBits) != 0) {
            stage.layers.input_available = false;
            if ((flags & kPagePointerInside) != 0) stage.layers.pointer_on_pages = true;
        } else if ((flags & kPagePointerInside) != 0) {
            stage.layers.input_available = false;
            stage.layers.pointer_on_pages = true;
        }
    }
}

}  // namespace vanto::lobby
