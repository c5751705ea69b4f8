#include "land/subrec_world.hpp"

#include <gtest/gtest.h>

#include <span>
#include <utility>

#include <bit>
#include <string>

#include "support/result.hpp"
#include "support/client_root.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"

namespace vanto::land {
namespace subrec_world_test {

using test::SerialWriter;
using test::error_of;


std::vector<std::uint8_t> level_file(std::uint32_t version, std::uint32_t head_version, data::EncodeType scramble) {
    SerialWriter w("LEVEL", version);
    w.u32(head_version).u32(0).string("first text").string("second text");
    auto bytes = w.take();
    if (scramble != data::EncodeType::None) test::scramble_from(bytes, data::kSerialHeaderSize, scramble);
    return bytes;
}

TEST(SubrecLevelHeader, VersionsAndHeadVersions) {
    const data::DataKeys tables = test::with_encode_tables({data::EncodeType::Level, data::EncodeType::Old});
    test::ClientRoot root;
    root.write("Data/GLogic/Level/Map01.lev", level_file(0x200, 0x101, data::EncodeType::Level));
    root.write("Data/GLogic/Level/map02.lev", level_file(0x200, 0x102, data::EncodeType::Level));
    root.write("Data/GLogic/Level/map03.lev", level_file(0x200, 0x103, data::EncodeType::Level));
    root.write("Data/GLogic/Level/x", level_file(0x1FF, 0x101, data::EncodeType::Old));
    root.write("Data/GLogic/Level/y", level_file(0x201, 0x101, data::EncodeType::Level));
    root.write("Data/GLogic/Level/z", level_file(0xFF, 0x101, data::EncodeType::None));

    EXPECT_EQ(read_level_header(root.path(), "map01.lev", tables).value_or("?"), "first text");
    EXPECT_EQ(read_level_header(root.path(), "map02.lev", tables).value_or("?"), "second text");
    EXPECT_EQ(error_of(read_level_header(root.path(), "map03.lev", tables)), "map03.lev: SLEVEL_HEAD version 0x103");
    EXPECT_EQ(error_of(read_level_header(root.path(), "x", tables)), "x: level version 0x1ff not supported");
    EXPECT_EQ(error_of(read_level_header(root.path(), "y", tables)), "y: level version 0x201 not supported");
    EXPECT_EQ(error_of(read_level_header(root.path(), "z", tables)), "z: level version 0xff not supported");
    EXPECT_EQ(error_of(read_level_header(root.path(), "gone.lev", tables)), "level file gone.lev not found");
    // A name from the data is one plain component: no way out of the level folder.
    EXPECT_EQ(error_of(read_level_header(root.path(), "../level/map01.lev", tables)),
              "level file ../level/map01.lev not found");
}

TEST(SubrecLevelHeader, MissingEncodeTableIsAClearError) {
    const data::DataKeys tables;
    test::ClientRoot root;
    root.write("data/glogic/level/m.lev", level_file(0x200, 0x101, data::EncodeType::None));
    EXPECT_EQ(error_of(read_level_header(root.path(), "m.lev", tables)),
              "m.lev: encode type Level table is not configured (vanto_keys.ini)");
}

SerialWriter rain_block(std::uint32_t version, std::uint32_t size, std::vector<std::uint32_t> body) {
    SerialWriter w;
    w.u32(version).u32(size);
    for (auto v : body) w.u32(v);
    return w;
}

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(SubrecRainSettings, VersionsDefaultsAndPosition) {
    struct Case {
        std::uint32_t version, size;
        std::vector<std::uint32_t> body;
        RainSettings expected;
        std::uint64_t end;  // position after the call, from the block start
    };
    const RainSettings defaults;
    const Case cases[] = {
        {0x105, 40, std::vector<std::uint32_t>(10, 7), defaults, 48},
        {0x101, 24, {500, 1, 2, 3, 4, bits(-9.0f)}, {500, 0x46464646, 150, 35.0f, 0.8f, 600, -9.0f}, 32},
        {0x104, 28, {50000, 2, 3, bits(4.0f), bits(5.0f), 6, bits(7.0f)}, {20000, 2, 3, 4.0f, 5.0f, 6, 7.0f}, 36},
        // Size 12: all 28 body bytes are still read, then the position goes back.
        {0x103, 12, {100, 6, 3, bits(4.0f), bits(5.0f), bits(7.0f), 2}, {100, 2, 3, 4.0f, 5.0f, 6, 7.0f}, 20},
    };
    for (const auto& c : cases) {
        SerialWriter w = rain_block(c.version, c.size, c.body);
        auto f = test::open_written(w);
        auto fog = read_rain_settings(f);
        ASSERT_TRUE(fog) << std::hex << c.version << ": " << fog.error().message;
        EXPECT_EQ(*fog, c.expected) << std::hex << c.version;
        EXPECT_EQ(f.position, data::kSerialHeaderSize + c.end) << std::hex << c.version;
    }
    SerialWriter cut = rain_block(0x104, 28, {1, 2});
    auto f = test::open_written(cut);
    EXPECT_EQ(error_of(read_rain_settings(f)), "x: read past end (148 + 4 > 148)");
}

// Reads a node as one u32 marker and records the order of the markers.
class MarkerSink : public OctreeNodeSink {
public:
    std::vector<std::uint32_t> seen;
    Result<void> read_octree_node(data::SerialFile& file) override {
        auto v = file.read_u32();
        if (!v) return fail(std::move(v.error()));
        seen.push_back(*v);
        return {};
    }
};

TEST(SubrecOctree, PreOrderAndDepthLimit) {
    // 1(first: 2(first: 3), second: 4)
    SerialWriter w;
    w.u32(1).u32(1).u32(1).u32(2).u32(1).u32(3).u32(0).u32(0).u32(0).u32(1).u32(4).u32(0).u32(0);
    auto f = test::open_written(w);
    MarkerSink sink;
    ASSERT_TRUE(read_octree(f, sink, 0));
    EXPECT_EQ(sink.seen, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(f.position, f.size());

    // Subtrees are entered at depths 0 to 64; a node at depth 64 would need
    // subtrees at depth 65, so nodes reach depth 63 at most.
    for (std::uint32_t levels : {kStaticOctreeDepthLimit - 1, kStaticOctreeDepthLimit}) {
        SerialWriter chain;
        for (std::uint32_t i = 0; i < levels; ++i) chain.u32(1).u32(i);
        chain.u32(0);  // the deepest node's (absent) first child
        for (std::uint32_t i = 0; i < levels; ++i) chain.u32(0);
        auto g = test::open_written(chain);
        MarkerSink s;
        auto r = read_octree(g, s, 0);
        if (levels == kStaticOctreeDepthLimit - 1) {
            ASSERT_TRUE(r) << r.error().message;
            EXPECT_EQ(g.position, g.size());
        } else {
            EXPECT_EQ(error_of(r), "octree too deep");
        }
    }
}

void object_node(SerialWriter& w, std::uint32_t size, const std::vector<std::uint8_t>& data) {
    w.u32(0).zeros(24).u32(0).u32(size).bytes(data);
}

TEST(SubrecObjectOctree, DataFramesAndChildren) {
    SerialWriter frame = SerialWriter::raw();
    frame.u32(1).zeros(24);
    data::SerialMatrix4 m{};
    m[12] = 3;
    frame.floats(m).zeros(128).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    frame.zeros(6);  // slack inside the data field
    auto frame_data = frame.take();

    SerialWriter w;
    object_node(w, static_cast<std::uint32_t>(frame_data.size()), frame_data);
    w.u32(0).u32(1);  // child 1 absent, child 2 present
    object_node(w, 3, {1, 2, 3});
    for (int i = 0; i < 8; ++i) w.u32(0);
    for (int i = 2; i < 8; ++i) w.u32(0);
    auto f = test::open_written(w);
    std::vector<FrameNode> frames;
    auto r = read_object_octree(f, frames, 0);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].transform[12], 3.0f);

