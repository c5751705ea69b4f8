// Piece draw items, the per-frame model update with attached models and
// afterimages, actor placement on vehicles with fades, and the particles of
// effect-skin emitters, on small hand-built models.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "skin/draw.hpp"
#include "skin/effskin.hpp"
#include "skin/particles.hpp"
#include "skin/update.hpp"

namespace vanto::skin {
namespace model_update_test {

using Bytes = std::vector<std::uint8_t>;

struct Payload {
    Bytes b;
    Payload& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Payload& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
};

math::Mat4 translation(float x, float y, float z) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3] = {x, y, z, 1};
    return m;
}

math::Vec3 row3(const math::Mat4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

void expect_near(math::Vec3 a, math::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Root and bones under it, each at its own bind translation.
Skeleton skeleton_of(const std::vector<std::pair<std::string, math::Vec3>>& bones) {
    Skeleton s;
    s.bones.push_back(SkinBone{});
    s.bones[0].name = std::string(kRootBoneName);
    for (const auto& [name, at] : bones) {
        SkinBone b;
        b.parent = 0;
        b.name = name;
        b.bind.translation = at;
        b.pose = b.bind;
        s.index.emplace(name, s.bones.size());
        s.bones[0].children.push_back(s.bones.size());
        s.bones.push_back(b);
    }
    return s;
}

// A one-triangle container; skinned ones have `bone_slots` offsets (identity).
std::shared_ptr<MeshSet> mesh_set(bool skinned, std::size_t bone_slots = 0) {
    MeshContainer c;
    c.name = "tri";
    c.skinned = skinned;
    for (int i = 0; i < 3; ++i) {
        SkinVertex v;
        v.position = {static_cast<float>(i), 1, 0};
        v.normal = {0, 0, 1};
        if (skinned) {
            v.weights = {1, 0, 0, 0};
            v.bones = {0, 0, 0, 0};
        }
        c.vertices.push_back(v);
    }
    c.materials = {default_mesh_material()};
    c.subsets = {{0, 0, 3}};
    c.indices = std::make_shared<const std::vector<std::uint32_t>>(std::vector<std::uint32_t>{0, 1, 2});
    c.uvs = std::make_shared<const std::vector<math::Vec2>>(3);
    c.bone_offsets.assign(bone_slots, math::Mat4::identity());
    auto set = std::make_shared<MeshSet>();
    set->containers.push_back(std::move(c));
    return set;
}

PieceSlot piece_of(std::shared_ptr<MeshSet> set) {
    PieceSlot p;
    p.filled = true;
    p.visible = 1;
    p.mesh_set = std::move(set);
    p.piece = std::make_shared<PieceFile>();
    return p;
}

// ---- draw items ----

TEST(PieceDrawItem, RigidWeaponFollowsWeaponBoneAtRestAndOwnBoneInStance) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"hand", {1, 0, 0}}, {"whal_slot", {0, 5, 0}}});
    sample_skeleton_pose(model, math::Mat4::identity());
    PieceSlot piece = piece_of(mesh_set(false));
    piece.attach_bone = 1;
    piece.weapon_bone = 2;
    for (std::uint8_t stance : {0, 1}) {
        auto item = build_piece_draw_item(model.skeleton.bones, piece, 4, stance, {}, 0, false);
        ASSERT_TRUE(item);
        expect_near(item->positions[0], stance ? math::Vec3{1, 1, 0} : math::Vec3{0, 6, 0}, "vertex 0");
        EXPECT_EQ(item->origin, 4u);
    }
    piece.attach_bone.reset();
    piece.weapon_bone.reset();
    auto item = build_piece_draw_item(model.skeleton.bones, piece, 4, 1, {}, 0, true);
    ASSERT_TRUE(item && item->gpu_skin);
    ASSERT_EQ(item->gpu_skin->bone_matrices.size(), 1u);
    EXPECT_EQ(item->gpu_skin->bone_matrices[0], math::Mat4::identity());
    EXPECT_TRUE(item->positions.empty());
}

