#include <gtest/gtest.h>

#include "lobby/outer_controls.hpp"
#include "lobby/page_commands.hpp"
#include "lobby/page_hooks.hpp"
#include "lobby/page_update.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "ui/dispatch.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace page_hooks_test {

test::StagePtr hooked_stage() {
    auto stage = test::built_outer_stage();
    stage->texts[2].entries["SERVER_NAME"] = {"Amber"};
    install_outer_page_hooks(*stage);
    return stage;
}

void frame(OuterStage& stage, std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> keys = {}) {
    ui::FrameInput in;
    for (auto [code, state] : keys) in.keys[code] = state;
    in.frame_time = 0.5f;
    stage.tree.input = in;
    stage.layers.handled_keys.clear();
    stage.tree.key_latch.clear();
}

TEST(PageHooks, ServerPageDispatchBuildsTheList) {
    auto stage = hooked_stage();
    frame(*stage);
    ui::handle_ui_input(stage->tree, stage->server.page, true);
    EXPECT_TRUE(stage->server.list_built);
    EXPECT_EQ(ui::text_box_paragraph_text(stage->tree, stage->server.list, 0), "Amber");
}

TEST(PageHooks, HotkeyAnswersTheMessageBox) {
    auto stage = hooked_stage();
    show_outer_message_box(*stage, "Sure?", 2, 0);
    frame(*stage, {{kKeyReturn, ui::kKeyPressed}});
    ui::handle_ui_input(stage->tree, stage->message.window, true);
    EXPECT_FALSE(outer_message_box_visible(*stage));
    EXPECT_TRUE(stage->tree.node(stage->message.window).input_flags & kCmdConfirmed);
}

TEST(PageHooks, LoginPageTabThroughTheDispatch) {
    auto stage = hooked_stage();
    show_login_page(*stage);
    const std::size_t manager = stage->login.edit_manager;
    frame(*stage, {{kKeyTab, ui::kKeyPressed}});
    ui::handle_ui_input(stage->tree, stage->login.page, true);
    EXPECT_EQ(stage->tree.node(*edit_manager_of(*stage, manager).focused).numeric_id, 8u);
    frame(*stage, {{kKeyTab, ui::kKeyHeld}});
    ui::handle_ui_input(stage->tree, stage->login.page, true);
    EXPECT_EQ(stage->tree.node(*edit_manager_of(*stage, manager).focused).numeric_id, 8u);
}

TEST(PageHooks, WaitPageCountsDownThroughTheDispatch) {
    auto stage = hooked_stage();
    select_outer_item(*stage, kWaitPage);
    stage->wait.kind = 1;
    stage->wait.time_left = 3.0f;
    stage->wait.text = "Wait";
    frame(*stage);
    ui::handle_ui_input(stage->tree, stage->wait.page, true);
    EXPECT_FLOAT_EQ(stage->wait.time_left, 2.5f);
    EXPECT_EQ(ui::text_box_paragraph_text(stage->tree, stage->wait.text_box, 1), "2");
}

// The choice items' frames are the hover markers: hidden before the
// children, shown again for the item under the pointer. The focus nodes carry
// the control ids and stay, so the items can be clicked.
TEST(PageHooks, ChoiceMarkersHiddenBeforeTheChildren) {
    auto stage = hooked_stage();
    const ChoiceItem& item = stage->create.schools[1];
    ui::UiTree& tree = stage->tree;
    tree.node(item.focus).visible = true;
    tree.node(item.box).visible = true;
    tree.node(stage->create.panel_a).visible = true;
    frame(*stage);
    tree.input.cursor = {-100, -100};
    ui::handle_ui_input(tree, stage->create.panel_a, true);
    EXPECT_FALSE(tree.node(item.box).visible);
    EXPECT_TRUE(tree.node(item.focus).visible);

    const ui::UiRect r = tree.node(item.focus).placed_rect;
    frame(*stage);
    tree.input.cursor = {static_cast<std::int32_t>(r.left + 1), static_cast<std::int32_t>(r.top + 1)};
    ui::handle_ui_input(tree, stage->create.panel_a, true);
    EXPECT_TRUE(tree.node(item.box).visible);
    EXPECT_EQ(stage->create.choice.school, -1);  // hovering chooses nothing
    tree.input.left = ui::kButtonReleased;
    ui::handle_ui_input(tree, stage->create.panel_a, true);
    EXPECT_EQ(stage->create.choice.school, 1);
}

