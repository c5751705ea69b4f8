#include "lobby/page_layers.hpp"

#include <gtest/gtest.h>

#include <map>

#include "lobby/lobby_events.hpp"
#include "lobby/outer_controls.hpp"
#include "ui/dispatch.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "support/loopback_peer.hpp"

namespace vanto::lobby {
namespace page_layers_test {

using test::lobby_stage;
using test::shown_box;
using test::top_page;

// Stands in for the control tree's dispatch: records which page got which
// permission and leaves the flags the test gives each page.
struct ScriptedDispatch {
    std::map<std::uint32_t, std::uint32_t> flags;  // by page id
    std::vector<std::pair<std::uint32_t, bool>> calls;

    void install(OuterStage& stage) {
        stage.layers.page_dispatch = [this](OuterStage& s, std::size_t node, bool active) {
            const std::uint32_t page = s.tree.node(node).numeric_id;
            calls.emplace_back(page, active);
            auto it = flags.find(page);
            s.tree.node(node).input_flags = it == flags.end() ? 0x80 : it->second;
        };
    }
    std::optional<bool> permission_of(std::uint32_t page) const {
        for (const auto& [id, active] : calls)
            if (id == page) return active;
        return std::nullopt;
    }
};

constexpr std::uint32_t kClick = 0x40 | 0x10;
constexpr std::uint32_t kPress = 0x40 | 0x02;

TEST(PageLayers, AClickOnOverlappingPagesReachesOnlyTheTopOne) {
    auto stage = lobby_stage();
    show_login_page(*stage);       // login (5) over the soft keyboard (6)
    select_outer_item(*stage, kRegisterPage);  // registration on top, over the login page
    ScriptedDispatch d;
    d.flags = {{kRegisterPage, kClick}, {kLoginPage, kClick}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_EQ(d.calls.front(), (std::pair<std::uint32_t, bool>{kRegisterPage, true}));
    EXPECT_EQ(d.permission_of(kLoginPage), false);
    EXPECT_FALSE(stage->layers.input_available);
    EXPECT_TRUE(stage->layers.pointer_on_pages);
    EXPECT_EQ(top_page(*stage), kRegisterPage);

    // The backdrop and overlay layers get no input either.
    d.calls.clear();
    run_page_layer(*stage, PageLayer::backdrop, false);
    run_page_layer(*stage, PageLayer::overlay, false);
    ASSERT_FALSE(d.calls.empty());
    for (const auto& [page, active] : d.calls) EXPECT_FALSE(active) << page;
}

TEST(PageLayers, HiddenPagesAreSkipped) {
    auto stage = lobby_stage();
    ScriptedDispatch d;
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_FALSE(d.permission_of(kLoginPage).has_value());
    EXPECT_EQ(d.permission_of(kServerPage), true);
}

TEST(PageLayers, PointerOverAPageWithoutButtonsStillTakesIt) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    ScriptedDispatch d;
    d.flags = {{kLoginPage, 0x40}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_FALSE(stage->layers.input_available);
    EXPECT_TRUE(stage->layers.pointer_on_pages);
    EXPECT_EQ(d.permission_of(kKeyboardPage), false);
}

TEST(PageLayers, ARaisedPageMovesToTheTopOfItsLayer) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    ScriptedDispatch d;
    d.flags = {{kKeyboardPage, kPress | kPageRaise}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_EQ(top_page(*stage), kKeyboardPage);
    EXPECT_TRUE(stage->layers.pointer_on_pages);
    EXPECT_FALSE(stage->layers.input_available);
}

TEST(PageLayers, APressMakesThePageActive) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    const std::size_t keyboard = find_outer_page(*stage, kKeyboardPage).value();
    const std::size_t login = find_outer_page(*stage, kLoginPage).value();
    ScriptedDispatch d;
    d.flags = {{kKeyboardPage, kPress}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_EQ(stage->active_page, keyboard);
    EXPECT_TRUE(stage->tree.node(keyboard).input_active);
    EXPECT_FALSE(stage->tree.node(login).input_active);
    EXPECT_EQ(top_page(*stage), kKeyboardPage);

    // Only the frame's first layer activates.
    auto other = lobby_stage();
    show_login_page(*other);
    ScriptedDispatch d2;
    d2.flags = {{kKeyboardPage, kPress}};
    d2.install(*other);
    other->layers.input_available = true;
    run_page_layer(*other, PageLayer::open, false);
    EXPECT_EQ(top_page(*other), kLoginPage);
}

TEST(PageLayers, TheKeyboardTypesIntoTheDeleteBoxBelowIt) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    show_outer_message_box(*stage, "Delete?", 0, kActionDeleteCharacter);
    ScriptedDispatch d;
    d.flags = {{kMessagePage, kPress}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_EQ(d.permission_of(kMessagePage), true);
    EXPECT_EQ(d.permission_of(kKeyboardPage), true);
    EXPECT_EQ(d.permission_of(kLoginPage), false);

    // With another box the keyboard gets nothing.
    auto plain = lobby_stage();
    show_login_page(*plain);
    show_outer_message_box(*plain, "Hello", 2, 0);
    ScriptedDispatch d2;
    d2.flags = {{kMessagePage, kPress}};
    d2.install(*plain);
    run_page_layer(*plain, PageLayer::open, true);
    EXPECT_EQ(d2.permission_of(kKeyboardPage), false);
}

TEST(PageLayers, FullScreenButtonPressesAndAsks) {
    auto stage = lobby_stage();
    const std::size_t button = stage->backdrop.fullscreen_button;
    stage->tree.node(stage->backdrop.fullscreen_button_alt).placed_rect = ui::UiRect::from_xywh(700, 10, 22, 22);
    ScriptedDispatch d;
    d.flags = {{kFullscreenPage, 0x40 | 0x04}};
    d.install(*stage);
    run_page_layer(*stage, PageLayer::overlay, true);
    EXPECT_EQ(stage->tree.node(button).placed_rect.left, 701);
    EXPECT_EQ(stage->tree.node(button).placed_rect.top, 11);
    EXPECT_FALSE(stage->layers.fullscreen_requested);
    d.flags = {{kFullscreenPage, kClick}};
    run_page_layer(*stage, PageLayer::overlay, true);
    EXPECT_TRUE(stage->layers.fullscreen_requested);

    // A tap within one frame presses and asks at once.
    stage->layers.fullscreen_requested = false;
    d.flags = {{kFullscreenPage, 0x40 | 0x12}};
    run_page_layer(*stage, PageLayer::overlay, true);
    EXPECT_TRUE(stage->layers.fullscreen_requested);
}

// Opens a box with the action and answers it through the open layer.
void answer(OuterStage& stage, std::uint32_t kind, std::uint32_t action, std::uint32_t flags) {
    show_outer_message_box(stage, "question", kind, action);
    ScriptedDispatch d;
    d.flags = {{kMessagePage, flags}};
    d.install(stage);
    run_page_layer(stage, PageLayer::open, true);
    stage.layers.page_dispatch = nullptr;
}

TEST(MessageBoxActions, AnsweredBoxesCarryOutTheirAction) {
    {
        auto stage = lobby_stage();
        answer(*stage, 0, kActionQuit, kPageConfirm);
        EXPECT_TRUE(stage->layers.quit_requested);
    }
    {
        auto stage = lobby_stage();
        answer(*stage, 0, kActionQuit, kPageDecline);  // demo mode connects at once
        EXPECT_FALSE(stage->layers.quit_requested);
        EXPECT_EQ(shown_box(*stage).text, "question");  // connected: no second box
    }
    {
        auto stage = lobby_stage();
        show_login_page(*stage);
        test::type_login(*stage, "who", "pw");
        answer(*stage, 2, kActionClearLogin, kPageConfirm);
        EXPECT_EQ(edit_box_of(*stage, test::login_box(*stage, 7)).text, "");
        EXPECT_EQ(edit_box_of(*stage, test::login_box(*stage, 8)).text, "");
    }
    {
        auto stage = lobby_stage();
        show_login_page(*stage);
        stage->message.leave_page = kLoginPage;
        answer(*stage, 3, kActionCloseAndLeave, kPageDecline);
        EXPECT_EQ(top_page(*stage), kServerPage);
        EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
        EXPECT_TRUE(stage->login.reconnect);
    }
    {
        auto stage = lobby_stage();
        show_login_page(*stage);
        stage->message.leave_page = kLoginPage;
        answer(*stage, 3, kActionCloseAndLeave, kPageConfirm);  // nothing on confirm
        EXPECT_TRUE(outer_page_visible(*stage, kLoginPage));
    }
    {
        auto stage = lobby_stage();
        reset_outer_pages(*stage, kLoginPage);
        stage->login.logged_in = true;
        answer(*stage, 0, kActionLogOutToServers, kPageConfirm);
        EXPECT_FALSE(stage->login.logged_in);
        EXPECT_EQ(top_page(*stage), kServerPage);
    }
    {
        auto stage = lobby_stage();
        reset_outer_pages(*stage, kLoginPage);
        answer(*stage, 2, 1002, kPageConfirm);
        EXPECT_FALSE(outer_message_box_visible(*stage));
        EXPECT_EQ(top_page(*stage), kSelectPage);
    }
    {
        auto stage = lobby_stage();
        reset_outer_pages(*stage, kLoginPage);
        stage->select.join_pending = true;
        answer(*stage, 0, kActionAbandonJoin, kPageDecline);
        EXPECT_FALSE(stage->select.join_pending);
        EXPECT_EQ(top_page(*stage), kServerPage);
    }
}

TEST(MessageBoxActions, DeleteQuestion) {
    auto stage = lobby_stage();
    reset_outer_pages(*stage, kLoginPage);
    select_outer_item(*stage, kKeyboardPage);
    stage->select.pending_delete = 7;
    answer(*stage, 0, kActionDeleteCharacter, kPageConfirm);
    EXPECT_FALSE(outer_page_visible(*stage, kKeyboardPage));
    EXPECT_TRUE(outer_page_visible(*stage, kWaitPage));
    EXPECT_EQ(stage->wait.kind, kDeleteCountdownKind);
    EXPECT_FLOAT_EQ(stage->wait.time_left, 10.0f);
    EXPECT_EQ(stage->wait.text, "WAITSERVER_DEL_CHARACTER");
    EXPECT_EQ(stage->select.pending_delete, 7u);

    auto declined = lobby_stage();
    declined->select.pending_delete = 7;
    answer(*declined, 0, kActionDeleteCharacter, kPageDecline);
    EXPECT_FALSE(declined->select.pending_delete);
    EXPECT_FALSE(outer_page_visible(*declined, kWaitPage));
}

TEST(MessageBoxActions, ServerListBoxClosesByItselfOnceTheListIsIn) {
    auto stage = lobby_stage();
    stage->net.list_complete = false;
    answer(*stage, 2, kActionServerList, 0);
    EXPECT_TRUE(outer_message_box_visible(*stage));
    stage->net.list_complete = true;
    ScriptedDispatch d;
    d.install(*stage);
    run_page_layer(*stage, PageLayer::open, true);
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

TEST(MessageBoxActions, LeavingCreateModeGoesToCharacterSelect) {
    auto stage = lobby_stage();
    select_outer_item(*stage, kCreatePage);
    answer(*stage, 2, kActionLeaveCreate, kPageConfirm);
    EXPECT_FALSE(outer_page_visible(*stage, kCreatePage));
    EXPECT_EQ(top_page(*stage), kSelectPage);
}

}  // namespace page_layers_test
}  // namespace vanto::lobby

namespace vanto::lobby {
namespace page_layers_test {

// A session whose login server does not answer.
void unreachable(OuterStage& stage) {
    std::uint16_t closed_port = 0;
    {
        test::LoopbackPeer gone{"TestSessionKey16"};
        closed_port = gone.port(test::PeerRole::login);
    }
    net::SessionOptions o;
    o.host = "127.0.0.1";
    o.port = closed_port;
    stage.net = net::make_session(std::move(o));
}

TEST(MessageBoxActions, DecliningWhileTheServerIsDownAsksAgain) {
    auto stage = lobby_stage();
    unreachable(*stage);
    answer(*stage, 0, kActionQuit, kPageDecline);
    EXPECT_TRUE(net::agent_connecting(stage->net));
    hide_outer_page(*stage, kMessagePage);  // as the box's own button does on every answer
    // The connect runs in the frames; its refusal brings the box back.
    for (int frame = 0; frame < 200 && !outer_message_box_visible(*stage); ++frame) handle_lobby_stage(*stage);
    EXPECT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(shown_box(*stage).text, "SERVERSTAGE_3");
    EXPECT_EQ(shown_box(*stage).action, kActionQuit);
    EXPECT_FALSE(stage->layers.quit_requested);
}

}  // namespace page_layers_test
}  // namespace vanto::lobby

namespace vanto::lobby {
namespace page_layers_test {

// Records the pages whose controls the tree's dispatch asked to act.
struct ActionRecorder : ui::UiPageHooks {
    std::vector<std::uint32_t> pages;
    void child_action(ui::UiTree& tree, std::size_t container, std::size_t) override {
        std::size_t root = container;
        while (tree.node(root).parent) root = *tree.node(root).parent;
        pages.push_back(tree.node(root).numeric_id);
    }
    void outer_input(ui::UiTree&, std::uint8_t, std::size_t) override {}
    void hide_hover_markers(ui::UiTree&, std::size_t) override {}
    bool acted(std::uint32_t page) const { return std::ranges::find(pages, page) != pages.end(); }
};

TEST(PageLayers, TheTreeDispatchServesOnlyTheTopPageUnderAClick) {
    auto stage = lobby_stage();
    show_login_page(*stage);
    show_outer_message_box(*stage, "Hello", 2, 0);
    const ui::UiRect ok = stage->tree.node(stage->message.ok).placed_rect;
    const ui::UiRect login = stage->tree.node(stage->login.page).placed_rect;
    const float x = (ok.left + ok.right) / 2, y = (ok.top + ok.bottom) / 2;
    ASSERT_TRUE(x >= login.left && x <= login.right && y >= login.top && y <= login.bottom);  // the pages overlap
    ActionRecorder recorder;
    stage->tree.hooks = &recorder;
    stage->tree.input.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    stage->tree.input.left = 0x10;
    run_page_layer(*stage, PageLayer::open, true);
    stage->tree.hooks = nullptr;
    EXPECT_TRUE(recorder.acted(kMessagePage));
    EXPECT_FALSE(recorder.acted(kLoginPage));
    EXPECT_FALSE(recorder.acted(kKeyboardPage));
    EXPECT_TRUE(stage->tree.node(stage->message.ok).input_flags & 0x40);
    EXPECT_TRUE(stage->layers.pointer_on_pages);
    EXPECT_EQ(top_page(*stage), kMessagePage);
}

}  // namespace page_layers_test
}  // namespace vanto::lobby
