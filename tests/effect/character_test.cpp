// Turning a posed model's effect records into the frame's wanted effects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "char_model_fixture.hpp"
#include "skin/particles.hpp"

namespace vanto::effect {
namespace {

using namespace fixture;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

void expect_near(math::Vec3 a, math::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(CharAttach, RecordNumbersRunOverThePieceThenTheEffectSkinPerSlot) {
    PosedModel p;
    p.records({group_record({.name = "a.egp"}), {25, 0x101, {1, 2, 3}}, group_record({.name = "c.egp"})});
    p.m.skin_records[kSwordSlot] = {group_record({.name = "d.egp"}), group_record({.name = "e.egp"})};
    // A second slot with the same piece but its effects off adds nothing and numbers nothing.
    p.m.pieces[5] = p.m.pieces[kSwordSlot];
    p.m.pieces[5].visible = 0;
    p.m.skin_records[5] = {group_record({.name = "x.egp"})};
    // A third one numbers from 0 again.
    p.m.pieces[6] = p.m.pieces[kSwordSlot];
    p.m.skin_records[6] = {};
    EXPECT_EQ(keys_of(p.attach()),
              (std::vector<std::string>{"pc7/4/sword.cps/0/a.egp", "pc7/4/sword.cps/2/c.egp", "pc7/4/sword.cps/3/d.egp",
                                        "pc7/4/sword.cps/4/e.egp", "pc7/6/sword.cps/0/a.egp",
                                        "pc7/6/sword.cps/2/c.egp"}));
}

TEST(CharAttach, KindsOutsideTheTableAddNothing) {
    PosedModel p;
    const Body any(400);
    for (std::uint32_t kind : {25u, 26u, 2u, 21u, 28u, 99u}) {
        p.records({any.record(kind, 0x102)});
        EXPECT_TRUE(p.attach().empty()) << kind;
    }
}

TEST(CharAttach, DescriptorsFromRecordsCarryOnePayloadOrAGroupName) {
    PosedModel p;
    p.records({group_record({}), trail_record(0x106, 0.3f), bone_lines_body({{0, 1}}, {"Hand", "Tip"}).record(27, 0x102),
               particles_body(0, 20, 1, 2, {{0, 0, 0}}).record(22, 0x102)});
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CharEffectDesc& d = list[i];
        const int payloads = d.particles.has_value() + d.trail.has_value() + d.line.has_value() + d.arrow.has_value();
        EXPECT_EQ(payloads, i == 0 ? 0 : 1) << d.key;
        EXPECT_EQ(d.group.empty(), i != 0) << d.key;
        EXPECT_TRUE(d.follow);
        EXPECT_EQ(d.restart_token, 0u);
    }
    EXPECT_EQ(list[2].key, "pc7/4/sword.cps/2");
    EXPECT_EQ(list[3].key, "pc7/4/sword.cps/3");
}

TEST(CharAttach, TheSameModelInTwoFramesGivesTheSameKeys) {
    PosedModel p;
    p.records({group_record({}), trail_record(0x106, 0.3f)});
    p.play(5, 2400, {clip_effect("slash.egp", "Hand", "", 0x1000, 0)});
    const auto first = keys_of(p.attach());
    p.m.current_slot.time = 2500;
    p.m.skeleton.bones[kHandBone].world.m[3][1] += 1;
    EXPECT_EQ(keys_of(p.attach()), first);
    EXPECT_EQ(first.back(), "pc7/animation/attack/0");
}

TEST(CharAttach, AnimationEffectsJoinWhenTheClipReachesTheirStart) {
    PosedModel p;
    p.play(5, 1000, {clip_effect("slash.egp", "Hand", "", 0x1000, 1800), clip_effect("now.EGP", "Hand", "", 0, 0),
                     clip_effect("noext.tga", "Hand", "", 0, 0), clip_effect("missing.egp", "NoSuchBone", "", 0, 0)});
    p.m.clip_start_count = 9;
    EXPECT_EQ(keys_of(p.attach()), std::vector<std::string>{"pc7/animation/attack/1"});
    p.m.current_slot.time = 1800;
    const auto list = p.attach();
    ASSERT_EQ(keys_of(list), (std::vector<std::string>{"pc7/animation/attack/0", "pc7/animation/attack/1"}));
    EXPECT_EQ(list[0].group, "slash.egp");
    EXPECT_TRUE(list[0].follow);
    EXPECT_FALSE(list[1].follow);
    EXPECT_EQ(list[0].restart_token, 9u);
    expect_near(translation(list[0].world), {1, 2, 3});
}

TEST(CharAttach, AnimationEffectsBlendBetweenTheirBonesAndAimAtTheSecond) {
    PosedModel p;
    p.play(5, 0, {clip_effect("a.egp", "Hand", "Tip", 0x2 | 0x4, 0, 0.25f), clip_effect("b.egp", "Hand", "Nope", 0x2, 0, 3)});
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 2u);
    expect_near(translation(list[0].world), {1, 5, 3});  // Tip + 0.25 x (Hand - Tip)
    ASSERT_TRUE(list[0].target);
    expect_near(*list[0].target, {1, 6, 3});
    expect_near(translation(list[1].world), {1, 2, 3});  // a missing B is A; the blend clamps to 1
    EXPECT_FALSE(list[1].target);
}

// An arrow emitter (effect-skin record of kind 6) on the sword, with
// `particles` live particles, as the model update leaves it. With `names`, a
// version 0x101 record whose mesh and two effect names are set (the effect
// names only count when the record's extra-names flag is on).
struct ArrowNames {
    std::string mesh, main_effect, path_effect;
    bool flagged = true;
};
void add_arrow_emitter(skin::SkinnedModel& m, std::shared_ptr<skin::PieceFile>& piece,
                       const std::optional<ArrowNames>& names = std::nullopt, std::size_t particles = 1) {
    data::TracePoint arrow{"ARROW01", {0, 2, 0}, {0, 0, 1}, {}};
    piece->traces.push_back(arrow);
    Body def(41);
    std::uint32_t version = 0x100;
    if (names) {
        version = 0x101;
        def = Body(600);
        def.u32(0, names->flagged ? skin::kEmitExtraNames : 0).u32(8, 3).u32(60, 0x80000000u);
        def.text(64, names->mesh).text(324, names->main_effect).text(584, names->path_effect);
    } else {
        def.u32(36, 0x80000000u);
    }
    def.f32(20, 2).f32(24, 0.5f).f32(32, 1);
    skin::EffectSkinState s;
    s.key = "k";
    s.piece_records.emplace_back(kSwordSlot, std::vector<data::PieceEffect>{{6, version, def.b}});
    skin::ParticleEmitter e;
    for (std::size_t i = 0; i < particles; ++i)
        e.particles.push_back(skin::Particle{{0, 1, 0}, 0.1f * static_cast<float>(i), 0, 0});
    s.emitters.emplace(skin::EffectRecordId{kSwordSlot, 0}, e);
    m.effect_skins.emplace("k", std::move(s));
}

// What a descriptor says, for comparing two lists.
std::string described(const CharEffectDesc& d) {
    std::string out = fmt::format("{}|{}|{}{}{}{}|", d.key, d.group, d.particles ? "P" : "", d.trail ? "T" : "",
                                  d.line ? "L" : "", d.arrow ? "A" : "");
    if (d.target) out += fmt::format("target {} {} {}|", d.target->x, d.target->y, d.target->z);
    out += fmt::format("{} {} {} {} {}|", d.timed_restart, d.life, d.restart_token, d.scale, d.follow);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out += fmt::format("{} ", d.world.m[r][c]);
    if (d.line) out += fmt::format("|segments {} {}", d.line->segments.size(), d.line->texture_a);
    if (d.particles) out += fmt::format("|points {} {}", d.particles->spawn_points.size(), d.particles->texture);
    if (d.trail) out += fmt::format("|trail {} {} {}", d.trail->texture, d.trail->duration, d.trail->bone_b.y);
    if (d.arrow) {
        out += fmt::format("|arrow {} {} {}", d.arrow->mesh, d.arrow->blend, d.arrow->segments.size());
        for (const ArrowSegment& a : d.arrow->segments)
            out += fmt::format(" {} {} {} {}", a.alpha, a.start.y, a.end.y, a.world.m[3][1]);
        if (d.arrow->effects) out += fmt::format(" effects {} {}", (*d.arrow->effects)[0], (*d.arrow->effects)[1]);
    }
    return out;
}

// A list kept across frames is refilled in place: each frame's descriptors
// say exactly what a fresh list says, with nothing left of the payloads,
// targets or flags an earlier frame put in the same places.
TEST(CharAttach, AListKeptAcrossFramesCarriesNothingOfItsEarlierDescriptors) {
    PosedModel busy;
    busy.records({bone_lines_body({{0, 1}, {1, 2}}, {"Hand", "Tip", "Chest"}).record(27, 0x102),
                  particles_body(0, 20, 1, 2, {{0, 0, 0}, {1, 1, 1}}).record(22, 0x102),
                  group_record({.bone_b = "STRIKE02", .flags = 0x20 | 0x1, .life = 5, .scale = 3}),
                  trail_record(0x106, 0.3f)});
    busy.play(5, 10, {clip_effect("slash.egp", "Hand", "Tip", 0x4, 0, 0, 2)});
    busy.m.clip_start_count = 4;
    PosedModel plain;
    plain.records({group_record({.name = "plain.egp"}), trail_record(0x106, 1.0f, "STRIKE02", "STRIKE01"),
                   bone_lines_body({}, {}).record(27, 0x102)});
    // Arrows: with effect names and three particles, without them and with one.
    add_arrow_emitter(busy.m, busy.piece, ArrowNames{"long-arrow-mesh-name.x", "main-effect-name.egp", "path-effect.egp"}, 3);
    add_arrow_emitter(plain.m, plain.piece, ArrowNames{"b.x", "unused.egp", "unused.egp", false}, 1);

    CharEffectList kept;
    const auto frame = [&](const std::vector<const PosedModel*>& models) {
        kept.clear();
        CharEffectList fresh;
        for (std::size_t i = 0; i < models.size(); ++i) {
            const std::string owner = fmt::format("pc{}", i);
            attach_character_effects(models[i]->m, owner, kept);
            attach_character_effects(models[i]->m, owner, fresh);
        }
        ASSERT_EQ(kept.size(), fresh.size());
        for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(described(kept[i]), described(fresh[i])) << i;
    };
    // Only an arrow each, so the one takes the other's place in the list.
    PosedModel named, unnamed;
    add_arrow_emitter(named.m, named.piece, ArrowNames{"a.x", "main.egp", "path.egp"}, 2);
    add_arrow_emitter(unnamed.m, unnamed.piece, ArrowNames{"b.x", "main.egp", "path.egp", false}, 1);
    frame({&busy, &busy});
    frame({&plain});
    frame({&plain, &busy, &plain});
    frame({&named});
    frame({&unnamed});
    frame({&named});
    frame({});
    EXPECT_TRUE(kept.empty());
}

TEST(CharAttach, AttachedModelsAreKeyedByTheirEntryAndGetNoArrows) {
    PosedModel p;
    p.m.attachments[1].model = std::make_unique<skin::SkinnedModel>();
    PosedModel inner;
    inner.records({group_record({})});
    *p.m.attachments[1].model = std::move(inner.m);
    EXPECT_EQ(keys_of(p.attach()), std::vector<std::string>{"pc7/abl1/4/sword.cps/0/glow.egp"});
}

// The mesh and the effect names come from the record's Latin-1 bytes: as
// UTF-8, each cut at its NUL; the effect names only with the record's flag.
TEST(CharAttach, AnArrowTakesItsMeshAndEffectNamesFromTheRecord) {
    struct Case {
        ArrowNames names;
        std::string mesh;
        std::optional<std::array<std::string, 2>> effects;
    };
    const Case cases[] = {
        {{"arrow.x", "hit.egp", "path.egp"}, "arrow.x", std::array<std::string, 2>{"hit.egp", "path.egp"}},
        {{"fl\xe8" "che.x", "a\xff.egp", ""}, "fl\u00e8" "che.x", std::array<std::string, 2>{"a\u00ff.egp", ""}},
        {{"arrow.x", "hit.egp", "path.egp", false}, "arrow.x", std::nullopt},
    };
    for (const Case& c : cases) {
        PosedModel p;
        add_arrow_emitter(p.m, p.piece, c.names, 2);
        const auto list = p.attach();
        ASSERT_EQ(list.size(), 1u);
        ASSERT_TRUE(list[0].arrow);
        EXPECT_EQ(list[0].arrow->mesh, c.mesh);
        EXPECT_EQ(list[0].arrow->effects, c.effects) << c.mesh;
        EXPECT_EQ(list[0].arrow->blend, 3);
        EXPECT_EQ(list[0].arrow->segments.size(), 2u);
    }
}

// The arrows of a model and of its attached models come once, from the call
// for the owner: the attached ones under "{owner}/abl{i}". A key that names an
// attached model already gets none, so no arrow is declared twice.
TEST(CharAttach, ArrowsComeOnceFromTheOwnersCallAndNeverForAnAttachedKey) {
    PosedModel p;
    add_arrow_emitter(p.m, p.piece);
    PosedModel inner;
    add_arrow_emitter(inner.m, inner.piece);
    p.m.attachments[3].model = std::make_unique<skin::SkinnedModel>(std::move(inner.m));
    struct Case {
        std::string_view owner;
        std::vector<std::string> arrows;
    };
    const Case cases[] = {
        {"pc7", {"pc7/arrow/k/4/0", "pc7/abl3/arrow/k/4/0"}},
        {"crow9/vehicle", {"crow9/vehicle/arrow/k/4/0", "crow9/vehicle/abl3/arrow/k/4/0"}},
        {"pc7/abl1", {}},
        {"lobby0/abl3/x", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arrows;
        for (const CharEffectDesc& d : p.attach(c.owner)) {
            if (!d.arrow) continue;
            arrows.push_back(d.key);
            EXPECT_EQ(d.arrow->segments.size(), 1u) << d.key;
        }
        EXPECT_EQ(arrows, c.arrows) << c.owner;
    }
}

// -- Group on bone -------------------------------------------------------------

TEST(GroupOnBone, Version0x103KeepsTheQuarterTurnAndFollowsOnlyThePosition) {
    PosedModel p;
    p.records({group_record({.version = 0x103, .ratio = 2})});
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 1u);
    const math::Mat4& w = list[0].world;
    EXPECT_NEAR(w.m[0][2], -1, 1e-6f);
    EXPECT_NEAR(w.m[2][0], 1, 1e-6f);
    EXPECT_NEAR(w.m[1][1], 1, 1e-6f);
    // STRIKE01 sits 1 above the hand's attach frame (0.5 up); its direction (0, 0, 1) turned by the hand is (1, 0, 0).
    expect_near(translation(w), math::Vec3{1, 3.5f, 3} - 2.0f * math::Vec3{1, 0, 0});
    EXPECT_EQ(list[0].timed_restart, 0u);
}

TEST(GroupOnBone, Version0x107TurnedFlagActsAsTheLocalMatrixFlag) {
    PosedModel p;
    auto world_of = [&](std::uint32_t version, std::uint32_t flags) {
        p.records({group_record({.version = version, .flags = flags})});
        const auto list = p.attach();
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? math::Mat4{} : list[0].world;
    };
    const math::Mat4 local = world_of(0x107, 0x8000);
    EXPECT_EQ(world_of(0x107, 0x40), local);
    EXPECT_NE(world_of(0x107, 0), local);
    EXPECT_NEAR(local.m[0][0], -2, 1e-5f);  // the local matrix's doubling shows through the turns
    EXPECT_NEAR(local.m[1][1], 2, 1e-5f);
}

TEST(GroupOnBone, ScalesAndLivesOutsideTheirRangeTakeTheirDefaults) {
    struct Case {
        float scale, life, want_scale, want_life;
    };
    for (const Case c : {Case{kNaN, 0, 1, 0.01f}, Case{kInf, 2, 1, 2}, Case{0, -1, 1, 0.01f}, Case{-3, kNaN, 1, 0.01f},
                         Case{2.5f, 5, 2.5f, 5}}) {
        PosedModel p;
        p.records({group_record({.flags = 1, .life = c.life, .scale = c.scale})});
        const auto list = p.attach();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].scale, c.want_scale) << c.scale;
        EXPECT_EQ(list[0].life, c.want_life) << c.life;
        EXPECT_EQ(list[0].timed_restart, 1u);
    }
}