TEST(PieceDrawItem, PaletteTakesTheShorterOfOffsetsAndBoneMap) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"b", {0, 2, 0}}});
    sample_skeleton_pose(model, math::Mat4::identity());
    auto set = mesh_set(true, 40);
    set->containers[0].bone_offsets[1] = translation(7, 0, 0);
    PieceSlot piece = piece_of(set);
    piece.bone_map.assign(38, std::optional<std::size_t>(1));
    piece.bone_map[1].reset();
    const auto palette = piece_bone_palette(model.skeleton.bones, piece, set->containers[0]);
    ASSERT_EQ(palette.size(), 38u);
    EXPECT_EQ(palette[1], translation(7, 0, 0)) << "no bone: the plain offset";
    EXPECT_EQ(palette[0], translation(0, 2, 0));
}

TEST(PieceDrawItem, ZeroWeightsAreNotLookedUpAndProcessorMatchesGpuPalette) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"a", {1, 0, 0}}, {"b", {0, 3, 0}}});
    sample_skeleton_pose(model, math::Mat4::identity());
    auto set = mesh_set(true, 4);
    for (auto& v : set->containers[0].vertices) v.bones = {3, 99, 99, 99};
    set->containers[0].vertices[2].weights = {0.25f, 0.75f, 0, 0};
    set->containers[0].vertices[2].bones = {3, 1, 99, 99};
    PieceSlot piece = piece_of(set);
    piece.bone_map = {1, 1, 2, 2};
    auto cpu = build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false);
    auto gpu = build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, true);
    ASSERT_TRUE(cpu && gpu && gpu->gpu_skin);
    expect_near(cpu->positions[0], {0, 4, 0}, "slot 3 only");
    // The GPU palette applied on the processor gives the processor's positions.
    std::vector<math::Vec3> positions, normals;
    skin_on_processor(set->containers[0], gpu->gpu_skin->bone_matrices, true, positions, normals);
    EXPECT_EQ(positions, cpu->positions);
    EXPECT_EQ(normals, cpu->normals);
    EXPECT_EQ(gpu->subsets, cpu->subsets) << "one cached material set";
}

TEST(PieceDrawItem, MaterialSetIsRebuiltOnlyWhenItsStateChanges) {
    SkinnedModel model;
    model.skeleton = skeleton_of({});
    PieceSlot piece = piece_of(mesh_set(false));
    auto first = build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets;
    piece.material_cache.colours[0].reset();
    piece.colours = {std::nullopt, std::nullopt};
    EXPECT_EQ(build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets, first);
    piece.colours[0] = 0x123456;
    auto second = build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets;
    EXPECT_NE(second, first);
    EXPECT_EQ(build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets, second);
    piece.enchant_level = 3;
    EXPECT_NE(build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets, second);
    auto third = build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 0, false)->subsets;
    EXPECT_NE(build_piece_draw_item(model.skeleton.bones, piece, 0, 0, {}, 1, false)->subsets, third)
        << "new effect-skin record lists";
}

// A frame's list that starts over hands its storage to the next frame's
// records: a GPU record made where a processor record was (and back) starts
// from a new record's fields, and the vertex lists and bone matrices are the
// earlier ones', so a steady frame makes no new storage.
TEST(PieceDrawItem, RecycledRecordsStartAsNewOnesInTheEarlierStorage) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"a", {1, 0, 0}}, {"b", {0, 3, 0}}});
    sample_skeleton_pose(model, math::Mat4::identity());
    PieceSlot piece = piece_of(mesh_set(true, 4));
    piece.bone_map = {1, 1, 2, 2};
    std::vector<MeshDrawRecord> list;
    MeshRecordStore store;
    const MeshRecordSink sink{list, store};
    ASSERT_TRUE(add_piece_draw_item(model.skeleton.bones, piece, 2, 0, {}, 0, false, sink));
    list.back().attached = true;
    list.back().fade_alpha = 0.5f;
    const math::Vec3* positions = list.back().positions.data();
    const auto cpu = *build_piece_draw_item(model.skeleton.bones, piece, 2, 0, {}, 0, false);

    recycle_mesh_records(list, store);
    ASSERT_TRUE(list.empty());
    ASSERT_TRUE(add_piece_draw_item(model.skeleton.bones, piece, 2, 0, {}, 0, true, sink));
    ASSERT_TRUE(list.back().gpu_skin);
    EXPECT_FALSE(list.back().attached);
    EXPECT_EQ(list.back().fade_alpha, 1.0f);
    EXPECT_TRUE(list.back().positions.empty()) << "a GPU record carries no processor vertices";
    const math::Mat4* bones = list.back().gpu_skin->bone_matrices.data();

    recycle_mesh_records(list, store);
    ASSERT_TRUE(add_piece_draw_item(model.skeleton.bones, piece, 2, 0, {}, 0, false, sink));
    EXPECT_FALSE(list.back().gpu_skin);
    EXPECT_EQ(list.back().positions.data(), positions) << "the first frame's vertex list";
    EXPECT_EQ(list.back().positions, cpu.positions);
    EXPECT_EQ(list.back().normals, cpu.normals);
    recycle_mesh_records(list, store);
    ASSERT_TRUE(add_piece_draw_item(model.skeleton.bones, piece, 2, 0, {}, 0, true, sink));
    EXPECT_EQ(list.back().gpu_skin->bone_matrices.data(), bones) << "the second frame's bone matrices";
}

