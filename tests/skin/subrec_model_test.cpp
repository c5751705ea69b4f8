#include "skin/subrec_model.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "support/result.hpp"
#include "support/serial_writer.hpp"
#include "support/env_guard.hpp"

namespace vanto::skin {
namespace subrec_model_test {

using test::SerialWriter;
using test::error_of;


constexpr data::SerialMatrix4 kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void matrix_key(SerialWriter& w, std::uint32_t time, const data::SerialMatrix4& m) {
    w.u32(time).u32(0xAAAAAAAA).u32(0xBBBBBBBB).u32(0xCCCCCCCC).floats(m);
}

void packed_key(SerialWriter& w, const data::PackedKey& k) {
    w.u32(k.time).floats(k.scale).floats(k.translation).u32(k.rotation_xy).u32(k.rotation_zw);
}

// 180 degrees about z: the decomposition gives w = 0 or a negative w for some
// matrices; negating the whole quaternion keeps the words the same.
data::SerialMatrix4 rotation_z(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

TEST(SubrecBoneTracks, IdentityMatrixKeysBecomePackedKeys) {
    SerialWriter w;
    w.u32(1).u32(0x100);
    w.counted_array(0, 16).counted_array(0, 20).counted_array(0, 16);
    w.u32(2);
    matrix_key(w, 10, kIdentity);
    data::SerialMatrix4 moved = kIdentity;
    moved[12] = 5, moved[13] = -6, moved[14] = 7;
    matrix_key(w, 20, moved);
    w.string("Bip01");
    auto f = test::open_written(w);
    auto tracks = read_bone_tracks(f);
    ASSERT_TRUE(tracks) << tracks.error().message;
    ASSERT_EQ(tracks->size(), 1u);
    const data::BoneTrack& t = (*tracks)[0];
    EXPECT_EQ(t.name, "Bip01");
    ASSERT_EQ(t.keys.size(), 2u);
    EXPECT_EQ(t.keys[0].time, 10u);
    EXPECT_EQ(t.keys[1].time, 20u);
    for (const auto& k : t.keys) {
        EXPECT_EQ(k.rotation_xy, 0x7FFF7FFFu);
        EXPECT_EQ(k.rotation_zw, 0x7FFFFFFFu);
        EXPECT_EQ(k.scale, (data::SerialVec3{1, 1, 1}));
    }
    EXPECT_EQ(t.keys[0].translation, (data::SerialVec3{0, 0, 0}));
    EXPECT_EQ(t.keys[1].translation, (data::SerialVec3{5, -6, 7}));
    EXPECT_EQ(f.position, f.size());
}

TEST(SubrecBoneTracks, NegativeWIsNegatedBeforePacking) {
    // A full turn about z is the identity rotation but may come out as w = -1.
    const data::PackedKey a = pack_matrix_key(data::MatrixKey{1, rotation_z(2.0f * 3.14159265f)});
    EXPECT_EQ(a.rotation_xy, 0x7FFF7FFFu);
    EXPECT_EQ(a.rotation_zw & 0xFFFF0000u, 0x7FFF0000u);
    EXPECT_GE(a.rotation_zw & 0xFFFFu, 0xFFF0u);
    // 90 degrees about z: z = sin 45, w = cos 45, both codes from positive values.
    const data::PackedKey b = pack_matrix_key(data::MatrixKey{1, rotation_z(3.14159265f / 2)});
    const std::uint32_t z_code = b.rotation_zw >> 16, w_code = b.rotation_zw & 0xFFFF;
    EXPECT_NEAR(z_code, (std::sqrt(0.5) + 1) * 0.5 * 65535, 2.0);
    EXPECT_NEAR(w_code, std::sqrt(0.5) * 65535, 2.0);
}

TEST(SubrecBoneTracks, BrokenMatrixGivesZeroCodesInsteadOfUndefinedConversions) {
    data::SerialMatrix4 broken = kIdentity;
    broken[0] = std::nanf("");
    broken[5] = std::numeric_limits<float>::infinity();
    const data::PackedKey k = pack_matrix_key(data::MatrixKey{3, broken});
    EXPECT_EQ(k.time, 3u);
    // The decomposition of such a matrix is NaN throughout; its codes are 0.
    EXPECT_EQ(k.rotation_xy, 0u);
    EXPECT_EQ(k.rotation_zw, 0u);
    data::SerialMatrix4 zero{};
    const data::PackedKey z = pack_matrix_key(data::MatrixKey{4, zero});
    EXPECT_EQ(z.translation, (data::SerialVec3{0, 0, 0}));
}

TEST(SubrecBoneTracks, StoredPackedKeysWinAndMatrixKeysAreDropped) {
    const data::PackedKey stored{7, {1, 2, 3}, {4, 5, 6}, 0x12345678, 0x9ABCDEF0};
    SerialWriter w;
    w.u32(1).u32(0x101);
    w.counted_array(1, 16).counted_array(2, 20).counted_array(0, 16);
    w.u32(1);
    matrix_key(w, 3, kIdentity);
    w.u32(1);
    packed_key(w, stored);
    w.string("arm");
    auto f = test::open_written(w);
    auto tracks = read_bone_tracks(f);
    ASSERT_TRUE(tracks) << tracks.error().message;
    ASSERT_EQ((*tracks)[0].keys.size(), 1u);
    EXPECT_EQ((*tracks)[0].keys[0], stored);
    EXPECT_EQ(f.position, f.size());
}

TEST(SubrecBoneTracks, LaterLayoutsAndVersionLimit) {
    const data::PackedKey stored{9, {1, 1, 1}, {0, 0, 0}, 1, 2};
    struct Case {
        std::uint32_t version;
    };
    for (std::uint32_t version : {0x102u, 0x103u, 0x1A5u}) {
        SerialWriter w;
        w.u32(1).u32(version).string("leg");
        w.counted_array(1, 20);
        if (version == 0x102) {
            w.counted_array(1, 16).u32(0xEEEEEEEE).u32(1);
            packed_key(w, stored);
            w.u32(0xEEEEEEEE).u32(0);
        } else {
            w.u32(0xEEEEEEEE).counted_array(1, 16).u32(1);
            packed_key(w, stored);
            w.u32(0).u32(0xEEEEEEEE);
        }
        w.counted_array(2, 16);
        auto f = test::open_written(w);
        auto tracks = read_bone_tracks(f);
        ASSERT_TRUE(tracks) << std::hex << version << ": " << tracks.error().message;
        EXPECT_EQ((*tracks)[0].name, "leg");
        ASSERT_EQ((*tracks)[0].keys.size(), 1u);
        EXPECT_EQ((*tracks)[0].keys[0], stored);
        EXPECT_EQ(f.position, f.size()) << std::hex << version;
    }

    SerialWriter w;
    w.u32(1).u32(0xFF);
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(read_bone_tracks(f)), "SAnimation version 0xff");
}

TEST(SubrecBoneTracks, ShortKeyArraysFailWithTheReadError) {
    SerialWriter w;
    w.u32(1).u32(0x100).u32(3).zeros(16);  // three vec3 keys promised, one present
    auto f = test::open_written(w);
    EXPECT_EQ(error_of(read_bone_tracks(f)), "x: read past end (144 + 48 > 160)");

    SerialWriter p;
    p.u32(2);
    packed_key(p, data::PackedKey{});
    p.u32(1);
    auto g = test::open_written(p);
    EXPECT_EQ(error_of(read_packed_keys(g)), "x: read past end (176 + 4 > 176)");
}

// The key arrays are read through one cursor: cut at every byte, they fail with
// the message and at the offset of the first single read that does not fit
// (a vector or matrix value by value, the matrix key's gap as one 12-byte read).
TEST(SubrecBoneTracks, KeyArraysCutAnywhereFailWhereSingleReadsWould) {
    struct Case {
        const char* name;
        std::function<void(SerialWriter&)> write;
        std::vector<std::uint64_t> fields;  // byte sizes of the single reads, count first
        std::function<std::string(data::SerialFile&)> read;
    };
    auto packed = [](data::SerialFile& f) { return error_of(read_packed_keys(f)); };
    auto matrices = [](data::SerialFile& f) { return error_of(read_matrix_keys(f)); };
    std::vector<std::uint64_t> packed_fields{4}, matrix_fields{4};
    for (int k = 0; k < 2; ++k) packed_fields.insert(packed_fields.end(), 9, 4);
    for (int k = 0; k < 2; ++k) {
        matrix_fields.insert(matrix_fields.end(), {4, 12});
        matrix_fields.insert(matrix_fields.end(), 16, 4);
    }
    const Case cases[] = {
        {"packed", [](SerialWriter& w) {
             w.u32(2);
             packed_key(w, data::PackedKey{});
             packed_key(w, data::PackedKey{});
         }, packed_fields, packed},
        {"matrix", [](SerialWriter& w) { w.u32(2).zeros(2 * data::kMatrixKeySize); }, matrix_fields, matrices},
    };
    for (const Case& c : cases) {
        SerialWriter whole;
        c.write(whole);
        const auto bytes = test::open_written(whole).data;
        for (std::size_t size = data::kSerialHeaderSize; size < bytes.size(); ++size) {
            SerialWriter w = SerialWriter::raw();
            w.bytes(std::span(bytes.data(), size));
            auto f = test::open_written(w);
            std::uint64_t at = data::kSerialHeaderSize;
            std::string expected;
            for (std::uint64_t n : c.fields) {
                if (at + n > size) {
                    expected = "x: read past end (" + std::to_string(at) + " + " + std::to_string(n) + " > " +
                               std::to_string(size) + ")";
                    break;
                }
                at += n;
            }
            EXPECT_EQ(c.read(f), expected) << c.name << " " << size;
            EXPECT_EQ(f.position, at) << c.name << " " << size;
        }
        SerialWriter again;
        c.write(again);
        auto f = test::open_written(again);
        EXPECT_EQ(c.read(f), "<no error>") << c.name;
        EXPECT_EQ(f.position, f.size()) << c.name;
    }
}

TEST(SubrecChf, BodyWithAndWithoutItsOptionalParts) {
    auto body = [](SerialWriter& w, bool bounds, std::uint32_t more, bool values) {
        w.f32(1.25f);
        w.u32(3).u32(1).string("head").u32(0).u32(1).string("hair");
        w.string("Fighter");
        w.u32(2).string("body.01.x").string("noext");
        w.u32(bounds ? 1 : 0);
        if (bounds) w.floats(std::array<float, 3>{1, 2, 3}).floats(std::array<float, 3>{4, 5, 6});
        w.u32(more);
        if (more) w.bool32(true).bool32(values);
        if (more && values) w.f32(1.5f).f32(2.5f);
    };
    {
        SerialWriter w;
        body(w, true, 1, true);
        w.u32(2).zeros(80);
        auto f = test::open_written(w);
        skin::CharacterRecord chf;
        ASSERT_TRUE(read_chf_body(f, chf, true));
        EXPECT_EQ(f.position, f.size());
        EXPECT_EQ(chf.scale, 1.25f);
        ASSERT_EQ(chf.piece_files.size(), 26u);
        EXPECT_EQ(chf.piece_files[0], "head");
        EXPECT_EQ(chf.piece_files[1], "");
        EXPECT_EQ(chf.piece_files[2], "hair");
        EXPECT_EQ(chf.skeleton_name, "Fighter");
        EXPECT_EQ(chf.animation_names, (std::vector<std::string>{"body.01.x", "noext.x"}));
        EXPECT_EQ(chf.box_min, (data::SerialVec3{4, 5, 6}));
        EXPECT_TRUE(chf.flag);
        EXPECT_EQ(chf.height, 1.5f);
        EXPECT_EQ(chf.radius, 2.5f);
    }
    {
        // No bounds, and the body ends at the flag: corners and values stay as they were.
        SerialWriter w;
        body(w, false, 0, false);
        w.u32(0xDEAD);  // not part of the body
        auto f = test::open_written(w);
        skin::CharacterRecord chf;
        chf.box_max = {9, 9, 9};
        chf.height = 7;
        ASSERT_TRUE(read_chf_body(f, chf, true));
        EXPECT_EQ(f.remaining(), 4u);
        EXPECT_EQ(chf.box_max, (data::SerialVec3{9, 9, 9}));
        EXPECT_EQ(chf.height, 7.0f);
        EXPECT_FALSE(chf.flag);
    }
}

TEST(SubrecPiece, TraceRecordsSortedNamesAndBoneLimits) {
    auto trace_101 = [](SerialWriter& w, std::string_view name, std::uint32_t bones) {
        w.string(name).u32(0x101).u32(0xFFFF).zeros(4);
        w.floats(std::array<float, 3>{1, 2, 3}).floats(std::array<float, 3>{4, 5, 6});
        w.u32(bones);
        if (bones != 0xFFFFFFFFu) {
            for (std::uint32_t i = 0; i < bones; ++i) w.u32(i);
            for (std::uint32_t i = 0; i < bones; ++i) w.u32(1000 + i);
        }
    };
    SerialWriter w;
    w.u32(4);
    trace_101(w, "b", 0xFFFFFFFF);
    w.string("a").u32(0x100).u32(10).zeros(10);
    trace_101(w, "ab", 256);
    trace_101(w, "", 2);
    auto f = test::open_written(w);
    skin::PieceFile piece;
    ASSERT_TRUE(read_piece_record(f, piece));
    EXPECT_EQ(f.position, f.size());
    EXPECT_EQ(piece.trace_names, (std::vector<std::string>{"", "a", "ab", "b"}));
    ASSERT_EQ(piece.traces.size(), 3u);
    EXPECT_EQ(piece.traces[0].name, "b");
    EXPECT_TRUE(piece.traces[0].bones.empty());
    EXPECT_EQ(piece.traces[1].bones.size(), 256u);
    EXPECT_EQ(piece.traces[2].bones, (std::vector<data::TraceBone>{{0, 1000}, {1, 1001}}));
    EXPECT_EQ(piece.traces[2].second_vector, (data::SerialVec3{4, 5, 6}));

    SerialWriter bad;
    bad.u32(1);
    trace_101(bad, "c", 257);
    auto g = test::open_written(bad, "c.cps");
    skin::PieceFile p2;
    EXPECT_EQ(error_of(read_piece_record(g, p2)), "c.cps: invalid trace bone count 257");

    // Three bones, their indices at 181 and values at 193: a file cut inside either
    // list fails at the value that does not fit.
    for (const auto& [size, message] : {std::pair<std::size_t, std::string>{187, "c.cps: read past end (185 + 4 > 187)"},
                                        std::pair<std::size_t, std::string>{199, "c.cps: read past end (197 + 4 > 199)"}}) {
        SerialWriter three;
        three.u32(1);
        trace_101(three, "c", 3);
        auto bytes = three.take();
        bytes.resize(size);
        SerialWriter cut = SerialWriter::raw();
        cut.bytes(bytes);
        auto h = test::open_written(cut, "c.cps");
        skin::PieceFile p3;
        EXPECT_EQ(error_of(read_piece_record(h, p3)), message);
    }
}

struct BlockCase {
    std::string label;
    std::uint32_t type, version, stored_size;
    std::vector<std::uint8_t> body;  // the whole measured body
    std::size_t expected_length;
};

std::vector<std::uint8_t> bytes_of(SerialWriter w) { return w.take(); }

TEST(SubrecPiece, EffectBlockLengths) {
    std::vector<BlockCase> cases;
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(292).u32(2).zeros(2 * 596);
        cases.push_back({"type 8 v0x105", 8, 0x105, 5, bytes_of(std::move(b)), 1488});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(28).u32(1).zeros(528);
        cases.push_back({"type 8 v0x102", 8, 0x102, 0, bytes_of(std::move(b)), 28 + 4 + 528});
    }
    cases.push_back({"type 8 v0x101 stored size", 8, 0x101, 6, std::vector<std::uint8_t>(6, 0xAB), 6});
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(24).u32(1).zeros(596);
        cases.push_back({"type 25", 25, 0x102, 0, bytes_of(std::move(b)), 24 + 4 + 596});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(124).u32(2).zeros(2 * 12).u32(1).zeros(16);
        cases.push_back({"type 22 v0x101", 22, 0x101, 0, bytes_of(std::move(b)), 124 + 4 + 24 + 4 + 16});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(124).u32(1).string("bone").zeros(20).u32(1).string("xy").zeros(16);
        cases.push_back({"type 24 v0x101", 24, 0x101, 0, bytes_of(std::move(b)), 124 + 4 + 8 + 20 + 4 + 6 + 16});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(7).u32(2).string("a").string("b").u32(1).zeros(8);
        cases.push_back({"type 27 v0x100", 27, 0x100, 7, bytes_of(std::move(b)), 7 + 4 + 5 + 5 + 4 + 8});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(232).u32(1).zeros(8).u32(1).string("c");
        cases.push_back({"type 27 v0x103", 27, 0x103, 3, bytes_of(std::move(b)), 232 + 4 + 8 + 4 + 5});
    }
    {
        SerialWriter b = SerialWriter::raw();
        b.zeros(10).u32(1).zeros(12).string("ring").zeros(16);
        cases.push_back({"type 28", 28, 0x999, 10, bytes_of(std::move(b)), 10 + 4 + 12 + 8 + 16});
    }
    for (const auto& c : cases) {
        SerialWriter w;
        w.u32(2).u32(c.type).u32(c.version).u32(c.stored_size).bytes(c.body);
        w.u32(99).u32(1).u32(3).u8(1).u8(2).u8(3);
        auto f = test::open_written(w);
        skin::PieceFile piece;
        auto r = read_cps_body(f, piece);
        ASSERT_TRUE(r) << c.label << ": " << r.error().message;
        ASSERT_EQ(piece.records.size(), 2u) << c.label;
        EXPECT_EQ(piece.records[0].kind, c.type);
        EXPECT_EQ(piece.records[0].data.size(), c.expected_length) << c.label;
        EXPECT_EQ(piece.records[0].data,
                  std::vector<std::uint8_t>(c.body.begin(), c.body.begin() + static_cast<long>(c.expected_length)));
        EXPECT_EQ(piece.records[1], (data::PieceEffect{99, 1, {1, 2, 3}})) << c.label;
        EXPECT_EQ(f.position, f.size()) << c.label;
    }
}

