#include "hud/client.hpp"

#include <gtest/gtest.h>

#include "hud/frame_fixture.hpp"
#include "platform/log.hpp"

namespace vanto::hud {
namespace {

using test::FrameFixture;
using test::GameNote;
using test::LobbyNote;
using test::RecordingStep;

// Five events, the third orders a map move: three handled, nothing else runs,
// and the two left are handled on the next frame behind the one queued meanwhile.
TEST_F(FrameFixture, AMapMoveStopsTheDrainAndTheRestWaitsBehindNewEvents) {
    queue({1, 2, 3, 4, 5});
    world.move_at = 3;
    world.queue_at = 2;  // handling the second queues a sixth meanwhile
    world.queued = 6;
    list.push_back(ui::TextCmd{"stale", 0, 0, 0, 0});
    const FrameResult r = run();
    EXPECT_EQ(r.end, FrameEnd::map_move);
    EXPECT_EQ(world.handled, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(world.updates.empty());
    EXPECT_EQ(world.reports, 0);  // nothing after the drain ran

    world.map_move = false;  // the lobby controller carried the move out
    EXPECT_EQ(run().end, FrameEnd::normal);
    EXPECT_EQ(world.handled, (std::vector<int>{1, 2, 3, 6, 4, 5}));
    EXPECT_EQ(world.updates.size(), 1u);
}

// A lost connection: the notice once, the listeners reset, and the events
// after it still handled in the same drain; the box only online in the game.
TEST_F(FrameFixture, ALostConnectionIsAnnouncedAndTheDrainGoesOn) {
    struct Case {
        bool offline;
        std::uint8_t overlay;
        bool box;
        std::uint8_t overlay_after;
    };
    const Case cases[] = {
        {false, kOverlayGame, true, kOverlayLobby},
        {true, kOverlayGame, false, kOverlayGame},
        {false, kOverlayWaitBox, false, kOverlayWaitBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offline " << c.offline << " overlay " << int(c.overlay));
        GameFrame f;
        int resets = 0;
        f.connection_lost().connect([&] { ++resets; });
        world.clear();
        offline = c.offline;
        overlay = c.overlay;
        net::queue_event(session, net::Disconnected{net::ConnectionKind::field});
        queue({7, 8});
        log::Capture capture(log::Level::warn);
        const FrameResult r = f.update_game_frame(context(), {}, list);
        EXPECT_EQ(world.handled, (std::vector<int>{7, 8}));
        ASSERT_EQ(world.notices.size(), 1u);
        EXPECT_EQ(world.notices[0].text, "Connection lost. Reconnect to continue.");
        EXPECT_TRUE(world.notices[0].alert);
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(r.disconnect_box, c.box);
        EXPECT_EQ(overlay, c.overlay_after);
        EXPECT_TRUE(capture.contains("game server connection closed"));
        EXPECT_EQ(world.updates.size(), 1u);
    }
}

TEST_F(FrameFixture, TheLobbysAnswersAreDroppedInTheGameStage) {
    net::queue_event(session, LobbyNote{1});
    queue({2});
    run();
    EXPECT_EQ(world.handled, (std::vector<int>{2}));
    EXPECT_TRUE(session.events.empty());
}

// The 84th frame brings the elapsed time to 1.4 s: 60 frames per second.
TEST_F(FrameFixture, FramesPerSecondAfterTheElapsedTimeReachesOneSecond) {
    ui::FrameInput in;
    in.frame_time = 0.01f;
    for (int i = 0; i < 83; ++i) run(in);
    EXPECT_EQ(frame.counters().frames, 83u);
    EXPECT_EQ(frame.counters().frames_per_second, 0u);
    in.frame_time = 1.4f - 0.83f;
    run(in);
    EXPECT_EQ(frame.counters().frames_per_second, 60u);
    EXPECT_EQ(frame.counters().frames, 0u);
    EXPECT_EQ(frame.counters().elapsed, 0.0f);
    EXPECT_NEAR(frame.counters().hour_clock, 1.4f, 1e-4f);
}

TEST_F(FrameFixture, WhileAMapLoadsTheWorldRunsWithoutInputAndTheScreenIsEmpty) {
    map_loading = true;
    ui::FrameInput in;
    in.cursor = {100, 200};
    in.left = ui::kButtonPressed;
    in.frame_time = 0.02f;
    frame.set_draw_row(DrawSlot::name_plates,
                       [](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{"hud", 0, 0, 0, 0}); });
    const FrameResult r = run(in);
    EXPECT_EQ(r.end, FrameEnd::map_loading);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_TRUE(world.updates[0].interface_has_input);
    EXPECT_EQ(world.updates[0].input.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_EQ(world.updates[0].input.left, ui::kButtonUp);
    EXPECT_EQ(world.updates[0].input.frame_time, 0.02f);
}

// Every exclusive window of the in-frame steps takes the screen alone, runs
// the world once with an idle input, and the first whose guard holds wins.
TEST_F(FrameFixture, AnExclusiveWindowEndsTheFrameWithOneWorldUpdate) {
    for (std::size_t p = 0; p <= static_cast<std::size_t>(ExclusivePath::quest_journal); ++p) {
        SCOPED_TRACE(p);
        GameFrame f;
        world.clear();
        int draw_rows = 0;
        f.set_draw_row(DrawSlot::name_plates, [&](const FramePass&, ui::UiDrawList&) { ++draw_rows; });
        std::vector<std::size_t> drawn;
        for (std::size_t q = 0; q < kExclusivePaths; ++q) {
            ExclusiveWindow& w = f.exclusive(static_cast<ExclusivePath>(q));
            w.guard = [p, q](const FramePass&) { return q >= p; };  // this one and every later one hold
            w.draw = [&drawn, q](const FramePass&, ui::UiDrawList& l) {
                drawn.push_back(q);
                l.push_back(ui::TextCmd{"window", 0, 0, 0, 0});
            };
        }
        if (p == 0) f.set_death_step([](FramePass&) { return true; });
        ui::FrameInput in;
        in.cursor = {5, 6};
        in.left = ui::kButtonPressed;
        const FrameResult r = f.update_game_frame(context(), in, list);
        EXPECT_EQ(r.end, FrameEnd::exclusive);
        ASSERT_TRUE(r.path.has_value());
        // The death path is tested only when the character is dead.
        const std::size_t expected = p == 0 ? 0 : p;
        EXPECT_EQ(static_cast<std::size_t>(*r.path), expected);
        EXPECT_EQ(drawn, (std::vector<std::size_t>{expected}));
        EXPECT_EQ(list.size(), 1u);
        ASSERT_EQ(world.updates.size(), 1u);
        EXPECT_TRUE(world.updates[0].interface_has_input);
        EXPECT_EQ(world.updates[0].input.left, ui::kButtonUp);
        EXPECT_EQ(world.updates[0].input.cursor, (std::array<std::int32_t, 2>{5, 6}));
        EXPECT_EQ(draw_rows, 0);
    }
}

// A window that asks for its companions gets them under it in their fixed
// order: the name plates, the store panel on the store's and the club
// dialogs' paths, the basic information. The death screen and the
// full-screen windows have none.
TEST_F(FrameFixture, AnExclusiveWindowsCompanionsComeUnderItInTheirOrder) {
    using P = ExclusivePath;
    const std::vector<std::string> alone{"window"}, plates{"plates", "info", "window"},
        store{"plates", "store", "info", "window"};
    struct Case {
        P path;
        const std::vector<std::string>* drawn;
    };
    const Case cases[] = {
        {P::death, &alone},         {P::battlefield, &plates},   {P::personal_store, &store},
        {P::gm_window, &plates},    {P::party_finder, &plates},  {P::codex_pandora_ranking, &plates},
        {P::quest_journal, &plates}, {P::club_dialogs, &store},  {P::reward_box, &alone},
        {P::product, &alone},       {P::inventory, &alone},      {P::battle_pass, &alone},
        {P::workshop, &alone},      {P::locker, &alone},         {P::item_mall, &alone},
        {P::world_map, &alone},
    };
    static_assert(std::size(cases) == kExclusivePaths);
    const auto text_row = [](const char* text) {
        return [text](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{text, 0, 0, 0, 0}); };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.path));
        const std::size_t companions = c.drawn->size() - 1;
        EXPECT_EQ(path_companions(c.path), companions == 0   ? Companions::none
                                           : companions == 2 ? Companions::plates_and_info
                                                             : Companions::plates_store_panel_and_info);
        // The paths of the in-frame windows end the frame from their guard alone.
        if (c.path > P::quest_journal) continue;
        GameFrame f;
        world.clear();
        f.set_draw_row(DrawSlot::name_plates, text_row("plates"));
        f.set_draw_row(DrawSlot::personal_store, text_row("store"));
        f.set_draw_row(DrawSlot::basic_info, text_row("info"));
        f.set_draw_row(DrawSlot::damage_numbers, text_row("damage"));
        ExclusiveWindow& w = f.exclusive(c.path);
        w.guard = [](const FramePass&) { return true; };
        w.draw = text_row("window");
        w.companions = true;
        if (c.path == P::death) f.set_death_step([](FramePass&) { return true; });
        EXPECT_EQ(f.update_game_frame(context(), {}, list).path, c.path);
        std::vector<std::string> drawn;
        for (const ui::UiDrawCmd& cmd : list) drawn.emplace_back(std::get<ui::TextCmd>(cmd).text);
        EXPECT_EQ(drawn, *c.drawn);
    }
}

// The windows of step 15 share one path: any open entry takes it, the
// companions come once, then each open entry in the order codex, Zavidid's
// Box, ranking; with none open the frame goes on.
TEST_F(FrameFixture, TheWindowsOfStep15DrawTheirOpenEntriesInOrderOnTheirSharedPath) {
    const auto text_row = [](const char* text) {
        return [text](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{text, 0, 0, 0, 0}); };
    };
    struct Case {
        bool codex, pandora, ranking;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {false, false, true, {"plates", "info", "ranking"}},
        {true, false, true, {"plates", "info", "codex", "ranking"}},
        {true, true, true, {"plates", "info", "codex", "box", "ranking"}},
        {false, true, false, {"plates", "info", "box"}},
        {false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn.size());
        GameFrame f;
        world.clear();
        f.set_draw_row(DrawSlot::name_plates, text_row("plates"));
        f.set_draw_row(DrawSlot::basic_info, text_row("info"));
        const auto entry = [&](StepWindow w, bool open, const char* name) {
            ExclusiveWindow& e = f.exclusive(w);
            e.guard = [open](const FramePass&) { return open; };
            e.draw = text_row(name);
        };
        entry(StepWindow::codex, c.codex, "codex");
        entry(StepWindow::pandora, c.pandora, "box");
        entry(StepWindow::ranking, c.ranking, "ranking");
        const FrameResult r = f.update_game_frame(context(), {}, list);
        if (c.drawn.empty()) {
            EXPECT_NE(r.path, std::optional<ExclusivePath>(ExclusivePath::codex_pandora_ranking));
            continue;
        }
        EXPECT_EQ(r.path, std::optional<ExclusivePath>(ExclusivePath::codex_pandora_ranking));
        EXPECT_EQ(world.updates.size(), 1u);
        std::vector<std::string> drawn;
        for (const ui::UiDrawCmd& cmd : list) drawn.emplace_back(std::get<ui::TextCmd>(cmd).text);
        EXPECT_EQ(drawn, c.drawn);
    }
}