// ---- model update ----

std::unique_ptr<SkinnedModel> weapon_model() {
    auto w = std::make_unique<SkinnedModel>();
    w->skeleton = skeleton_of({});
    w->pieces[0] = piece_of(mesh_set(false));
    w->pieces[0].attach_bone = 0;  // the root: the attached model's own place
    return w;
}

std::shared_ptr<AttachedBoneLink> link_of(unsigned slot, std::string bone, std::uint32_t code) {
    auto l = std::make_shared<AttachedBoneLink>();
    l->piece_slot = slot;
    l->bone_name = std::move(bone);
    l->weapon_slot_code = code;
    return l;
}

TEST(ModelUpdate, NoVisiblePieceGivesNoItemButPosesTheBones) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"b", {0, 2, 0}}});
    model.pieces[3] = piece_of(mesh_set(false));
    model.pieces[3].visible = 0;
    EXPECT_TRUE(update_character_model(model, translation(10, 0, 0), true).empty());
    EXPECT_EQ(row3(model.skeleton.bones[1].world), (math::Vec3{10, 2, 0}));
}

TEST(ModelUpdate, AttachmentBonesByStanceOriginsAndScale) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"back", {0, 10, 0}}, {"slot_rhand", {4, 0, 0}}});
    model.attachments[0].model = weapon_model();  // no link: skipped but counted
    model.attachments[4].model = weapon_model();
    model.attachments[4].link = link_of(4, "back", 0);
    model.attachments[7].model = weapon_model();
    model.attachments[7].link = link_of(7, "back", 0);
    model.battle_stance = 0;
    auto items = update_character_model(model, math::Mat4::identity(), false);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].origin, 4u);
    EXPECT_EQ(items[1].origin, 7u);
    expect_near(items[0].positions[0], {4, 1, 0}, "slot 4 at rest: weapon bone");
    expect_near(items[1].positions[0], {0, 11, 0}, "slot 7: own bone");
    model.battle_stance = 1;
    items = update_character_model(model, math::Mat4::identity(), false);
    expect_near(items[0].positions[0], {0, 11, 0}, "slot 4 in stance: own bone");
    expect_near(items[1].positions[0], {0, 11, 0}, "slot 7 in stance");
    model.scale = 2;
    items = update_character_model(model, math::Mat4::identity(), false);
    expect_near(items[1].positions[0], {0, 22, 0}, "scaled attachment");
    expect_near(items[1].positions[1], {2, 22, 0}, "scaled attachment, second vertex");
    model.attachments[7].link = link_of(7, "missing", 0);
    EXPECT_EQ(update_character_model(model, math::Mat4::identity(), false).size(), 1u);
}

TEST(ModelUpdate, AfterimagesComeAfterEveryAttachmentItem) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"back", {0, 10, 0}}});
    model.pieces[2] = piece_of(mesh_set(false));
    model.attachments[7].model = weapon_model();
    model.attachments[7].link = link_of(7, "back", 0);
    model.clips.emplace_back();
    model.clips[0].frame_length = 160;
    model.current_slot.present = true;
    EffectSkinState s;
    s.key = "k";
    s.piece_records.emplace_back(2, std::vector<data::PieceEffect>{
                                        {18, 0x100, Payload{}.u32(0).u32(4).u32(255).u32(1).u32(0xFFFFFF).b}});
    model.effect_skins.emplace("k", std::move(s));
    reset_skin_effects(model);
    std::vector<MeshDrawRecord> items;
    for (int f = 1; f <= 3; ++f) {
        model.current_slot.time = static_cast<float>(160 * f);
        items = update_character_model(model, math::Mat4::identity(), false);
    }
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].overlay_mode, kOverlayNone);
    EXPECT_EQ(items[1].origin, 7u);
    EXPECT_EQ(items[2].overlay_mode, kOverlayWhole);
    EXPECT_EQ(items[3].overlay_mode, kOverlayWhole);
    EXPECT_EQ(items[3].origin, 2u);
}