TEST(GroupOnBone, ShowModesFollowTheClipKind) {
    struct Case {
        std::uint32_t show;
        std::optional<std::uint32_t> clip_kind;
        bool shown;
    };
    for (const Case c : {Case{1, std::nullopt, false}, Case{2, std::nullopt, true}, Case{1, 4, true}, Case{2, 4, false},
                         Case{1, 5, false}, Case{2, 5, true}, Case{7, std::nullopt, true}}) {
        PosedModel p;
        p.records({group_record({.show = c.show})});
        if (c.clip_kind) p.play(*c.clip_kind, 0);
        EXPECT_EQ(p.attach().size(), c.shown ? 1u : 0u) << c.show << " " << c.clip_kind.value_or(99);
    }
}

TEST(GroupOnBone, NamesNeedTheGroupExtensionInAnyCaseAndKeepTheirLetters) {
    PosedModel p;
    p.records({group_record({.name = "Sword_Glow.EGP"}), group_record({.name = "glow.tga"}), group_record({.name = ""}),
               group_record({.version = 0x109})});
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].key, "pc7/4/sword.cps/0/Sword_Glow.EGP");
    EXPECT_EQ(list[0].group, "Sword_Glow.EGP");
}

TEST(GroupOnBone, ShortBodiesDeclareNothing) {
    PosedModel p;
    CharEffectRecord r = group_record({.version = 0x104});
    r.data.resize(11);
    p.records({r});
    EXPECT_TRUE(p.attach().empty());
    r.data.resize(12);  // long enough: the name reads as empty
    p.records({r});
    EXPECT_TRUE(p.attach().empty());
}