    for (std::uint32_t levels : {kMaxObjectOctreeDepth + 1, kMaxObjectOctreeDepth + 2}) {
        SerialWriter chain;
        for (std::uint32_t i = 0; i < levels; ++i) {
            object_node(chain, 0, {});
            if (i + 1 < levels) chain.u32(1);
        }
        for (std::uint32_t i = 0; i < levels; ++i) {
            for (int c = (i == 0 ? 0 : 1); c < 8; ++c) chain.u32(0);
        }
        auto g = test::open_written(chain);
        std::vector<FrameNode> none;
        auto rr = read_object_octree(g, none, 0);
        if (levels == kMaxObjectOctreeDepth + 1) {
            ASSERT_TRUE(rr) << rr.error().message;
            EXPECT_EQ(g.position, g.size());
        } else {
            EXPECT_EQ(error_of(rr), "octree too deep");
        }
    }
}

TEST(SubrecPieceBlock, ManagersInstancesAndLimits) {
    data::SerialMatrix4 m{};
    SerialWriter w;
    w.u32(2);
    w.string("tree").u32(0).u32(1);
    // Node: two instances, first child with count -5, second child with one instance.
    w.zeros(24).u32(2);
    m[12] = 1;
    w.zeros(24).floats(m);
    m[12] = 2;
    w.zeros(24).floats(m);
    w.u32(1).zeros(24).u32(static_cast<std::uint32_t>(-5)).u32(0).u32(0);
    w.u32(1).zeros(24).u32(1);
    m[12] = 3;
    w.zeros(24).floats(m).u32(0).u32(0);
    w.string("rock").u32(0).u32(0);
    auto f = test::open_written(w);
    // Cut in the second instance's gap, then in its matrix: the read that does
    // not fit is named, the matrix value by value.
    for (const auto& [size, message] : {std::pair<std::size_t, std::string>{280, "x: read past end (268 + 24 > 280)"},
                                        std::pair<std::size_t, std::string>{302, "x: read past end (300 + 4 > 302)"}}) {
        SerialWriter cut = SerialWriter::raw();
        cut.bytes(std::span(f.data.data(), size));
        auto g = test::open_written(cut);
        std::vector<PieceInstance> some;
        EXPECT_EQ(error_of(read_piece_block(g, some)), message);
        EXPECT_EQ(g.position, message.find("(300") != std::string::npos ? 300u : 268u);
    }
    std::vector<PieceInstance> instances;
    ASSERT_TRUE(read_piece_block(f, instances));
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(instances.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(instances[i].piece_name, "tree");
        EXPECT_EQ(instances[i].transform[12], static_cast<float>(i + 1));
    }

    SerialWriter many;
    many.u32(kMaxPieceManagers);
    for (std::uint32_t i = 0; i < kMaxPieceManagers; ++i) many.u32(0).u32(0).u32(0);
    auto g = test::open_written(many);
    std::vector<PieceInstance> none;
    EXPECT_TRUE(read_piece_block(g, none));

    SerialWriter too_many;
    too_many.u32(kMaxPieceManagers + 1);
    auto h = test::open_written(too_many);
    EXPECT_EQ(error_of(read_piece_block(h, none)), "piece manager count 100001");
}

TEST(SubrecPieceTree, DepthLimit) {
    for (bool second : {false, true}) {
        for (std::uint32_t levels : {kMaxPieceTreeDepth + 1, kMaxPieceTreeDepth + 2}) {
            SerialWriter w;
            for (std::uint32_t i = 0; i < levels; ++i) {
                const bool more = i + 1 < levels;
                w.zeros(24).u32(0);
                if (second) {
                    w.u32(0).u32(more ? 1 : 0);
                } else {
                    w.u32(more ? 1 : 0);
                }
            }
            if (!second) {
                for (std::uint32_t i = 0; i < levels; ++i) w.u32(0);
            }
            auto f = test::open_written(w);
            std::vector<PieceInstance> out;
            auto r = read_piece_tree(f, "p", out, 0);
            if (levels == kMaxPieceTreeDepth + 1) {
                ASSERT_TRUE(r) << r.error().message;
                EXPECT_EQ(f.position, f.size());
            } else {
                EXPECT_EQ(error_of(r), "piece tree too deep");
            }
        }
    }
}

void gate_101(SerialWriter& w, std::uint32_t version, std::string_view name, std::uint32_t n) {
    w.u32(1).u32(version).u32(0xFFFF).fixed_string(name, 65).zeros(version == 0x101 ? 3 : 67);
    w.u32(11).u32(12).u32(n).u32(14).u32(15).zeros(8);
    w.floats(std::array<float, 3>{1, 2, 3}).floats(std::array<float, 3>{4, 5, 6}).zeros(n * 12);
}

TEST(SubrecGateList, VersionsAndFieldOrder) {
    SerialWriter w;
    // 0x100: k1..k4, P, Q; first word and the points change places.
    w.u32(1).u32(0x100).u32(0).fixed_string("old", 65).zeros(3);
    w.u32(21).u32(22).u32(23).u32(24).zeros(8);
    w.floats(std::array<float, 3>{1, 1, 1}).floats(std::array<float, 3>{2, 2, 2}).u32(2).zeros(24);
    gate_101(w, 0x101, "one", 1);
    w.u32(1).u32(0x104).u32(30).zeros(30);  // unknown: skipped, not counted
    gate_101(w, 0x102, "two", 0);
    // 0x103
    w.u32(1).u32(0x103).u32(0).fixed_string("three", 65).zeros(67).u32(31).u32(32).u32(1).zeros(552);
    w.floats(std::array<float, 8>{5.5f, 0, 0, 0, 0, 0, 0, 0}).floats(std::array<float, 8>{6.5f, 0, 0, 0, 0, 0, 0, 0});
    w.zeros(12).floats(std::array<float, 3>{7, 7, 7}).floats(std::array<float, 3>{8, 8, 8}).zeros(12);
    w.u32(0);
    auto f = test::open_written(w);
    auto gates = read_gate_list(f);
    ASSERT_TRUE(gates) << gates.error().message;
    EXPECT_EQ(f.position, f.size());
    ASSERT_EQ(gates->size(), 4u);
    EXPECT_EQ((*gates)[0], (LandGate{"old", 22, {2, 2, 2}, {1, 1, 1}, 21, 23, 24}));
    EXPECT_EQ((*gates)[1], (LandGate{"one", 11, {1, 2, 3}, {4, 5, 6}, 12, 14, 15}));
    EXPECT_EQ((*gates)[2], (LandGate{"two", 11, {1, 2, 3}, {4, 5, 6}, 12, 14, 15}));
    EXPECT_EQ((*gates)[3], (LandGate{"three", 31, {7, 7, 7}, {8, 8, 8}, 32, bits(5.5f), bits(6.5f)}));
}

TEST(SubrecGateList, AtMost10001Gates) {
    SerialWriter w;
    for (std::size_t i = 0; i < kGateListLimit + 1; ++i) {
        gate_101(w, 0x101, "g", 0);
        if (i == 5) w.u32(1).u32(0x104).u32(0);  // unknown versions do not count
    }
    SerialWriter more = w;
    w.u32(0);
    auto f = test::open_written(w);
    auto gates = read_gate_list(f);
    ASSERT_TRUE(gates) << gates.error().message;
    EXPECT_EQ(gates->size(), kGateListLimit + 1);

    gate_101(more, 0x101, "g", 0);
    more.u32(0);
    auto g = test::open_written(more);
    EXPECT_EQ(error_of(read_gate_list(g)), "gate list too long");
}

// Reads world data as one u32 marker and records the reading order.
class MarkerWldNode : public WldNodeRecord {
public:
    std::vector<std::string> order;
    Result<void> read_wld_file(data::SerialFile& file) override {
        auto v = file.read_u32();
        if (!v) return fail(std::move(v.error()));
        order.push_back("world " + std::to_string(*v));
        return {};
    }
};

TEST(SubrecWldNode, VersionOrders) {
    auto extras = [](SerialWriter& w) {
        w.u32(1);  // manager list with one empty entry
        w.zeros(8).u32(0).u32(0).u32(0);
        w.u32(0).u32(0);
    };
    {
        SerialWriter w;
        w.u32(0x101).u32(0).u32(1).u32(7).u32(1);
        extras(w);
        auto f = test::open_written(w);
        MarkerWldNode node;
        ASSERT_TRUE(read_wld_node(f, node));
        EXPECT_EQ(f.position, f.size());
        EXPECT_EQ(node.order, (std::vector<std::string>{"world 7"}));
    }
    for (std::uint32_t version : {0x102u, 0x103u, 0x104u}) {
        SerialWriter w;
        w.u32(version).u32(0).u32(1);
        extras(w);
        w.u32(1).u32(9);
        auto f = test::open_written(w);
        MarkerWldNode node;
        ASSERT_TRUE(read_wld_node(f, node)) << version;
        EXPECT_EQ(f.position, f.size()) << version;
        EXPECT_EQ(node.order, (std::vector<std::string>{"world 9"}));
    }
    {
        SerialWriter w;
        w.u32(0x100).u32(12).zeros(12).u32(0xAB);
        auto f = test::open_written(w);
        MarkerWldNode node;
        ASSERT_TRUE(read_wld_node(f, node));
        EXPECT_EQ(f.read_u32().value_or(0), 0xABu);
        EXPECT_TRUE(node.order.empty());
    }
    {
        SerialWriter w;
        w.u32(0x102).u32(0).u32(0).u32(1);  // world data promised, none there
        auto f = test::open_written(w);
        MarkerWldNode node;
        EXPECT_EQ(error_of(read_wld_node(f, node)), "x: read past end (148 + 4 > 148)");
    }
}

}  // namespace subrec_world_test
}  // namespace vanto::land
