// The basic information, the buff HUD and the damage figures as pictures,
// drawn from the sample client's interface controls, pictures and skill
// table: a pointer screen of 1024 x 768 and a touch screen of 1280 x 720 with
// the bars, the badge, effect icons in the three gauge colours, the clock at a
// fixed time, status icons with one tooltip, the premium badge and a row of
// damage figures; and the removal confirm over them. VANTO_UPDATE_GOLDENS=1
// writes them anew; look at them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "hud/buff_ui.hpp"
#include "hud/damage.hpp"
#include "hud/hud_panels.hpp"
#include "render/mtf.hpp"
#include "rules/skills.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_info.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_picture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::client {
namespace info_golden_test {

struct InfoPicture {
    test::TempDir dir;
    data::DataKeys keys = sample::sample_data_keys();
    ui::UiConfig config;
    rules::SkillTable skills;
    hud::EffectMap effects;
    hud::ServerEvents events;
    ui::InputGate gate;
    hud::BuffHudState state;
    hud::IconGridScratch grid;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    bool touch = false;

    InfoPicture() {
        EXPECT_TRUE(sample::write_sample_client(dir.path()).has_value());
        config = ui::load_ui_config(dir.path(), "Common", keys);
        skills = rules::load_skill_table(dir.path(), keys);
        const std::uint32_t stoneskin = sample::kSampleStoneskinSkill, oath = sample::kSampleOathSkill;
        // Red, yellow and green gauges, and a buff of group 2 (always full).
        effects[1] = hud::EffectRecord{{}, stoneskin, 6.0f, 30.0f, 0};     // 6 of 30: red
        effects[14] = hud::EffectRecord{{}, oath, 40.0f, 60.0f, 0};    // 40 of 60: green
        effects[15] = hud::EffectRecord{{}, stoneskin, 15.0f, 30.0f, 0};   // 15 of 30: yellow
        effects[18] = hud::EffectRecord{{}, oath, 1.0f, 60.0f, 0};
        events.exp_rate = 1.5f;
        events.power_hour = hud::PowerHour{1, 1, 1, 0, 59, 2.0f, 0.0f};
        events.speed_mask = 2;
        events.attack_speed_bonus = 15;
        events.premium = 1;
        events.premium_expiry = 1797124025 + 90061;
    }
    hud::InfoView view() const {
        hud::InfoView v;
        v.config = &config;
        v.hud.touch_layout = touch;
        v.effects = &effects;
        v.skills = &skills;
        v.events = &events;
        v.gate = &gate;
        v.points = {700, 1500, 1500, 1500, 20, 80, 40, 100};
        v.exp = 4527;
        v.exp_needed = 10000;
        v.level = 37;
        v.display_cp = true;
        v.wall = platform::WallClock::time_point(std::chrono::seconds(1797124025));
        return v;
    }
    ui::UiDrawList draw(std::uint32_t w, std::uint32_t h) {
        ui::UiDrawList list;
        const hud::InfoView v = view();
        // A row of figures across the middle: a critical red hit, a blue one
        // on the own character, an absorbed and a missed blow.
        const hud::DamageFigure figures[] = {{1, w * 0.3f, h * 0.5f, 0, 0.0f, 57, 0x2, 1},
                                             {1, w * 0.45f, h * 0.5f, 10, 0.25f, -1234, 0, 0},
                                             {1, w * 0.6f, h * 0.5f, 0, 0.0f, 0, 0x180, 1},
                                             {1, w * 0.7f, h * 0.5f, 0, 0.5f, 0, 0, 1}};
        hud::draw_damage_numbers(list, figures, config);
        hud::draw_basic_info(list, v, fonts, w, h, grid);
        hud::BuffHudContext ctx{v, state, grid, [](std::uint16_t, std::uint16_t) { return false; }, nullptr};
        hud::draw_buff_hud(list, ctx, fonts, w, h);
        return list;
    }
    // The list over a grey-green ground with the sample folder's own textures.
    std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h) {
        const ui::UiDrawList list = draw(w, h);
        const test::FolderTextures textures(dir.path(), render::mtf_keys_from(keys));
        return test::ui_picture(list, w, h, textures.source(), fonts, 0xFF2A3A30u);
    }
};

struct InfoCase {
    const char* golden;
    std::uint32_t width, height;
    bool touch;
    std::function<void(InfoPicture&)> set_up;
};

TEST(InfoGolden, PicturesMatchTheStoredPngs) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    const InfoCase cases[] = {
        // The pointer over the first status icon.
        {"info_hud_pointer_1024x768.png", 1024, 768, false,
         [](InfoPicture& p) {
             const hud::StatusIconCell cell = hud::layout_status_icons(p.view(), 1024, 768, p.grid)[0];
             p.state.cursor = {cell.rect.left + 4, cell.rect.bottom - 2};
         }},
        // The confirm hides the rest of the buff HUD; the bars and figures stay under it.
        {"info_hud_touch_1280x720.png", 1280, 720, true,
         [](InfoPicture& p) {
             p.state.removal_open = 1;
             p.state.removal_slot = 15;
             p.state.removal_skill = sample::kSampleStoneskinSkill;
             p.state.pressed = hud::kConfirmYes;
         }},
        {"info_hud_premium_1280x720.png", 1280, 720, true,
         [](InfoPicture& p) { p.state.premium_tap = platform::SteadyClock::time_point{}; }},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.golden);
        InfoPicture p;
        p.touch = c.touch;
        c.set_up(p);
        EXPECT_EQ(test::check_golden(c.golden, p.picture(c.width, c.height), c.width, c.height), "");
    }
}

}  // namespace info_golden_test
}  // namespace vanto::client
