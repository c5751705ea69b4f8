#include "land/maps_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/keys.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_maps.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"

namespace vanto::land {
namespace maps_list_test {

namespace fs = std::filesystem;
using sample::MapRecord;
using Bytes = std::vector<std::uint8_t>;

// The keys the bootstrap holds: read from the client root's vanto_keys.ini.
data::DataKeys root_keys(const fs::path& root) {
    auto keys = data::load_data_keys(root);
    EXPECT_TRUE(keys.has_value());
    return keys ? *keys : data::DataKeys{};
}

// A client root with the sample keys and the given mapslist.mst.
class MapsRoot {
public:
    MapsRoot() {
        EXPECT_TRUE(platform::write_file_atomic(dir_.path() / std::string(data::kDataKeysFileName),
                                                data::format_data_keys(sample::sample_data_keys())));
    }
    const fs::path& path() const { return dir_.path(); }
    void put(const Bytes& bytes) {
        fs::create_directories(dir_.path() / "data" / "glogic");
        ASSERT_TRUE(platform::write_file_atomic(dir_.path() / "data" / "glogic" / "MapsList.mst", bytes));
    }
    void put(const std::vector<MapRecord>& records, std::uint32_t file_version = 0x200) {
        auto bytes = sample::maps_list_file(records, file_version, sample::sample_data_keys());
        ASSERT_TRUE(bytes.has_value());
        put(*bytes);
    }
    // Loads the list the way the program does: keys from the root, then the file.
    MapList load(std::vector<std::string>* lines = nullptr) {
        const data::DataKeys keys = root_keys(path());
        log::Capture cap(log::Level::info);
        MapList list = load_maps_list(path(), keys);
        if (lines) *lines = cap.lines();
        return list;
    }

private:
    test::TempDir dir_;
};

MapRecord record(std::uint16_t main, std::uint16_t sub, std::uint32_t version = 0x200) {
    MapRecord r;
    r.version = version;
    r.main = main;
    r.sub = sub;
    r.level_file = "map" + std::to_string(main) + ".lev";
    r.map_name = "Map " + std::to_string(main);
    r.bgm_name = "bgm" + std::to_string(main) + ".ogg";
    r.loading_image = "load" + std::to_string(main) + ".tga";
    return r;
}

bool logged(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
}

TEST(MapsList, SampleClientResolvesTheJoinMapToItsInstanceMap) {
    test::TempDir dir;
    ASSERT_TRUE(sample::write_sample_client(dir.path()));
    const data::DataKeys keys = root_keys(dir.path());
    log::Capture cap(log::Level::info);
    const MapList list = load_maps_list(dir.path(), keys);
    EXPECT_TRUE(logged(cap.lines(), "mapslist.mst: 2 maps"));

    // The loopback peer's join answer names map 2/1, a copy of the instance map 2/0.
    const MapEntry* field = find_map_entry(list, MapId{0x00010002});
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(format_map_id(field->id), "2/0");
    EXPECT_TRUE(field->instance_map);
    EXPECT_EQ(field->level_file, "sample_field.lev");
    EXPECT_EQ(field->map_name, "Sample Field");
    EXPECT_EQ(field->bgm_name, "sample_field.ogg");
    EXPECT_EQ(field->loading_image, "loading_sample_field.tga");
    EXPECT_TRUE(field->pets_allowed);
    EXPECT_TRUE(field->mounts_allowed);

    const MapEntry* town = find_map_entry(list, MapId::from_parts(3, 0));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->map_name, "Sample Town");
    EXPECT_TRUE(town->peace_zone);
    EXPECT_TRUE(town->hp_potions_forbidden);
    // An ordinary map has no copies.
    EXPECT_EQ(find_map_entry(list, MapId::from_parts(3, 1)), nullptr);
}

struct Flags {
    bool instance, destiny, rule_4, store, rule_10, rule_11, rule_12, rule_13, rule_14, hp;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flags_of(const MapEntry& e) {
    return {e.instance_map, e.destiny_box_drop_allowed, e.rule_4, e.personal_store_allowed, e.rule_10, e.rule_11,
            e.rule_12, e.rule_13, e.rule_14, e.hp_potions_forbidden};
}

TEST(MapsList, FlagBlockLengthAndMeaningFollowTheRecordVersion) {
    struct Case {
        std::uint32_t version;
        Flags all_set;    // every flag byte 1
        Flags all_clear;  // every flag byte 0
    };
    const Case cases[] = {
        {0x100, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {0x101, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {0x102, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {0x103, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {0x200, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0x201, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0x202, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0x203, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "version 0x" << c.version);
        // A second record after each one shows the flag block was exactly as long as
        // the version says: a wrong length would misread it.
        MapRecord set = record(10, 0, c.version), clear = record(11, 0, c.version), probe = record(12, 0, 0x100);
        set.flags.assign(16, 1);
        MapsRoot root;
        root.put({set, clear, probe});
        const MapList list = root.load();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(flags_of(list.at(MapId::from_parts(10, 0))), c.all_set);
        EXPECT_EQ(flags_of(list.at(MapId::from_parts(11, 0))), c.all_clear);
        EXPECT_EQ(list.at(MapId::from_parts(12, 0)).map_name, "Map 12");
    }
}

TEST(MapsList, EachByteOfTheNewestRecordFeedsItsOwnRule) {
    // Version 0x203 reads flag bytes 0, 1, 4, 8 and 10 to 15; the others mean nothing.
    std::vector<MapRecord> records;
    for (std::uint16_t i = 0; i < 16; ++i) {
        MapRecord r = record(100 + i, 0, 0x203);
        r.flags.assign(16, 0);
        r.flags[i] = 1;
        records.push_back(r);
    }
    // Option bytes 1, 2, 6, 8 and 9 likewise.
    for (std::uint16_t i = 0; i < 10; ++i) {
        MapRecord r = record(200 + i, 0, 0x203);
        r.options[i] = 1;
        records.push_back(r);
    }
    MapsRoot root;
    root.put(records);
    const MapList list = root.load();
    ASSERT_EQ(list.size(), 26u);
    const Flags none{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto with = [&](int field) {
        Flags f = none;
        bool* fields[] = {&f.instance, &f.destiny, &f.rule_4, &f.store, &f.rule_10,
                          &f.rule_11,  &f.rule_12, &f.rule_13, &f.rule_14, &f.hp};
        *fields[field] = true;
        return f;
    };
    const int field_of_byte[16] = {0, 1, -1, -1, 2, -1, -1, -1, 3, -1, 4, 5, 6, 7, 8, 9};
    for (std::uint16_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(testing::Message() << "flag byte " << i);
        EXPECT_EQ(flags_of(list.at(MapId::from_parts(100 + i, 0))),
                  field_of_byte[i] < 0 ? none : with(field_of_byte[i]));
    }
    for (std::uint16_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(testing::Message() << "option byte " << i);
        const MapEntry& e = list.at(MapId::from_parts(200 + i, 0));
        EXPECT_EQ(e.option_1, i == 1);
        EXPECT_EQ(e.option_2, i == 2);
        EXPECT_EQ(e.pets_allowed, i == 6);
        EXPECT_EQ(e.mounts_allowed, i == 8);
        EXPECT_EQ(e.option_9, i == 9);
    }
}

TEST(MapsList, UnknownRecordVersionEmptiesTheWholeList) {
    MapsRoot root;
    root.put({record(1, 0), record(2, 0, 0x104), record(3, 0)});
    std::vector<std::string> lines;
    EXPECT_TRUE(root.load(&lines).empty());
    EXPECT_TRUE(logged(lines, "mapslist.mst: SMAPNODE_DATA version 0x104"));
}

TEST(MapsList, LastRecordOfAnIdWinsAndUnusedRecordsAreSkippedWhole) {
    MapRecord first = record(3, 0), second = record(3, 0, 0x100);
    first.map_name = "First";
    second.map_name = "Second";
    second.bgm_name = "second.ogg";
    MapsRoot twice;
    twice.put({first, second});
    std::vector<std::string> lines;
    MapList list = twice.load(&lines);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(MapId::from_parts(3, 0)).map_name, "Second");
    EXPECT_EQ(list.at(MapId::from_parts(3, 0)).bgm_name, "second.ogg");
    EXPECT_TRUE(logged(lines, "mapslist.mst: 1 maps"));

    // An unused record with texts and the longest flag block is read to its end.
    MapRecord unused = record(4, 0, 0x203);
    unused.in_use = 0;
    unused.flags.assign(16, 1);
    MapsRoot skipping;
    skipping.put({unused, record(5, 0)});
    list = skipping.load();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(MapId::from_parts(5, 0)).level_file, "map5.lev");
}

TEST(MapsList, FileVersionChoosesTheBodyScrambling) {
    struct Case {
        std::uint32_t version;
        data::EncodeType scrambled_with;
    };
    const Case cases[] = {
        {0xFF, data::EncodeType::None},
        {0x100, data::EncodeType::Old},
        {0x1FF, data::EncodeType::Old},
        {0x200, data::EncodeType::Mapslist},
        {0x300, data::EncodeType::Mapslist},
    };
    const data::DataKeys keys = sample::sample_data_keys();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "version 0x" << c.version);
        // Written plain, then scrambled here with the table the version must select.
        auto plain = sample::maps_list_file(std::vector<MapRecord>{record(6, 0)}, 0, keys);
        ASSERT_TRUE(plain.has_value());
        Bytes bytes = *plain;
        for (int i = 0; i < 4; ++i) bytes[128 + i] = static_cast<std::uint8_t>(c.version >> (8 * i));
        if (c.scrambled_with != data::EncodeType::None) {
            const auto& table = *keys.encode_tables[static_cast<std::size_t>(c.scrambled_with)];
            for (std::size_t i = data::kSerialHeaderSize; i < bytes.size(); ++i) bytes[i] = table[bytes[i]];
        }
        MapsRoot root;
        root.put(bytes);
        const MapList list = root.load();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.begin()->second.map_name, "Map 6");
    }
}

TEST(MapsList, DamagedOrMissingFilesGiveAnEmptyListWithAWarning) {
    MapsRoot missing;
    std::vector<std::string> lines;
    EXPECT_TRUE(missing.load(&lines).empty());
    EXPECT_TRUE(logged(lines, "mapslist.mst not found"));

    MapsRoot short_header;
    short_header.put(Bytes(100, 0));
    EXPECT_TRUE(short_header.load(&lines).empty());
    EXPECT_TRUE(logged(lines, "mapslist.mst: mapslist.mst: too short for a serial file header"));

    // Cut inside the second record's map name: what the first record gave is dropped too.
    auto whole = sample::maps_list_file(std::vector<MapRecord>{record(1, 0), record(2, 0)}, 0xFF, {});
    ASSERT_TRUE(whole.has_value());
    Bytes cut(whole->begin(), whole->end() - 30);
    MapsRoot truncated;
    truncated.put(cut);
    EXPECT_TRUE(truncated.load(&lines).empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("WARN"), std::string::npos);
    EXPECT_NE(lines[0].find("mapslist.mst: mapslist.mst: read past end ("), std::string::npos) << lines[0];

    // A key file without the map list's table: the body is not guessed at.
    data::DataKeys keys = sample::sample_data_keys();
    keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Mapslist)].reset();
    MapsRoot no_table;
    ASSERT_TRUE(platform::write_file_atomic(no_table.path() / std::string(data::kDataKeysFileName),
                                            data::format_data_keys(keys)));
    no_table.put(std::vector<MapRecord>{record(1, 0)});
    EXPECT_TRUE(no_table.load(&lines).empty());
    EXPECT_TRUE(logged(lines, "encode type Mapslist table is not configured (vanto_keys.ini)")) << lines.at(0);
}

TEST(MapsList, OnlyAnInstanceMapStandsInForItsCopies) {
    for (bool instance : {true, false}) {
        MapList list;
        MapEntry base;
        base.id = MapId::from_parts(7, 0);
        base.instance_map = instance;
        list.emplace(base.id, base);
        const MapId copy = MapId::from_parts(7, 2);
        EXPECT_EQ(copy.value, 0x20007u);
        EXPECT_EQ(format_map_id(copy), "7/2");
        const MapEntry* found = find_map_entry(list, copy);
        EXPECT_EQ(found != nullptr, instance);
        if (found) {
            EXPECT_EQ(found->id, base.id);
        }
        EXPECT_NE(find_map_entry(list, base.id), nullptr);
        EXPECT_EQ(find_map_entry(list, MapId::from_parts(8, 0)), nullptr);
    }
}

}  // namespace maps_list_test
}  // namespace vanto::land