TEST(SubrecPiece, EffectBlockCountLimits) {
    struct Case {
        std::uint32_t type, version;
        std::uint32_t count_offset;
        std::uint32_t count;
        std::string expected;
    };
    const Case cases[] = {
        {8, 0x105, 292, 257, "p.cps: effect 8 invalid material count 257"},
        {25, 0x101, 24, 257, "p.cps: effect 25 invalid material count 257"},
        {22, 0x102, 124, 65537, "p.cps: invalid particle position count 65537"},
        {24, 0x100, 124, 65537, "p.cps: invalid bone particle count 65537"},
        {27, 0x102, 232, 65537, "invalid bone line count"},
        {28, 0x100, 0, 65537, "invalid around effect count"},
    };
    for (const auto& c : cases) {
        SerialWriter w;
        w.u32(1).u32(c.type).u32(c.version).u32(0).zeros(c.count_offset).u32(c.count).zeros(64);
        auto f = test::open_written(w, "p.cps");
        skin::PieceFile piece;
        EXPECT_EQ(error_of(read_cps_body(f, piece)), c.expected);
    }
}

TEST(SubrecPiece, EffectBodiesAreReadWithoutTracing) {
    // An old debugging switch printed every effect block of the file it named.
    test::ScopedEnv debug_switch("CPSDBG", "sword.cps");
    SerialWriter w;
    w.u32(1).u32(8).u32(0x105).u32(0).zeros(292).u32(2).zeros(1192);
    auto f = test::open_written(w, "sword.cps");
    skin::PieceFile piece;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(read_cps_body(f, piece));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(piece.records.size(), 1u);
    EXPECT_EQ(piece.records[0].kind, 8u);
    EXPECT_EQ(piece.records[0].data.size(), 1488u);
}