TEST(GroupOnBone, AMissingPointFallsBackToImage01ThenToThePiece) {
    PosedModel p;
    p.records({group_record({.bone_a = "NOPE", .flags = 0x8000})});
    const math::Vec3 attach = translation(piece_attach_matrix(p.m, kSwordSlot));
    expect_near(attach, {1, 2.5f, 3});
    expect_near(translation(p.attach()[0].world), attach);
    p.piece->traces.push_back({"image01", {0, 2, 0}, {0, 0, 0}, {}});
    expect_near(translation(p.attach()[0].world), {1, 4.5f, 3});
}

TEST(GroupOnBone, TheTargetFlagAimsAtBoneB) {
    PosedModel p;
    p.records({group_record({.bone_b = "STRIKE02", .flags = 0x20})});
    const auto list = p.attach();
    ASSERT_TRUE(list[0].target);
    expect_near(*list[0].target, {1, 5.5f, 3});
}

// -- Bone trail ----------------------------------------------------------------

TEST(BoneTrail, DurationsByVersion) {
    struct Case {
        CharEffectRecord record;
        std::optional<float> duration;
    };
    const Case cases[] = {
        {old_trail_record(0), 1.0f / 30},   {old_trail_record(45), 1.5f},
        {trail_record(0x106, 10), 3.0f},    {trail_record(0x106, 0.001f), 0.02f},
        {trail_record(0x106, kNaN), 0.02f}, {trail_record(0x105, 0.3f), 0.3f},
        {trail_record(0x101, 1), std::nullopt}, {trail_record(0x102, 1), std::nullopt},
    };
    for (const Case& c : cases) {
        PosedModel p;
        p.records({c.record});
        const auto list = p.attach();
        ASSERT_EQ(list.size(), c.duration ? 1u : 0u) << c.record.version;
        if (c.duration) {
            EXPECT_FLOAT_EQ(list[0].trail->duration, *c.duration);
        }
    }
}

