// Skinned models read the way the program reads them: through the model
// library of a client root written by the sample-client maker, with the keys
// of that root's key file. Variations get a root of their own with the same
// writers and a few files more.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_model.hpp"
#include "sample/sample_x.hpp"
#include "skin/actor.hpp"
#include "skin/anim_files.hpp"
#include "skin/char.hpp"
#include "skin/files.hpp"
#include "skin/library.hpp"
#include "skin/points.hpp"
#include "render/gpu_skinning.hpp"
#include "support/gpu_device.hpp"
#include "support/temp_dir.hpp"

namespace vanto::skin {
namespace skinned_model_test {

struct LogLines {
    std::vector<std::string> lines;
    LogLines() {
        log::set_sink([this](log::Level, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { log::set_sink({}); }
    bool has(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class R>
std::vector<std::uint8_t> made(R r) {
    EXPECT_TRUE(r) << r.error().full();
    return r ? std::move(*r) : std::vector<std::uint8_t>{};
}

// The sample client, written once for the suite.
class SampleCharacter : public testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = new test::TempDir();
        auto written = sample::write_sample_client(root_->path());
        ASSERT_TRUE(written) << written.error().full();
        auto keys = data::load_data_keys(root_->path());
        ASSERT_TRUE(keys) << keys.error().message;
        keys_ = new data::DataKeys(std::move(*keys));
    }
    static void TearDownTestSuite() {
        delete keys_;
        delete root_;
    }
    ModelLibrary library() const { return index_skin_folders(root_->path(), *keys_); }
    static test::TempDir* root_;
    static data::DataKeys* keys_;
};
test::TempDir* SampleCharacter::root_ = nullptr;
data::DataKeys* SampleCharacter::keys_ = nullptr;

TEST_F(SampleCharacter, MaleLoadsWithSkeletonPiecesAndSortedClips) {
    ModelLibrary lib = library();
    LogLines logged;
    auto m = load_chf_character(lib, sample::kSampleMaleChf);
    ASSERT_TRUE(m) << m.error().full();
    EXPECT_TRUE(logged.lines.empty()) << logged.lines.front();
    EXPECT_EQ(m->skeleton.bones.size(), sample::sample_bone_names().size() + 1);
    EXPECT_TRUE(find_bone_index(m->skeleton, "whal_slot").has_value());
    for (std::size_t slot : {0, 1, 2, 4, 8}) EXPECT_TRUE(m->pieces[slot].filled) << "slot " << slot;
    EXPECT_FALSE(m->pieces[3].filled);
    // The sword is a weapon piece of code 0: it hangs on the right-hand slot.
    EXPECT_EQ(m->pieces[4].weapon_bone, find_bone_index(m->skeleton, "slot_rhand"));
    ASSERT_GE(m->clips.size(), 8u);
    EXPECT_TRUE(std::is_sorted(m->clips.begin(), m->clips.end(), [](const AnimationClip& a, const AnimationClip& b) {
        return model_key(a.name) < model_key(b.name);
    }));
    // The stand clip (0, 0) is playing with its keys bound to the bones.
    const AnimationClip* cur = m->current_clip();
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->kind, 0u);
    EXPECT_EQ(cur->sub_kind, 0u);
    EXPECT_TRUE(cur->keys_loaded);
    EXPECT_TRUE(std::all_of(cur->first_tracks.begin(), cur->first_tracks.end(),
                            [](const AnimationTrack& t) { return t.bound; }));
    EXPECT_EQ(m->clip_start_count, 1u);
    EXPECT_EQ(m->character->file_name, sample::kSampleMaleChf);
    // Posed by the stand clip's first keys, every bone stands where the
    // skeleton file puts it: the head 19 units up.
    sample_skeleton_pose(*m, math::Mat4::identity());
    const math::Mat4& head = m->skeleton.bones[*find_bone_index(m->skeleton, "Head")].world;
    EXPECT_NEAR(head.m[3][0], 0.0f, 1e-4f);
    EXPECT_NEAR(head.m[3][1], 19.0f, 1e-4f);
    // Posed: the named point of the sword follows its hand.
    EXPECT_TRUE(find_bone_matrix(*m, 4, "arrow01").found);
    // A second model of the character reads nothing again.
    const std::size_t skeletons = lib.skeletons.size(), meshes = lib.mesh_sets.size();
    auto again = load_chf_character(lib, "SAMPLE_M.CHF");
    ASSERT_TRUE(again) << again.error().full();
    EXPECT_EQ(lib.skeletons.size(), skeletons);
    EXPECT_EQ(lib.mesh_sets.size(), meshes);
    EXPECT_EQ(again->pieces[1].mesh_set, m->pieces[1].mesh_set);
}

// The bone palette a skinned piece is drawn with: each mesh bone's offset
// times the world matrix of the model bone it maps to.
std::vector<math::Mat4> piece_palette(const SkinnedModel& m, const PieceSlot& slot) {
    std::vector<math::Mat4> palette;
    const MeshContainer& c = *slot.mesh();
    for (std::size_t b = 0; b < c.bone_offsets.size(); ++b) {
        const auto bone = slot.bone_map[b];
        palette.push_back(math::mul_mat4(c.bone_offsets[b], bone ? m.skeleton.bones[*bone].world : math::Mat4::identity()));
    }
    return palette;
}

TEST_F(SampleCharacter, PosedBodySkinsOnTheGpuWhereItsFileDrawsIt) {
    namespace gpu = platform::gpu;
    VANTO_NEED_GPU_DEVICE();
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, sample::kSampleMaleChf);
    ASSERT_TRUE(m) << m.error().full();
    sample_skeleton_pose(*m, math::Mat4::identity());
    const PieceSlot& body = m->pieces[1];
    ASSERT_TRUE(body.filled && body.mesh()->skinned);
    const auto mesh = make_skin_source(*body.mesh());
    const auto palette = piece_palette(*m, body);
    gpu::Queue q = dev.queue();
    render::GpuSkinning skinning = render::create_skinning_pipeline(dev);
    const std::uint64_t bytes = std::uint64_t{mesh->vertex_count} * 32;
    gpu::Buffer dst = dev.create_buffer({"dst", bytes, gpu::BufferUsage::copy_dst | gpu::BufferUsage::copy_src});
    gpu::Buffer read = dev.create_buffer({"read", bytes, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
    auto enc = dev.create_command_encoder();
    const render::SkinDispatchItem item{mesh, 0, static_cast<std::uint32_t>(palette.size()), 0};
    render::dispatch_gpu_skinning(skinning, dev, q, enc, {&item, 1}, palette, dst, 0, mesh->vertex_count);
    enc.copy_buffer_to_buffer(dst, 0, read, 0, bytes);
    q.submit(enc.finish());
    auto got = gpu::read_buffer_blocking(dev, read, 0, bytes, std::chrono::seconds(3));
    ASSERT_TRUE(got);
    std::vector<float> f(got->size() / 4);
    std::memcpy(f.data(), got->data(), got->size());
    // Standing in its first stand key, the body is where its mesh file draws it (around y = 14).
    const auto& verts = body.mesh()->vertices;
    for (std::size_t i = 0; i < verts.size(); ++i) {
        EXPECT_NEAR(f[i * 8 + 0], verts[i].position.x, 1e-4f) << i;
        EXPECT_NEAR(f[i * 8 + 1], verts[i].position.y, 1e-4f) << i;
        EXPECT_NEAR(f[i * 8 + 2], verts[i].position.z, 1e-4f) << i;
    }
    EXPECT_GT(f[1], 9.0f);
}

TEST_F(SampleCharacter, ActorWalksRunsAndDiesWithTheSampleClips) {
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, sample::kSampleMaleChf);
    ASSERT_TRUE(m) << m.error().full();
    CharacterActor a;
    a.model = std::move(*m);
    a.speeds = {2, 5};
    a.path = {{10, 0, 0}};
    update_actor_motion(a, lib, nullptr, 0.1f);
    ASSERT_NE(a.model->current_clip(), nullptr);
    EXPECT_EQ(a.model->current_clip()->name, "sample_walk");
    EXPECT_TRUE(a.model->current_clip()->keys_loaded);
    EXPECT_NEAR(a.position.x, 0.2f, 1e-6f);
    a.running = 1;
    update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.model->current_clip()->name, "sample_run_v2-1");
    EXPECT_TRUE(a.model->current_clip()->keys_loaded);
    EXPECT_NEAR(a.position.x, 0.7f, 1e-5f);
    a.dead = 1;
    a.dying = 1;
    update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.model->current_clip()->name, "sample_death");
    EXPECT_EQ(a.model->current_slot.hold, 1);
    for (int i = 0; i < 20 && a.dying; ++i) update_actor_motion(a, lib, nullptr, 0.1f);
    EXPECT_EQ(a.dying, 0);  // the 1.5 s death clip finished
    EXPECT_TRUE(a.path.empty());
}

TEST_F(SampleCharacter, FemaleCarriesTheLinkedSwordModel) {
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, sample::kSampleFemaleChf);
    ASSERT_TRUE(m) << m.error().full();
    ASSERT_TRUE(m->attachments[5].model);
    const SkinnedModel& sword = *m->attachments[5].model;
    EXPECT_TRUE(sword.current_clip() != nullptr);
    EXPECT_TRUE(sword.pieces[0].filled);
    EXPECT_TRUE(sword.pieces[0].mesh()->skinned);
    EXPECT_EQ(m->scale, 0.95f);
    EXPECT_EQ(m->initial_scale, 0.95f);
    // Advancing the carrier advances the carried model with the carrier's clip.
    advance_character_animation(*m, 0.1f);
    EXPECT_EQ(sword.parent_clip, (std::optional<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}}));
}