// A window that closed during its handling lets the frame go on to the one
// world update of the normal path.
TEST_F(FrameFixture, AWindowThatClosedInItsHandlingLeavesOneWorldUpdate) {
    bool open = true;
    frame.set_input_handler(InputSlot::split_stack, [&](FramePass&, const ui::FrameInput&) {
        open = false;
        return true;
    });
    frame.exclusive(ExclusivePath::inventory).guard = [&](const FramePass&) { return open; };
    const FrameResult r = run();
    EXPECT_EQ(r.end, FrameEnd::normal);
    EXPECT_EQ(world.updates.size(), 1u);
}

TEST_F(FrameFixture, TheLogOutExitEndsTheFrameBeforeTheWorldAndTheDrawPass) {
    std::optional<std::uint8_t> logout = 1;
    frame.set_input_handler(InputSlot::game_menu, [&](FramePass& pass, const ui::FrameInput&) {
        if (logout) pass.logout_request = *logout;
        return false;
    });
    int draw_rows = 0;
    frame.set_draw_row(DrawSlot::game_menu, [&](const FramePass&, ui::UiDrawList&) { ++draw_rows; });
    const FrameResult r = run();
    EXPECT_EQ(r.end, FrameEnd::logout);
    EXPECT_EQ(r.logout_request, 1u);
    EXPECT_TRUE(world.updates.empty());
    EXPECT_EQ(draw_rows, 0);
    // Taken once: the next frame runs normally.
    logout.reset();
    EXPECT_EQ(run().end, FrameEnd::normal);
}

