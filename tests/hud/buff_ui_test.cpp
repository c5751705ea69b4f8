// The buff and status HUD: the status entries and their texts, the confirms
// driven through the frame's input pass (step 20) and the taps (step 45), the
// tooltips and what the drawing shows.
#include <gtest/gtest.h>

#include <chrono>
#include <utility>

#include "frame_fixture.hpp"
#include "hud/buff_ui.hpp"
#include "info_fixture.hpp"

namespace vanto::hud {
namespace buff_ui_test {

using namespace info_test;

// ---- Status entries ----

TEST(FormatMultiplier, TrailingZerosAndPointGo) {
    const std::pair<float, const char*> cases[] = {{1.5f, "x1.5"}, {2.0f, "x2"}, {1.25f, "x1.25"}, {0.5f, "x0.5"},
                                                   {10.0f, "x10"}, {1.999f, "x2"}};
    for (const auto& [v, t] : cases) EXPECT_EQ(format_multiplier(v), t) << v;
}

struct EntryCase {
    const char* what;
    ServerEvents events;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<StatusKind> kinds;
};

TEST(StatusEntries, OnePerRunningEventInOrder) {
    ServerEvents exp;
    exp.exp_rate = 1.5f;
    ServerEvents none;
    none.exp_rate = 0.0f;
    const auto hour = [](std::uint8_t active, std::int32_t left, float e, float d) {
        ServerEvents s;
        s.power_hour = PowerHour{1, 1, active, 75, left, e, d};
        return s;
    };
    ServerEvents speed;
    speed.speed_mask = 2;
    speed.attack_speed_bonus = 15;
    ServerEvents all;
    all.exp_rate = 2.0f;
    all.item_rate = 1.25f;
    all.gold_rate = 3.0f;
    all.speed_mask = 7;
    all.move_bonus = 10;
    all.attack_speed_bonus = 15;
    all.attack_bonus = 5;
    ServerEvents hidden_hour;
    hidden_hour.power_hour = PowerHour{1, 0, 1, 0, 59, 2.0f, 0.0f};  // schedule state 0: not shown
    const EntryCase cases[] = {
        {"exp 1.5", exp, {{"x1.5", "EXP Event  x1.5"}}, {StatusKind::exp_event}},
        {"multiplier 0", none, {}, {}},
        {"hour 59 s", hour(1, 59, 2.0f, 0.0f), {{"0:59", "Power Hour  0:59 left  EXP x2"}}, {StatusKind::power_hour}},
        {"hour 3600 s", hour(1, 3600, 0.0f, 0.0f), {{"1:00:00", "Power Hour  1:00:00 left"}}, {StatusKind::power_hour}},
        {"hour -5 s", hour(1, -5, 0.0f, 1.5f), {{"0:00", "Power Hour  0:00 left  Drop x1.5"}}, {StatusKind::power_hour}},
        {"hour upcoming", hour(0, 10, 2.0f, 0.0f), {{"1:15", "Power Hour starts in 1:15"}}, {StatusKind::power_hour}},
        {"hour not scheduled", hidden_hour, {}, {}},
        {"attack speed", speed, {{"+15%", "Attack Speed Event  +15%"}}, {StatusKind::attack_speed}},
        {"all",
         all,
         {{"x2", "EXP Event  x2"},
          {"x1.25", "Item Drop Event  x1.25"},
          {"x3", "Gold Drop Event  x3"},
          {"+10%", "Move Speed Event  +10%"},
          {"+15%", "Attack Speed Event  +15%"},
          {"+5%", "Attack Event  +5%"}},
         {StatusKind::exp_event, StatusKind::item_drop, StatusKind::gold_drop, StatusKind::move_speed,
          StatusKind::attack_speed, StatusKind::attack}},
    };
    // One list over every case, as the HUD keeps it: each case's entries are
    // written over the last case's storage.
    std::vector<StatusEntry> entries;
    for (const EntryCase& c : cases) {
        const std::size_t count = collect_status_entries_into(c.events, entries);
        EXPECT_EQ(status_entry_count(c.events), count) << c.what;
        ASSERT_EQ(count, c.texts.size()) << c.what;
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(entries[i].short_text, c.texts[i].first) << c.what;
            EXPECT_EQ(entries[i].long_text, c.texts[i].second) << c.what;
            EXPECT_EQ(entries[i].kind, c.kinds[i]) << c.what;
            EXPECT_EQ(entries[i].upcoming, std::string_view(c.what) == "hour upcoming") << c.what;
        }
    }
}

// ---- Through the frame ----

// The frame with the buff HUD registered at its input step and its tap, as
// the game stage registers them, and the requests it sends recorded.
class BuffFrame : public test::FrameFixture {
protected:
    InfoScene scene;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sent_u32;
    std::vector<std::array<std::uint32_t, 3>> sent_pairs;
    BuffRequests requests;
    BuffHudState state;
    std::vector<std::array<std::uint16_t, 2>> bag{{3, 4}};
    ui::UiDrawList drawn;

