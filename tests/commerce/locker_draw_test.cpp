// The locker window's picture on draw lists: nothing while closed, the locked
// tabs' covers, missing items, stack counts, the gold buttons, the scroll bar,
// the dialogs' texts and the tab hints.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "commerce/locker.hpp"
#include "commerce/locker/view/locker_window.hpp"
#include "game/game_state.hpp"
#include "render/mtf.hpp"
#include "rules/logic.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/ui_picture.hpp"
#include "support/draw_lists.hpp"
#include "support/sample_client_root.hpp"
#include "support/store_items.hpp"
#include "ui/font.hpp"

namespace vanto::commerce {
namespace locker_draw_test {

constexpr std::uint32_t kLockerDrawPile = 0x00000190;    // piles to 20
constexpr std::uint32_t kLockerDrawSingle = 0x00000191;  // never piles
constexpr std::uint32_t kLockerDrawUnknown = 0x00000192;  // not in the item table

ui::FontSystem locker_draw_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

class LockerDrawing : public ::testing::Test {
protected:
    game::GameState state;
    LockerState s;
    game::LockerMove hold;
    ui::FontCell fonts{locker_draw_fonts()};
    ui::UiDrawList list;
    bool touch = false;
    inven::TooltipUi tips{nullptr, nullptr, nullptr, &fonts};
    LockerTooltipCache tip_cache;

    void SetUp() override {
        auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
        rules::ItemData pile;
        pile.id = kLockerDrawPile;
        pile.name = "pile";
        pile.max_stack = 20;
        pile.storage_flags = 2;
        pile.icon_sheet = "item_icon_sample.png";
        logic->items.insert(pile.id, pile);
        rules::ItemData single = pile;
        single.id = kLockerDrawSingle;
        single.max_stack = 1;
        single.name = "single";
        logic->items.insert(single.id, single);
        state.logic = std::move(logic);
        state.inventory.money = 5000;
        s.opener = kLockerOpen;
        s.tab_headers[0] = {1, 0};
    }
    void draw(std::uint32_t w = 1024, std::uint32_t h = 768) {
        list = draw_locker_window(
            LockerDrawEnv{state, s, hold, fonts, nullptr, 0.25f, touch, w, h, &tips, &tip_cache});
    }
    const ui::TextCmd* text_with_colour(std::string_view text, std::uint32_t colour) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text && t->colour == colour) return t;
        return nullptr;
    }
    // The first untextured quad of that colour (a panel's fill).
    std::optional<ui::UiRect> quad_of(std::uint32_t colour) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour)
                return ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
        return std::nullopt;
    }
    std::size_t quads_of(std::uint32_t colour) {
        std::size_t n = 0;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == colour) ++n;
        return n;
    }
};

TEST_F(LockerDrawing, ClosedDrawsNothing) {
    s.opener = kLockerClosed;
    draw();
    EXPECT_TRUE(list.empty());
    s.opener = kLockerOpen;
    draw();
    EXPECT_FALSE(list.empty());
    EXPECT_TRUE(test::has_text(list, "Locker"));
}

TEST_F(LockerDrawing, LockedTabsAreCoveredWithHowToUnlockThem) {
    struct Row {
        std::uint32_t tab;
        std::string_view text;
    };
    for (const Row r : {Row{3, "Use a Locker Expansion card"}, Row{4, "Premium only"}}) {
        SCOPED_TRACE(r.tab);
        s.current_tab = r.tab;
        s.tabs[r.tab] = {test::store::bag_record(kLockerDrawSingle, 1, 0, 0)};
        draw();
        EXPECT_TRUE(test::has_text(list, r.text));
        EXPECT_EQ(quads_of(0x7D000000), 1u);
    }
    s.tab_rental[2].active = 1;
    s.current_tab = 3;
    draw();
    EXPECT_FALSE(test::has_text(list, "Use a Locker Expansion card"));
}

TEST_F(LockerDrawing, MissingItemsAndStackCounts) {
    s.tabs[0] = {test::store::bag_record(kLockerDrawUnknown, 7, 0, 0), test::store::bag_record(kLockerDrawPile, 1, 1, 0),
                 test::store::bag_record(kLockerDrawSingle, 1, 2, 0)};
    draw();
    EXPECT_EQ(quads_of(locker_colour::kMissingItem), 1u);
    EXPECT_FALSE(test::has_text(list, "7")) << "a missing item has no count";
    EXPECT_NE(text_with_colour("1", 0xFFFFFFFF), nullptr) << "a pile of one shows 1";
    std::size_t ones = 0;
    for (const std::string& t : test::texts_of(list)) ones += t == "1";
    EXPECT_EQ(ones, 3u) << "shadow and text of the pile, and the tab label; none for the single item";
}

