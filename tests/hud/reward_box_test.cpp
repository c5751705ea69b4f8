// The reward box through the frame: opened by the items' opening call, then
// every click and key goes through update_game_frame and its step 3.
#include "hud/reward_box.hpp"

#include <gtest/gtest.h>

#include "rules/bag.hpp"

#include <algorithm>
#include <cmath>

#include "hud/client.hpp"
#include "hud/frame_fixture.hpp"

namespace vanto::hud {
namespace {

TEST(RewardBoxLayout, TheGridFollowsTheScreen) {
    struct Case {
        std::uint32_t w, h;
        ui::UiRect window;
        std::uint32_t rows, columns, page;
        float cell_width, row_height;
    };
    const Case cases[] = {
        {1024, 768, ui::UiRect::from_xywh(52, 64, 920, 640), 7, 2, 14, 448, 474.0f / 7.0f},
        {400, 300, ui::UiRect::from_xywh(10, 10, 380, 280), 1, 1, 1, 356, 70},
        {700, 300, ui::UiRect::from_xywh(10, 10, 680, 280), 1, 2, 2, 328, 70},
        {10, 10, ui::UiRect::from_xywh(4.5f, 4.5f, 1, 1), 1, 1, 1, -23, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const RewardBoxLayout l = reward_box_layout(c.w, c.h);
        EXPECT_EQ(l.window.left, c.window.left);
        EXPECT_EQ(l.window.top, c.window.top);
        EXPECT_EQ(l.window.width, c.window.width);
        EXPECT_EQ(l.window.height, c.window.height);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.page_size, c.page);
        EXPECT_EQ(l.cell_width, c.cell_width);
        EXPECT_FLOAT_EQ(l.row_height, c.row_height);
    }
    const RewardBoxLayout l = reward_box_layout(1024, 768);
    EXPECT_EQ(l.cell(3).left, 52 + 12 + 448.0f);
    EXPECT_FLOAT_EQ(l.cell(3).top, 64 + 86 + 474.0f / 7.0f);
    EXPECT_EQ(l.claim.left, 52 + 119.0f);
    EXPECT_EQ(l.claim.width, 789.0f);
    EXPECT_EQ(l.close.left, 52 + 920 - 53.0f);
}

class FakeBag final : public RewardBag {
public:
    std::vector<net::ItemRecord> items;
    std::uint16_t rows = 0;
    const net::ItemRecord* item_at(std::uint16_t x, std::uint16_t y) const override {
        for (const auto& i : items)
            if (i.cell_x == x && i.cell_y == y) return &i;
        return nullptr;
    }
    void consume_bag_item(std::uint16_t x, std::uint16_t y) override {
        std::erase_if(items, [&](const net::ItemRecord& i) { return i.cell_x == x && i.cell_y == y; });
    }
    // Room by count against the bag's capacity; the free cells row by row.
    std::optional<std::vector<std::array<std::uint16_t, 2>>> free_cells(std::uint64_t n) const override {
        const std::uint64_t capacity = rules::bag_capacity(rows);
        if (capacity < items.size() || capacity - items.size() < n) return std::nullopt;
        std::vector<std::array<std::uint16_t, 2>> out;
        for (std::uint16_t y = 0; y < 60 && out.size() < n; ++y)
            for (std::uint16_t x = 0; x < 6 && out.size() < n; ++x)
                if (!item_at(x, y)) out.push_back({x, y});
        return out;
    }
    void append(net::ItemRecord item) override { items.push_back(item); }
};

class RewardBoxFrame : public test::FrameFixture {
protected:
    RewardBox box;
    FakeBag bag;
    std::vector<std::uint8_t> keys_after;  // Escape as a later step saw it
    net::ItemRecord box_item;