TEST(SubrecPiece, NamedMatrix) {
    SerialWriter w;
    w.string("grip").floats(kIdentity).u32(42);
    auto f = test::open_written(w);
    auto m = read_named_matrix(f);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "grip");
    EXPECT_EQ(m->matrix, kIdentity);
    EXPECT_EQ(m->value, 42u);
}

// A frame-event block of `size` bytes holding `count` and the named events.
std::vector<std::uint8_t> event_block(std::size_t size, std::int32_t count, std::vector<std::string> names) {
    std::vector<std::uint8_t> b(size, 0);
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    const std::size_t ticks = size == 388 ? 364 : 404;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::copy(names[i].begin(), names[i].end(), b.begin() + static_cast<long>(4 + 32 * i));
        b[ticks + 2 * i] = static_cast<std::uint8_t>(10 + i);
    }
    return b;
}

void single_effect_entry(SerialWriter& w, std::uint32_t k1, std::uint32_t ev, std::uint32_t size,
                         std::string_view first) {
    w.u32(k1).u32(0).u32(ev).u32(size);
    SerialWriter body = SerialWriter::raw();
    body.u32(1).u32(2).u32(3).u32(4);
    if (ev == 0x101) {
        data::SerialMatrix4 m = kIdentity;
        m[12] = 8;
        body.floats(m);
    }
    body.fixed_string(first, 128).fixed_string("second", 128).fixed_string("third", 128);
    auto bytes = body.take();
    bytes.resize(size, 0);
    w.bytes(bytes);
}

