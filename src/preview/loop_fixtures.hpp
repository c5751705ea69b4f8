#pragma once
// The developer preview's fixtures of the frame loop: an effect started at
// the own character before the first frame (VANTO_FX_PREVIEW,
// VANTO_FX_ANGLE), a level-up on frame 0 (VANTO_LEVELUP_PREVIEW), a monster
// killed on a chosen frame (VANTO_MOB_DEATH) and an item picked up on a
// chosen frame (VANTO_PICKUP). Each acts only while the client is in the
// game stage; the server's part arrives as its messages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "math/math.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kEffectPreviewVariable = "VANTO_FX_PREVIEW";
inline constexpr std::string_view kEffectAngleVariable = "VANTO_FX_ANGLE";
inline constexpr std::string_view kLevelUpVariable = "VANTO_LEVELUP_PREVIEW";
inline constexpr std::string_view kSocialPreviewVariable = "VANTO_SOCIAL_PREVIEW";
// The second player of the social preview: id, 13-character name, place
// beside the own character, level and points; the trade's two gold amounts.
inline constexpr std::uint32_t kSocialPlayerId = 500;
inline constexpr std::string_view kSocialPlayerName = "Marrow Vesket";
inline constexpr float kSocialPlayerX = 8.0f, kSocialPlayerZ = 15.0f;
inline constexpr std::uint16_t kSocialPlayerLevel = 100;
inline constexpr std::uint32_t kSocialPlayerPoints = 1503;
inline constexpr std::uint64_t kOwnTradeGold = 12345, kPartnerTradeGold = 7500;
// The offered items: the first bag item at own trade slot 0, the second at
// the partner's slot 3; the sixth bag item's attack grade.
inline constexpr std::uint16_t kPartnerOfferSlot = 3;
inline constexpr std::uint8_t kSixthItemGrade = 6;
inline constexpr std::string_view kMobDeathVariable = "VANTO_MOB_DEATH";
inline constexpr std::string_view kPickupVariable = "VANTO_PICKUP";

// The effect starts this high above the own character; its target point
// lies this far away in the direction of VANTO_FX_ANGLE (radians from +x
// towards +z).
inline constexpr float kEffectHeight = 8.0f;
inline constexpr float kEffectReach = 80.0f;

struct MobDeath {
    std::uint64_t frame = 0;
    std::uint32_t creature = 0;
    friend bool operator==(const MobDeath&, const MobDeath&) = default;
};
// "F:N": a frame and a creature id, both non-empty decimals (optional "+").
std::optional<MobDeath> mob_death_from(std::string_view value);
// The target point of the effect for an own position and an angle.
math::Vec3 effect_target(math::Vec3 own, float angle);

// Starts the effect preview (unless `connected`: a server's or the demo's
// answers may be arriving) and leaves the frame-0 and per-frame fixtures in
// the context's per-frame work; the runner calls it once the loop's frame
// count is read.
void install_loop_fixtures(PreviewContext& ctx, bool connected);

}  // namespace vanto::preview