// A root of the sample models and whatever a test adds.
class OwnRoot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        keys_ = new data::DataKeys(sample::sample_data_keys());
        store_mxf_keys(MxfKeys{0x3B, 0xA5}, *keys_);
    }
    static void TearDownTestSuite() { delete keys_; }
    void SetUp() override {
        auto r = sample::write_sample_models(dir_.path(), *keys_);
        ASSERT_TRUE(r) << r.error().full();
        // The linked sword model is the sample client's skinned bar.
        const sample::XTestMesh bar = sample::make_x_bar_mesh();
        add(std::string(sample::kSampleBarText), bar.text);
        add(std::string(sample::kSampleBarSkeleton), bar.skeleton);
    }
    void add(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        write_file(dir_.path() / relative, bytes);
    }
    void add_text(const std::string& relative, std::string_view text) {
        add(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void add_chf(const std::string& name, const sample::ChfSpec& spec) {
        add("data/skinobject/" + name, made(sample::chf_file(spec, *keys_)));
    }
    void add_cps(const std::string& name, const sample::CpsSpec& spec) {
        add("data/skinobject/" + name, made(sample::cps_file(spec, *keys_)));
    }
    void add_cfg(const std::string& stem, const sample::CfgSpec& spec) {
        add("data/animation/" + stem + ".cfg", made(sample::cfg_file(spec, *keys_)));
    }
    sample::ChfSpec chf(std::vector<std::string> pieces = {}, std::vector<std::string> animations = {}) {
        sample::ChfSpec s;
        s.version = 0x200;
        s.skeleton = std::string(sample::kSampleSkeleton);
        s.pieces = std::move(pieces);
        s.animations = std::move(animations);
        return s;
    }
    ModelLibrary library() { return index_skin_folders(dir_.path(), *keys_); }

    test::TempDir dir_;
    static data::DataKeys* keys_;
};
data::DataKeys* OwnRoot::keys_ = nullptr;

TEST_F(OwnRoot, ClipsSortByNameWithoutLetterCase) {
    for (const char* name : {"Walk", "attack", "Idle"}) {
        sample::CfgSpec c;
        c.name = name;
        c.kind = 9;
        add_cfg(model_key(name), c);
    }
    add_chf("sorted.chf", chf({}, {"walk.ani", "attack.ani", "idle.ani"}));
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, "sorted.chf");
    ASSERT_TRUE(m) << m.error().full();
    std::vector<std::string> names;
    for (const AnimationClip& c : m->clips) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"attack", "Idle", "Walk"}));
}

