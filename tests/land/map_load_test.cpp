#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "land/map_load.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_land.hpp"
#include "sample/sample_level.hpp"
#include "support/crypt_helpers.hpp"
#include "support/result.hpp"
#include "support/sample_client_root.hpp"
#include "support/temp_dir.hpp"

#include <fmt/core.h>

namespace vanto::land {
namespace map_load_test {

using Bytes = std::vector<std::uint8_t>;
using test::error_of;

// Collects log lines of one test; the loader thread writes while the test waits.
struct LogCapture {
    log::Filter saved = log::current_filter();
    std::mutex mutex;
    std::vector<std::string> lines;
    LogCapture() {
        log::install(log::parse_filter("info", log::Level::info), log::ColourStyle::never);
        log::set_sink([this](log::Level, std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        log::set_sink({});
        log::install(saved, log::ColourStyle::never);
    }
    // Index of the first line holding `text`, or -1.
    int find(std::string_view text) {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    int count(std::string_view text) {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

const data::DataKeys& keys() {
    static const data::DataKeys k = sample::sample_data_keys();
    return k;
}

// A whole sample client root of its own; its loads go with the root's keys.
struct SampleRoot {
    test::SampleClientRoot root;
    platform::Clock clock;
    MapLoadEnv env() const { return MapLoadEnv{root.path(), root.keys(), clock}; }
};

void write_file(const std::filesystem::path& root, const std::string& rel, const Bytes& bytes) {
    const auto p = root / rel;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(platform::write_file_atomic(p, bytes));
}

Bytes land_bytes(const sample::LandFileSpec& spec) {
    auto b = sample::land_file_bytes(spec, keys());
    EXPECT_TRUE(b) << error_of(b);
    return b ? *b : Bytes{};
}

std::size_t items_with_texture(const LoadedMap& m, std::string_view texture) {
    if (!m.detail_mesh) return 0;
    const auto& items = m.detail_mesh->draw_items.get();
    return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), [&](const MeshDrawItem& i) {
        return i.texture_name && *i.texture_name == texture;
    }));
}

TEST(MapLoad, InstanceCopyLoadsTheBaseMap) {
    SampleRoot root;
    LogCapture log;
    const LoadedMap m = load_map_threaded(root.env(), MapId::from_parts(2, 1));
    EXPECT_FALSE(m.error) << *m.error;
    EXPECT_EQ(m.name, "Sample Field");
    EXPECT_EQ(m.bgm_name, "sample_field.ogg");  // the map list's, not the land file's
    ASSERT_EQ(m.effects.size(), 3u);
    EXPECT_EQ(m.effects[0].effect_file_name, "Shock_Ring.EGP");  // the land's first
    EXPECT_EQ(m.effects[1].effect_file_name, "fire.egp");
    EXPECT_EQ(m.effects[2].effect_file_name, "beam.egp");
    EXPECT_EQ(m.level_gates.size(), 4u);
    EXPECT_EQ(m.spawn_points.size(), 4u);
    EXPECT_EQ(m.land_gates.size(), 1u);
    ASSERT_TRUE(m.static_mesh);
    ASSERT_TRUE(m.navigation_mesh);
    EXPECT_GE(m.navigation_mesh->cells.size(), 200u);
    EXPECT_EQ(m.skin_objects.size(), 2u);
    EXPECT_EQ(m.sounds.size(), 2u);
    ASSERT_TRUE(m.weather);
    EXPECT_EQ(m.weather->rain.drop_count, 800u);
    ASSERT_TRUE(m.fog);
    // Tree01.pie twice and TREE01.PIE once: one file, three placements.
    EXPECT_EQ(items_with_texture(m, "sample_leaves.tga"), 3u);
    EXPECT_EQ(items_with_texture(m, "sample_wood.tga"), 1u);  // the well's bucket
    EXPECT_EQ(log.count("sample_field.wld: piece "), 0) << "no piece failed";
    EXPECT_GE(log.find("sample_field.wld v0x115: navigation 288 cells, 1 replace pieces, 3 pieces, 2 skin objects"),
              0);
    const int timing = log.find("map Sample Field loaded in ");
    ASSERT_GE(timing, 0);
    const std::string line = log.lines[static_cast<std::size_t>(timing)];
    EXPECT_TRUE(line.ends_with(" s") || line.ends_with(" ms") || line.ends_with(" µs") || line.ends_with(" ns"))
        << line;
}

TEST(MapLoad, UnknownIdGivesAnEmptyRecord) {
    SampleRoot root;
    LogCapture log;
    const LoadedMap m = load_map_threaded(root.env(), MapId::from_parts(12, 3));
    EXPECT_EQ(m.name, "map 12/3");
    EXPECT_EQ(m.error, std::optional<std::string>("map not in mapslist.mst"));
    EXPECT_GE(log.find("map id 12/3 not in mapslist.mst"), 0);
    EXPECT_FALSE(m.static_mesh || m.detail_mesh || m.navigation_mesh || m.fog || m.weather);
    EXPECT_TRUE(m.effects.empty() && m.level_gates.empty() && m.spawn_points.empty() && m.bgm_name.empty());
}

TEST(MapLoad, LevelCutAfterItsHeadStillLoadsTheWorld) {
    SampleRoot root;
    auto level = sample::level_file(sample::sample_field_level(), keys());
    ASSERT_TRUE(level);
    // Header, head version and size, then the two texts: "sample level" and the world name.
    const std::size_t head_end = 132 + 8 + (4 + 12) + (4 + sample::kSampleFieldWorld.size());
    level->resize(head_end);
    write_file(root.root.path(), "data/glogic/level/sample_field.lev", *level);
    LogCapture log;
    const LoadedMap m = load_map_threaded(root.env(), MapId::from_parts(2, 0));
    EXPECT_FALSE(m.error) << *m.error;
    EXPECT_GE(log.find("sample_field.lev: gates not read: "), 0);
    EXPECT_TRUE(m.level_gates.empty());
    EXPECT_TRUE(m.spawn_points.empty());
    EXPECT_EQ(m.effects.size(), 1u);  // the land's only
    EXPECT_TRUE(m.static_mesh);
}

TEST(MapLoad, PanicInTheLoaderGivesAFailedRecord) {
    LogCapture log;
    auto saved = set_panic_hook([](std::string_view, std::string_view) {});
    const LoadedMap m = run_map_loader(MapId::from_parts(2, 1), []() -> LoadedMap { panic("broken reader"); });
    set_panic_hook(std::move(saved));
    EXPECT_EQ(m.name, "map 2/1");
    EXPECT_EQ(m.error, std::optional<std::string>("map loader failed"));
    EXPECT_GE(log.find("map loader thread failed (map 2/1)"), 0);
}

struct WorldRoot {
    test::TempDir dir;
    platform::Clock clock;
    MapLoadEnv env() const { return MapLoadEnv{dir.path(), keys(), clock}; }
    LoadedMap load(std::string_view world) { return load_map_world(env(), world, fresh_loaded_map("m")); }
};

TEST(MapWorld, StaticMeshAndLandFileAreEachOptional) {
    const std::vector<sample::StaticGroupSpec> ground{sample::ground_group("g.tga", 0, 0, 10, 0)};
    {
        WorldRoot root;
        auto mesh = sample::static_mesh_file(ground, "Default_Crypt", keys());
        ASSERT_TRUE(mesh);
        write_file(root.dir.path(), "data/map/w.wld0", *mesh);
        const LoadedMap m = root.load("w.wld");
        EXPECT_FALSE(m.error);
        ASSERT_TRUE(m.static_mesh);
        EXPECT_EQ(m.static_mesh->indices.size(), 6u);
        EXPECT_FALSE(m.detail_mesh || m.navigation_mesh);
    }
    {
        WorldRoot root;
        LogCapture log;
        const LoadedMap m = root.load("w.wld");
        EXPECT_EQ(m.error, std::optional<std::string>("w.wld not found"));
        EXPECT_GE(log.find("w.wld: w.wld0 not found (maps without a static mesh are not supported yet)"), 0);
    }
    {
        WorldRoot root;
        write_file(root.dir.path(), "data/map/w.wld", land_bytes(sample::LandFileSpec{}));
        const LoadedMap m = root.load("w.wld");
        EXPECT_EQ(m.error, std::optional<std::string>("no land geometry"));
    }
    {
        WorldRoot root;
        sample::LandFileSpec spec;
        sample::FrameSpec f;
        f.meshes.push_back(sample::box_mesh(1, 1, 1, "b.tga"));
        spec.frames.push_back(f);
        write_file(root.dir.path(), "data/map/w.wld", land_bytes(spec));
        const LoadedMap m = root.load("w.wld");
        EXPECT_FALSE(m.error) << *m.error;
        ASSERT_TRUE(m.detail_mesh);
        EXPECT_EQ(m.detail_mesh->indices.size(), 30u);
    }
}

TEST(MapWorld, BrokenLandFileKeepsTheStaticMesh) {
    WorldRoot root;
    const std::vector<sample::StaticGroupSpec> ground{sample::ground_group("g.tga", 0, 0, 10, 0)};
    auto mesh = sample::static_mesh_file(ground, "DxStaticMesh", keys());
    ASSERT_TRUE(mesh);
    write_file(root.dir.path(), "data/map/w.wld0", *mesh);
    sample::LandFileSpec spec;
    spec.type_name = "land.man";
    write_file(root.dir.path(), "data/map/w.wld", land_bytes(spec));
    LogCapture log;
    const LoadedMap m = root.load("w.wld");
    EXPECT_FALSE(m.error);
    EXPECT_TRUE(m.static_mesh);
    EXPECT_GE(log.find("w.wld: w.wld: not a land file (land.man)"), 0);
}

TEST(MapWorld, FailingPiecesWarnOncePerNameAndAtMostTwentyTimes) {
    WorldRoot root;
    sample::LandFileSpec spec;
    spec.navmesh = sample::NavSection{};
    spec.navmesh->present = false;
    // One missing piece placed 30 times, then 24 more missing pieces.
    spec.pieces.push_back({"ghost.pie", std::vector<sample::Matrix16>(30, sample::kIdentity16)});
    for (int i = 0; i < 24; ++i) spec.pieces.push_back({fmt::format("gone{}.pie", i), {sample::kIdentity16}});
    write_file(root.dir.path(), "data/map/w.wld", land_bytes(spec));
    LogCapture log;
    const LoadedMap m = root.load("w.wld");
    EXPECT_EQ(log.count("ghost.pie: not found"), 1);
    EXPECT_EQ(log.count("w.wld: piece "), 20);
    const int summary = log.find("w.wld v0x115: navigation 0 cells, 0 replace pieces, 54 pieces");
    EXPECT_GT(summary, log.find("w.wld: piece gone18.pie: not found"));
    EXPECT_EQ(log.find("gone19.pie"), -1);
    EXPECT_EQ(m.error, std::optional<std::string>("no land geometry"));
}

TEST(MapWorld, DefaultCryptBodyIsUnscrambledWhenItHasOne) {
    Bytes header(132, 0);
    const std::string type = "Default_Crypt";
    std::copy(type.begin(), type.end(), header.begin());
    auto bare = open_static_mesh_file(header, "w0", keys());
    ASSERT_TRUE(bare) << error_of(bare);
    EXPECT_EQ(bare->data, header);
    Bytes one = header;
    one.push_back(0x43);
    auto opened = open_static_mesh_file(one, "w0", keys());
    ASSERT_TRUE(opened);
    auto k = land_scramble_keys(keys(), "w0");
    ASSERT_TRUE(k);
    Bytes expected = one;
    unscramble_land_bytes(std::span(expected).subspan(132), *k);
    EXPECT_EQ(opened->data, expected);
    EXPECT_NE(expected[132], 0x43);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), opened->data.begin()));
    auto unconfigured = open_static_mesh_file(one, "w0", data::DataKeys{});
    ASSERT_FALSE(unconfigured);
    EXPECT_EQ(unconfigured.error().message, "w0: land scrambling constants are not configured (vanto_keys.ini)");
}

}  // namespace map_load_test
}  // namespace vanto::land
