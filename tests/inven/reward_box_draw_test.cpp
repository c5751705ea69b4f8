// The reward box window's drawing: the page and the choice count, the
// entries of the shown page with their count line, the hint in place of the
// page, and the claim button enabled exactly at the pick count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_fixture.hpp"
#include "hud/reward_box.hpp"
#include "inven/reward_box.hpp"

namespace vanto::inven::test {
namespace {

constexpr std::uint32_t kCache = 0x200;
constexpr std::uint32_t kFirstReward = 0x300;

struct Box : ItemWorld {
    ui::FontCell fonts{builtin_fonts()};
    hud::RewardBoxState box;

    Box() {
        add_item(kCache).name = "Hunter's Cache";
        for (std::uint32_t k = 0; k < 20; ++k) {
            rules::ItemData& d = add_item(kFirstReward + k);
            d.name = "Reward " + std::to_string(k);
            d.icon_sheet = "item_icons.dds";
        }
        publish();
        box.box_item = put_in_bag(kCache, 0, 0);
        box.required = 2;
        for (std::uint64_t k = 0; k < 20; ++k)
            box.entries.push_back({k, kFirstReward + static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k + 1)});
    }
    std::vector<std::string> texts(std::uint32_t w = 1024, std::uint32_t h = 768) {
        list.clear();
        draw_reward_box_window(list, *state, box, fonts, w, h);
        std::vector<std::string> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t->text.str());
        return out;
    }
    bool has(const std::vector<std::string>& t, std::string_view s) { return std::find(t.begin(), t.end(), s) != t.end(); }
    // The fill of the button with this label: the quad drawn just before its text.
    std::uint32_t button_fill(std::string_view label) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && t->text == label)
                for (std::size_t j = i; j-- > 0;)
                    if (const auto* img = std::get_if<ui::ImageCmd>(&list[j]);
                        img && img->name.empty() && img->corners[2].x - img->corners[0].x > 4 &&
                        img->corners[2].y - img->corners[0].y > 4)
                        return img->colour;
        return 0;
    }
    ui::UiDrawList list;
};

TEST(RewardBoxDraw, PagesChoiceCountAndClaim) {
    Box b;
    EXPECT_EQ(count_selected_rewards(b.box), 0u);
    auto t = b.texts();
    EXPECT_TRUE(b.has(t, "Hunter's Cache"));
    EXPECT_TRUE(b.has(t, "Page 1 / 2"));
    EXPECT_TRUE(b.has(t, "Choose 2  \u00B7  0 selected"));
    // 1024 x 768: seven rows of two, so the first page shows rewards 0..13.
    EXPECT_TRUE(b.has(t, "Reward 13"));
    EXPECT_FALSE(b.has(t, "Reward 14"));
    EXPECT_TRUE(b.has(t, "\u00D71"));
    EXPECT_EQ(b.button_fill("Claim rewards"), 0xFF20282Bu);
    EXPECT_EQ(b.button_fill("\u2039"), 0xFF20282Bu);
    EXPECT_EQ(b.button_fill("\u203A"), 0xFF392D1Du);
    b.box.chosen[3] = 1;
    t = b.texts();
    EXPECT_TRUE(b.has(t, "Choose 2  \u00B7  1 selected"));
    EXPECT_TRUE(b.has(t, "\u00D74  \u00B7  Selected"));
    EXPECT_EQ(b.button_fill("Claim rewards"), 0xFF20282Bu);
    b.box.chosen[15] = 1;
    b.texts();
    EXPECT_EQ(count_selected_rewards(b.box), 2u);
    EXPECT_EQ(b.button_fill("Claim rewards"), 0xFF392D1Du);
    // Three chosen (never by the window itself) keeps the claim disabled.
    b.box.chosen[0] = 1;
    b.texts();
    EXPECT_EQ(b.button_fill("Claim rewards"), 0xFF20282Bu);
    // A page past the last shows the last.
    b.box.page = 7;
    t = b.texts();
    EXPECT_TRUE(b.has(t, "Page 2 / 2"));
    EXPECT_TRUE(b.has(t, "Reward 19"));
    EXPECT_EQ(b.button_fill("\u203A"), 0xFF20282Bu);
    EXPECT_EQ(b.button_fill("\u2039"), 0xFF392D1Du);
    // The hint replaces the page.
    b.box.status = hud::kRewardSwapHint;
    t = b.texts();
    EXPECT_TRUE(b.has(t, hud::kRewardSwapHint));
    EXPECT_FALSE(b.has(t, "Page 2 / 2"));
}

// Entries lower than 43 px show no count line; an item the table lacks keeps
// its place empty.
TEST(RewardBoxDraw, ShortEntriesAndUnknownItems) {
    Box b;
    struct Case {
        std::uint32_t w, h;
        bool count_line;
    };
    for (const Case& c : {Case{1024, 768, true}, Case{400, 220, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const hud::RewardBoxLayout l = hud::reward_box_layout(c.w, c.h);
        EXPECT_EQ(l.row_height - 6 >= 43, c.count_line);
        const auto t = b.texts(c.w, c.h);
        EXPECT_TRUE(b.has(t, "Reward 0"));
        EXPECT_EQ(b.has(t, "\u00D71"), c.count_line);
    }
    b.box.entries[1].item_id = 0x9999;
    const auto t = b.texts();
    EXPECT_TRUE(b.has(t, "Reward 0"));
    EXPECT_TRUE(b.has(t, "Reward 2"));
    EXPECT_FALSE(b.has(t, "\u00D72"));
    // Entry 2 stays in its own cell (row 1, column 0).
    const ui::UiRect cell2 = hud::reward_box_layout(1024, 768).cell(2);
    const auto* name = [&]() -> const ui::TextCmd* {
        for (const ui::UiDrawCmd& c : b.list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == "Reward 2") return x;
        return nullptr;
    }();
    ASSERT_NE(name, nullptr);
    EXPECT_GE(name->y, cell2.top);
    EXPECT_LT(name->y, cell2.bottom);
    EXPECT_LT(name->x, cell2.right);
    EXPECT_GT(name->x, cell2.left);
}

}  // namespace
}  // namespace vanto::inven::test