TEST(BoneTrail, CarriesBothBonesAndColoursAndShowsOnlyWithItsClip) {
    PosedModel p;
    CharEffectRecord r = trail_record(0x106, 0.3f, "STRIKE01", "STRIKE02", 0);
    Body b{};
    b.b = r.data;
    b.u32(20, 5).u32(24, 2);  // clip kind 5, sub-kind 2
    r.data = b.b;
    p.records({r});
    EXPECT_TRUE(p.attach().empty());
    p.play(5, 0);
    EXPECT_TRUE(p.attach().empty());  // sub-kind 0 is not 2
    p.m.clips[0].sub_kind = 2;
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 1u);
    const BoneTrailParams& t = *list[0].trail;
    expect_near(t.bone_a, {1, 3.5f, 3});
    expect_near(t.bone_b, {1, 5.5f, 3});
    EXPECT_EQ(t.texture, "fx_trail.tga");
    EXPECT_FLOAT_EQ(t.colour_a[0], 1.0f);
    EXPECT_FLOAT_EQ(t.colour_a[1], 208.0f / 255);
    EXPECT_FLOAT_EQ(t.colour_b[3], 0.0f);
    EXPECT_EQ(t.extra, 7u);
}

// -- Bone lines ----------------------------------------------------------------

TEST(BoneLines, CountsAndBodyLengthsAtTheirLimits) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(4096, {0, 1});
    EXPECT_TRUE(decode_bone_line_set(bone_lines_body(pairs, {"Hand", "Tip"}).record(27, 0x102)));
    pairs.emplace_back(0, 1);
    EXPECT_FALSE(decode_bone_line_set(bone_lines_body(pairs, {"Hand", "Tip"}).record(27, 0x102)));
    // A count claiming more than the body holds.
    Body claim = bone_lines_body({}, {});
    claim.u32(232, 1000);
    EXPECT_FALSE(decode_bone_line_set(claim.record(27, 0x103)));
    Body exact(232);
    exact.f32(40, 1);
    EXPECT_FALSE(decode_bone_line_set(exact.record(27, 0x103)));
    exact.u32(232, 0).u32(236, 0);
    EXPECT_TRUE(decode_bone_line_set(exact.record(27, 0x103)));
    // A counted name longer than the body.
    Body name = bone_lines_body({}, {"Hand"});
    name.u32(240, 0x100001);
    EXPECT_FALSE(decode_bone_line_set(name.record(27, 0x102)));
}

