#pragma once
// The game world behind the game stage: every redraw draws the current map's
// land and details, the characters, the effects with the models they carry,
// contact shadows under the characters near the own one, the map's light and
// fog, thunder flashes and rain, in one scene frame. The scene reads the game
// state through a narrow view the game stage fills; it keeps only the map's
// GPU buffers, the effect models and the effect-model keys that failed to
// load. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "effect/effect_batches.hpp"
#include "land/land_records.hpp"
#include "land/navi.hpp"
#include "math/math.hpp"
#include "platform/gpu.hpp"
#include "render/camera.hpp"
#include "render/frame_uniforms.hpp"
#include "render/land_buffers_gpu.hpp"
#include "render/scene_renderer.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::skin {
struct ModelLibrary;
}

namespace vanto::scene {

// Contact shadows: casters within this horizontal distance of the own
// character, nearest first, at most the renderer's 32 (8 on a low-end adapter).
inline constexpr float kContactShadowRange = 420.0f;
inline constexpr float kContactShadowRangeSquared = kContactShadowRange * kContactShadowRange;
inline constexpr float kContactShadowSizeFactor = 1.8f;
inline constexpr float kContactShadowMinRadius = 7.0f;
inline constexpr float kContactShadowMaxRadius = 34.0f;
inline constexpr std::size_t kContactShadowsLowEnd = 8;
// A character in this state word casts no shadow.
inline constexpr std::uint32_t kShadowlessState = 2;

// The fog of a map without a fog block, and the ranges of one that sets no
// custom fog.
inline constexpr math::Vec3 kDefaultWorldFog{0.62f, 0.72f, 0.86f};
inline constexpr float kDefaultFogStart = 750.0f;
inline constexpr float kDefaultFogEnd = 2180.0f;
inline constexpr float kShortFogEnd = 1080.0f;
inline constexpr float kCustomFogEndInset = 20.0f;
// A thunder flash lights the sky by this many times its brightness.
inline constexpr float kThunderSkyFactor = 1.5f;

// Rain streaks.
inline constexpr std::uint32_t kRainKind = 1;
inline constexpr std::string_view kRainTexture = "rain.dds";
inline constexpr float kRainGravity = 9.8f;
inline constexpr float kRainHalfWidth = 0.15f;
inline constexpr float kRainDirectionEpsilon = 1e-6f;

// A character as the scene reads it: where it stands, the offset it is drawn
// at, its body size, its state word, the two bytes that hide it from contact
// shadows, and whether it has a model at all.
struct WorldCharacter {
    math::Vec3 position{};
    math::Vec3 display_offset{};
    std::uint16_t body_size = 0;
    std::uint32_t state = 0;
    std::array<std::uint8_t, 2> hide{};
    bool has_model = true;
};

struct RainDrop {
    math::Vec3 position{};
    math::Vec3 velocity{};
};

// The map's weather as the game state moves it.
struct WorldWeather {
    std::uint32_t thunder_flash = 0;  // non-zero while a flash lights the world
    float flash_brightness = 0;
    std::uint32_t rain_kind = 0;  // kRainKind: rain
    std::uint8_t rain_visible = 0;
    float rain_intensity = 0;
    std::uint32_t rain_colour = 0;  // 0x00RRGGBB
    float wind_speed = 0;
    math::Vec3 wind_direction{};
    float rain_scale = 1;
    float streak_length = 0;
    std::span<const RainDrop> drops;
};

// The game's character draw list, asked once per frame for the draw items of
// every character before the effects are asked.
class CharacterController {
public:
    virtual ~CharacterController() = default;
    virtual void update_character_controller(const math::Mat4& view_projection, bool gpu_skinning,
                                             const skin::MeshRecordSink& out) = 0;
};

// What the game world scene reads of the game state. The game stage fills it
// for each redraw; the scene may release the detail source after its upload.
struct GameWorldView {
    std::uint32_t map_id = 0;
    const land::LandMesh* land = nullptr;
    std::optional<land::DetailMesh>* detail = nullptr;  // emptied once its buffers are built
    const land::NavigationMesh* navigation = nullptr;
    // The own character first, then the other players, then the creatures
    // (monsters and NPCs), each in the game state's own order.
    const WorldCharacter* own = nullptr;
    std::span<const WorldCharacter> players;
    std::span<const WorldCharacter> creatures;
    render::LightRecord light{{-1.0f / 3, -2.0f / 3, 2.0f / 3}, {1, 1, 1}, {0.8f, 0.8f, 0.8f}};
    std::optional<land::LandFog> fog;  // none: the map has no fog block
    WorldWeather weather;
    float yaw = 0, pitch = 0, distance = 0;  // the game camera
    float view_distance = 1.0f;              // 0.8 at the heavier load levels
    bool low_end = false;
    // The characters' draw list; none: the registered character source, if any.
    CharacterController* characters = nullptr;
    // The game's model caches, where the effects' models load; none: no effect models.
    skin::ModelLibrary* models = nullptr;
    // For the loading screen's count of settled frames.
    bool map_load_pending = false;
    bool map_ready = true;
};

// -- Contact shadows ---------------------------------------------------------------

struct ContactShadow {
    float distance_squared = 0;
    math::Vec3 feet{};
    float radius = 0;
    std::size_t walk_order = 0;  // the place in the walk: equal distances keep it
};

// The walk over the casters: own character, players, creatures. Resumable:
// each call of next_contact_shadow goes on where the last one stopped.
struct ContactShadowWalk {
    const GameWorldView* view = nullptr;
    math::Vec3 focus{};
    std::uint8_t stage = 0;  // 0 own pending, 1 in the players, 2 in the creatures, 3 done
    std::size_t index = 0;
};

ContactShadowWalk start_contact_shadow_walk(const GameWorldView& view);
std::optional<ContactShadow> next_contact_shadow(ContactShadowWalk& walk);
// clamp(1.8 x size, 7, 34).
float contact_shadow_radius(std::uint16_t body_size);
// Every caster, sorted nearest first (ties keep the walk's order), cut to the
// adapter's count, as (x, y, z, radius).
std::vector<math::Vec4> collect_contact_shadows(const GameWorldView& view);
// The same into `out`, sorting in `found`: both keep their storage.
void collect_contact_shadows(const GameWorldView& view, std::vector<ContactShadow>& found,
                             std::vector<math::Vec4>& out);

// -- Light, fog, sky ------------------------------------------------------------------

struct WorldFog {
    math::Vec3 colour{};
    float start = 0, end = 0;
};
WorldFog world_fog(const std::optional<land::LandFog>& block, float view_distance);
// The light with a thunder flash's brightness added to its colour.
render::LightRecord world_light(const GameWorldView& view);
// The flash's brightness while the flag is on, else 0.
float thunder_brightness(const WorldWeather& weather);
platform::gpu::Color world_clear_colour(const WorldFog& fog, float flash);

// -- Rain -----------------------------------------------------------------------------------

// The side vector of the streaks for a look from `eye` to `look_at`.
math::Vec3 rain_side_vector(math::Vec3 eye, math::Vec3 look_at);
// Appends the rain streaks (two triangles each) in one "rain.dds" batch;
// returns the number of streaks.
std::size_t append_rain(const WorldWeather& weather, math::Vec3 eye, math::Vec3 look_at,
                        effect::EffectBatchList& list);

// -- Effects ----------------------------------------------------------------------------------

// The camera as the effects see it.
struct EffectCamera {
    math::Mat4 view = math::Mat4::identity();
    math::Vec3 eye{};
    math::Vec3 right{}, up{};
    render::GroundHeightQuery ground;  // empty without a navigation mesh
};

struct EffectModelKey {
    std::uint64_t a = 0, b = 0;
    friend bool operator==(const EffectModelKey&, const EffectModelKey&) = default;
};
struct EffectModelKeyHash {
    std::size_t operator()(const EffectModelKey& k) const noexcept {
        return std::hash<std::uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

// A character model an effect carries.
struct EffectModelRequest {
    std::string file;  // character file
    EffectModelKey key;
    math::Mat4 placement = math::Mat4::identity();
    float clock = 0;  // seconds
};

// The two sources the scene asks each frame; until their owners register
// them they answer nothing.
using CharacterDrawSource = std::function<void(const math::Mat4& view_projection, std::vector<skin::MeshDrawRecord>& out)>;
using EffectDrawSource = std::function<void(const EffectCamera& camera, effect::EffectBatchList& batches,
                                            std::vector<EffectModelRequest>& models)>;

// -- The scene ----------------------------------------------------------------------------------

// Everything of one frame that is computed before the renderer is called.
struct WorldFrame {
    math::Mat4 view_projection = math::Mat4::identity();
    render::CameraPose pose;
    render::LightRecord light;
    WorldFog fog;
    platform::gpu::Color clear{};
    std::vector<skin::MeshDrawRecord> meshes;  // characters, then effect models
    std::size_t character_meshes = 0;          // how many of them are the characters'
    effect::EffectBatchList effects;
    render::SceneExtras extras;
    std::size_t rain_streaks = 0;
};

struct WorldSceneTarget {
    render::SceneRenderer& renderer;
    platform::gpu::Device& device;
    platform::gpu::Queue& queue;
    const platform::gpu::TextureView& output;
    std::uint32_t width = 0, height = 0;
    bool gpu_skinning = false;
    float time = 0;  // the scene clock, seconds (render_scene_frame)
};

class WorldScene {
public:
    void register_character_draws(CharacterDrawSource source) { characters_ = std::move(source); }
    void register_effect_draws(EffectDrawSource source) { effects_ = std::move(source); }

    // Step one: the map's GPU buffers, emptied when the map changed and built
    // for the current one (the detail source is released afterwards).
    void update_map_buffers(GameWorldView& view, platform::gpu::Device& device, platform::gpu::Queue& queue,
                            render::SceneRenderer& renderer);
    // The frame's camera, draws, light, fog, shadows, effects and rain. The
    // effect models are loaded and advanced here.
    // The frame is the scene's own, its lists kept for the next frame's.
    const WorldFrame& prepare(const GameWorldView& view, std::uint32_t width, std::uint32_t height, bool gpu_skinning);
    // One whole frame into the target. True when the map was ready, no load
    // pending and no texture request left waiting: a settled frame the
    // loading screen counts.
    bool draw(GameWorldView& view, const WorldSceneTarget& target);
    // A frame nobody sees (the loading screen covers it): the map's buffers,
    // the models and the effects move on as in draw, nothing is rasterised.
    void advance_unseen(GameWorldView& view, const WorldSceneTarget& target);

    // Leaving the game: the map's buffers go and no map is cached.
    void drop_map_buffers();

    // The map's buffers, and how often they were built (the cache's life).
    const render::LandBuffers* land_buffers() const { return land_ ? &*land_ : nullptr; }
    const render::LandBuffers* detail_buffers() const { return detail_ ? &*detail_ : nullptr; }
    std::uint32_t cached_map() const { return cached_map_; }
    std::size_t land_builds() const { return land_builds_; }
    std::size_t detail_builds() const { return detail_builds_; }
    // The effect models held, with their clocks.
    std::size_t effect_models() const { return models_.size(); }
    std::optional<float> effect_model_clock(const EffectModelKey& key) const;
    std::size_t failed_effect_models() const { return failed_.size(); }
    // Loads tried for effect models (each failure once per map).
    std::size_t effect_model_loads() const { return model_loads_; }
    // The characters' draw items of the last drawn frame.
    std::size_t last_character_meshes() const { return last_character_meshes_; }
    // The camera of the last prepared frame.
    const math::Mat4& last_view_projection() const { return frame_.view_projection; }

private:
    void effect_models(const GameWorldView& view, std::span<const EffectModelRequest> requests, bool gpu_skinning,
                       std::vector<skin::MeshDrawRecord>& out);

    struct EffectModel {
        skin::SkinnedModel model;
        float clock = 0;
    };
    enum class DetailState : std::uint8_t { not_built, empty, built };

    CharacterDrawSource characters_;
    EffectDrawSource effects_;
    std::uint32_t cached_map_ = 0;
    bool map_seen_ = false;
    std::optional<render::LandBuffers> land_;
    std::optional<render::LandBuffers> detail_;
    DetailState detail_state_ = DetailState::not_built;
    std::size_t land_builds_ = 0, detail_builds_ = 0;
    std::unordered_map<EffectModelKey, EffectModel, EffectModelKeyHash> models_;
    // A model that failed to load is not tried again on this map.
    std::unordered_set<EffectModelKey, EffectModelKeyHash> failed_;
    std::uint32_t failed_map_ = 0;
    std::size_t model_loads_ = 0;
    bool land_failed_ = false;  // logged once per map
    std::size_t last_character_meshes_ = 0;
    // The frame being drawn, and the working storage of the next ones.
    WorldFrame frame_;
    skin::MeshRecordStore mesh_store_;
    std::vector<ContactShadow> shadow_scratch_;
    std::vector<EffectModelRequest> model_requests_;
    std::unordered_set<EffectModelKey, EffectModelKeyHash> models_seen_;
};

}  // namespace vanto::scene