TEST_F(OwnRoot, AnimationEntryNamesItsConfiguration) {
    for (const char* stem : {"idle", "a.b", "plain"}) {
        sample::CfgSpec c;
        c.name = stem;
        add_cfg(stem, c);
    }
    ModelLibrary lib = library();
    auto record = std::make_shared<CharacterRecord>();
    record->file_name = "hand.chf";
    record->skeleton_name = std::string(sample::kSampleSkeleton);
    record->animation_names = {"idle.x", "a.b.x", "plain", "none.x"};
    auto m = load_skinned_model(lib, record, "hand.chf");
    ASSERT_TRUE(m) << m.error().full();
    std::vector<std::string> names;
    for (const AnimationClip& c : m->clips) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.b", "idle", "plain"}));
    EXPECT_EQ(m->animation_names, record->animation_names);
}

TEST_F(OwnRoot, SkeletonNamesShareOneCacheEntryFailuresIncluded) {
    add_text("data/skeleton/hollow.x", "xof 0303txt 0032\nFrame { Frame Hand { } }\n");
    add_chf("one.chf", chf({}, {}));
    sample::ChfSpec upper = chf({}, {});
    upper.skeleton = "SAMPLE_HUMAN.X";
    add_chf("two.chf", upper);
    sample::ChfSpec hollow = chf();
    hollow.skeleton = "Hollow.x";
    add_chf("h1.chf", hollow);
    hollow.skeleton = "HOLLOW.X";
    add_chf("h2.chf", hollow);
    ModelLibrary lib = library();
    LogLines logged;
    auto one = load_chf_character(lib, "one.chf");
    auto two = load_chf_character(lib, "two.chf");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(lib.skeletons.size(), 1u);
    // An empty animation list still loads; nothing plays.
    EXPECT_TRUE(one->clips.empty());
    EXPECT_FALSE(one->current_slot.present);

    auto h1 = load_chf_character(lib, "h1.chf");
    ASSERT_FALSE(h1);
    EXPECT_EQ(h1.error().full(), "skeleton Hollow.x for h1.chf");
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_TRUE(logged.has("skeleton Hollow.x: Hollow.x: no bones"));
    auto h2 = load_chf_character(lib, "h2.chf");
    ASSERT_FALSE(h2);
    EXPECT_EQ(h2.error().full(), "skeleton HOLLOW.X for h2.chf");
    EXPECT_EQ(logged.lines.size(), 1u);
    EXPECT_EQ(lib.skeletons.size(), 2u);
}