TEST(BoneLines, AFailureIsRememberedAndVersionsKeyApart) {
    const Body body = bone_lines_body({{0, 1}}, {"Hand", "Tip"}, 0.75f);
    const std::uint64_t before = bone_line_decodes();
    EXPECT_FALSE(decode_bone_line_set(body.record(27, 0x104)));
    EXPECT_FALSE(decode_bone_line_set(body.record(27, 0x104)));
    EXPECT_EQ(bone_line_decodes(), before + 1);
    auto a = decode_bone_line_set(body.record(27, 0x102));
    auto b = decode_bone_line_set(body.record(27, 0x103));
    EXPECT_EQ(bone_line_decodes(), before + 3);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(decode_bone_line_set(body.record(27, 0x102)), a);  // shared from the cache
    EXPECT_EQ(bone_line_decodes(), before + 3);
}

// The cache key folds the version into the hash's start, so a version one
// apart with the body's first byte one apart gives the same key and length.
// Such records still decode each on their own: an entry is shared only with
// the same kind, version and bytes.
TEST(BoneLines, RecordsWhoseCacheKeysCollideDecodeApart) {
    Body a = bone_lines_body({{0, 1}}, {"Hand", "Tip"});
    a.u32(0, 0x10);
    Body b = a;
    b.b[0] ^= 0x01;  // flags 0x11, and 0x102 ^ 0x103 == 0x01
    const std::uint64_t before = bone_line_decodes();
    const auto first = decode_bone_line_set(a.record(27, 0x102));
    const auto second = decode_bone_line_set(b.record(27, 0x103));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(bone_line_decodes(), before + 2);
    EXPECT_EQ(first->values.flags, 0x10u);
    EXPECT_EQ(second->values.flags, 0x11u);
    EXPECT_EQ(decode_bone_line_set(a.record(27, 0x102))->values.flags, 0x10u);
    EXPECT_EQ(decode_bone_line_set(b.record(27, 0x103))->values.flags, 0x11u);
}