    void SetUp() override {
        requests.u32 = [this](std::uint32_t t, std::uint32_t v) { sent_u32.push_back({t, v}); };
        requests.u16_pair = [this](std::uint32_t t, std::uint16_t a, std::uint16_t b) {
            sent_pairs.push_back({t, a, b});
        };
        scene.base.now = clock.now();
        frame.set_input_handler(InputSlot::buff_hud, [this](FramePass& pass, const ui::FrameInput& in) {
            auto c = ctx();
            return handle_buff_hud_input(c, in, pass.width, pass.height);
        });
        frame.set_input_handler(InputSlot::buff_tap, [this](FramePass& pass, const ui::FrameInput& in) {
            auto c = ctx();
            return handle_buff_hud_tap(c, in, pass.width, pass.height);
        });
        frame.set_draw_row(DrawSlot::buff_hud, [this](const FramePass& pass, ui::UiDrawList& list) {
            auto c = ctx();
            draw_buff_hud(list, c, scene.fonts, pass.width, pass.height);
        });
    }
    InfoView view_now() {
        InfoView v = scene.view();
        v.now = clock.now();
        return v;
    }
    InfoView current;
    BuffHudContext ctx() {
        current = view_now();
        return BuffHudContext{current, state, scene.grid,
                              [this](std::uint16_t x, std::uint16_t y) {
                                  return std::find(bag.begin(), bag.end(), std::array<std::uint16_t, 2>{x, y}) !=
                                         bag.end();
                              },
                              &requests};
    }
    static ui::FrameInput idle() {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        return in;
    }
    // One frame with the pointer at (x, y) and the left button in `state`.
    void pointer(float x, float y, std::uint8_t button) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = button;
        run(in);
    }
    void click(const ui::UiRect& r) {
        pointer(r.left + r.width / 2, r.top + r.height / 2, ui::kButtonPressed);
        pointer(r.left + r.width / 2, r.top + r.height / 2, ui::kButtonReleased);
    }
    void key(std::uint8_t scan) {
        ui::FrameInput in = idle();
        in.keys[scan] = ui::kKeyPressed;
        run(in);
    }
    void open_removal(std::uint16_t slot) {
        for (const EffectIconCell& c : layout_effect_icons(view_now(), width, height, scene.grid))
            if (c.slot == slot) {
                const ui::UiRect r = c.rect;
                pointer(r.left + 2, r.top + 2, ui::kButtonPressed);
                pointer(r.left + 2, r.top + 2, ui::kButtonReleased);
                return;
            }
        FAIL() << "no cell for slot " << slot;
    }
};

struct RemovalCase {
    std::uint16_t slot;
    std::uint32_t skill;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sent;
};