// ---- actors ----

TEST(ActorUpdate, VehicleFirstRiderOnSeatBoneAndScaleKept) {
    CharacterActor actor;
    actor.model.emplace();
    actor.model->skeleton = skeleton_of({});
    actor.model->pieces[0] = piece_of(mesh_set(false));
    actor.model->scale = 1.5f;
    actor.vehicle.emplace();
    actor.vehicle->skeleton = skeleton_of({{"seat", {3, 4, 5}}});
    actor.vehicle->pieces[0] = piece_of(mesh_set(false));
    ActorSeat seat{"seat", Placement{{0.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
    auto items = update_actor_model(actor, seat, ActorFade{}, true);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].gpu_skin) << "vehicles are built on the processor";
    EXPECT_TRUE(items[1].gpu_skin);
    EXPECT_FLOAT_EQ(actor.model->scale, 1.5f);
    EXPECT_FLOAT_EQ(actor.vehicle->scale, 1.5f);
    const math::Vec3 seat_at = row3(actor.vehicle->skeleton.bones[1].world);
    expect_near(row3(actor.model->world), seat_at, "rider on the seat bone");
}

TEST(ActorUpdate, FadeFactor) {
    struct Case {
        float clock, duration, end_factor, expected;
    };
    const Case cases[] = {{10, 2, 0.25f, 1}, {11, 2, 0.25f, 0.625f}, {12, 2, 0.25f, 0.25f}, {9.9995f, 0, 0.5f, 0.75f},
                          {10.0f, 0, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        ActorFade f{1, 0, 2, 10, c.duration, c.clock, c.end_factor};
        EXPECT_NEAR(actor_fade_factor(f), c.expected, 1e-3f) << c.clock;
    }
    EXPECT_FLOAT_EQ(actor_fade_factor(ActorFade{1, 0, 1, 10, 2, 11, 0}), 1.0f);

    CharacterActor actor;
    actor.model.emplace();
    actor.model->skeleton = skeleton_of({});
    actor.model->pieces[0] = piece_of(mesh_set(false));
    EXPECT_TRUE(update_actor_model(actor, {}, ActorFade{1, 0, 2, 10, 2, 12, 0}, false).empty());
    auto items = update_actor_model(actor, {}, ActorFade{1, 0, 2, 10, 2, 11, 0}, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ((*items[0].subsets)[0].diffuse[3], 0.5f * default_mesh_material().face_colour[3]);
    EXPECT_FLOAT_EQ((*actor.model->pieces[0].material_cache.set)[0].diffuse[3], default_mesh_material().face_colour[3])
        << "the cached set is not faded";
}

// ---- particles ----

data::PieceEffect emitter(std::uint32_t flags, std::int32_t rate, float lifetime, std::uint32_t colour = 0xFF000000) {
    Payload p;
    p.u32(flags).u32(0).u32(7).u32(static_cast<std::uint32_t>(rate));
    p.f32(0).f32(lifetime).f32(0).f32(0).f32(1);  // distance, lifetime, fade start, origin offset, scale
    p.u32(colour);
    const char name[] = "spark.dds";
    for (char c : name) p.b.push_back(static_cast<std::uint8_t>(c));
    return {6, 0x100, p.b};
}

struct Emitters : testing::Test {
    SkinnedModel model;
    void SetUp() override {
        model.skeleton = skeleton_of({{"hand", {10, 20, 30}}});
        sample_skeleton_pose(model, math::Mat4::identity());
        PieceSlot with_point = piece_of(mesh_set(false));
        auto file = std::make_shared<PieceFile>();
        data::TracePoint t;
        t.name = "ARROW01";
        file->traces = {t};
        file->trace_names = {"ARROW01"};
        with_point.piece = file;
        with_point.attach_bone = 1;
        model.pieces[3] = with_point;
        model.pieces[5] = piece_of(mesh_set(false));
    }
    EffectSkinState& add(std::string key, std::size_t slot, std::vector<data::PieceEffect> records) {
        EffectSkinState s;
        s.key = key;
        s.piece_records.emplace_back(slot, std::move(records));
        auto& st = model.effect_skins[key] = std::move(s);
        reset_skin_effects(model);
        return st;
    }
};

TEST_F(Emitters, MissingPointEmitsNothingAndDisablesTheRecord) {
    auto& s = add("item/a.effskin", 5, {emitter(0x90, 10, 1)});
    animate_effect_skins(model, 0.25f, std::nullopt);
    EXPECT_TRUE(s.emitters.empty());
    EXPECT_TRUE(s.disabled.contains({5, 0}));
    EXPECT_TRUE(model.skin_records[5].empty());
}

TEST_F(Emitters, ContinuousRateFlagsAndLifetime) {
    auto& s = add("item/a.effskin", 3, {emitter(0x90, 10, 1.0f)});
    std::vector<std::size_t> counts;
    for (int f = 0; f < 4; ++f) {
        animate_effect_skins(model, 0.25f, std::nullopt);
        counts.push_back(s.emitters.at({3, 0}).particles.size());
    }
    // One at once and one per frame; the first (born at 0) lives through age 1.0.
    EXPECT_EQ(counts, (std::vector<std::size_t>{2, 3, 4, 5}));
    animate_effect_skins(model, 0.25f, std::nullopt);
    EXPECT_EQ(s.emitters.at({3, 0}).particles.size(), 5u) << "born at 0 gone past age 1.0";
    EXPECT_FLOAT_EQ(s.emitters.at({3, 0}).particles.front().birth, 0.25f);

    auto& once = add("item/b.effskin", 3, {emitter(0x80, 10, 1.0f)});
    for (int f = 0; f < 4; ++f) animate_effect_skins(model, 0.25f, std::nullopt);
    ASSERT_TRUE(once.emitters.contains({3, 0}));
    EXPECT_EQ(once.emitters.at({3, 0}).particles.size(), 1u);
    animate_effect_skins(model, 0.25f, std::nullopt);
    EXPECT_FALSE(once.emitters.contains({3, 0}));
    EXPECT_TRUE(once.disabled.contains({3, 0}));
}

TEST_F(Emitters, SeedOfSlotOrdinalAndKey) {
    std::uint32_t h = (3u * 31u + 0u) ^ 0x9E3779B9u;
    for (unsigned char c : std::string_view("item/a.effskin")) h = (h ^ c) * 16777619u;
    EXPECT_EQ(emitter_seed(3, 0, "item/a.effskin"), h | 1u);
    EXPECT_EQ(emitter_seed(3, 0, "item/a.effskin") & 1u, 1u);
}

TEST_F(Emitters, TrailAndTintRecordsSwitchOff) {
    const data::PieceEffect trail{18, 0x100, Payload{}.u32(0).u32(4).u32(255).u32(1).u32(0).b};
    const data::PieceEffect tint{4, 0x101, Payload{}.f32(0).f32(1.5f).f32(1).f32(1).f32(1).b};
    auto& s = add("k", 3, {trail, tint});
    animate_effect_skins(model, 1.0f, std::pair{9u, 0u});
    EXPECT_TRUE(s.disabled.empty());
    animate_effect_skins(model, 0.5f, std::pair{9u, 0u});
    EXPECT_TRUE(s.disabled.empty()) << "elapsed 1.5 is not past the end";
    animate_effect_skins(model, 0.01f, std::pair{9u, 0u});
    EXPECT_TRUE(s.disabled.contains({3, 1}));
    EXPECT_FALSE(s.disabled.contains({3, 0}));
    animate_effect_skins(model, 0.01f, std::pair{0u, 0u});
    EXPECT_TRUE(s.disabled.contains({3, 0}));
    animate_effect_skins(model, 0.01f, std::pair{9u, 0u});
    EXPECT_TRUE(s.disabled.contains({3, 0})) << "stays disabled";
}

TEST_F(Emitters, TimedStatesExpireOnlyWithoutEmitters) {
    auto& s = add("timed", 5, {{10, 0x100, {}}});
    s.timed = 1;
    expire_effect_skins(model, 1.5f);
    EXPECT_TRUE(model.effect_skins.contains("timed"));
    EXPECT_EQ(model.skin_records[5].size(), 1u);
    model.effect_skins.at("timed").emitters[{5, 0}];
    expire_effect_skins(model, 1.0f);
    ASSERT_TRUE(model.effect_skins.contains("timed"));
    model.effect_skins.at("timed").emitters.clear();
    expire_effect_skins(model, 0.0f);
    EXPECT_FALSE(model.effect_skins.contains("timed"));
    EXPECT_TRUE(model.skin_records[5].empty());
}

TEST(ParticleInstances, BasisRowsAndPoints) {
    struct Case {
        math::Vec3 d;
        std::array<math::Vec3, 3> rows;
    };
    const Case cases[] = {
        {{0, 1, 0}, {math::Vec3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {{1, 0, 0}, {math::Vec3{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
        {{0, 0, 1}, {math::Vec3{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {{0, -1, 0}, {math::Vec3{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
    };
    for (const Case& c : cases) {
        SkinnedModel model;
        model.skeleton = skeleton_of({{"hand", {10, 20, 30}}});
        sample_skeleton_pose(model, math::Mat4::identity());
        PieceSlot piece = piece_of(mesh_set(false));
        auto file = std::make_shared<PieceFile>();
        data::TracePoint t;
        t.name = "ARROW01";
        file->traces = {t};
        file->trace_names = {"ARROW01"};
        piece.piece = file;
        piece.attach_bone = 1;
        model.pieces[3] = piece;
        EffectSkinState s;
        s.key = "k";
        s.piece_records.emplace_back(3, std::vector<data::PieceEffect>{emitter(0, 0, 2)});
        ParticleEmitter e;
        e.particles.push_back(Particle{c.d, 0, 0, 0});
        s.emitters.emplace(EffectRecordId{3, 0}, e);
        model.effect_skins.emplace("k", std::move(s));
        auto items = collect_particle_draw_items(model, "fx");
        ASSERT_EQ(items.size(), 1u);
        ASSERT_EQ(items[0].instances.size(), 1u);
        const ParticleInstance& in = items[0].instances[0];
        for (std::size_t r = 0; r < 3; ++r)
            expect_near({in.transform.m[r][0], in.transform.m[r][1], in.transform.m[r][2]}, c.rows[r], "basis row");
        EXPECT_EQ(row3(in.transform), (math::Vec3{10, 20, 30}));
        EXPECT_EQ(items[0].name, "fx/arrow/k/3/0");
        EXPECT_EQ(items[0].texture, "spark.dds");
        EXPECT_EQ(items[0].value2, 7u);
        if (c.d == math::Vec3{0, 1, 0}) expect_near(in.point_b, {10, 15, 30}, "streak end");
    }
}

TEST(ParticleInstances, AlphaAndAttachedPrefix) {
    SkinnedModel model;
    model.skeleton = skeleton_of({{"hand", {0, 0, 0}}});
    sample_skeleton_pose(model, math::Mat4::identity());
    PieceSlot piece = piece_of(mesh_set(false));
    auto file = std::make_shared<PieceFile>();
    data::TracePoint t;
    t.name = "ARROW01";
    file->traces = {t};
    file->trace_names = {"ARROW01"};
    piece.piece = file;
    piece.attach_bone = 1;
    model.pieces[0] = piece;
    Payload p;
    p.u32(0).u32(0).u32(0).u32(0).f32(0).f32(2).f32(0.5f).f32(0).f32(1).u32(0x80000000u);
    p.b.push_back(0);
    EffectSkinState s;
    s.key = "k";
    s.piece_records.emplace_back(0, std::vector<data::PieceEffect>{{6, 0x100, p.b}});
    ParticleEmitter e;
    e.age = 0.8f;
    e.particles.push_back(Particle{{0, 1, 0}, 0.1f, 0, 0});
    s.emitters.emplace(EffectRecordId{0, 0}, e);
    auto att = std::make_unique<SkinnedModel>();
    att->skeleton = model.skeleton;
    att->pieces = model.pieces;
    att->effect_skins.emplace("k", s);
    model.effect_skins.emplace("k", s);
    model.attachments[3].model = std::move(att);
    auto items = collect_particle_draw_items(model, "fx");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0].instances[0].alpha, 0.435f, 0.001f);
    EXPECT_EQ(items[1].name, "fx/abl3/arrow/k/0/0");
}

}  // namespace model_update_test
}  // namespace vanto::skin