TEST(BoneLines, NonFiniteValuesFailTheRecordButNotTheWords) {
    Body nan_life = bone_lines_body({}, {}, kNaN);
    EXPECT_FALSE(decode_bone_line_set(nan_life.record(27, 0x102)));
    Body inf_spin = bone_lines_body({}, {});
    inf_spin.f32(100, kInf);
    EXPECT_FALSE(decode_bone_line_set(inf_spin.record(27, 0x102)));
    Body nan_word = bone_lines_body({}, {});
    nan_word.f32(0, kNaN);
    EXPECT_TRUE(decode_bone_line_set(nan_word.record(27, 0x102)));
}

TEST(BoneLines, OldLayoutsReadNamesFirstAndTheirOwnOffsets) {
    Body v101(232);
    v101.u32(8, 12).f32(20, 0.8f).f32(80, 0.5f).f32(84, 1.5f).text(101, "a.tga").text(165, "b.tga");
    v101.b[100] = 1;
    v101.add(2).add_text("Hand").add_text("Tip").add(1).add(0).add(1);
    auto s = decode_bone_line_set(v101.record(27, 0x101));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->values.emission_rate, 12u);
    EXPECT_FLOAT_EQ(s->values.particle_life, 0.8f);
    EXPECT_FLOAT_EQ(s->values.random_high, 1.5f);
    EXPECT_TRUE(s->values.fixed_spin);
    EXPECT_EQ(s->values.texture_b, "b.tga");
    EXPECT_EQ(s->bone_names, (std::vector<std::string>{"Hand", "Tip"}));
    ASSERT_EQ(s->pairs.size(), 1u);

    Body v100(204);
    v100.text(76, "c.tga");
    v100.add(0).add(0);
    s = decode_bone_line_set(v100.record(27, 0x100));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->values.random_low, 4.0f);
    EXPECT_EQ(s->values.random_high, 4.0f);
    EXPECT_TRUE(s->values.fixed_spin);
    EXPECT_EQ(s->values.texture_a, "c.tga");
}