TEST(SubrecAnimationEffects, EntriesAndFrameEventBlocks) {
    SerialWriter w;
    w.bytes(event_block(388, 2, {"swing", "hit"}));
    w.u32(4);
    single_effect_entry(w, 0, 0x100, 400, "plain");
    single_effect_entry(w, 1, 0x100, 400, "kind one");   // passed over
    single_effect_entry(w, 0, 0x102, 10, "other ver");   // passed over, body too short to matter
    single_effect_entry(w, 0, 0x101, 500, "moved");
    auto f = test::open_written(w);
    std::vector<skin::FrameEvent> events{{"old", 1}};
    auto effects = read_animation_single_effects(f, 0x107, events);
    ASSERT_TRUE(effects) << effects.error().message;
    EXPECT_EQ(f.position, f.size());
    EXPECT_EQ(events, (std::vector<skin::FrameEvent>{{"swing", 10}, {"hit", 11}}));
    ASSERT_EQ(effects->size(), 2u);
    EXPECT_EQ((*effects)[0].first_name, "plain");
    EXPECT_EQ((*effects)[0].third_name, "third");
    EXPECT_EQ((*effects)[0].transform, kIdentity);
    EXPECT_EQ((*effects)[0].params[0], 0x0000000200000001ull);
    EXPECT_EQ((*effects)[1].first_name, "moved");
    EXPECT_EQ((*effects)[1].transform[12], 8.0f);
}