TEST_F(BuffFrame, EnterOnTheRemovalConfirmSendsByTheSlotsGroup) {
    const RemovalCase cases[] = {
        {15, kBuff, std::pair{kBuffRemovalType, 1u}},
        {3, kBuff, std::pair{kEffectRemovalType, 3u}},
        {20, kBuff, std::nullopt},    // slots 18 and up are not removed
        {5, kLocked, std::nullopt},   // the player may not remove it
    };
    for (const RemovalCase& c : cases) {
        scene.effects.clear();
        sent_u32.clear();
        scene.effect(c.slot, c.skill, 5.0f);
        open_removal(c.slot);
        ASSERT_EQ(state.removal_open, 1u) << c.slot;
        EXPECT_EQ(state.removal_slot, c.slot);
        key(platform::kKeyReturn);
        EXPECT_EQ(state.removal_open, 0u) << c.slot;
        if (c.sent) {
            ASSERT_EQ(sent_u32.size(), 1u) << c.slot;
            EXPECT_EQ(sent_u32[0], *c.sent);
        } else {
            EXPECT_TRUE(sent_u32.empty()) << c.slot;
        }
    }
}

TEST_F(BuffFrame, APressOnYesReleasedOutsideDoesNothing) {
    scene.effect(3, kBuff, 5.0f);
    open_removal(3);
    const ConfirmLayout l = confirm_layout(width, height);
    pointer(l.yes.left + 5, l.yes.top + 5, ui::kButtonPressed);
    EXPECT_EQ(state.pressed, kConfirmYes);
    pointer(l.no.right + 40, l.yes.top + 5, ui::kButtonReleased);
    EXPECT_EQ(state.removal_open, 1u);
    EXPECT_EQ(state.pressed, kConfirmNone);
    // Pressed outside both, released on "Yes": nothing either.
    pointer(l.box.left + 2, l.box.top + 2, ui::kButtonPressed);
    pointer(l.yes.left + 5, l.yes.top + 5, ui::kButtonReleased);
    EXPECT_EQ(state.removal_open, 1u);
    EXPECT_TRUE(sent_u32.empty());
    // A whole click on "Yes" removes it; on "No" another time only closes.
    click(l.yes);
    EXPECT_EQ(state.removal_open, 0u);
    ASSERT_EQ(sent_u32.size(), 1u);
    EXPECT_EQ(sent_u32[0], (std::pair{kEffectRemovalType, 3u}));
    open_removal(3);
    click(l.no);
    EXPECT_EQ(state.removal_open, 0u);
    EXPECT_EQ(sent_u32.size(), 1u);
}

TEST_F(BuffFrame, TheOpenConfirmTakesTheInputFromTheWorld) {
    scene.effect(3, kBuff, 5.0f);
    open_removal(3);
    world.clear();
    const ConfirmLayout l = confirm_layout(width, height);
    pointer(l.box.left + 2, l.box.top + 2, ui::kButtonPressed);
    ASSERT_FALSE(world.updates.empty());
    // Cleared: no button state at all reaches the world.
    EXPECT_EQ(world.updates.back().input.left, 0);
}

TEST_F(BuffFrame, AnEffectThatEndsOrChangesClosesTheRemovalConfirm) {
    scene.effect(3, kBuff, 5.0f);
    open_removal(3);
    scene.effect(3, kLocked, 5.0f);  // another skill in the slot
    run(idle());
    EXPECT_EQ(state.removal_open, 0u);
    scene.effect(3, kBuff, 5.0f);
    open_removal(3);
    scene.effects.erase(3);
    run(idle());
    EXPECT_EQ(state.removal_open, 0u);
    EXPECT_TRUE(sent_u32.empty());
}

