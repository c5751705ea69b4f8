// The kill-streak banner's frames: the stages shown at an age, their scale
// and opacity, the slots without a picture, the banner's place.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "battle/pk_combo.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"

namespace vanto::battle {
namespace pk_combo_test {

constexpr std::uint32_t kW = 1024, kH = 768;

struct Quad {
    float left, top, width, height;
    std::uint32_t alpha;
    std::string name;
};

class PkCombo : public ::testing::Test {
protected:
    game::GameState game;
    ui::UiConfig config;
    void SetUp() override {
        for (std::string_view id : {"PK_COMBO_DOUBLE_KILL", "PK_COMBO_MASTER_KILL", "PK_COMBO_OWNAGE"}) {
            ui::ControlCfg c;
            c.texture = std::string(id) + ".tga";
            c.rect = ui::UiRect::from_xywh(0, 0, 200, 50);
            c.texture_rect = ui::UiRect::from_xywh(0, 0, 1, 1);
            config[std::string(id)] = c;
        }
        ui::ControlCfg place;
        place.rect = ui::UiRect::from_xywh(0, 200, 1, 1);
        config["PKCOMBO_DISPLAY_POSITION"] = place;
    }
    std::vector<Quad> draw() {
        ui::UiDrawList list;
        draw_pk_combo_banner(game, config, kW, kH, list);
        std::vector<Quad> out;
        for (const ui::UiDrawCmd& c : list) {
            const auto& i = std::get<ui::ImageCmd>(c);
            out.push_back({i.corners[0].x, i.corners[0].y, i.corners[2].x - i.corners[0].x,
                           i.corners[2].y - i.corners[0].y, i.colour >> 24, std::string(i.name)});
        }
        return out;
    }
    float anchor_x() {
        const math::Vec3 p = game.own_actor.position;
        const math::Vec4 c = math::transform({p.x, p.y + 15, p.z, 1},
                                             render::camera_view_projection(game::game_camera_inputs(game), kW, kH));
        return (c.x / c.w * 0.5f + 0.5f) * kW;
    }
};

TEST_F(PkCombo, TheStagesShownAtAnAge) {
    struct Case {
        float age;
        std::vector<std::pair<float, std::uint32_t>> layers;  // scale, alpha byte
    };
    const Case cases[] = {
        {0.05f, {{2.4f, 100}}},
        {1.0f, {{1.0f, 100}}},
        {3.25f, {{1.0f, 80}, {0.7f, 100}, {0.5f, 255}}},
        {3.45f, {{0.7f, 40}, {0.5f, 204}}},
        {3.7f, {}},
    };
    for (const Case& c : cases) {
        game.tick.kill_streak[3] = {true, c.age};
        const auto quads = draw();
        ASSERT_EQ(quads.size(), c.layers.size()) << c.age;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_NEAR(quads[i].width, 200 * c.layers[i].first, 1e-3f) << c.age;
            EXPECT_NEAR(quads[i].height, 50 * c.layers[i].first, 1e-3f) << c.age;
            EXPECT_EQ(quads[i].alpha, c.layers[i].second) << c.age << " " << i;
            // Centred on the anchor and on the banner's middle line.
            EXPECT_EQ(quads[i].left, std::round(anchor_x() - quads[i].width / 2)) << c.age;
            EXPECT_NEAR(quads[i].top + quads[i].height / 2, 200 + 25, 1e-3f) << c.age;
        }
    }
}

TEST_F(PkCombo, ASlotWithoutItsPictureDrawsNothingAndTheOthersDraw) {
    game.tick.kill_streak[1] = {true, 1.0f};  // PK_COMBO_TRIPLE_KILL is missing
    EXPECT_TRUE(draw().empty());
    game.tick.kill_streak[0] = {true, 1.0f};
    game.tick.kill_streak[12] = {true, 1.0f};
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].name, "PK_COMBO_DOUBLE_KILL.tga");
    EXPECT_EQ(quads[1].name, "PK_COMBO_OWNAGE.tga");
}

TEST_F(PkCombo, WithTheCharacterBehindTheCameraTheBannerIsCentred) {
    // The camera right over the character, looking down steeply: the point
    // 15 above the character lies behind it.
    game.camera_distance = 0.0f;
    game.camera_pitch = 1.25f;
    const math::Vec3 p = game.own_actor.position;
    const math::Vec4 c = math::transform({p.x, p.y + 15, p.z, 1},
                                         render::camera_view_projection(game::game_camera_inputs(game), kW, kH));
    ASSERT_LE(c.w, 0.001f);
    game.tick.kill_streak[3] = {true, 1.0f};
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].left, kW / 2.0f - 100);
}

TEST_F(PkCombo, WithoutThePositionControlTheTopIs140OfThe768) {
    config.erase("PKCOMBO_DISPLAY_POSITION");
    game.tick.kill_streak[3] = {true, 1.0f};
    const auto quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].top, 140.0f * kH / 768, 1e-3f);
}

}  // namespace pk_combo_test
}  // namespace vanto::battle