    void SetUp() override {
        offline = true;
        box_item.item_id = 5000;
        box_item.cell_x = 2;
        box_item.cell_y = 1;
        box_item.serial = 77;
        bag.items.push_back(box_item);
        frame.exclusive(ExclusivePath::reward_box).guard = [this](const FramePass&) { return box.is_open(); };
        frame.set_input_handler(InputSlot::reward_box, [this](FramePass& pass, const ui::FrameInput& in) {
            const RewardBoxEnv env{.session = &session,
                                   .bag = &bag,
                                   .notice = [this](std::string_view t, bool alert) { world.push_notice(t, alert); },
                                   .offline = offline,
                                   .now = pass.now};
            return box.handle_input(env, in, pass.width, pass.height);
        });
        frame.set_input_handler(InputSlot::game_menu, [this](FramePass&, const ui::FrameInput& in) {
            keys_after.push_back(in.keys[0x01]);
            return false;
        });
    }
    void open_box(std::size_t entries, std::uint64_t required) {
        RewardBoxState s;
        for (std::size_t i = 0; i < entries; ++i)
            s.entries.push_back({i, static_cast<std::uint32_t>(100 + i), static_cast<std::uint32_t>(i)});
        s.box_item = box_item;
        s.cell_x = 2;
        s.cell_y = 1;
        s.required = required;
        box.open(std::move(s));
    }
    RewardBoxLayout layout() const { return reward_box_layout(width, height); }
    FrameResult release_at(const ui::UiRect& r) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = ui::kButtonReleased;
        return run(in);
    }
    // Notches of the wheel, 120 each as the window reports them.
    FrameResult wheel(std::int32_t notches) {
        ui::FrameInput in;
        in.wheel = notches * ui::kWheelNotch;
        return run(in);
    }
    std::uint64_t chosen() const {
        const auto& c = box.state()->chosen;
        return static_cast<std::uint64_t>(std::count(c.begin(), c.end(), 1));
    }
};

// Open, the box owns the screen: its path every frame, the world once with
// no cursor, no later step asked.
TEST_F(RewardBoxFrame, WhileOpenTheBoxOwnsTheScreen) {
    open_box(3, 1);
    ui::FrameInput in;
    in.cursor = {500, 400};
    in.left = ui::kButtonPressed;
    const FrameResult r = run(in);
    EXPECT_EQ(r.end, FrameEnd::exclusive);
    EXPECT_EQ(r.path, ExclusivePath::reward_box);
    ASSERT_EQ(world.updates.size(), 1u);
    EXPECT_EQ(world.updates[0].input.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    EXPECT_TRUE(world.updates[0].interface_has_input);
    EXPECT_TRUE(keys_after.empty());
}

// Escape closes it and no other window sees the key that frame.
TEST_F(RewardBoxFrame, EscapeClosesItAndTheKeyGoesNoFurther) {
    open_box(3, 1);
    ui::FrameInput in;
    in.keys[0x01] = ui::kKeyPressed;
    const FrameResult r = run(in);
    EXPECT_FALSE(box.is_open());
    EXPECT_EQ(r.end, FrameEnd::normal);
    ASSERT_EQ(keys_after.size(), 1u);
    EXPECT_NE(keys_after[0] & ui::kKeyPressed, ui::kKeyPressed);
    EXPECT_EQ(world.updates.size(), 1u);
}

TEST_F(RewardBoxFrame, TheCloseButtonClosesIt) {
    open_box(3, 1);
    release_at(layout().close);
    EXPECT_FALSE(box.is_open());
}

// Toggling: up to `required`, one more says how to swap; a chosen one always unchooses.
TEST_F(RewardBoxFrame, ChoosingRewards) {
    open_box(5, 2);
    const RewardBoxLayout l = layout();
    release_at(l.cell(0));
    release_at(l.cell(3));
    EXPECT_EQ(chosen(), 2u);
    EXPECT_TRUE(box.state()->status.empty());
    release_at(l.cell(4));
    EXPECT_EQ(chosen(), 2u);
    EXPECT_EQ(box.state()->status, kRewardSwapHint);
    EXPECT_EQ(box.state()->chosen[4], 0);
    release_at(l.cell(0));
    EXPECT_EQ(chosen(), 1u);
    EXPECT_TRUE(box.state()->status.empty());
    // A cell past the list does nothing.
    release_at(l.cell(9));
    EXPECT_EQ(chosen(), 1u);
}

// A claim goes only with exactly `required` chosen. Offline it opens the box
// on the bag: the box goes, the rewards come with counts held to 1..65535.
TEST_F(RewardBoxFrame, AnOfflineClaimOpensTheBoxOnTheBag) {
    open_box(3, 2);
    const RewardBoxLayout l = layout();
    release_at(l.cell(2));
    release_at(l.claim);
    EXPECT_TRUE(box.is_open());  // one of two: nothing happens
    release_at(l.cell(0));
    release_at(l.claim);
    EXPECT_FALSE(box.is_open());
    ASSERT_EQ(bag.items.size(), 2u);
    EXPECT_EQ(bag.items[0].item_id, 100u);
    EXPECT_EQ(bag.items[0].count, 1u);  // a count of 0 becomes 1
    EXPECT_EQ(bag.items[1].item_id, 102u);
    EXPECT_EQ(bag.items[1].count, 2u);
    EXPECT_EQ(bag.items[1].cell_x, 1u);
    EXPECT_EQ(bag.item_at(2, 1), nullptr);
    ASSERT_FALSE(world.notices.empty());
    EXPECT_EQ(world.notices.back().text, kRewardBoxOpened);
    EXPECT_FALSE(world.notices.back().alert);
    EXPECT_FALSE(box.request_time.has_value());
}

// Offline without room: the status says so, nothing moves, the box stays.
TEST_F(RewardBoxFrame, AnOfflineClaimWithoutRoomKeepsTheBox) {
    for (std::uint16_t i = 0; i < 23; ++i) {
        net::ItemRecord r;
        r.item_id = 1;
        r.cell_x = static_cast<std::uint16_t>(10 + i);
        bag.items.push_back(r);
    }
    open_box(3, 2);
    const RewardBoxLayout l = layout();
    release_at(l.cell(0));
    release_at(l.cell(1));
    release_at(l.claim);
    ASSERT_TRUE(box.is_open());
    EXPECT_EQ(box.state()->status, kRewardBagFull);
    EXPECT_EQ(bag.items.size(), 24u);
    // One row more and it fits.
    bag.rows = 1;
    release_at(l.claim);
    EXPECT_FALSE(box.is_open());
    EXPECT_EQ(bag.items.size(), 25u);
}

// The box's cell now holds something else: an alert, no request, closed.
TEST_F(RewardBoxFrame, AMovedBoxClosesWithAnAlert) {
    open_box(3, 1);
    bag.items[0].serial = 78;
    release_at(layout().cell(0));
    EXPECT_FALSE(box.is_open());
    ASSERT_EQ(world.notices.size(), 1u);
    EXPECT_EQ(world.notices[0].text, kRewardBoxMoved);
    EXPECT_TRUE(world.notices[0].alert);
}

// The wheel pages within the list; the buttons too.
TEST_F(RewardBoxFrame, PagingStaysWithinTheList) {
    open_box(30, 1);  // 14 a page: pages 0..2
    wheel(1);
    EXPECT_EQ(box.state()->page, 0u);
    wheel(-1);
    wheel(-1);
    wheel(-1);
    EXPECT_EQ(box.state()->page, 2u);
    release_at(layout().next);
    EXPECT_EQ(box.state()->page, 2u);
    release_at(layout().previous);
    EXPECT_EQ(box.state()->page, 1u);
    // A cell on page 1 picks the entry of that page.
    release_at(layout().cell(0));
    EXPECT_EQ(box.state()->chosen[14], 1);
}

}  // namespace
}  // namespace vanto::hud
