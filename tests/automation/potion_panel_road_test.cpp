// The automatic potion's HUD button and window through the game screen's
// input pass: clicks open and close the window, change the settings and
// write them to vanto_auto.ini at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/automation_panels.hpp"
#include "automation/potion_panel.hpp"
#include "client/game_screen.hpp"
#include "game/automation_stage.hpp"
#include "platform/files.hpp"
#include "settings/auto_settings.hpp"
#include "support/temp_dir.hpp"

namespace vanto::automation {
namespace potion_panel_road_test {

using namespace game::automation_stage;

constexpr std::uint32_t kBig = 0x00090002;    // HP, heals 800, in two entries
constexpr std::uint32_t kSmall = 0x000A0002;  // HP, heals 300

class PotionPanelRoad : public AutomationStage {
protected:
    test::TempDir root;
    std::filesystem::path file() const { return root.path() / settings::kAutoFileName; }

    void enter_at(std::int32_t w, std::int32_t h) {
        ASSERT_NO_FATAL_FAILURE(enter_stage());
        screen->set_view_size(w, h);
        // The stage saves into a client root of the test's own.
        st->settings.auto_potion.path = file();
        auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
        for (const auto& [id, heal] : {std::pair{kBig, 800}, std::pair{kSmall, 300}}) {
            rules::ItemData d;
            d.id = id;
            d.item_type = game::kPotionItemType;
            d.has_potion = true;
            d.potion_kind = id == kBig ? 4 : 1;
            d.potion_amount = static_cast<std::uint16_t>(heal);
            d.potion_cooldown = id == kBig ? 10 : 0;
            logic->items.insert(id, d);
        }
        st->logic = logic;
        steps(2, 0.02f);
    }
    const PotionPanelState& panel() const { return st->services.find<AutomationPanels>()->potion_panel(); }
    PotionWindowLayout layout() const { return auto_potion_window_layout(1280, 720, false); }
    std::string saved() const {
        auto bytes = platform::read_file(file());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    const settings::AutoPotionSettings& cfg() const { return st->settings.auto_potion.settings; }
};

TEST(PotionButtonPlace, PointerLayoutGeometry) {
    struct Case {
        std::uint32_t w;
        float cx, cy, r;
    };
    const Case cases[] = {{1279, 512, 19.5f, 15.5f}, {1280, 539, 21, 17}, {200, 5 * 33 + 4 * 31 + 18, 19.5f, 15.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const PotionButtonPlace b = auto_potion_button_rect(PotionView{}, c.w, 720);
        EXPECT_FLOAT_EQ(b.cx, c.cx);
        EXPECT_FLOAT_EQ(b.cy, c.cy);
        EXPECT_FLOAT_EQ(b.r, c.r);
    }
}

TEST(PotionWindowPlace, ScaleAndCorner) {
    struct Case {
        bool touch;
        ui::UiRect panel;
    };
    const Case cases[] = {{false, ui::UiRect::from_xywh(758, 384, 404, 312)},
                          {true, ui::UiRect::from_xywh(657, 306, 606, 468)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.touch);
        const PotionWindowLayout l = auto_potion_window_layout(1920, 1080, c.touch);
        EXPECT_FLOAT_EQ(l.panel.left, c.panel.left);
        EXPECT_FLOAT_EQ(l.panel.top, c.panel.top);
        EXPECT_FLOAT_EQ(l.panel.width, c.panel.width);
        EXPECT_FLOAT_EQ(l.panel.height, c.panel.height);
    }
}

TEST_F(PotionPanelRoad, TheButtonOpensOnAReleaseWhereThePressBegan) {
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    const float r = 17;
    // Pressed 1.2 r from the centre, released 2 r away: nothing opens.
    mouse(539 + 1.2f * r, 21, ui::kButtonPressed | ui::kButtonHeld);
    EXPECT_TRUE(panel().press_captured);
    mouse(539 + 2 * r, 21, ui::kButtonReleased);
    EXPECT_FALSE(panel().window_open);
    EXPECT_FALSE(panel().press_captured);
    // A press elsewhere released on the button opens nothing either.
    mouse(700, 400, ui::kButtonPressed | ui::kButtonHeld);
    mouse(539, 21, ui::kButtonReleased);
    EXPECT_FALSE(panel().window_open);
    click(539 + 1.2f * r, 21);
    EXPECT_TRUE(panel().window_open);
    // Escape closes it.
    ui::FrameInput esc = idle_input(0.02f);
    esc.keys[kEscapeScanCode] = ui::kKeyPressed;
    step(esc);
    EXPECT_FALSE(panel().window_open);
}

TEST_F(PotionPanelRoad, OneClickOnHpMinusWritesTheSection) {
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    click(539, 21);
    ASSERT_TRUE(panel().window_open);
    click(layout().rows[0].minus);
    EXPECT_EQ(saved(),
              "[AutoPotion Ann]\r\nOn = 0\r\nHP = 45, 4294967295\r\nMP = 30, 4294967295\r\nSP = 0, 4294967295\r\n");
    click(layout().toggle);
    EXPECT_TRUE(cfg().on);
    EXPECT_EQ(settings::load_auto_settings(root.path(), "Ann").potion, cfg());
}

TEST_F(PotionPanelRoad, MarksMoveInStepsOfFiveBetweenOffAndNinetyFive) {
    struct Case {
        std::uint8_t from;
        bool plus;
        std::uint8_t to;
    };
    const Case cases[] = {{3, false, 0}, {0, false, 0}, {93, true, 95}, {95, true, 95}, {50, true, 55}};
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    click(539, 21);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << (c.plus ? " +" : " -"));
        st->settings.auto_potion.settings.marks[1] = c.from;
        click(c.plus ? layout().rows[1].plus : layout().rows[1].minus);
        EXPECT_EQ(cfg().marks[1], c.to);
        EXPECT_EQ(settings::load_auto_settings(root.path(), "Ann").potion.marks[1], c.to);
    }
}

TEST_F(PotionPanelRoad, ThePotionBoxCyclesFromAutomaticThroughTheBagsPotions) {
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    fill_bag({{kSmall, 0, 0}, {kBig, 1, 0}, {kMana, 2, 0}, {kBig, 3, 0}});
    click(539, 21);
    for (std::uint32_t want : {kBig, kSmall, settings::kNoPotionItem, kBig}) {
        click(layout().rows[0].potion);
        EXPECT_EQ(cfg().items[0], want);
        EXPECT_EQ(settings::load_auto_settings(root.path(), "Ann").potion.items[0], want);
    }
    // A chosen potion that left the bag goes back to automatic.
    fill_bag({{kSmall, 0, 0}});
    click(layout().rows[0].potion);
    EXPECT_EQ(cfg().items[0], settings::kNoPotionItem);
}

TEST_F(PotionPanelRoad, PressesOutsideThePanelClose) {
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    click(539, 21);
    const ui::UiRect p = layout().panel;
    // Pressed inside, released outside: stays open.
    mouse(p.left + 10, p.top + 60, ui::kButtonPressed | ui::kButtonHeld);
    mouse(p.left - 40, p.top + 60, ui::kButtonReleased);
    EXPECT_TRUE(panel().window_open);
    click(p.left - 40, p.top + 60);
    EXPECT_FALSE(panel().window_open);
    click(539, 21);
    click(layout().close);
    EXPECT_FALSE(panel().window_open);
}

TEST_F(PotionPanelRoad, TheCommonCloseClosesIt) {
    ASSERT_NO_FATAL_FAILURE(enter_at(1280, 720));
    click(539, 21);
    ASSERT_TRUE(panel().window_open);
    game::close_game_windows(*st);
    EXPECT_FALSE(panel().window_open);
}

}  // namespace potion_panel_road_test
}  // namespace vanto::automation