// Steps run in frame order; a step that takes the input hides it from the
// later ones and from the world, which then hears the interface had input.
TEST_F(FrameFixture, StepsRunInOrderAndATakenInputIsHiddenFromTheRest) {
    std::vector<std::string> order;
    RecordingStep store, cards, quest, pass_step;
    store.name = "store";
    cards.name = "cards";
    quest.name = "quest";
    pass_step.name = "input pass";
    for (RecordingStep* s : {&store, &cards, &quest, &pass_step}) s->order = &order;
    cards.take = true;
    frame.set_step(InFrameSlot::quest, &quest);
    frame.set_step(InFrameSlot::card_dialogs, &cards);
    frame.set_step(InFrameSlot::personal_store, &store);
    frame.set_input_handler(InputSlot::move_to_friend, [&](FramePass& pass, const ui::FrameInput&) {
        pass_step.run(pass);
        return false;
    });
    frame.set_skill_bar_step([](const ui::FrameInput&, const FramePass&) { return true; });
    frame.set_draw_row(DrawSlot::name_plates,
                       [](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{"hud", 0, 0, 0, 0}); });
    ui::FrameInput in;
    in.keys[0x14] = ui::kKeyPressed;
    in.left = ui::kButtonPressed;
    in.cursor = {10, 20};
    run(in);
    EXPECT_EQ(order, (std::vector<std::string>{"store", "cards", "quest", "input pass"}));
    EXPECT_EQ(store.seen[0].keys[0x14], ui::kKeyPressed);
    EXPECT_EQ(quest.seen[0].keys[0x14], ui::kKeyUp);
    EXPECT_EQ(quest.seen[0].left, ui::kButtonUp);
    EXPECT_EQ(quest.seen[0].cursor, (std::array<std::int32_t, 2>{10, 20}));
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_TRUE(world.updates[0].interface_has_input);  // the skill bar took the pointer
    EXPECT_EQ(list.size(), 1u);
}