TEST_F(OwnRoot, EmptyPieceNameLeavesTheSlotEmptySilently) {
    add_chf("gap.chf", chf({"head00.cps", "sm_body.cps", "sm_leg.cps", "", "sample_sword.cps"}));
    ModelLibrary lib = library();
    LogLines logged;
    auto m = load_chf_character(lib, "gap.chf");
    ASSERT_TRUE(m) << m.error().full();
    EXPECT_FALSE(m->pieces[3].filled);
    EXPECT_TRUE(m->pieces[4].filled);
    EXPECT_TRUE(logged.lines.empty());
}

// ---- pieces ----

TEST_F(OwnRoot, LinkRoadAndPieceRoadByName) {
    add_cps("sword.abl.cps", {0x114, "sample_sword.x", "sword", "t.tga", 4, 0, {}});
    add("data/skinobject/SWORD.ABL", made(sample::abl_file({0x200, "sample_sword.abf", "", "slot_lhand", 5, 1}, *keys_)));
    add_chf("bare.chf", chf());
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, "bare.chf");
    ASSERT_TRUE(m) << m.error().full();
    EXPECT_TRUE(load_piece(*m, lib, "SWORD.ABL"));
    EXPECT_TRUE(m->attachments[5].model != nullptr);
    EXPECT_FALSE(m->pieces[5].filled);
    EXPECT_TRUE(load_piece(*m, lib, "sword.abl.cps"));
    EXPECT_TRUE(m->pieces[4].filled);
    EXPECT_FALSE(m->attachments[4].model);
}