TEST(BoneLines, SegmentsJoinTheFoundBonesOfUsablePairs) {
    PosedModel p;
    p.m.world.m[0][0] = 2;
    p.records({bone_lines_body({{0, 1}, {1, 3}, {0, 2}, {2, 0}}, {"Hand", "Tip", "Missing"}).record(27, 0x102),
               bone_lines_body({{0, 1}}, {"Nope", "Neither"}).record(27, 0x102)});
    const auto list = p.attach();
    ASSERT_EQ(list.size(), 2u);
    const BoneLineParams& l = *list[0].line;
    ASSERT_EQ(l.segments.size(), 1u);  // index 3 is the name count; "Missing" is not a bone
    expect_near(l.segments[0].start, {1, 2, 3});
    expect_near(l.segments[0].end, {1, 6, 3});
    expect_near(l.root, {0.5f, 0, 0.25f});
    EXPECT_EQ(l.model_scale, 2.0f);
    EXPECT_EQ(l.texture_a, "fx_spark.tga");
    EXPECT_TRUE(list[1].line->segments.empty());
}

// -- Particles -----------------------------------------------------------------

std::optional<CharParticleParams> particles_of(const Body& b, std::uint32_t kind = 22, std::uint32_t version = 0x102) {
    PosedModel p;
    auto r = decode_char_particles(b.b, kind, version, p.m, kSwordSlot);
    if (!r) return std::nullopt;
    return r->first;
}

TEST(CharParticles, RatesLivesAndSheets) {
    auto q = particles_of(particles_body(0, 1000, 2, 4, {{0, 0, 0}}));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->emission_rate, 500u);
    EXPECT_FLOAT_EQ(q->particle_life, 3);
    EXPECT_FLOAT_EQ(q->particle_life_variation, 1);
    EXPECT_FLOAT_EQ(q->frame_interval, 3);  // no sheet: one frame
    EXPECT_FALSE(q->keeps_state);
    EXPECT_EQ(q->flags, 0x100000u | 0x2000u);
    EXPECT_FALSE(particles_of(particles_body(0, 0, 2, 4, {})));

    q = particles_of(particles_body(0x8 | 0x4 | 0x1, 20, -1, 1, {}, 0x80FFFFFF, 0, 4));
    ASSERT_TRUE(q);
    EXPECT_FLOAT_EQ(q->particle_life, 0.01f);
    EXPECT_FLOAT_EQ(q->particle_life_variation, 1);
    EXPECT_EQ(q->columns, 1);
    EXPECT_EQ(q->rows, 4);
    EXPECT_FLOAT_EQ(q->frame_interval, 0.01f / 4);
    EXPECT_EQ(q->flags, 0x100000u | 1u);
    EXPECT_FLOAT_EQ(q->speed[0], 2);
    EXPECT_FLOAT_EQ(q->speed[1], 1);
}