TEST_F(LockerDrawing, GoldButtonsFollowTheGoldTheLockAndTheWait) {
    using namespace locker_colour;
    draw();
    EXPECT_NE(text_with_colour("Withdraw", kDisabledText), nullptr) << "nothing to withdraw";
    EXPECT_NE(text_with_colour("Deposit", kButtonText), nullptr);
    s.gold = 2400;
    draw();
    EXPECT_NE(text_with_colour("Withdraw", kButtonText), nullptr);
    EXPECT_TRUE(test::has_text(list, "2,400"));
    s.locked = 1;
    draw();
    EXPECT_NE(text_with_colour("Withdraw", kButtonText), nullptr) << "the lock feature is off";
    s.lock_enabled = 1;
    draw();
    EXPECT_NE(text_with_colour("Deposit", kDisabledText), nullptr);
    EXPECT_NE(text_with_colour("Withdraw", kDisabledText), nullptr);
}

TEST_F(LockerDrawing, TheScrollBarAppearsOnlyForMoreRowsThanShown) {
    draw();
    EXPECT_EQ(quads_of(0xFF202326), 0u) << "4 rows, 6 shown";
    state.inventory.bag_value = 46;
    draw();
    EXPECT_EQ(quads_of(0xFF202326), 1u);
    // The thumb: the one quad of the thumb colour as narrow as the track.
    const float s13 = 768.0f / 620;
    std::vector<float> thumbs;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == 0xFFB0955F &&
                                                          std::abs(i->corners[1].x - i->corners[0].x - 5 * s13) < 0.01f)
            thumbs.push_back(i->corners[2].y - i->corners[0].y);
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_NEAR(thumbs[0], std::max(6.0f / 50 * 215 * s13, 12.0f), 0.01f);
}

TEST_F(LockerDrawing, TheHelpLineAndTheStatusLine) {
    draw();
    EXPECT_TRUE(test::has_text_starting(list, "Drag items between"));
    touch = true;
    draw();
    EXPECT_FALSE(test::has_text_starting(list, "Drag items between")) << "no help text by touch";
    hold.message = "Unable to store item due to full storage limit.";
    hold.message_shown = 1;
    hold.message_error = 1;
    draw();
    EXPECT_NE(text_with_colour(hold.message, locker_colour::kError), nullptr);
}

TEST_F(LockerDrawing, TheAmountDialogShowsItsValueAndKeys) {
    s.dialog_purpose = kDepositDialog;
    s.amount_text = "1234567";
    draw();
    EXPECT_TRUE(test::has_text(list, "1,234,567|"));
    EXPECT_TRUE(test::has_text(list, "Max"));
    EXPECT_TRUE(test::has_text(list, "Bag 5,000"));
    EXPECT_NE(text_with_colour("OK", locker_colour::kButtonText), nullptr);
    s.amount_text.clear();
    draw();
    EXPECT_TRUE(test::has_text(list, "|"));
    EXPECT_NE(text_with_colour("OK", locker_colour::kDisabledText), nullptr);
    s.dialog_purpose = kLockKeyDialog;
    s.amount_text = "1234";
    draw();
    EXPECT_TRUE(test::has_text(list, "****|"));
    EXPECT_TRUE(test::has_text(list, "C"));
    EXPECT_FALSE(test::has_text(list, "Max"));
    EXPECT_FALSE(test::has_text_starting(list, "1234"));
    // The split hint names the target's stack, and goes with it.
    s.dialog_purpose = kSplitDialog;
    s.dialog_tab = 0;
    s.dialog_x = 1;
    s.amount_text.clear();
    s.tabs[0] = {test::store::bag_record(kLockerDrawPile, 10, 1, 0)};
    draw();
    EXPECT_TRUE(test::has_text(list, "Stack 10"));
    s.tabs[0].clear();
    draw();
    EXPECT_FALSE(test::has_text_starting(list, "Stack"));
}