TEST_F(OwnRoot, LinksEmptyTheirSlots) {
    add("data/skinobject/four.abl", made(sample::abl_file({0x200, "sample_sword.abf", "", "slot_lhand", 4, 1}, *keys_)));
    add("data/skinobject/five.abl", made(sample::abl_file({0x200, "sample_sword.abf", "", "slot_lhand", 5, 1}, *keys_)));
    add_cps("left.cps", {0x114, "sample_sword.x", "sword", "t.tga", 5, 0, {}});
    add_chf("armed.chf", chf({"", "", "", "", "sample_sword.cps", "left.cps"}));
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, "armed.chf");
    ASSERT_TRUE(m) << m.error().full();
    ASSERT_TRUE(m->pieces[4].filled && m->pieces[5].filled);
    ASSERT_TRUE(load_piece(*m, lib, "five.abl"));
    EXPECT_TRUE(m->pieces[4].filled);
    EXPECT_FALSE(m->pieces[5].filled);
    EXPECT_TRUE(m->attachments[5].model);
    ASSERT_TRUE(load_piece(*m, lib, "four.abl"));
    EXPECT_FALSE(m->pieces[4].filled);
    EXPECT_FALSE(m->pieces[5].filled);
    EXPECT_FALSE(m->attachments[5].model);
    EXPECT_TRUE(m->attachments[4].model);
    // A piece into slot 4 takes the linked model off.
    ASSERT_TRUE(load_piece(*m, lib, "sample_sword.cps"));
    EXPECT_FALSE(m->attachments[4].model);
}

TEST_F(OwnRoot, WeaponBonesByCode) {
    // A skeleton with the left hand but no whale slot, and one with neither.
    add_text("data/skeleton/lefty.x", "xof 0303txt 0032\nFrame Root { Frame slot_lhand { } Frame slot_rhand { } }\n");
    add_text("data/skeleton/plain.x", "xof 0303txt 0032\nFrame Root { Frame Spine { } }\n");
    // A rigid stick: it loads on any skeleton.
    add_text("data/skin/stick.x", "xof 0303txt 0032\nMesh stick { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n");
    struct Case {
        std::string skeleton;
        std::uint32_t code;
        std::optional<std::string> bone;
    };
    const Case cases[] = {{"lefty.x", 1, "slot_lhand"}, {"plain.x", 1, std::nullopt},     {"lefty.x", 0, "slot_rhand"},
                          {"lefty.x", 10, std::nullopt}, {"lefty.x", 15, std::nullopt}, {"lefty.x", 17, std::nullopt}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string piece = "w" + std::to_string(n) + ".cps";
        const std::string character = "c" + std::to_string(n++) + ".chf";
        add_cps(piece, {0x114, "stick.x", "stick", "t.tga", 4, c.code, {}});
        sample::ChfSpec s = chf({"", "", "", "", piece});
        s.skeleton = c.skeleton;
        add_chf(character, s);
    }
    ModelLibrary lib = library();
    n = 0;
    for (const Case& c : cases) {
        auto m = load_chf_character(lib, "c" + std::to_string(n++) + ".chf");
        ASSERT_TRUE(m) << m.error().full();
        ASSERT_TRUE(m->pieces[4].filled) << c.skeleton << " code " << c.code;
        const auto want = c.bone ? find_bone_index(m->skeleton, *c.bone) : std::nullopt;
        EXPECT_EQ(m->pieces[4].weapon_bone, want) << c.skeleton << " code " << c.code;
    }
}