// While the HUD layout is edited every step sees a cleared input, and the
// skill bar step gets the held one.
TEST_F(FrameFixture, TheHudLayoutEditorHoldsTheInputForTheSkillBar) {
    editing = true;
    RecordingStep store;
    frame.set_step(InFrameSlot::personal_store, &store);
    ui::FrameInput held_seen;
    frame.set_skill_bar_step([&](const ui::FrameInput& in, const FramePass&) {
        held_seen = in;
        return false;
    });
    ui::FrameInput in;
    in.left = ui::kButtonPressed;
    in.cursor = {30, 40};
    in.keys[0x10] = ui::kKeyPressed;
    run(in);
    EXPECT_EQ(store.seen[0].left, 0);
    EXPECT_EQ(store.seen[0].keys[0x10], 0);
    EXPECT_EQ(store.seen[0].cursor, (std::array<std::int32_t, 2>{30, 40}));
    EXPECT_EQ(held_seen.left, ui::kButtonPressed);
    EXPECT_EQ(held_seen.keys[0x10], ui::kKeyPressed);
}

TEST_F(FrameFixture, AnOpenModalStepBlocksTheWorldForTheLaterSteps) {
    RecordingStep cards, store;
    bool seen_blocked = false;
    struct Probe final : FrameStep {
        bool* seen;
        explicit Probe(bool* s) : seen(s) {}
        void run(FramePass& pass) override { *seen = pass.window_blocks_world; }
    } probe(&seen_blocked);
    frame.set_step(InFrameSlot::card_dialogs, &cards);
    frame.set_step(InFrameSlot::gm_window, &probe);
    run();
    EXPECT_FALSE(seen_blocked);
    cards.blocks = true;
    run();
    EXPECT_TRUE(seen_blocked);
}

TEST_F(FrameFixture, SimpleCharactersAreAppliedOnlyWhenTheModeChanges) {
    run();
    EXPECT_EQ(world.simple_applied, 0);
    simple_option = true;
    run();
    run();
    EXPECT_EQ(world.simple_applied, 1);
    EXPECT_TRUE(world.simple);
    simple_option = false;
    run();
    EXPECT_EQ(world.simple_applied, 2);
    EXPECT_FALSE(world.simple);
    EXPECT_EQ(world.reports, 4);  // the one-shot report is offered every frame
}

TEST(SelectActivePointer, ThePressedSlotWinsThenTheFirstActive) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::uint8_t>> active;  // slot, state
        std::array<std::int32_t, 2> cursor;
        std::uint8_t left;
    };
    const Case cases[] = {
        {"slot 5 pressed beats slot 2 idle", {{2, ui::kTouchHeld}, {5, ui::kTouchPressed}}, {50, 51}, ui::kTouchPressed},
        {"only slot 2", {{2, ui::kTouchHeld}}, {20, 21}, ui::kTouchHeld},
        {"released counts like pressed", {{1, ui::kTouchHeld}, {3, ui::kTouchReleased}}, {30, 31}, ui::kTouchReleased},
        {"none active", {}, {7, 8}, ui::kButtonUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::FrameInput in;
        in.cursor = {7, 8};
        in.middle = ui::kButtonHeld;
        in.right = ui::kButtonHeld;
        for (std::size_t i = 0; i < ui::kTouchSlotCount; ++i)
            in.touches[i] = {i, static_cast<std::int32_t>(i * 10), static_cast<std::int32_t>(i * 10 + 1), 0, false};
        for (const auto& [slot, state] : c.active) {
            in.touches[slot].active = true;
            in.touches[slot].state = state;
        }
        const ui::FrameInput out = select_active_pointer(in);
        EXPECT_EQ(out.cursor, c.cursor);
        EXPECT_EQ(out.left, c.left);
        EXPECT_EQ(out.middle, c.active.empty() ? ui::kButtonHeld : 0);
        EXPECT_EQ(out.touches, in.touches);
    }
}

}  // namespace
}  // namespace vanto::hud