TEST_F(LockerDrawing, CardPromptAndExpansionChoiceTexts) {
    s.opener = kLockerCardPrompt;
    draw();
    EXPECT_TRUE(test::has_text_starting(list, "Emergency locker card"));
    EXPECT_TRUE(test::has_text(list, "Yes"));
    EXPECT_TRUE(test::has_text(list, "No"));
    s.opener = kLockerExpansionChoice;
    s.tab_rental[0] = {1, 1741943100};
    draw();
    EXPECT_TRUE(test::has_text(list, "Locker 2"));
    EXPECT_TRUE(test::has_text(list, "until 2025-03-14"));
    EXPECT_TRUE(test::has_text(list, "not in use"));
}

TEST_F(LockerDrawing, TabHintsShowTheExpiryAndStayInsideOnTheRightAndBottom) {
    s.tab_rental[0] = {1, 1741943100};
    const LockerLayout L = layout_locker_window(s, false, 1024, 768);
    s.last_cursor = {L.tabs[1].left + 2, L.tabs[1].top + 2};
    draw();
    EXPECT_TRUE(test::has_text(list, "until 2025-03-14 09:05"));
    s.last_cursor = {L.tabs[2].left + 2, L.tabs[2].top + 2};
    draw();
    EXPECT_TRUE(test::has_text(list, "Unable to Apply"));
    // A pointer out of the tabs and grids shows nothing.
    s.last_cursor = {5, 5};
    draw();
    EXPECT_FALSE(test::has_text(list, "Available"));
    EXPECT_FALSE(test::has_text(list, "Unable to Apply"));
}

// The information panel: the selected item's tooltip centred over a dimmed
// screen, shrunk on a screen lower than it and still centred there; the
// amount dialog draws instead of it.
TEST_F(LockerDrawing, TheInformationPanelCentresTheSelectedItemsTooltip) {
    constexpr std::uint32_t kPanelFill = 0xE80C0F14;
    s.tabs[0] = {test::store::bag_record(kLockerDrawPile, 17, 2, 1)};
    s.selection = LockerSlotRef::locker(0, 2, 1);
    s.info_open = 1;
    draw();
    const auto full = quad_of(kPanelFill);
    ASSERT_TRUE(full);
    EXPECT_TRUE(test::has_text(list, "pile"));
    // A screen as high as the panel leaves it 16 pixels too little.
    const auto low = static_cast<std::uint32_t>(full->height);
    for (const std::uint32_t h : {768u, low}) {
        SCOPED_TRACE(h);
        draw(1024, h);
        const auto dim = quad_of(0x80000000);
        ASSERT_TRUE(dim);
        EXPECT_EQ(dim->width, 1024.0f);
        EXPECT_EQ(dim->height, static_cast<float>(h));
        const auto panel = quad_of(kPanelFill);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->left, std::floor((1024 - panel->width) / 2));
        EXPECT_EQ(panel->top, std::floor((static_cast<float>(h) - panel->height) / 2));
        if (h == low) EXPECT_LT(panel->height, full->height) << "shrunk";
        else EXPECT_EQ(panel->height, full->height);
    }
    s.dialog_purpose = kDepositDialog;
    draw();
    EXPECT_FALSE(quad_of(kPanelFill)) << "one overlay at a time";
    EXPECT_FALSE(quad_of(0x80000000));
}

