// The sample client's character files, read through the model library the way
// the program reads them: names from the class constants, class files, monster
// and item tables of the same root, keys from the root's key file.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/keys.hpp"
#include "platform/log.hpp"
#include "rules/logic.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_model.hpp"
#include "skin/abl.hpp"
#include "skin/anim_files.hpp"
#include "skin/chf.hpp"
#include "skin/cps.hpp"
#include "skin/library.hpp"
#include "skin/skeleton.hpp"
#include "skin/xfile.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::skin {
namespace sample_models_test {

class SampleModels : public testing::Test {
protected:
    static void SetUpTestSuite() { logic_ = new rules::GameLogicData(root().logic()); }
    static void TearDownTestSuite() { delete logic_; }
    static const test::SampleClientRoot& root() { return test::shared_sample_client_root(); }
    static rules::GameLogicData* logic_;
};
rules::GameLogicData* SampleModels::logic_ = nullptr;

// The mesh container `container` of the mesh file `mesh`, read as a piece shows it.
bool has_container(ModelLibrary& library, const std::string& mesh, const std::string& container) {
    auto bytes = read_mesh_file(library.skin_index, mesh, library.keys);
    if (!bytes) return false;
    auto objects = parse_x_file(*bytes);
    if (!objects) return false;
    auto nodes = build_x_meshes(*objects);
    if (!nodes) return false;
    std::vector<const XFrameNode*> stack;
    for (const auto& n : *nodes) stack.push_back(&n);
    while (!stack.empty()) {
        const XFrameNode* n = stack.back();
        stack.pop_back();
        for (const auto& m : n->meshes)
            if (m.name == container && !m.positions.empty()) return true;
        for (const auto& c : n->children) stack.push_back(&c);
    }
    return false;
}

// Every piece, skeleton and clip a character record names comes through the library.
void expect_character_complete(ModelLibrary& library, const CharacterRecord& record) {
    SCOPED_TRACE(record.file_name);
    auto skeleton_bytes = read_mesh_file(library.skeleton_index, record.skeleton_name, library.keys);
    ASSERT_TRUE(skeleton_bytes);
    auto objects = parse_x_file(*skeleton_bytes);
    ASSERT_TRUE(objects) << objects.error().message;
    auto skeleton = build_skeleton(record.skeleton_name, *objects);
    ASSERT_TRUE(skeleton) << skeleton.error().message;
    for (const auto& name : record.piece_files) {
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        if (name.ends_with(".abl")) {
            auto link = read_abl_file(library, name);
            ASSERT_NE(link, nullptr);
            EXPECT_TRUE(find_bone_index(*skeleton, link->bone_name));
            auto attached = read_abf_record(library, link->attached_file);
            ASSERT_TRUE(attached) << attached.error().message;
            expect_character_complete(library, **attached);
            continue;
        }
        auto piece = read_cps_piece_file(library, name);
        ASSERT_NE(piece, nullptr);
        EXPECT_LT(piece->piece_slot, 26u);
        EXPECT_TRUE(has_container(library, piece->mesh_file, piece->container_name)) << piece->mesh_file;
    }
    for (const auto& animation : record.animation_names) {
        SCOPED_TRACE(animation);
        auto clip = read_clip_configuration(library, animation);
        ASSERT_NE(clip, nullptr);
        auto keyed = load_clip_keys(library, *clip);
        ASSERT_NE(keyed, nullptr);
        EXPECT_TRUE(keyed->keys_loaded);
        EXPECT_FALSE(keyed->first_tracks.empty() && keyed->second_tracks.empty());
        if (record.skeleton_name != sample::kSampleSkeleton) continue;
        for (const auto* list : {&keyed->first_tracks, &keyed->second_tracks})
            for (const auto& t : *list) EXPECT_TRUE(find_bone_index(*skeleton, t.bone_name)) << t.bone_name;
    }
}

TEST_F(SampleModels, EveryClassCharacterIsCompleteThroughTheLibrary) {
    log::Capture capture(log::Level::info);
    ModelLibrary library = root().library();
    EXPECT_TRUE(capture.contains("skin tree 14 files, skeleton tree 2 files")) << testing::PrintToString(capture.lines());
    std::set<std::string> files;
    for (std::size_t i = 0; i < rules::kClassCount; ++i) {
        const std::string& name = logic_->classes.skin_files[i];
        ASSERT_FALSE(name.empty()) << i;
        files.insert(name);
        auto record = read_character_record(library, name);
        ASSERT_TRUE(record) << record.error().message;
        expect_character_complete(library, **record);
    }
    EXPECT_EQ(files, (std::set<std::string>{"sample_m.chf", "sample_w.chf"}));
    auto male = read_character_record(library, "SAMPLE_M.CHF");
    ASSERT_TRUE(male);
    EXPECT_EQ((*male)->animation_names.size(), 11u);
    EXPECT_EQ((*male)->box_max, (data::SerialVec3{4, 21, 2}));
    auto female = read_character_record(library, "sample_w.chf");
    ASSERT_TRUE(female);
    EXPECT_TRUE((*female)->flag);
    EXPECT_EQ((*female)->scale, 0.95f);
    for (const auto& line : capture.lines()) EXPECT_EQ(line.find("WARN"), std::string::npos) << line;
}

TEST_F(SampleModels, PiecesTheRuleTablesNameAreAllThere) {
    ModelLibrary library = root().library();
    std::set<std::string> names;
    for (const auto& r : logic_->classes.records) {
        names.insert(r.head_cps.begin(), r.head_cps.end());
        names.insert(r.hair_cps.begin(), r.hair_cps.end());
    }
    EXPECT_EQ(logic_->classes.simple_wear_m, (std::vector<std::string>{"sm_body.cps", "sm_leg.cps"}));
    EXPECT_EQ(logic_->classes.simple_wear_f, (std::vector<std::string>{"sw_body.cps", "sw_leg.cps"}));
    names.insert(logic_->classes.simple_wear_m.begin(), logic_->classes.simple_wear_m.end());
    names.insert(logic_->classes.simple_wear_f.begin(), logic_->classes.simple_wear_f.end());
    // Vehicle files are no pieces: the game's vehicle reader reads them.
    const auto vehicle_file = [](const std::string& f) { return f.size() > 4 && f.ends_with(".vcf"); };
    for (const auto& item : logic_->items)
        for (const auto& f : item.wear_files)
            if (!f.empty() && !vehicle_file(f)) names.insert(f);
    EXPECT_TRUE(names.contains("head03.cps"));
    EXPECT_TRUE(names.contains("sample_sword.cps"));
    for (const auto& name : names) {
        auto piece = read_cps_piece_file(library, name);
        ASSERT_NE(piece, nullptr) << name;
        EXPECT_TRUE(has_container(library, piece->mesh_file, piece->container_name)) << name;
    }
    std::set<std::string> creatures;
    for (const auto& crow : logic_->crows)
        if (!crow.chf_file.empty()) creatures.insert(crow.chf_file);
    EXPECT_EQ(creatures,
              (std::set<std::string>{"sample_guard.chf", "sample_m.chf", "sample_w.chf", "sample_wolf.chf"}));
    for (const auto& name : creatures) {
        auto record = read_character_record(library, name);
        ASSERT_TRUE(record) << record.error().message;
        expect_character_complete(library, **record);
    }
}

TEST_F(SampleModels, ScrambledContainersOpenToTheWrittenMeshes) {
    ModelLibrary library = root().library();
    EXPECT_TRUE(library.skin_index.by_name.contains("sample_head01.mxf"));
    EXPECT_TRUE(library.skin_index.by_name.contains("sample_sword.mxf"));
    EXPECT_FALSE(library.skin_index.by_name.contains("sample_sword.x"));
    EXPECT_TRUE(has_container(library, "sample_head01.x", "head01"));
    EXPECT_TRUE(has_container(library, "Sample_Sword.X", "sword"));
    auto link = read_abl_file(library, "sample_sword.abl");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->piece_slot, 5u);
    EXPECT_EQ(link->weapon_slot_code, 1u);
    auto attack = read_clip_configuration(library, "sample_attack.ani");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->kind, 5u);
    EXPECT_EQ(attack->hit_marks.size(), 2u);
    EXPECT_EQ(attack->frame_events.size(), 2u);
    ASSERT_EQ(attack->effects.size(), 1u);
    EXPECT_EQ(attack->effects[0].names[0], "slash.egp");
    EXPECT_EQ(attack->effects[0].names[1], "R_Hand");
    EXPECT_EQ(attack->effects[0].values[0], 0x1000u);
    auto emote = read_clip_configuration(library, "sample_bow.ani");
    ASSERT_NE(emote, nullptr);
    EXPECT_EQ(std::pair(emote->kind, emote->sub_kind), std::pair(4u, 1u));
    // The plain swing names its sound as a frame event.
    auto swing = read_clip_configuration(library, "sample_swing.ani");
    ASSERT_NE(swing, nullptr);
    ASSERT_EQ(swing->frame_events.size(), 1u);
    EXPECT_EQ(swing->frame_events[0].name, "swing.wav");
}

}  // namespace sample_models_test
}  // namespace vanto::skin