TEST(PageHooks, ServicesRunThePageCode) {
    auto stage = hooked_stage();
    PageCodeServices services;
    stage->services = &services;
    show_wait_server_ok(*stage, "Soon", 1, 2.0f);
    EXPECT_TRUE(outer_page_visible(*stage, kWaitPage));
    EXPECT_EQ(ui::text_box_paragraph_text(stage->tree, stage->wait.text_box, 0), "Soon");
    // A page acting on its own control: the login page's cancel leads back to server select.
    hide_outer_page(*stage, kWaitPage);
    show_login_page(*stage);
    services.run_outer_control_action(*stage, stage->login.page, 6, kCmdActivated);
    EXPECT_FALSE(outer_page_visible(*stage, kLoginPage));
    EXPECT_TRUE(outer_page_visible(*stage, kServerPage));
}

// The delete countdown through the page code's services: the helper resets
// the pending deletion right before the countdown starts, and the countdown's
// end still deletes the character the player confirmed.
struct DeleteFixture {
    test::StagePtr stage = hooked_stage();
    PageCodeServices services;
    DeleteFixture() {
        stage->services = &services;
        stage->texts[0].entries["WAITSERVER_DEL_CHARACTER"] = {"Deleting"};
        stage->select.pending_delete = 7;
        frame(*stage);
    }
    // Wait-page frames of 0.5 s until the countdown ends or `limit` run out.
    int run_countdown(int limit = 40) {
        int frames = 0;
        while (stage->wait.kind != 0 && frames < limit) {
            services.update_wait_server_page(*stage);
            ++frames;
        }
        return frames;
    }
};

TEST(PageHooks, DeleteCountdownKeepsTheCharacterToDelete) {
    DeleteFixture f;
    log::Capture cap(log::Level::debug);
    show_wait_server_page(*f.stage, kWaitDeleteStart);
    EXPECT_EQ(f.stage->select.pending_delete, 7u);
    EXPECT_EQ(f.stage->wait.kind, kDeleteCountdownKind);
    EXPECT_TRUE(outer_page_visible(*f.stage, kWaitPage));
    // 10 s less the first update's 0.5 s: 18 more frames bring it below 1 s.
    EXPECT_EQ(f.run_countdown(), 18);
    EXPECT_TRUE(cap.contains("[demo] SndDelCharacter 7"));
}

TEST(PageHooks, DeleteCountdownRestartsWhenStartedAgain) {
    DeleteFixture f;
    show_wait_server_page(*f.stage, kWaitDeleteStart);
    for (int i = 0; i < 10; ++i) f.services.update_wait_server_page(*f.stage);
    show_wait_server_page(*f.stage, kWaitDeleteStart);
    EXPECT_FLOAT_EQ(f.stage->wait.time_left, 9.5f);
    EXPECT_EQ(f.stage->select.pending_delete, 7u);
}

TEST(PageHooks, CancellingTheDeletionForgetsItAndEndsTheCountdown) {
    DeleteFixture f;
    log::Capture cap(log::Level::debug);
    show_wait_server_page(*f.stage, kWaitDeleteStart);
    f.services.update_wait_server_page(*f.stage);
    show_wait_server_page(*f.stage, kWaitDeleteFlags & ~kWaitDeleteStart);
    EXPECT_FALSE(f.stage->select.pending_delete);
    EXPECT_EQ(f.stage->wait.kind, 0);
    EXPECT_FALSE(outer_page_visible(*f.stage, kWaitPage));
    f.run_countdown();
    for (int i = 0; i < 30; ++i) f.services.update_wait_server_page(*f.stage);
    EXPECT_FALSE(cap.contains("SndDelCharacter"));
}

TEST(PageHooks, ResettingTheDeletionLeavesOtherWaitsAlone) {
    DeleteFixture f;
    show_wait_server_ok(*f.stage, "Soon", 1, 5.0f);
    reset_pending_deletion(*f.stage, true);
    EXPECT_FALSE(f.stage->select.pending_delete);
    EXPECT_EQ(f.stage->wait.kind, 1);
    EXPECT_TRUE(outer_page_visible(*f.stage, kWaitPage));
}

TEST(PageHooks, PreviewBackToRest) {
    auto stage = hooked_stage();
    PageCodeServices services;
    stage->create.preview = CharacterPreview{2.5f, 0.6f, 1.1f};
    stage->create.shown.scale = 1.1f;
    services.reset_character_preview(*stage);
    EXPECT_FLOAT_EQ(stage->create.preview.rotation, 0.0f);
    EXPECT_FLOAT_EQ(stage->create.preview.rotation_rate, 1.0f);
    EXPECT_FLOAT_EQ(stage->create.preview.model_scale, 1.0f);
    // The next appearance refresh writes the creation record's scale again.
    EXPECT_FALSE(stage->create.shown.scale);
}

}  // namespace page_hooks_test
}  // namespace vanto::lobby