// Hovering an item shows its tooltip 18 pixels right of and below the
// pointer, kept 4 pixels inside the screen; each item shows its own tooltip
// (the kept one follows the item); an empty cell and a drag show none.
TEST_F(LockerDrawing, HoverTooltipsFollowThePointerAndStayInside) {
    constexpr std::uint32_t kPanelFill = 0xE80C0F14;
    s.tabs[0] = {test::store::bag_record(kLockerDrawPile, 17, 2, 1), test::store::bag_record(kLockerDrawSingle, 1, 0, 0)};
    state.inventory.bag = {test::store::bag_record(kLockerDrawSingle, 1, 5, 3)};
    const LockerLayout L = layout_locker_window(s, false, 1024, 768);
    const auto locker_cell = [&](float x, float y) {
        return ui::UiPoint{L.locker_origin.x + (x + 0.5f) * L.cell, L.locker_origin.y + (y + 0.5f) * L.cell};
    };
    struct Case {
        const char* what;
        ui::UiPoint at;
        const char* name;  // none: no tooltip
    } cases[] = {
        {"the stack in the locker", locker_cell(2, 1), "pile"},
        {"the single item beside it", locker_cell(0, 0), "single"},
        {"the bag's last visible row", {L.bag_origin.x + 5.5f * L.cell, L.bag_origin.y + 3.5f * L.cell}, "single"},
        {"the stack again", locker_cell(2, 1), "pile"},
        {"an empty cell", locker_cell(5, 3), nullptr},
        {"the top-left corner of the screen", {1, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.last_cursor = c.at;
        draw();
        const auto panel = quad_of(kPanelFill);
        if (!c.name) {
            EXPECT_FALSE(panel);
            continue;
        }
        ASSERT_TRUE(panel);
        EXPECT_TRUE(test::has_text(list, c.name));
        EXPECT_FALSE(test::has_text(list, std::string_view(c.name) == "pile" ? "single" : "pile"));
        EXPECT_GE(panel->left, 4.0f);
        EXPECT_LE(panel->right, 1024.0f - 4);
        EXPECT_LE(panel->bottom, 768.0f - 4);
        EXPECT_EQ(panel->left, std::min(c.at.x + 18, 1024 - panel->width - 4));
        EXPECT_EQ(panel->top, std::min(c.at.y + 18, 768 - panel->height - 4));
    }
    // A drag under way shows no tooltip.
    s.last_cursor = locker_cell(2, 1);
    s.pressed_cell = LockerSlotRef::locker(0, 2, 1);
    s.dragged = 1;
    draw();
    EXPECT_FALSE(quad_of(kPanelFill));
}

TEST(LockerDates, FourDigitYearsOrDashes) {
    EXPECT_EQ(format_locker_date(1741943100), "2025-03-14 09:05");
    EXPECT_EQ(format_locker_date(0), "1970-01-01 00:00");
    EXPECT_EQ(format_locker_date(std::numeric_limits<std::int64_t>::max()), "----");
    EXPECT_EQ(format_locker_date(-62167219201), "----") << "one second before year 0";
}

TEST_F(LockerDrawing, GoldenWindowsAndDialogs) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    s.gold = 2400;
    s.tab_rental[0] = {1, 1741943100};
    s.tabs[0] = {test::store::bag_record(kLockerDrawPile, 17, 2, 1), test::store::bag_record(kLockerDrawSingle, 1, 0, 0),
                 test::store::bag_record(kLockerDrawUnknown, 1, 5, 3)};
    state.inventory.bag = {test::store::bag_record(kLockerDrawPile, 3, 2, 0), test::store::bag_record(kLockerDrawSingle, 1, 0, 1)};
    s.selection = LockerSlotRef::locker(0, 2, 1);
    hold.message = "Unable to store item due to full storage limit.";
    hold.message_shown = 1;
    struct Case {
        const char* golden;
        std::uint32_t w, h;
        bool touch;
        std::uint16_t opener;
        std::uint32_t dialog;
        const char* amount;
        bool info = false;  // the selected item's information panel
    } cases[] = {{"locker_window_1024x768.png", 1024, 768, false, kLockerOpen, kNoLockerDialog, ""},
                 {"locker_window_touch_1280x720.png", 1280, 720, true, kLockerOpen, kNoLockerDialog, ""},
                 {"locker_deposit_1024x768.png", 1024, 768, false, kLockerOpen, kDepositDialog, "1200"},
                 {"locker_pin_1024x768.png", 1024, 768, false, kLockerOpen, kLockKeyDialog, "12"},
                 {"locker_card_prompt_1024x768.png", 1024, 768, false, kLockerCardPrompt, kNoLockerDialog, ""},
                 {"locker_expansion_1024x768.png", 1024, 768, false, kLockerExpansionChoice, kNoLockerDialog, ""},
                 {"locker_info_1024x768.png", 1024, 768, false, kLockerOpen, kNoLockerDialog, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        touch = c.touch;
        s.opener = c.opener;
        s.dialog_purpose = c.dialog;
        s.amount_text = c.amount;
        s.info_open = c.info ? 1 : 0;
        if (c.touch) s.selection = LockerSlotRef::locker(0, 2, 1);
        draw(c.w, c.h);
        const std::vector<std::uint8_t> picture = test::ui_picture(list, c.w, c.h, textures.source(), fonts);
        EXPECT_EQ(test::check_golden(c.golden, picture, c.w, c.h), "");
    }
}

}  // namespace locker_draw_test
}  // namespace vanto::commerce
