#include "land/level.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "land/maps_list.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_level.hpp"
#include "support/crypt_helpers.hpp"
#include "support/result.hpp"
#include "support/temp_dir.hpp"

namespace vanto::land {
namespace level_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using sample::LevelSpawnRecord;
using sample::PlacedEffectRecord;
using test::error_of;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A client root holding the sample keys and the level files the test puts there;
// loads go the program's way: keys from the root's key file, then the file.
class LevelRoot {
public:
    LevelRoot() {
        EXPECT_TRUE(platform::write_file_atomic(dir_.path() / std::string(data::kDataKeysFileName),
                                                data::format_data_keys(sample::sample_data_keys())));
        fs::create_directories(dir_.path() / "Data" / "GLogic" / "Level");
    }
    const fs::path& path() const { return dir_.path(); }
    void put(const std::string& name, const sample::LevelFileSpec& spec) {
        auto bytes = sample::level_file(spec, sample::sample_data_keys());
        ASSERT_TRUE(bytes.has_value());
        ASSERT_TRUE(platform::write_file_atomic(dir_.path() / "Data" / "GLogic" / "Level" / name, *bytes));
    }
    Result<LevelData> load(const std::string& name, std::vector<std::string>* lines = nullptr) {
        auto keys = data::load_data_keys(path());
        EXPECT_TRUE(keys.has_value());
        log::Capture cap(log::Level::debug);
        auto level = load_level_file(path(), name, keys ? *keys : data::DataKeys{});
        if (lines) *lines = cap.lines();
        return level;
    }

private:
    test::TempDir dir_;
};

std::vector<float> identity_at(float x, float y, float z, float w = 1.0f) {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, w};
}

bool near(const math::Mat4& a, const math::Mat4& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (std::fabs(a.m[i][j] - b.m[i][j]) > 1e-5f) return false;
        }
    }
    return true;
}

TEST(LevelFile, SampleMapLevelThroughTheMapList) {
    test::TempDir dir;
    ASSERT_TRUE(sample::write_sample_client(dir.path()));
    auto keys = data::load_data_keys(dir.path());
    ASSERT_TRUE(keys.has_value());
    const MapList list = load_maps_list(dir.path(), *keys);
    const MapEntry* field = find_map_entry(list, MapId::from_parts(2, 0));
    ASSERT_NE(field, nullptr);

    auto level = load_level_file(dir.path(), field->level_file, *keys);
    ASSERT_TRUE(level.has_value()) << error_of(level);
    EXPECT_EQ(level->world_file_name, "sample_field.wld");
    ASSERT_EQ(level->gates.size(), 4u);
    EXPECT_EQ(level->gates[0].name, "gate_east");
    EXPECT_EQ(level->gates[1].word1, 2u);
    ASSERT_EQ(level->spawn_points.size(), 4u);
    EXPECT_EQ(level->spawn_points[0], (SpawnPoint{1, 10, 0, 10}));
    EXPECT_EQ(level->spawn_points[2].crow_id, 1u);
    EXPECT_EQ(level->spawn_points[3], (SpawnPoint{2, 0, 0, -5}));
    ASSERT_EQ(level->effects.size(), 2u);
    EXPECT_EQ(level->effects[0].effect_file_name, "fire.egp");
    EXPECT_EQ(level->effects[1].effect_file_name, "beam.egp");
    EXPECT_EQ(level->effects[1].transform, math::Mat4::from_rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 5, 1}));
}

TEST(LevelFile, OnlyVersion0x200IsRead) {
    LevelRoot root;
    for (std::uint32_t version : {0x1FFu, 0x100u}) {
        sample::LevelFileSpec spec = sample::sample_field_level();
        spec.file_version = version;
        root.put("old.lev", spec);
        EXPECT_EQ(error_of(root.load("old.lev")),
                  version == 0x1FF ? "old.lev: level version 0x1ff not supported"
                                   : "old.lev: level version 0x100 not supported");
    }
    EXPECT_EQ(error_of(root.load("none.lev")), "level file none.lev not found");
}

TEST(LevelFile, SpawnRecordVersions) {
    LevelRoot root;
    sample::LevelFileSpec spec;
    spec.world_file = "w.wld";
    spec.spawn_records = {
        sample::level_spawn_record({0x111, 7, {1, 2, 3}, {}}),     // unknown version: skipped by size
        sample::level_spawn_record({0x112, 8, {4, 5, 6}, {}}),     // crow at 0, position at 92
        sample::level_spawn_record({0x101, 9, {7, 8, 9}, {}}),     // crow at 65, position at 73
        sample::level_spawn_record({0x200, 10, {1, kNaN, 1}, {}}), // not finite: left out
        sample::level_spawn_record({0x200, 11, {2, 2, 2}, 90}),    // too short for the position
        sample::level_spawn_record({0x200, 12, {3, 3, 3}, {}}),
    };
    root.put("s.lev", spec);
    auto level = root.load("s.lev");
    ASSERT_TRUE(level.has_value()) << error_of(level);
    EXPECT_EQ(level->spawn_points,
              (std::vector<SpawnPoint>{{8, 4, 5, 6}, {9, 7, 8, 9}, {12, 3, 3, 3}}));
}