TEST(CharParticles, ColoursTakeAnOpaqueAlphaForAZeroByte) {
    auto q = particles_of(particles_body(0, 20, 1, 1, {}, 0x00FF8000u));
    ASSERT_TRUE(q);
    EXPECT_FLOAT_EQ(q->colour_birth[0], 1.0f);
    EXPECT_NEAR(q->colour_birth[1], 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(q->colour_birth[2], 0.0f);
    EXPECT_FLOAT_EQ(q->colour_birth[3], 1.0f);
    EXPECT_EQ(q->colour_death, q->colour_birth);
    EXPECT_EQ(q->alpha_curve, (LifeCurve{{0, 1, 1, 0}, 15, 75}));
}

TEST(CharParticles, FailingRecords) {
    Body nan_life = particles_body(0, 20, kNaN, 1, {});
    Body nan_size = particles_body(0, 20, 1, 1, {});
    nan_size.f32(24, kNaN);
    Body no_texture = particles_body(0, 20, 1, 1, {});
    no_texture.b[60] = 0;
    Body too_many = particles_body(0, 20, 1, 1, {});
    too_many.u32(124, 65537);
    Body claims_more = particles_body(0, 20, 1, 1, {{1, 2, 3}});
    claims_more.u32(124, 2);
    Body short_body = particles_body(0, 20, 1, 1, {});
    short_body.b.resize(127);
    for (const Body* b : {&nan_life, &nan_size, &no_texture, &too_many, &claims_more, &short_body})
        EXPECT_FALSE(particles_of(*b));
    Body nan_speed = particles_body(0, 20, 1, 1, {});
    nan_speed.f32(44, kNaN);
    EXPECT_TRUE(particles_of(nan_speed));  // speeds are not checked
    EXPECT_FALSE(particles_of(particles_body(0, 20, 1, 1, {}), 25));
    EXPECT_FALSE(particles_of(particles_body(0, 20, 1, 1, {}), 26));
}

TEST(CharParticles, Version0x101TakesItsPointsFromTheSecondList) {
    Body b(124);
    b.u32(4, 20).f32(28, 1).f32(32, 1).text(60, "fx_ember.tga");
    b.b.resize(124);
    b.add(1).add_f(9).add_f(9).add_f(9);  // one 12-byte entry
    b.add(1).add_f(1).add_f(2).add_f(3).add(0);
    auto q = particles_of(b, 22, 0x101);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->spawn_points.size(), 1u);
    expect_near(q->spawn_points[0], {1, 2, 3});
    // The same bytes as 0x102: one 16-byte point from the first list.
    q = particles_of(b, 22, 0x102);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->spawn_points.size(), 1u);
    expect_near(q->spawn_points[0], {9, 9, 9});
}

TEST(CharParticles, EmittersHangOnTheirBonesOrThePiece) {
    PosedModel p;
    Body single(140);
    single.u32(4, 10).f32(12, 1).f32(16, 1).f32(52, 0).f32(56, 1).f32(60, 0).text(76, "Chest").text(108, "fx.tga");
    auto r = decode_char_particles(single.b, 23, 0x100, p.m, kSwordSlot);
    ASSERT_TRUE(r);
    expect_near(translation(r->second), {0, 4, 0});
    Body lost = single;
    lost.text(76, "Nowhere");
    r = decode_char_particles(lost.b, 23, 0x100, p.m, kSwordSlot);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->second, piece_attach_matrix(p.m, kSwordSlot));
    ASSERT_EQ(r->first.spawn_points.size(), 1u);
    expect_near(r->first.spawn_points[0], {0, 1, 0});

    Body bones(124);
    bones.u32(4, 10).f32(24, 1).f32(28, 1).text(60, "fx.tga");
    bones.b.resize(124);
    bones.add(2).add_text("Hand").add(0).add_f(5).add_f(5).add_f(5).add(0);
    bones.add_text("Hand").add(1).add_f(1).add_f(0).add_f(0).add(0);
    bones.add(1).add_text("Tip").add(0).add(0).add(0).add(0);
    r = decode_char_particles(bones.b, 24, 0x101, p.m, kSwordSlot);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->second, math::Mat4::identity());
    ASSERT_EQ(r->first.spawn_points.size(), 2u);
    expect_near(r->first.spawn_points[0], {1, 2, 3});          // offset switch off: at the bone
    expect_near(r->first.spawn_points[1], {1, 2, 3 - 1.0f});  // (1, 0, 0) turned by the hand
}

TEST(CharParticles, ARecordIsParsedOnceAndPlacedEveryFrame) {
    PosedModel p;
    const Body b = particles_body(0, 20, 1, 2, {{0, 0, 0}});
    const std::uint64_t before = char_particle_parses();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(decode_char_particles(b.b, 22, 0x107, p.m, kSwordSlot));
    EXPECT_EQ(char_particle_parses(), before + 1);
    Body nan_life = particles_body(0, 20, kNaN, 2, {});
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(decode_char_particles(nan_life.b, 22, 0x107, p.m, kSwordSlot));
    EXPECT_EQ(char_particle_parses(), before + 2);
}

}  // namespace
}  // namespace vanto::effect