TEST(SubrecAnimationEffects, TrailingBlockIsOptional) {
    {
        SerialWriter w;
        w.zeros(18).u32(1);
        single_effect_entry(w, 0, 0x100, 400, "a");
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events{{"kept", 3}};
        auto effects = read_animation_single_effects(f, 0x200, events);
        ASSERT_TRUE(effects);
        EXPECT_EQ(effects->size(), 1u);
        EXPECT_EQ(events, (std::vector<skin::FrameEvent>{{"kept", 3}}));
    }
    {
        SerialWriter w;
        w.zeros(18).u32(0).bytes(event_block(388, 20, {"x"}));
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events;
        ASSERT_TRUE(read_animation_single_effects(f, 0x108, events));
        // A count above 10 reads ten slots; the unnamed ones are empty.
        ASSERT_EQ(events.size(), 10u);
        EXPECT_EQ(events[0].name, "x");
    }
    {
        SerialWriter w;
        w.bytes(event_block(428, -3, {"y"})).u32(0);
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events{{"old", 1}};
        ASSERT_TRUE(read_animation_single_effects(f, 0x105, events));
        EXPECT_TRUE(events.empty());
    }
}

TEST(SubrecAnimationEffects, Limits) {
    {
        SerialWriter w;
        w.zeros(18).u32(1024);
        for (int i = 0; i < 1024; ++i) w.u32(1).u32(0).u32(0x100).u32(0);
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events;
        EXPECT_TRUE(read_animation_single_effects(f, 0x300, events));
    }
    {
        SerialWriter w;
        w.zeros(18).u32(1025);
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events;
        EXPECT_EQ(error_of(read_animation_single_effects(f, 0x300, events)), "invalid animation effect count 1025");
    }
    for (auto [ev, size] : {std::pair{0x100u, 399u}, std::pair{0x101u, 463u}}) {
        SerialWriter w;
        w.zeros(18).u32(1).u32(0).u32(0).u32(ev).u32(size).zeros(size);
        auto f = test::open_written(w);
        std::vector<skin::FrameEvent> events;
        EXPECT_EQ(error_of(read_animation_single_effects(f, 0x300, events)), "short animation single effect");
    }
}

TEST(SubrecAnimationEffects, BlockLengthsOtherThan388And428GiveNoEvents) {
    auto block = event_block(388, 1, {"z"});
    block.push_back(0);
    EXPECT_TRUE(skin::read_animation_effects(block).empty());
    // A name filling all 32 bytes has no NUL and is kept whole.
    auto full = event_block(428, 1, {std::string(32, 'n')});
    auto events = skin::read_animation_effects(full);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, std::string(32, 'n'));
}

}  // namespace subrec_model_test
}  // namespace vanto::skin
