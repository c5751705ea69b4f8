// The aim overlay as pictures, over the sample client's first map so the
// decals follow its ground: a spot circle, a cone, a line, a lock out of reach
// and the cancel state (the wolf selected), at 640 x 360 with the program's built-in aim images.
// VANTO_UPDATE_GOLDENS=1 writes new pictures; look at them.
#include <gtest/gtest.h>

#include <string>

#include "game/characters.hpp"
#include "land/map_load.hpp"
#include "land/navi.hpp"
#include "platform/clock.hpp"
#include "render/mtf.hpp"
#include "skill/skill_aim_overlay.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"

namespace vanto::skill {
namespace skill_aim_golden_test {

constexpr std::uint32_t kW = 640, kH = 360;
constexpr std::uint32_t kWolf = 0x601, kBoar = 0x602;

struct AimPicture {
    game::GameState st;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    math::Vec3 own;

    AimPicture() {
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        platform::Clock clock;
        st.map = land::load_map_threaded({root.path(), root.keys(), clock}, land::MapId::from_parts(2, 1));
        const auto hit = land::navmesh_ground_height(*st.map.navigation_mesh, 10, 500, 10);
        own = hit ? math::Vec3{hit->x, hit->y, hit->z} : math::Vec3{10, 0, 10};
        st.own_id = 7;
        st.own_actor.position = own;
        st.own_actor.body_radius = 5;
        st.own_actor.label = "Ann";
        st.camera_yaw = 0.3f;
        st.camera_distance = 75.0f;
        const auto skill = [&](std::uint32_t id, std::uint32_t side, std::uint32_t shape, std::uint32_t area_kind,
                               std::uint16_t area, std::uint16_t range = 60) {
            rules::SkillData d;
            d.id = id;
            d.target_side = side;
            d.target_mode = shape;
            d.target_area = area_kind;
            d.base_range = range;  // reach range + 5
            d.levels[0].area = area;
            d.levels[0].cone_angle = 70;
            st.player_state.skills.insert(id, d);
            st.player_state.learned[id] = 0;
        };
        skill(1, 1, 4, 0, 15);  // a spot
        skill(2, 1, 1, 3, 25);  // a cone
        skill(3, 1, 2, 0, 30);  // a line
        skill(4, 1, 1, 0, 0, 30);  // one target, reach 35: past 15 units the limit is 28
        st.player_state.skill_bar.fill(game::kEmptySkillSlot);
        for (std::uint32_t i = 0; i < 4; ++i) st.player_state.skill_bar[i] = i + 1;
    }
    void creature(std::uint32_t key, std::string name, float dx, float dz) {
        const float x = own.x + dx, z = own.z + dz;
        const auto hit = land::navmesh_ground_height(*st.map.navigation_mesh, x, own.y + 50, z);
        game::FieldPlayer c = game::spawn_character_model(skin::SkinnedModel{}, {x, hit ? hit->y : own.y, z},
                                                          {0, 0, 1}, 5, 10, std::move(name));
        c.actor_kind = game::kKindMonster;
        c.body_radius = 6;
        c.points = 100;
        st.creature_map.insert_or_assign(key, std::move(c));
    }
};

TEST(SkillAimGolden, PicturesMatchTheStoredPngs) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    struct Case {
        const char* golden;
        AimInput input;
        float wolf_dx, wolf_dz;
    };
    const Case cases[] = {
        {"skill_aim_circle_640x360.png", {.slot = 0, .drag_x = 0.3f, .drag_y = -0.6f, .clock = 0.4f}, 20, 25},
        {"skill_aim_cone_640x360.png", {.slot = 1, .clock = 0.4f}, 15, 40},
        {"skill_aim_line_640x360.png", {.slot = 2, .drag_x = 0.2f, .drag_y = -0.9f, .clock = 0.4f}, 8, 45},
        {"skill_aim_out_of_range_640x360.png", {.slot = 3, .clock = 0.4f}, 30, 15},
        {"skill_aim_cancel_640x360.png", {.slot = 1, .clock = 0.4f, .cancel = true}, 15, 40},
    };
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        AimPicture p;
        ASSERT_TRUE(p.st.map.navigation_mesh);
        p.creature(kWolf, "Grey Wolf", c.wolf_dx, c.wolf_dz);
        p.creature(kBoar, "Boar", -18, 20);
        // The wolf is the selection: the one-target skill locks it, past its reach.
        p.st.input.selected_target = {1, kWolf, game::kKindMonster};
        ui::UiDrawList list;
        draw_skill_aim(p.st, c.input, p.fonts, list, kW, kH);
        ASSERT_FALSE(list.empty());
        const auto picture = test::ui_picture(list, kW, kH, textures.source(), p.fonts);
        EXPECT_EQ(test::check_golden(c.golden, picture, kW, kH), "");
    }
}

}  // namespace skill_aim_golden_test
}  // namespace vanto::skill
