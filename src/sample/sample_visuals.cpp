#include "sample/sample_visuals.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "sample/sample_effects.hpp"
#include "sample/sample_effskin.hpp"
#include "sample/sample_info.hpp"

namespace vanto::sample {

namespace sample_visuals_detail {

constexpr std::uint32_t kAtUse = 0, kOnActor = 1, kOnArrival = 2, kStatus = 3;
constexpr std::uint32_t kAtBone = 1;
// The body's piece slot: the effect skins lay their glow there.
constexpr std::uint32_t kBodySlot = 1;

void slot(rules::SkillVisual& s, std::string_view name, std::uint32_t kind, std::uint32_t flag = 0) {
    s.base = std::string(name);
    s.kind = kind;
    s.flag = flag;
}

rules::SkillData& skill(std::vector<rules::SkillData>& skills, std::uint32_t id) {
    auto it = std::ranges::find(skills, id, &rules::SkillData::id);
    if (it != skills.end()) return *it;
    rules::SkillData& s = skills.emplace_back();
    s.id = id;
    s.name_key = fmt::format("SN_{:03}_{:03}", id & 0xFFFFu, id >> 16);
    s.description_key = fmt::format("SD_{:03}_{:03}", id & 0xFFFFu, id >> 16);
    s.icon_sheet = kSampleSkillIconSheet;  // the one skill sheet the sample writes
    s.icon_col = static_cast<std::uint16_t>(id >> 16);
    s.icon_row = static_cast<std::uint16_t>(id & 0xFFFFu);
    s.level_count = 9;
    s.max_level = 9;
    s.sort_value = id >> 16;
    for (std::size_t l = 0; l < rules::kSkillLevels; ++l) {
        s.levels[l].cooldown = 3.0f;
        s.levels[l].range = 60;
        s.levels[l].duration = 600.0f;
        s.levels[l].sp_cost = static_cast<std::uint16_t>(5 + l);
        s.learn[l].level = static_cast<std::uint32_t>(1 + 5 * l);
    }
    return s;
}

// A glow layer over the piece in its colour (type 11), as the sword's.
data::PieceEffect glow(std::uint32_t argb) {
    std::vector<std::uint8_t> b(400, 0);
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(0, 0x1000);
    put(8, argb);
    constexpr std::string_view kTexture = "sample_body.tga";
    std::copy(kTexture.begin(), kTexture.end(), b.begin() + 12);
    return {11, 0x103, std::move(b)};
}

// Billboards that face the eye (0x40000) or turn about the vertical only
// (0x80000); without either a billboard is a flat quad in its node's plane.
// An upright one takes only its parent's position (0x800000): the actor's
// turn would otherwise turn it edge-on.
constexpr std::uint32_t kFacesEye = 0x40000, kUpright = 0x80000 | 0x800000;

// A billboard `size / 2` units across, `tall` times as high, `lift` units up.
// The size is chosen for play distance: a one-unit quad is a few pixels there.
EgpNode sized_billboard(float start, float duration, std::string_view texture, std::uint32_t flags, float size,
                        float tall = 1, float lift = 0) {
    EgpNode node = egp_billboard(start, duration, texture, flags);
    EgpBlock b(node.block.size());
    b.bytes = std::move(node.block);
    math::Mat4 up = math::Mat4::identity();
    up.m[3][1] = lift;
    b.matrix(up).curve(148, {size, size, size, size}, 0, 100).f32(176, tall);
    node.block = std::move(b.bytes);
    return node;
}

Result<void> put(const std::filesystem::path& root, std::string_view folder, std::string_view name,
                 std::span<const std::uint8_t> bytes) {
    const auto dir = root / "data" / "effect" / std::string(folder);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(fmt::format("{}: {}", dir.string(), ec.message()));
    return platform::write_file_atomic(dir / std::string(name), bytes);
}

}  // namespace sample_visuals_detail

const std::string_view kSampleVisualSkillStrings =
    "SN_004_000\tFire Ball\r\nSD_004_000\tHurls a ball of fire that bursts on the enemy.\r\n"
    "SN_004_001\tGuard\r\nSD_004_001\tA shield of light around you.\r\n";

void add_sample_visual_skills(std::vector<rules::SkillData>& skills) {
    using namespace sample_visuals_detail;
    // Power Strike: the blade flares at its strike point, sparks fly at the
    // hit point, and the target's body flashes.
    rules::SkillData& strike = skill(skills, kSampleStrike);
    slot(strike.effect_files[0], "slash.egp", kOnActor, kAtBone);
    slot(strike.effect_files[3], kSampleHitSpark, kOnActor, kAtBone);
    slot(strike.effect_files[6], kSampleHitSkin, kOnActor);
    // Whirlwind: the blade flares when the skill is used; its strike's flare
    // follows the weapon (type 1 gives variant 3).
    rules::SkillData& whirl = skill(skills, kSampleWhirl);
    whirl.effect_weapon_rule = 9;
    slot(whirl.effect_files[0], "spark.egp", kOnActor);
    slot(whirl.effect_files[1], "slash.egp", kAtUse, kAtBone);
    whirl.effect_files[0].by_variant[3] = std::string(kSampleHitEffect);
    // Fire Ball: launched from the strike point at the hit point, bursting there.
    rules::SkillData& ball = skill(skills, kSampleFireBall);
    ball.target_side = 1;
    ball.target_mode = 1;
    ball.kind = 2;
    ball.projectile.base = "fireball.egp";
    ball.aimed_launch = 1;
    ball.hit_point = 1;
    slot(ball.effect_files[3], kSampleExplosion, kOnArrival);
    // Guard: a buff on oneself with an aura and a body glow while it lasts.
    rules::SkillData& guard = skill(skills, kSampleGuard);
    guard.target_side = 0;
    guard.target_mode = 1;
    guard.category = 1;
    // Its effect lasts 20 s at the first level and 5 s more at each further one.
    for (std::size_t l = 0; l < guard.levels.size(); ++l) guard.levels[l].effect_time = 20.0f + 5.0f * static_cast<float>(l);
    slot(guard.effect_files[3], kSampleGuardAura, kStatus);
    slot(guard.effect_files[6], kSampleGuardSkin, kStatus);
}

std::string sample_visual_constants() {
    return fmt::format("strBLOW_STUN_EFFECT {}\r\nstrBLOW_BODY_STUN_EFFECT {}\r\nstrQITEM_FACT {}\r\n",
                       kSampleStunEffect, kSampleStunSkin, kSampleQuestItemSound);
}

Result<void> write_sample_visual_effects(const std::filesystem::path& root) {
    using namespace sample_visuals_detail;
    struct Named {
        std::string_view name;
        EgpGroup group;
    };
    std::vector<Named> groups;
    {  // a quick white burst
        EgpGroup g;
        g.nodes = {sized_billboard(0, 0.4f, "fx_spark.tga", kFacesEye, 8)};
        groups.push_back({kSampleHitSpark, std::move(g)});
    }
    {  // a flash over a widening ring
        EgpGroup g;
        g.nodes = {egp_billboard(0, 0.6f, "fx_fire.tga"), egp_ground_quad(0, 0.8f, "fx_ring.tga")};
        groups.push_back({kSampleExplosion, std::move(g)});
    }
    {  // a ring and a glow that stay under the character while the buff lasts
        EgpGroup g;
        g.flags = 0x10000 | 0x4000;
        EgpNode ring = egp_ground_quad(0, 1, "fx_ring.tga", 0x4);
        EgpBlock q(476);
        q.bytes = ring.block;
        q.f32(92, 0).curve(120, {28, 28, 28, 28}, 0, 100);
        ring.block = q.bytes;
        g.nodes = {ring, sized_billboard(0, 1, "fx_beam.tga", kUpright, 16, 2.5f, 10)};
        groups.push_back({kSampleGuardAura, std::move(g)});
    }
    {  // stars over the head of the stunned, for as long as it lasts
        EgpGroup g;
        g.flags = 0x10000;
        EgpNode stars = sized_billboard(0, 1, "fx_spark.tga", kFacesEye, 8, 1, 22);
        g.nodes = {stars};
        groups.push_back({kSampleStunEffect, std::move(g)});
    }
    // The question-mark box's three looks on the character: experience rising,
    // a burst, a healing glow.
    {
        EgpGroup g;
        g.nodes = {sized_billboard(0, 1.2f, "fx_spark.tga", kUpright, 10, 2, 12)};
        groups.push_back({kSampleQuestItemExp, std::move(g)});
    }
    {
        EgpGroup g;
        g.nodes = {egp_billboard(0, 0.6f, "fx_fire.tga"), egp_ground_quad(0, 0.8f, "fx_ring.tga")};
        groups.push_back({kSampleQuestItemBomb, std::move(g)});
    }
    {
        EgpGroup g;
        g.nodes = {sized_billboard(0, 1.2f, "fx_beam.tga", kUpright, 12, 2, 8)};
        groups.push_back({kSampleQuestItemHeal, std::move(g)});
    }
    for (const Named& n : groups)
        if (auto r = put(root, "", n.name, egp_file(n.group)); !r) return r;
    const data::PieceEffect fade_out{10, 0x100, {}};
    struct Skin {
        std::string_view name;
        std::vector<data::PieceEffect> records;
    };
    const Skin skins[] = {
        {kSampleHitSkin, {glow(0xC0FF4020u), fade_out}},
        {kSampleGuardSkin, {glow(0x8040A0FFu)}},
        {kSampleStunSkin, {glow(0x90FFE040u)}},
    };
    for (const Skin& s : skins)
        if (auto r = put(root, "char", s.name, effect_skin_file({kBodySlot, s.records})); !r) return r;
    return {};
}

}  // namespace vanto::sample
