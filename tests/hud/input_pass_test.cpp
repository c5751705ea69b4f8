// The window input pass and the draw pass of the frame, driven through
// update_game_frame: windows are recording handlers, their open states are
// gate entries the test flips.
#include <gtest/gtest.h>

#include <algorithm>

#include "hud/client.hpp"
#include "hud/frame_fixture.hpp"
#include "hud/hud.hpp"

namespace vanto::hud {
namespace {

using test::FrameFixture;

// Open states of the windows, answered through the frame's gate.
struct Windows {
    std::array<bool, ui::kGateEntryCount> open{};
    void attach(ui::InputGate& gate) {
        for (std::size_t i = 0; i < open.size(); ++i)
            gate.register_entry(static_cast<ui::GateEntry>(i),
                                ui::GateHook{+[](const void* o) { return *static_cast<const bool*>(o); }, nullptr,
                                             &open[i]});
    }
    bool& operator[](ui::GateEntry e) { return open[static_cast<std::size_t>(e)]; }
};

class InputPass : public FrameFixture {
protected:
    Windows windows;
    std::vector<std::string> order;
    std::vector<std::pair<std::string, ui::FrameInput>> seen;

    void SetUp() override { windows.attach(frame.gate()); }
    // A handler that records what it saw and takes when `take` holds.
    void record(InputSlot slot, std::string name, const bool* take = nullptr) {
        frame.set_input_handler(slot, [this, name, take](FramePass&, const ui::FrameInput& in) {
            order.push_back(name);
            seen.emplace_back(name, in);
            return take && *take;
        });
    }
    const ui::FrameInput* seen_by(const std::string& name) const {
        for (const auto& [n, in] : seen)
            if (n == name) return &in;
        return nullptr;
    }
    static ui::FrameInput click(std::int32_t x, std::int32_t y) {
        ui::FrameInput in;
        in.cursor = {x, y};
        in.left = ui::kButtonPressed;
        return in;
    }
};

// A click the chat takes reaches no later handler as a click and not the
// world, and the world hears that the interface had input.
TEST_F(InputPass, AClickTheChatTakesReachesNothingAfterIt) {
    const bool yes = true;
    record(InputSlot::request_box, "request");
    record(InputSlot::chat, "chat", &yes);
    record(InputSlot::game_menu, "menu");
    record(InputSlot::quick_slot_click, "quick");
    run(click(40, 50));
    EXPECT_EQ(order, (std::vector<std::string>{"request", "chat", "menu", "quick"}));
    EXPECT_EQ(seen_by("request")->left, ui::kButtonPressed);
    EXPECT_EQ(seen_by("chat")->left, ui::kButtonPressed);
    for (const char* later : {"menu", "quick"}) {
        SCOPED_TRACE(later);
        EXPECT_FALSE(seen_by(later)->left & ui::kButtonPressed);
        EXPECT_EQ(seen_by(later)->cursor, (std::array<std::int32_t, 2>{-1, -1}));
    }
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_TRUE(world.updates[0].interface_has_input);
    EXPECT_FALSE(world.updates[0].input.left & ui::kButtonPressed);
}

// What a taken input leaves for the later steps: the friend prompts move the
// cursor off the screen, the auto-hunt panel keeps it.
TEST_F(InputPass, ATakenClickLeavesTheCursorByTheStepsRule) {
    struct Case {
        const char* name;
        InputSlot slot;
        std::array<std::int32_t, 2> cursor_after;
    };
    const Case cases[] = {
        {"friend prompts", InputSlot::move_to_friend, {-1, -1}},
        {"auto-hunt panel", InputSlot::auto_hunt_buttons, {300, 200}},
        {"request box", InputSlot::request_box, {-1, -1}},
        {"inspect", InputSlot::inspect, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFrame f;
        windows.attach(f.gate());
        windows[ui::GateEntry::auto_hunt] = true;
        f.set_input_handler(c.slot, [](FramePass&, const ui::FrameInput&) { return true; });
        ui::FrameInput later;
        f.set_input_handler(InputSlot::game_menu, [&](FramePass&, const ui::FrameInput& in) {
            later = in;
            return false;
        });
        world.clear();
        f.update_game_frame(context(), click(300, 200), list);
        EXPECT_EQ(later.cursor, c.cursor_after);
        EXPECT_FALSE(later.left & ui::kButtonPressed);
        ASSERT_EQ(world.updates.size(), 1u);
        EXPECT_EQ(world.updates[0].input.cursor, c.cursor_after);
        // These steps hide the input but do not count as the interface's.
        EXPECT_FALSE(world.updates[0].interface_has_input);
    }
}

// Z held sets hold-to-PK on the pointer layout; an open bag clears it; the
// touch layout keeps it 0; the world is told before it updates.
TEST_F(InputPass, HoldToPkFollowsTheKeyOnThePointerLayout) {
    struct Case {
        const char* name;
        bool touch_layout;
        bool bag;
        std::uint8_t key;
        std::uint8_t hold;
    };
    const Case cases[] = {
        {"pressed", false, false, ui::kKeyPressed, 1},
        {"held", false, false, ui::kKeyHeld, 1},
        {"bag open", false, true, ui::kKeyHeld, 0},
        {"released", false, false, ui::kKeyReleased, 0},
        {"touch layout", true, false, ui::kKeyHeld, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows[ui::GateEntry::bag] = c.bag;
        touch = c.touch_layout;
        ui::FrameInput in;
        in.keys[kPkHoldKey] = c.key;
        run(in);
        EXPECT_EQ(frame.pk_hold(), c.hold);
        ASSERT_FALSE(world.pk_holds.empty());
        EXPECT_EQ(world.pk_holds.back(), c.hold);
    }
}

// The club key opens the club window's request only with no request of the
// player's own pending and nothing that owns the keys.
TEST_F(InputPass, TheClubKeyAsksForTheClubWindow) {
    struct Case {
        const char* name;
        ui::GateEntry blocking;
        bool any;
        std::uint8_t request;
    };
    const Case cases[] = {
        {"nothing up", ui::GateEntry::count, false, 1},
        {"sent request pending", ui::GateEntry::outgoing_request, true, 0},
        {"received request", ui::GateEntry::incoming_request, true, 0},
        {"trade", ui::GateEntry::trade, true, 0},
        {"NPC dialogue", ui::GateEntry::npc_talk, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.open.fill(false);
        if (c.any) windows[c.blocking] = true;
        frame.club_window_request = 0;
        ui::FrameInput in;
        in.keys[kClubKey] = ui::kKeyPressed;
        run(in);
        EXPECT_EQ(frame.club_window_request, c.request);
    }
}

// The club window reads the request in the same frame.
TEST_F(InputPass, TheClubWindowSeesTheKeysRequestInTheSameFrame) {
    std::uint8_t seen = 0;
    frame.set_input_handler(InputSlot::club_window, [&](FramePass&, const ui::FrameInput&) {
        seen = std::exchange(frame.club_window_request, 0);
        return false;
    });
    ui::FrameInput in;
    in.keys[kClubKey] = ui::kKeyPressed;
    run(in);
    EXPECT_EQ(seen, 1u);
}

// A click on a moved target panel reaches the player menu at the panel's
// default place; the map-move dialog before it gets the screen's coordinates.
TEST_F(InputPass, AMovedPanelsClickReachesItsOwnerAtTheDefaultPlace) {
    settings::HudLayout layout;
    layout.pc_panels[kTargetPanel - kFirstHudPanel] = {1, 0.5f, 0.5f, 2.0f};
    HudProviders providers;
    providers.target_panel_rect = [] { return std::optional<ui::UiRect>(ui::UiRect::from_xywh(412, 8, 200, 50)); };
    HudView view;
    view.saved = &layout;
    view.providers = &providers;
    frame.set_panel_input([&](std::uint32_t element, const ui::FrameInput& in) {
        return map_input_to_hud_panel(view, element, width, height, in);
    });
    const HudPanelPlacement placed = hud_panel_rect(view, kTargetPanel, width, height);
    ASSERT_TRUE(placed.present);
    ui::FrameInput menu_in, move_in;
    frame.set_input_handler(InputSlot::player_menu, [&](FramePass&, const ui::FrameInput& in) {
        menu_in = in;
        return false;
    });
    frame.set_input_handler(InputSlot::map_move, [&](FramePass&, const ui::FrameInput& in) {
        move_in = in;
        return false;
    });
    // A point a quarter into the placed panel is a quarter into the default one.
    const float x = placed.placed.left + placed.placed.width / 4, y = placed.placed.top + placed.placed.height / 4;
    run(click(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)));
    EXPECT_NEAR(menu_in.cursor[0], placed.default_rect.left + placed.default_rect.width / 4, 1.0);
    EXPECT_NEAR(menu_in.cursor[1], placed.default_rect.top + placed.default_rect.height / 4, 1.0);
    EXPECT_EQ(move_in.cursor, (std::array<std::int32_t, 2>{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)}));
}

// The exclusive windows of the pass: each that stays open after its
// handling takes the screen alone with one world update on an idle input.
TEST_F(InputPass, AWindowThatStaysOpenTakesTheScreenAlone) {
    struct Case {
        const char* name;
        InputSlot slot;
        ExclusivePath path;
        std::array<std::int32_t, 2> cursor;
    };
    const Case cases[] = {
        {"club dialogs", InputSlot::club_window, ExclusivePath::club_dialogs, {5, 6}},
        {"reward box", InputSlot::reward_box, ExclusivePath::reward_box, {-1, -1}},
        {"product", InputSlot::product, ExclusivePath::product, {-1, -1}},
        {"inventory", InputSlot::split_stack, ExclusivePath::inventory, {-1, -1}},
        {"battle pass", InputSlot::battle_pass, ExclusivePath::battle_pass, {-1, -1}},
        {"workshop", InputSlot::workshop, ExclusivePath::workshop, {-1, -1}},
        {"locker", InputSlot::locker, ExclusivePath::locker, {-1, -1}},
        {"item mall", InputSlot::item_mall, ExclusivePath::item_mall, {-1, -1}},
        {"world map", InputSlot::world_map, ExclusivePath::world_map, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFrame f;
        world.clear();
        int menu_calls = 0, rows = 0;
        f.set_input_handler(c.slot, [](FramePass&, const ui::FrameInput&) { return true; });
        f.set_input_handler(InputSlot::game_menu, [&](FramePass&, const ui::FrameInput&) {
            ++menu_calls;
            return false;
        });
        f.set_draw_row(DrawSlot::name_plates, [&](const FramePass&, ui::UiDrawList&) { ++rows; });
        ExclusiveWindow& w = f.exclusive(c.path);
        w.guard = [](const FramePass&) { return true; };
        w.draw = [](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{"only", 0, 0, 0, 0}); };
        const FrameResult r = f.update_game_frame(context(), click(5, 6), list);
        EXPECT_EQ(r.end, FrameEnd::exclusive);
        EXPECT_EQ(r.path, c.path);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(std::get<ui::TextCmd>(list[0]).text, "only");
        ASSERT_EQ(world.updates.size(), 1u);
        EXPECT_TRUE(world.updates[0].interface_has_input);
        EXPECT_EQ(world.updates[0].input.cursor, c.cursor);
        EXPECT_EQ(world.updates[0].input.left, ui::kButtonUp);
        EXPECT_EQ(menu_calls, 0);
        EXPECT_EQ(rows, 0);
    }
}

// A window that did not take the input (steps 10, 14, 16) is not tested for
// its path; the inventory is tested only while open.
TEST_F(InputPass, AWindowThatTookNothingLeavesTheFrameGoingOn) {
    for (ExclusivePath p : {ExclusivePath::product, ExclusivePath::locker, ExclusivePath::item_mall,
                            ExclusivePath::club_dialogs}) {
        GameFrame f;
        world.clear();
        f.exclusive(p).guard = [](const FramePass&) { return true; };
        EXPECT_EQ(f.update_game_frame(context(), click(1, 1), list).end, FrameEnd::normal);
        EXPECT_EQ(world.updates.size(), 1u);
    }
}

// With the full world map open the frame's result holds only the map.
TEST_F(InputPass, TheFullWorldMapLeavesOnlyItself) {
    bool map_open = true;
    frame.exclusive(ExclusivePath::world_map).guard = [&](const FramePass&) { return map_open; };
    frame.exclusive(ExclusivePath::world_map).draw = [](const FramePass&, ui::UiDrawList& l) {
        l.push_back(ui::TextCmd{"world map", 0, 0, 0, 0});
    };
    for (std::size_t i = 0; i < kDrawSlots; ++i)
        frame.set_draw_row(static_cast<DrawSlot>(i),
                           [](const FramePass&, ui::UiDrawList& l) { l.push_back(ui::TextCmd{"row", 0, 0, 0, 0}); });
    run();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::get<ui::TextCmd>(list[0]).text, "world map");
    // Closed, the map took the click: the buttons go, the draw pass runs.
    map_open = false;
    frame.set_input_handler(InputSlot::world_map, [](FramePass&, const ui::FrameInput&) { return true; });
    world.clear();
    run(click(9, 9));
    EXPECT_GT(list.size(), 1u);
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_EQ(world.updates[0].input.left, 0);
    EXPECT_TRUE(world.updates[0].interface_has_input);
}

// The game menu: joins interface-has-input; a trade or a received request
// keeps it from running; a request it writes ends the frame before the world.
TEST_F(InputPass, TheGameMenusStepAndItsGuards) {
    int calls = 0;
    frame.set_input_handler(InputSlot::game_menu, [&](FramePass&, const ui::FrameInput&) {
        ++calls;
        return true;
    });
    run(click(1, 1));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(world.updates.back().interface_has_input);
    for (ui::GateEntry e : {ui::GateEntry::trade, ui::GateEntry::incoming_request, ui::GateEntry::outgoing_request,
                            ui::GateEntry::character}) {
        windows.open.fill(false);
        windows[e] = true;
        run(click(1, 1));
        EXPECT_EQ(calls, 1) << static_cast<int>(e);
    }
    // The character window open with the menu unfolded: the menu runs.
    windows[ui::GateEntry::game_menu] = true;
    run(click(1, 1));
    EXPECT_EQ(calls, 2);
}

// The world-blocking windows give the menu only the keys while folded.
TEST_F(InputPass, TheMenuGetsOnlyTheKeysWhileAWindowHoldsThePointer) {
    ui::FrameInput got;
    frame.set_input_handler(InputSlot::game_menu, [&](FramePass&, const ui::FrameInput& in) {
        got = in;
        return false;
    });
    windows[ui::GateEntry::npc_shop] = true;  // a plain state that blocks a world click
    ui::FrameInput in = click(3, 3);
    in.keys[0x01] = ui::kKeyPressed;
    run(in);
    EXPECT_EQ(got.left, 0);
    EXPECT_EQ(got.keys[0x01], ui::kKeyPressed);
    windows[ui::GateEntry::game_menu] = true;
    run(in);
    EXPECT_EQ(got.left, ui::kButtonPressed);
}

// ---- Draw pass ----

class DrawPass : public InputPass {
protected:
    std::vector<std::size_t> asked;
    void SetUp() override {
        InputPass::SetUp();
        for (std::size_t i = 0; i < kDrawSlots; ++i)
            frame.set_draw_row(static_cast<DrawSlot>(i), [this, i](const FramePass&, ui::UiDrawList& l) {
                asked.push_back(i + 1);
                l.push_back(ui::TextCmd{std::to_string(i + 1), 0, 0, 0, 0});
            });
    }
    std::vector<std::size_t> rows() {
        asked.clear();
        run();
        return asked;
    }
    static std::vector<std::size_t> every_row_but(std::initializer_list<std::size_t> skipped) {
        std::vector<std::size_t> r;
        for (std::size_t i = 1; i <= kDrawSlots; ++i)
            if (std::find(skipped.begin(), skipped.end(), i) == skipped.end()) r.push_back(i);
        return r;
    }
};

TEST_F(DrawPass, NothingOpenAsksEveryRowInTableOrder) {
    ::unsetenv(kDebugHudVariable);
    EXPECT_EQ(rows(), every_row_but({1, 32, 41, 50, 64, 65, 67}));
    // The list is the rows' commands, in order, nothing copied twice.
    ASSERT_EQ(list.size(), kDrawSlots - 7);
    EXPECT_EQ(std::get<ui::TextCmd>(list.front()).text, "2");
    EXPECT_EQ(std::get<ui::TextCmd>(list.back()).text, "66");
}

// A piece registers at its low row; the frame draws it once, at the row its
// window's state asks for (found by the row drawn just before it).
TEST_F(DrawPass, PiecesThatMoveWithTheirWindowAreDrawnOnceAtTheirRow) {
    ::unsetenv(kDebugHudVariable);
    struct Case {
        const char* name;
        ui::GateEntry open;
        std::size_t piece;
        std::size_t below_low, below_high;  // the row drawn right under it
    };
    const Case cases[] = {
        {"auto-hunt panel", ui::GateEntry::auto_hunt, 33, 31, 63},
        {"auto-potion window", ui::GateEntry::auto_potion, 34, 33, 63},
        {"Destiny Box", ui::GateEntry::destiny_box, 15, 14, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool open : {true, false}) {
            windows.open.fill(false);
            windows[c.open] = open;
            const auto r = rows();
            ASSERT_EQ(std::count(r.begin(), r.end(), c.piece), 1);
            const auto at = std::find(r.begin(), r.end(), c.piece);
            ASSERT_NE(at, r.begin());
            EXPECT_EQ(*(at - 1), open ? c.below_high : c.below_low);
        }
    }
}

// The HUD windows piece registers at row 26: C (last) while the layout is
// edited or the settings window shades the screen, B (above the card windows)
// with the skill window, A otherwise, and not drawn under the bag windows.
TEST_F(DrawPass, TheHudWindowsPieceFollowsThePlacementRule) {
    ::unsetenv(kDebugHudVariable);
    struct Case {
        const char* name;
        std::vector<ui::GateEntry> open;
        bool touch_layout;
        std::uint32_t w, h;
        std::size_t below;  // the row drawn right under it; 0: not drawn
    };
    using E = ui::GateEntry;
    const Case cases[] = {
        {"layout editor", {E::hud_layout_editor, E::skill}, false, 1024, 768, 66},
        {"skill window", {E::skill}, false, 1024, 768, 31},
        {"settings window over the bag", {E::settings, E::bag}, true, 1024, 768, 66},
        {"settings window over the skill window and the chat", {E::settings, E::skill, E::chat}, false, 1024, 768, 66},
        {"nothing", {}, false, 1024, 768, 25},
        {"touch, bag open", {E::bag}, true, 1024, 768, 0},
        {"pointer, character window", {E::character}, false, 1024, 768, 0},
        {"700x900 character and bag, view not kept", {E::character, E::bag}, false, 700, 900, 25},
        {"1024x768 character and bag", {E::character, E::bag}, false, 1024, 768, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.open.fill(false);
        for (E e : c.open) windows[e] = true;
        touch = c.touch_layout;
        width = c.w;
        height = c.h;
        const auto r = rows();
        const auto at = std::find(r.begin(), r.end(), 26u);
        if (c.below == 0) {
            EXPECT_EQ(at, r.end());
            continue;
        }
        ASSERT_NE(at, r.end());
        ASSERT_NE(at, r.begin());
        EXPECT_EQ(std::count(r.begin(), r.end(), 26u), 1);
        EXPECT_EQ(*(at - 1), c.below);
        if (c.below == 66) {
            EXPECT_EQ(r.back(), 26u);
        }
    }
}

TEST_F(DrawPass, TheGameMenuRowHasTheFramesGuard) {
    ::unsetenv(kDebugHudVariable);
    using E = ui::GateEntry;
    const auto menu_drawn = [&] {
        const auto r = rows();
        return std::count(r.begin(), r.end(), 52u) == 1;
    };
    EXPECT_TRUE(menu_drawn());
    for (E e : {E::trade, E::incoming_request, E::outgoing_request}) {
        windows.open.fill(false);
        windows[e] = true;
        EXPECT_FALSE(menu_drawn()) << static_cast<int>(e);
    }
    windows.open.fill(false);
    windows[E::character] = true;
    EXPECT_FALSE(menu_drawn());
    windows[E::game_menu] = true;
    EXPECT_TRUE(menu_drawn());
}

TEST_F(DrawPass, TheBonusGaugeGoesWhileAWindowCapturesTheInput) {
    ::unsetenv(kDebugHudVariable);
    auto r = rows();
    EXPECT_EQ(std::count(r.begin(), r.end(), 18u), 1);
    windows[ui::GateEntry::friends] = true;
    r = rows();
    EXPECT_EQ(std::count(r.begin(), r.end(), 18u), 0);
}

TEST_F(DrawPass, TheDebugLineRowFollowsTheVariableEveryFrame) {
    ::setenv(kDebugHudVariable, "", 1);
    EXPECT_EQ(rows().front(), 1u);
    ::unsetenv(kDebugHudVariable);
    EXPECT_EQ(rows().front(), 2u);
}

// The panel rows go through the placer with their panel numbers, and their
// commands land in the frame's list in the row's place.
TEST_F(DrawPass, PanelRowsArePlacedByTheirPanel) {
    ::unsetenv(kDebugHudVariable);
    std::vector<std::uint32_t> placed;
    frame.set_panel_placer([&](ui::UiDrawList& l, std::uint32_t element) {
        placed.push_back(element);
        for (ui::UiDrawCmd& c : l) std::get<ui::TextCmd>(c).x = 1000.0f + static_cast<float>(element);
    });
    rows();
    EXPECT_EQ(placed, (std::vector<std::uint32_t>{28, 32, 30, 27, 31, 26}));
    const auto at = [&](const char* row) {
        for (const ui::UiDrawCmd& c : list)
            if (std::get<ui::TextCmd>(c).text == row) return std::get<ui::TextCmd>(c).x;
        return -1.0f;
    };
    EXPECT_EQ(at("8"), 1028.0f);
    EXPECT_EQ(at("35"), 1026.0f);
    EXPECT_EQ(at("9"), 0.0f);
}

}  // namespace
}  // namespace vanto::hud
