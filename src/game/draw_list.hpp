#pragma once
// The characters' draw items of one frame: the own character, the pets, the
// monsters and NPCs, the other players and the animated decorations of the
// map. Updating a skinned model is the dearest per-character work of a frame,
// so characters far from the eye are updated fully only every few frames and
// show copies of their last items, moved to where they stand, in between;
// characters outside the view box are only posed. The models whose effects
// follow them this frame go to the character effects under a text key.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "scene/world_scene.hpp"
#include "math/math.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::effect {
struct EffectStore;
}
namespace vanto::game {

struct GameState;

// Distance bands, squared distances from the eye: below the near band a
// character is updated every frame, below the middle band every 2nd frame of
// its own counter, beyond it every 3rd (every 4th with reduced detail).
inline constexpr float kNearBand2 = 150.0f * 150.0f;
inline constexpr float kMiddleBand2 = 260.0f * 260.0f;
inline constexpr float kNearBandReduced2 = 75.0f * 75.0f;
inline constexpr float kMiddleBandReduced2 = 156.0f * 156.0f;
inline constexpr std::uint8_t kMiddleEvery = 2;
inline constexpr std::uint8_t kFarEvery = 3;
inline constexpr std::uint8_t kFarEveryReduced = 4;
// The view box of a character, in units of its model's scale (at least 1).
inline constexpr float kCharacterBoxHalfWidth = 45.0f;
inline constexpr float kCharacterBoxHeight = 100.0f;
// The view box and reach of the map's animated decorations.
inline constexpr float kWorldObjectBoxHalfWidth = 160.0f;
inline constexpr float kWorldObjectBoxHeight = 260.0f;
inline constexpr float kWorldObjectFar = 2180.0f;
inline constexpr float kWorldObjectShortFar = 1080.0f;
inline constexpr float kWorldObjectMargin = 20.0f;
// The eye is at least this far above the camera target.
inline constexpr float kEyeAboveTarget = 2.0f;
// Own visibility state word: bit 12 hides the own character, bit 13 shows it
// translucent at this fraction of its alpha.
inline constexpr std::uint32_t kOwnHiddenBit = 1u << 12;
inline constexpr std::uint32_t kOwnTranslucentBit = 1u << 13;
inline constexpr float kOwnTranslucentAlpha = 0.4f;

// The box around P (x and z within ±a, y from P.y − 0.2·a to P.y + b) is in
// view unless all eight corners lie beyond one and the same clip plane.
bool box_in_view(const math::Mat4& view_projection, math::Vec3 p, float a, float b);

// The eye the draw list measures distances from: the game camera's eye, at
// least kEyeAboveTarget above its target.
math::Vec3 character_draw_eye(const GameState& state);

// The effects that follow the drawn models. The effect feature offers the
// real one on the stage's services; until then no character has effects.
class CharacterEffects {
public:
    virtual ~CharacterEffects() = default;
    // One model of this frame under its owner key: "self", "pc{id}",
    // "crow{key}", "pet{id}", "world{index}", and "{key}/vehicle" for the
    // vehicle a character rides. The key is valid during the call only.
    virtual void attach_character_effects(const skin::SkinnedModel& model, std::string_view key) = 0;
    // After the last model of the frame: the effect store follows everything
    // attached since the previous call.
    virtual void update_character_effects(effect::EffectStore& effects) = 0;
};

// Appends this frame's draw items of every character and animated
// decoration to `out`. Without a view matrix nothing is culled by the view.
void collect_character_draw_items(GameState& state, const std::optional<math::Mat4>& view_projection,
                                  bool gpu_skinning, std::vector<skin::MeshDrawRecord>& out);
// The same in the storage of the sink's store (the frame's list).
void collect_character_draw_items(GameState& state, const std::optional<math::Mat4>& view_projection,
                                  bool gpu_skinning, const skin::MeshRecordSink& out);

// The draw list as the game world scene asks for it.
class CharacterDrawList final : public scene::CharacterController {
public:
    void set_state(GameState* state) { state_ = state; }
    void update_character_controller(const math::Mat4& view_projection, bool gpu_skinning,
                                     const skin::MeshRecordSink& out) override;

private:
    GameState* state_ = nullptr;
};

}  // namespace vanto::game