TEST_F(OwnRoot, SlotsKeepColoursAndFailuresChangeNothing) {
    add_cps("head_b.cps", {0x110, "sample_head02.x", "head02", "t.tga", 0, 0, {}});
    add_cps("nomesh.cps", {0x110, "missing_mesh.x", "head02", "t.tga", 0, 0, {}});
    add_cps("nomesh2.cps", {0x110, "MISSING_MESH.X", "head02", "t.tga", 0, 0, {}});
    add_cps("wrongbox.cps", {0x110, "sample_head02.x", "nothere", "t.tga", 0, 0, {}});
    add_chf("dress.chf", chf({"head00.cps"}));
    ModelLibrary lib = library();
    auto m = load_chf_character(lib, "dress.chf");
    ASSERT_TRUE(m) << m.error().full();
    m->pieces[0].colours[0] = 0xFF112233u;
    const auto before = m->pieces[0].piece;
    LogLines logged;
    EXPECT_FALSE(load_piece(*m, lib, "nomesh.cps"));
    EXPECT_TRUE(logged.has("skin mesh not loaded: missing_mesh.x"));
    EXPECT_FALSE(load_piece(*m, lib, "wrongbox.cps"));
    EXPECT_TRUE(logged.has("wrongbox.cps: mesh container nothere not in sample_head02.x"));
    EXPECT_EQ(m->pieces[0].piece, before);
    // The failed mesh is remembered: the second piece naming it fails with no message.
    const std::size_t lines = logged.lines.size();
    EXPECT_FALSE(load_piece(*m, lib, "nomesh2.cps"));
    EXPECT_EQ(logged.lines.size(), lines);
    ASSERT_TRUE(load_piece(*m, lib, "head_b.cps"));
    EXPECT_NE(m->pieces[0].piece, before);
    EXPECT_EQ(m->pieces[0].colours[0], std::optional<std::uint32_t>(0xFF112233u));
    clear_piece_slot(*m, 26);
    EXPECT_TRUE(m->pieces[0].filled);
    clear_piece_slot(*m, 0);
    EXPECT_FALSE(m->pieces[0].filled);
    EXPECT_FALSE(m->pieces[0].colours[0].has_value());
}

TEST_F(OwnRoot, LinksThatLinkBackStopNesting) {
    // An attached model whose own piece is the link that attaches it.
    add("data/skinobject/loop.abl", made(sample::abl_file({0x200, "loop.abf", "", "slot_lhand", 5, 1}, *keys_)));
    sample::ChfSpec loop = chf({"", "", "", "", "", "loop.abl"});
    loop.version = 0x101;
    add("data/skinobject/loop.abf", made(sample::abf_file(loop, *keys_)));
    add_chf("holder.chf", chf({"", "", "", "", "", "loop.abl"}));
    ModelLibrary lib = library();
    LogLines logged;
    auto m = load_chf_character(lib, "holder.chf");
    ASSERT_TRUE(m) << m.error().full();
    int depth = 0;
    for (const SkinnedModel* p = &*m; p->attachments[5].model; p = p->attachments[5].model.get()) ++depth;
    EXPECT_EQ(depth, kMaxAttachmentDepth);
    EXPECT_TRUE(logged.has("loop.abl: attached models nest deeper than"));
}

}  // namespace skinned_model_test
}  // namespace vanto::skin