TEST_F(BuffFrame, TheOblivionConfirmUsesTheItemInItsCell) {
    open_oblivion_confirm(state, 3, 4);
    key(platform::kKeyReturn);
    EXPECT_EQ(state.oblivion, 0u);
    ASSERT_EQ(sent_pairs.size(), 1u);
    EXPECT_EQ(sent_pairs[0], (std::array<std::uint32_t, 3>{kOblivionUseType, 3, 4}));
    // Escape closes without a request; so does the item leaving its cell.
    open_oblivion_confirm(state, 3, 4);
    key(platform::kKeyEscape);
    EXPECT_EQ(state.oblivion, 0u);
    open_oblivion_confirm(state, 3, 4);
    bag.clear();
    click(confirm_layout(width, height).yes);
    EXPECT_EQ(state.oblivion, 0u);
    EXPECT_EQ(sent_pairs.size(), 1u);
}

TEST_F(BuffFrame, TheConfirmsDrawTheirTextsAndButtons) {
    open_oblivion_confirm(state, 3, 4);
    run(idle());
    const auto all = texts(list);
    EXPECT_NE(std::find(all.begin(), all.end(), "Yes"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "No"), all.end());
    EXPECT_EQ(images(list, "@field-npc.png").size(), 1u);
    key(platform::kKeyEscape);
    // The removal confirm names the skill and its remaining time.
    scene.effect(3, kBuff, 61.0f);
    open_removal(3);
    run(idle());
    bool named = false;
    for (const std::string& t : texts(list)) named = named || t.find("Iron") != std::string::npos;
    EXPECT_TRUE(named);
    EXPECT_NE(text(list, "01 Minutes, 01 Seconds"), nullptr);
}

TEST_F(BuffFrame, NothingRunningDrawsNothingAndTakesNothing) {
    pointer(100, 100, ui::kButtonPressed);
    pointer(100, 100, ui::kButtonReleased);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(state.removal_open, 0u);
    EXPECT_FALSE(state.premium_tap.has_value());
}

TEST_F(BuffFrame, AStatusIconShowsItsLabelAndTooltipUnderThePointer) {
    scene.events.exp_rate = 1.5f;
    const ui::UiRect cell = layout_status_icons(view_now(), width, height, scene.grid)[0].rect;
    pointer(cell.left + 2, cell.top + 2, ui::kButtonUp);
    const auto icons = images(list, "@event-icons.png");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->colour, 0xFFFFFFFFu);
    EXPECT_NE(text(list, "x1.5"), nullptr);
    const ui::TextCmd* tip = text(list, "EXP Event  x1.5");
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->x, std::floor(cell.left + 2) + 14.0f + 6.0f);
    // An upcoming power hour is grey.
    scene.events.exp_rate = 0;
    scene.events.power_hour = PowerHour{1, 1, 0, 30, 0, 0, 0};
    run(idle());
    const auto grey = images(list, "@event-icons.png");
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_EQ(grey[0]->colour, 0xFF707070u);
    ASSERT_NE(text(list, "0:30"), nullptr);
    EXPECT_EQ(text(list, "0:30")->colour, 0xFFC8C8C8u);
}

TEST_F(BuffFrame, ATapOnAStatusIconShowsItsTooltipForThreeSeconds) {
    scene.events.speed_mask = 2;
    scene.events.attack_speed_bonus = 15;
    const ui::UiRect cell = layout_status_icons(view_now(), width, height, scene.grid)[0].rect;
    ui::FrameInput in = idle();
    in.touches[0] = ui::TouchSlot{1, static_cast<std::int32_t>(cell.left + 3), static_cast<std::int32_t>(cell.top + 3),
                                  ui::kTouchPressed, true};
    run(in);
    EXPECT_TRUE(state.status_tap.has_value());
    const ui::TextCmd* tip = text(list, "Attack Speed Event  +15%");
    ASSERT_NE(tip, nullptr);
    // Under the icon, not at the finger.
    EXPECT_FLOAT_EQ(tip->y, cell.bottom + 4.0f + 4.0f);
    clock.advance(std::chrono::milliseconds(2900));
    run(idle());
    EXPECT_NE(text(list, "Attack Speed Event  +15%"), nullptr);
    clock.advance(std::chrono::milliseconds(200));
    run(idle());
    EXPECT_EQ(text(list, "Attack Speed Event  +15%"), nullptr);
}