TEST(LevelFile, BrokenSpawnBlockKeepsGatesAndEffects) {
    LevelRoot root;
    sample::LevelFileSpec spec = sample::sample_field_level();
    spec.spawn_records.insert(spec.spawn_records.begin() + 1, sample::level_spawn_record({0x200, 5, {}, 0}));
    root.put("b.lev", spec);
    std::vector<std::string> lines;
    auto level = root.load("b.lev", &lines);
    ASSERT_TRUE(level.has_value()) << error_of(level);
    EXPECT_TRUE(level->spawn_points.empty());
    EXPECT_EQ(level->gates.size(), 4u);
    EXPECT_EQ(level->effects.size(), 2u);
    bool logged = false;
    for (const auto& l : lines) logged |= l.ends_with("b.lev: map spawns: invalid mob schedule block");
    EXPECT_TRUE(logged);
}

// A range of `before` filler bytes, the list, and `after` filler bytes.
Bytes in_range(const Bytes& list, std::size_t before = 16, std::size_t after = 16) {
    Bytes out(before, 0xEE);
    out.insert(out.end(), list.begin(), list.end());
    out.insert(out.end(), after, 0xEE);
    return out;
}

TEST(PlacedEffects, NameChecks) {
    struct Case {
        std::string name;
        bool listed;
    };
    const Case cases[] = {
        {"FX01.EGP", true}, {"fx.egp", true}, {"fx.egp ", false}, {std::string("f\xE9.egp"), false},
        {".egp", true},     {"egp", false},   {"fx.eg", false},
    };
    for (const Case& c : cases) {
        const std::vector<PlacedEffectRecord> recs{{0x102, c.name, identity_at(0, 0, 0), {}}};
        auto effects = scan_placed_effects(in_range(sample::placed_effect_list(recs)));
        ASSERT_EQ(effects.size(), c.listed ? 1u : 0u) << c.name;
        if (c.listed) {
            EXPECT_EQ(effects[0].effect_file_name, c.name);
        }
    }
}

TEST(PlacedEffects, NineFloatFormTurnsThenMoves) {
    const std::vector<PlacedEffectRecord> recs{{0x100, "a.egp", {10, 0, 5, 0, 90, 0, 1, 1, 1}, {}}};
    auto effects = scan_placed_effects(in_range(sample::placed_effect_list(recs)));
    ASSERT_EQ(effects.size(), 1u);
    // Row vectors: x goes to -z, z goes to x, then the move.
    EXPECT_TRUE(near(effects[0].transform, math::Mat4::from_rows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 5, 1})));
}

TEST(PlacedEffects, LastMatrixValueAndSizeFields) {
    struct Case {
        PlacedEffectRecord rec;
        bool listed;
    };
    const Case cases[] = {
        {{0x101, "a.egp", identity_at(1, 2, 3, 0.9995f), {}}, true},
        {{0x101, "a.egp", identity_at(1, 2, 3, 0.998f), {}}, false},
        {{0x101, "a.egp", identity_at(kNaN, 2, 3), {}}, false},
        {{0x103, "c.egp", identity_at(1, 2, 3), 357}, true},
        {{0x103, "c.egp", identity_at(1, 2, 3), 365}, false},
        {{0x100, "n.egp", {0, 0, 0, 0, 0, 0, 1, 1, 1}, 0x165}, false},
    };
    for (const Case& c : cases) {
        const std::vector<PlacedEffectRecord> recs{c.rec};
        auto effects = scan_placed_effects(in_range(sample::placed_effect_list(recs)));
        EXPECT_EQ(effects.size(), c.listed ? 1u : 0u) << c.rec.name << " " << c.rec.version;
    }
    const std::vector<PlacedEffectRecord> one{{0x103, "c.egp", identity_at(4, 5, 6), {}}};
    auto effects = scan_placed_effects(in_range(sample::placed_effect_list(one)));
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].transform.m[3][0], 4.0f);
}

TEST(PlacedEffects, ShortRangesAndTwoLists) {
    const std::vector<PlacedEffectRecord> small{{0x100, "a.egp", {0, 0, 0, 0, 0, 0, 1, 1, 1}, {}}};
    const Bytes list = sample::placed_effect_list(small);  // 349 bytes
    EXPECT_EQ(scan_placed_effects(Bytes(list.begin(), list.begin() + 341)).size(), 0u);
    EXPECT_EQ(scan_placed_effects(list).size(), 1u);

    const std::vector<PlacedEffectRecord> first{{0x101, "one.egp", identity_at(1, 0, 0), {}},
                                                {0x102, "two.egp", identity_at(2, 0, 0), {}}};
    const std::vector<PlacedEffectRecord> second{{0x103, "three.egp", identity_at(3, 0, 0), {}}};
    Bytes both = in_range(sample::placed_effect_list(first), 40, 77);
    const Bytes more = sample::placed_effect_list(second);
    both.insert(both.end(), more.begin(), more.end());
    auto effects = scan_placed_effects(both);
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].effect_file_name, "one.egp");
    EXPECT_EQ(effects[1].effect_file_name, "two.egp");
    EXPECT_EQ(effects[2].effect_file_name, "three.egp");
}

TEST(PlacedEffects, ListLengthMustMatchTheChain) {
    // The first record follows the length, not a flag of 1: the chain must end
    // exactly where the length says.
    const std::vector<PlacedEffectRecord> recs{{0x101, "a.egp", identity_at(0, 0, 0), {}}};
    Bytes list = sample::placed_effect_list(recs);
    EXPECT_EQ(scan_placed_effects(in_range(list)).size(), 1u);
    list[4] += 4;  // length says 4 bytes more than the chain holds
    EXPECT_EQ(scan_placed_effects(in_range(list)).size(), 0u);
}

}  // namespace level_test
}  // namespace vanto::land
