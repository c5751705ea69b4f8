// The game world scene on a fixture world view: contact shadows, fog and the
// thunder sky, rain streaks, the effect models and the map's GPU buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "land/map_load.hpp"
#include "scene/world_scene.hpp"
#include "platform/clock.hpp"
#include "render/scene_renderer.hpp"
#include "skin/library.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::scene {
namespace world_scene_test {

WorldCharacter at(float x, float y, float z, std::uint16_t size = 10) {
    WorldCharacter c;
    c.position = {x, y, z};
    c.body_size = size;
    return c;
}

// The own character at the origin and the others as given.
struct Fixture {
    WorldCharacter own = at(0, 0, 0);
    std::vector<WorldCharacter> players, creatures;
    GameWorldView view() {
        GameWorldView v;
        v.own = &own;
        v.players = players;
        v.creatures = creatures;
        v.distance = 60;
        v.pitch = 0.4f;
        return v;
    }
};

// Exactly 420 units away in the horizontal plane is out, whatever the height;
// just inside is in, also far above.
TEST(ContactShadows, RangeIsHorizontalAndExclusive) {
    struct Case {
        float x, y, z;
        bool casts;
    } cases[] = {{420, 0, 0, false},   {420, 5000, 0, false}, {0, -300, 420, false}, {419.9f, 0, 0, true},
                 {0, 9000, 419.9f, true}, {296.98f, 0, 296.98f, true}, {297.0f, 0, 297.0f, false}};
    for (const Case& c : cases) {
        Fixture f;
        f.own.hide[0] = 1;  // only the other character may cast
        f.players.push_back(at(c.x, c.y, c.z));
        const GameWorldView v = f.view();
        EXPECT_EQ(collect_contact_shadows(v).size(), c.casts ? 1u : 0u) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(ContactShadows, RadiusFollowsTheBodySizeWithinItsBounds) {
    const std::pair<std::uint16_t, float> cases[] = {{0, 7}, {2, 7}, {4, 7.2f}, {10, 18}, {18, 32.4f}, {19, 34}, {100, 34}};
    for (const auto& [size, radius] : cases) EXPECT_FLOAT_EQ(contact_shadow_radius(size), radius) << size;
    // And the walk hands it on, at the drawn position (position + offset).
    Fixture f;
    f.own.body_size = 2;
    f.own.display_offset = {1, 2, 3};
    const GameWorldView v = f.view();
    ContactShadowWalk walk = start_contact_shadow_walk(v);
    const auto s = next_contact_shadow(walk);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->feet, (math::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(s->radius, 7);
    EXPECT_FALSE(next_contact_shadow(walk));
}

// The hidden, the shadowless state and a character without a model are skipped;
// the walk goes on past them into the next list.
TEST(ContactShadows, SkippedCharactersDoNotEndTheWalk) {
    Fixture f;
    f.own.state = kShadowlessState;
    WorldCharacter hidden = at(10, 0, 0);
    hidden.hide[1] = 1;
    WorldCharacter modelless = at(20, 0, 0);
    modelless.has_model = false;
    f.players = {hidden, modelless, at(30, 0, 0)};
    f.creatures = {at(40, 0, 0)};
    const GameWorldView v = f.view();
    ContactShadowWalk walk = start_contact_shadow_walk(v);
    std::vector<float> xs;
    while (auto s = next_contact_shadow(walk)) xs.push_back(s->feet.x);
    EXPECT_EQ(xs, (std::vector<float>{30, 40}));
    EXPECT_FALSE(next_contact_shadow(walk));  // finished walks stay finished
}

// 40 characters in range on a low-end adapter: the 8 nearest; at equal
// distance the own character comes first, then players, then creatures.
TEST(ContactShadows, LowEndTakesTheEightNearestInWalkOrderOnTies) {
    Fixture f;
    for (int i = 0; i < 20; ++i) f.creatures.push_back(at(0, 0, 10.0f + 10.0f * i, static_cast<std::uint16_t>(100 + i)));
    for (int i = 0; i < 19; ++i) f.players.push_back(at(10.0f + 10.0f * i, 0, 0, static_cast<std::uint16_t>(i)));
    // The own character at distance 0 and one player at 0 too.
    f.players[5].position = {0, 0, 0};
    GameWorldView v = f.view();
    v.low_end = true;
    const auto shadows = collect_contact_shadows(v);
    ASSERT_EQ(shadows.size(), 8u);
    // own (size 10 -> 18), player 5 (size 5 -> 9), then at 10: player 0 (7), creature 0 (34);
    // at 20: player 1 (7), creature 1 (34); at 30: player 2 (7), creature 2 (34).
    const float radii[] = {18, 9, 7, 34, 7, 34, 7, 34};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(shadows[i].w, radii[i]) << i;
    EXPECT_FLOAT_EQ(shadows[3].z, 10);
    v.low_end = false;
    EXPECT_EQ(collect_contact_shadows(v).size(), render::max_contact_shadows);
}

// -- Light, fog, sky --------------------------------------------------------------------------

TEST(WorldSky, ThunderLightsTheSkyAndTheLight) {
    Fixture f;
    GameWorldView v = f.view();
    v.light.diffuse = {0.5f, 0.25f, 0.1f};
    v.weather.thunder_flash = 1;
    v.weather.flash_brightness = 0.4f;
    WorldScene scene;
    const WorldFrame frame = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(frame.clear.r, 1.0);
    EXPECT_EQ(frame.clear.g, 1.0);
    EXPECT_EQ(frame.clear.b, 1.0);
    EXPECT_EQ(frame.clear.a, 1.0);
    EXPECT_FLOAT_EQ(frame.light.diffuse.x, 0.9f);
    EXPECT_FLOAT_EQ(frame.light.diffuse.y, 0.65f);
    EXPECT_FLOAT_EQ(frame.light.diffuse.z, 0.5f);
    // The flag off: the brightness left over from a flash does nothing.
    v.weather.thunder_flash = 0;
    const WorldFrame calm = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(calm.clear.r, static_cast<double>(0.62f));
    EXPECT_FLOAT_EQ(calm.light.diffuse.x, 0.5f);
    // A small flash adds 1.5 x its brightness, in single precision.
    EXPECT_EQ(world_clear_colour({{0.2f, 0.3f, 0.4f}, 0, 0}, 0.1f).r, static_cast<double>(0.2f + 1.5f * 0.1f));
}

TEST(WorldSky, FogFromTheMapsFogBlock) {
    struct Case {
        std::optional<land::LandFog> block;
        float view_distance;
        WorldFog want;
    } cases[] = {
        {std::nullopt, 1.0f, {{0.62f, 0.72f, 0.86f}, 750, 2180}},
        {std::nullopt, 0.8f, {{0.62f, 0.72f, 0.86f}, 600, 1744}},
        {land::LandFog{{0.1f, 0.2f, 0.3f}, 100, 900, true}, 1.0f, {{0.1f, 0.2f, 0.3f}, 100, 880}},
        {land::LandFog{{0.1f, 0.2f, 0.3f}, 100, 900, false}, 1.0f, {{0.1f, 0.2f, 0.3f}, 750, 2180}},
        {land::LandFog{{0.1f, 0.2f, 0.3f}, 100, 0, false}, 1.0f, {{0.1f, 0.2f, 0.3f}, 750, 1080}},
    };
    for (const Case& c : cases) {
        const WorldFog got = world_fog(c.block, c.view_distance);
        EXPECT_EQ(got.colour, c.want.colour);
        EXPECT_FLOAT_EQ(got.start, c.want.start);
        EXPECT_FLOAT_EQ(got.end, c.want.end);
    }
}

// -- Rain ----------------------------------------------------------------------------------------

std::vector<RainDrop> drops(std::size_t n) {
    std::vector<RainDrop> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = {{float(i), 50, 0}, {0, -20, 0}};
    return d;
}

WorldWeather rain(std::span<const RainDrop> d, float intensity) {
    WorldWeather w;
    w.rain_kind = kRainKind;
    w.rain_visible = 1;
    w.rain_intensity = intensity;
    w.rain_colour = 0x00A0B0C0;
    w.streak_length = 8;
    w.drops = d;
    return w;
}

TEST(WorldRain, HalfIntensityDrawsHalfTheDropsInOneBatch) {
    const auto d = drops(1000);
    Fixture f;
    GameWorldView v = f.view();
    v.weather = rain(d, 0.5f);
    WorldScene scene;
    const WorldFrame frame = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(frame.rain_streaks, 500u);
    ASSERT_EQ(frame.effects.vertices.size(), 3000u);
    ASSERT_EQ(frame.effects.batches.size(), 1u);
    const effect::EffectBatch& b = frame.effects.batches[0];
    EXPECT_EQ(b.texture, "rain.dds");
    EXPECT_FALSE(b.alternate_texture);
    EXPECT_EQ(b.first_vertex, 0u);
    EXPECT_EQ(b.vertex_count, 3000u);
    EXPECT_EQ(b.blend_mode, 0);
    EXPECT_EQ(b.two_sided_flag, 1);
    EXPECT_FLOAT_EQ(b.colour_factor, 1.0f);
    // A, B, C then B, D, C; the top corners in the rain colour, D at the
    // texture's fourth corner.
    const auto& vs = frame.effects.vertices;
    const float uvs[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vs[i].uv[0], uvs[i][0]) << i;
        EXPECT_EQ(vs[i].uv[1], uvs[i][1]) << i;
    }
    EXPECT_EQ((std::array{vs[0].colour[0], vs[0].colour[3]}), (std::array<std::uint8_t, 2>{0, 255}));
    EXPECT_EQ((std::array{vs[4].colour[0], vs[4].colour[1], vs[4].colour[2], vs[4].colour[3]}),
              (std::array<std::uint8_t, 4>{0xA0, 0xB0, 0xC0, 255}));
    // Falling straight down with no wind: the streak runs 8 units up the fall line's direction.
    EXPECT_FLOAT_EQ(vs[1].position[1] - vs[0].position[1], -8.0f);
}

TEST(WorldRain, NothingWithoutRainOrIntensity) {
    const auto d = drops(10);
    struct Case {
        std::uint32_t kind;
        std::uint8_t visible;
        float intensity;
        std::size_t drop_count;
    } cases[] = {{0, 1, 1, 10}, {2, 1, 1, 10}, {1, 0, 1, 10}, {1, 1, 0, 10}, {1, 1, -1, 10}, {1, 1, 0.05f, 10},
                 {1, 1, NAN, 10}, {1, 1, 1, 0}};
    for (const Case& c : cases) {
        WorldWeather w = rain(std::span(d).first(c.drop_count), c.intensity);
        w.rain_kind = c.kind;
        w.rain_visible = c.visible;
        effect::EffectBatchList list;
        EXPECT_EQ(append_rain(w, {0, 0, -10}, {0, 0, 0}, list), 0u);
        EXPECT_TRUE(list.vertices.empty());
        EXPECT_TRUE(list.batches.empty());
    }
    // More intensity than drops draws each drop once.
    WorldWeather w = rain(d, 3.0f);
    effect::EffectBatchList list;
    EXPECT_EQ(append_rain(w, {0, 0, -10}, {0, 0, 0}, list), 10u);
}

// Looking straight down during rain: the side vector turns vertical.
TEST(WorldRain, LookingStraightDownTurnsTheSideVertical) {
    EXPECT_EQ(rain_side_vector({5, 100, 5}, {5, 0, 5}), (math::Vec3{0, -0.15f, 0}));
    const math::Vec3 side = rain_side_vector({0, 0, -10}, {0, 0, 0});
    EXPECT_FLOAT_EQ(side.x, 0.15f);
    EXPECT_FLOAT_EQ(side.z, 0.0f);
    // Through the game camera pitched fully down.
    const auto d = drops(1);
    Fixture f;
    GameWorldView v = f.view();
    v.pitch = std::numbers::pi_v<float> / 2;
    v.weather = rain(d, 1.0f);
    WorldScene scene;
    const WorldFrame frame = scene.prepare(v, 64, 64, false);
    ASSERT_EQ(frame.effects.vertices.size(), 6u);
    const auto& a = frame.effects.vertices[0];
    EXPECT_FLOAT_EQ(a.position[0], 0.0f);
    EXPECT_FLOAT_EQ(a.position[1], 50.15f);
    EXPECT_FLOAT_EQ(a.position[2], 0.0f);
}

// -- Effect models ---------------------------------------------------------------------------------

// The effect list's requests, as the effects will give them.
struct Requests {
    std::vector<EffectModelRequest> list;
    int calls = 0;
    EffectDrawSource source() {
        return [this](const EffectCamera&, effect::EffectBatchList&, std::vector<EffectModelRequest>& out) {
            ++calls;
            out = list;
        };
    }
};

TEST(WorldEffectModels, AClockGoingBackLeavesTheModelAndAFrameWithoutItReleasesIt) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    skin::ModelLibrary library = root.library();
    Fixture f;
    GameWorldView v = f.view();
    v.models = &library;
    Requests r;
    WorldScene scene;
    scene.register_effect_draws(r.source());
    const EffectModelKey key{1, 2};
    r.list = {{"sample_wolf.chf", key, math::Mat4::identity(), 0.5f}};
    const WorldFrame first = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(first.meshes.empty());
    EXPECT_EQ(scene.effect_model_clock(key), 0.5f);
    r.list[0].clock = 0.25f;
    const WorldFrame back = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(back.meshes.size(), first.meshes.size());
    EXPECT_EQ(scene.effect_model_clock(key), 0.5f);  // the larger clock stays
    r.list[0].clock = 0.75f;
    scene.prepare(v, 64, 64, false);
    EXPECT_EQ(scene.effect_model_clock(key), 0.75f);
    EXPECT_EQ(scene.effect_model_loads(), 1u);
    r.list.clear();
    scene.prepare(v, 64, 64, false);
    EXPECT_EQ(scene.effect_models(), 0u);
}

// A model that cannot load draws nothing and is not tried again until the map changes.
TEST(WorldEffectModels, AFailedModelIsRememberedUntilTheMapChanges) {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    skin::ModelLibrary library = root.library();
    Fixture f;
    GameWorldView v = f.view();
    v.models = &library;
    v.map_id = 7;
    Requests r;
    WorldScene scene;
    scene.register_effect_draws(r.source());
    r.list = {{"no_such_model.chf", {3, 4}, math::Mat4::identity(), 0}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(scene.prepare(v, 64, 64, false).meshes.empty());
    EXPECT_EQ(scene.effect_model_loads(), 1u);
    EXPECT_EQ(scene.failed_effect_models(), 1u);
    v.map_id = 8;
    scene.prepare(v, 64, 64, false);
    EXPECT_EQ(scene.effect_model_loads(), 2u);
}

// Until their owners register them, the character and effect sources answer nothing.
TEST(WorldEffectModels, UnregisteredSourcesDrawNothing) {
    Fixture f;
    GameWorldView v = f.view();
    WorldScene scene;
    const WorldFrame frame = scene.prepare(v, 64, 64, false);
    EXPECT_TRUE(frame.meshes.empty());
    EXPECT_TRUE(frame.effects.batches.empty());
    // The character draws come first when registered.
    std::optional<math::Mat4> seen;
    scene.register_character_draws([&](const math::Mat4& vp, std::vector<skin::MeshDrawRecord>& out) {
        seen = vp;
        out.emplace_back();
    });
    const WorldFrame with = scene.prepare(v, 64, 64, false);
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, with.view_projection);
    EXPECT_EQ(with.meshes.size(), 1u);
}

// -- Map buffers ---------------------------------------------------------------------------------------

// A map change empties both caches in the same frame and builds them from the
// new map; the detail source goes once it is on the GPU.
TEST(WorldMapBuffers, AMapChangeRebuildsBothCachesInTheSameFrame) {
    VANTO_NEED_GPU_DEVICE();
    platform::gpu::Queue q = dev.queue();
    render::SceneRenderer renderer = render::create_scene_renderer(dev, q, platform::gpu::TextureFormat::rgba8unorm);
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    platform::Clock clock;
    const land::MapLoadEnv env{root.path(), root.keys(), clock};
    land::LoadedMap field = land::load_map_threaded(env, land::MapId::from_parts(2, 1));
    land::LoadedMap other = land::load_map_threaded(env, land::MapId::from_parts(2, 0));
    ASSERT_TRUE(field.static_mesh && field.detail_mesh) << field.error.value_or("");
    ASSERT_TRUE(other.static_mesh && other.detail_mesh) << other.error.value_or("");

    WorldScene scene;
    Fixture f;
    GameWorldView v = f.view();
    v.map_id = land::MapId::from_parts(2, 1).value;
    v.land = &*field.static_mesh;
    v.detail = &field.detail_mesh;
    scene.update_map_buffers(v, dev, q, renderer);
    ASSERT_NE(scene.land_buffers(), nullptr);
    ASSERT_NE(scene.detail_buffers(), nullptr);
    EXPECT_FALSE(field.detail_mesh);  // released after upload
    const auto field_triangles = scene.land_buffers()->triangle_count;
    // The same map again builds nothing.
    scene.update_map_buffers(v, dev, q, renderer);
    EXPECT_EQ(scene.land_builds(), 1u);
    EXPECT_EQ(scene.detail_builds(), 1u);

    v.map_id = land::MapId::from_parts(2, 0).value;
    v.land = &*other.static_mesh;
    v.detail = &other.detail_mesh;
    scene.update_map_buffers(v, dev, q, renderer);
    EXPECT_EQ(scene.cached_map(), v.map_id);
    EXPECT_EQ(scene.land_builds(), 2u);
    EXPECT_EQ(scene.detail_builds(), 2u);
    ASSERT_NE(scene.land_buffers(), nullptr);
    const auto other_data = render::prepare_land_mesh(*other.static_mesh, [](const std::string&) {});
    ASSERT_TRUE(other_data.has_value());
    EXPECT_EQ(scene.land_buffers()->triangle_count, other_data->triangle_count);
    (void)field_triangles;
    // A map without land or details draws without them.
    v.map_id = 99;
    v.land = nullptr;
    v.detail = nullptr;
    scene.update_map_buffers(v, dev, q, renderer);
    EXPECT_EQ(scene.land_buffers(), nullptr);
    EXPECT_EQ(scene.detail_buffers(), nullptr);
    const WorldFrame frame = scene.prepare(v, 64, 64, false);
    EXPECT_EQ(frame.extras.land, nullptr);
}

}  // namespace world_scene_test
}  // namespace vanto::scene