TEST_F(BuffFrame, ATapOnThePremiumBadgeShowsItsTooltipForFourSecondsEvenWhileTouching) {
    scene.events.premium = 1;
    scene.base.wall = platform::WallClock::time_point(std::chrono::seconds(1000));
    scene.events.premium_expiry = 1000 + 3661;
    const auto badge = premium_badge_rect(view_now(), width, height, scene.grid);
    ASSERT_TRUE(badge.has_value());
    ui::FrameInput in = idle();
    in.touches[0] = ui::TouchSlot{1, static_cast<std::int32_t>(badge->left + 3),
                                  static_cast<std::int32_t>(badge->top + 3), ui::kTouchPressed, true};
    run(in);
    EXPECT_EQ(images(list, "@premium-buff.png").size(), 1u);
    EXPECT_NE(text(list, "Premium active"), nullptr);
    EXPECT_NE(text(list, "Time left  01 Hours, 01 Minutes, 01 Seconds"), nullptr);
    // The finger stays down elsewhere: touch is active, the tap still shows it.
    clock.advance(std::chrono::milliseconds(3900));
    in.touches[0] = ui::TouchSlot{1, 600, 600, ui::kTouchHeld, true};
    run(in);
    EXPECT_NE(text(list, "Premium active"), nullptr);
    clock.advance(std::chrono::milliseconds(200));
    run(in);
    EXPECT_EQ(text(list, "Premium active"), nullptr);
    EXPECT_EQ(images(list, "@premium-buff.png").size(), 1u);
}

TEST_F(BuffFrame, TheEffectTooltipNamesTheSkillOrItsTimeOverTheGauge) {
    scene.effect(2, kBuff, 59.9f);
    const EffectIconCell cell = layout_effect_icons(view_now(), width, height, scene.grid)[0];
    pointer(cell.rect.left + 2, cell.rect.top + 2, ui::kButtonUp);
    EXPECT_NE(text(list, "Iron Skin"), nullptr);
    // SKILLTIME_PROGRESS is at (36, 2) in the 41-unit cell.
    const float f = cell.rect.width / 41.0f;
    pointer(cell.rect.left + 37 * f, cell.rect.top + 10 * f, ui::kButtonUp);
    EXPECT_NE(text(list, "59 Seconds"), nullptr);
    EXPECT_EQ(text(list, "Iron Skin"), nullptr);
}

TEST_F(BuffFrame, TooltipsStayFourPixelsInsideTheScreen) {
    scene.events.exp_rate = 2.0f;
    // A status cell at the screen's right and bottom edge: a tiny screen.
    width = 160;
    height = 90;
    const auto cells = layout_status_icons(view_now(), width, height, scene.grid);
    ASSERT_FALSE(cells.empty());
    pointer(cells[0].rect.right, cells[0].rect.bottom, ui::kButtonUp);
    const ui::TextCmd* tip = text(list, "EXP Event  x2");
    ASSERT_NE(tip, nullptr);
    const ui::TextSize ts = scene.measure("EXP Event  x2", 11);
    const float bw = static_cast<float>(ts.width) + 12.0f, bh = static_cast<float>(ts.height) + 8.0f;
    // Pushed left and up to 4 pixels inside, or held at (4, 4) where the box
    // is wider than the screen allows.
    EXPECT_FLOAT_EQ(tip->x - 6.0f, std::max(width - bw - 4.0f, 4.0f));
    EXPECT_FLOAT_EQ(tip->y - 4.0f, std::max(height - bh - 4.0f, 4.0f));
}

}  // namespace buff_ui_test
}  // namespace vanto::hud
