#include "skin/chf.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/client_root.hpp"
#include "support/result.hpp"
#include "model_files_fixture.hpp"

namespace vanto::skin {
namespace model_chf_test {

using test::SerialWriter;

constexpr std::array<float, 3> kMax{1, 2, 3};
constexpr std::array<float, 3> kMin{-1, -2, -3};

void pieces(SerialWriter& w) { w.u32(3).u32(1).string("head.cps").u32(0).u32(1).string("body.cps"); }
void animations(SerialWriter& w) { w.u32(3).string("run.ani").string("idle").string("a.b.c"); }
void box(SerialWriter& w) { w.u32(1).floats(kMax).floats(kMin); }

struct ChfCase {
    std::uint32_t version;
    SerialWriter body;
    float scale, height, radius;
    bool boxed, flag;
};

TEST(ChfFile, EveryVersionLayout) {
    std::vector<ChfCase> cases;
    {
        SerialWriter w = SerialWriter::raw();
        pieces(w);
        w.fixed_string("skel.x", 260).u32(3).fixed_string("run.ani", 128).fixed_string("idle", 128).fixed_string("a.b.c", 128);
        box(w);
        cases.push_back({0x100, std::move(w), 1.0f, 20.0f, 7.0f, true, false});
    }
    for (std::uint32_t v : {0x101u, 0x103u}) {
        SerialWriter w = SerialWriter::raw();
        w.f32(2.0f);
        pieces(w);
        w.string("skel.x");
        animations(w);
        box(w);
        w.u32(1).bool32(true).bool32(true).f32(30).f32(9);
        if (v == 0x103) w.u32(2).zeros(80);
        cases.push_back({v, std::move(w), 2.0f, 30.0f, 9.0f, true, true});
    }
    {
        SerialWriter w = SerialWriter::raw();
        pieces(w);
        w.string("skel.x");
        animations(w);
        w.f32(1.5f).u32(1).f32(31).f32(8).u32(1).zeros(40);
        box(w);
        w.bool32(true).bool32(true);
        cases.push_back({0x104, std::move(w), 1.5f, 31.0f, 8.0f, true, true});
    }
    {
        SerialWriter w = SerialWriter::raw();
        pieces(w);
        w.string("skel.x");
        animations(w);
        w.f32(1.5f).u32(77).u32(1).f32(32).f32(6).u32(2).zeros(12).string("a").zeros(12).string("b");
        w.u32(0);  // no box
        w.bool32(false);
        cases.push_back({0x107, std::move(w), 1.5f, 32.0f, 6.0f, false, false});
    }
    {
        SerialWriter w = SerialWriter::raw();
        w.string("skel.x");
        pieces(w);
        animations(w);
        w.f32(0.5f).f32(40).f32(10).floats(kMax).floats(kMin).bool32(true);
        cases.push_back({0x200, std::move(w), 0.5f, 40.0f, 10.0f, true, true});
    }
    const auto keys = test::model_test_keys();
    for (auto& c : cases) {
        SCOPED_TRACE(c.version);
        c.body.u32(0xDEADBEEF);  // bytes after the last field are ignored
        auto bytes = test::model_file(c.version, c.body, keys,
                                      c.version > 0x1FF ? std::optional(data::EncodeType::Container) : std::nullopt);
        auto r = read_chf_bytes(bytes, "w.chf", keys);
        ASSERT_TRUE(r) << r.error().message;
        EXPECT_EQ(r->file_name, "w.chf");
        EXPECT_EQ(r->skeleton_name, "skel.x");
        ASSERT_EQ(r->piece_files.size(), 26u);
        EXPECT_EQ(r->piece_files[0], "head.cps");
        EXPECT_EQ(r->piece_files[1], "");
        EXPECT_EQ(r->piece_files[2], "body.cps");
        EXPECT_EQ(r->piece_files[3], "");
        EXPECT_EQ(r->animation_names, (std::vector<std::string>{"run.x", "idle.x", "a.b.x"}));
        EXPECT_EQ(r->scale, c.scale);
        EXPECT_EQ(r->height, c.height);
        EXPECT_EQ(r->radius, c.radius);
        EXPECT_EQ(r->box_max, c.boxed ? kMax : (data::SerialVec3{7, 20, 7}));
        EXPECT_EQ(r->box_min, c.boxed ? kMin : (data::SerialVec3{-7, 0, -7}));
        EXPECT_EQ(r->flag, c.flag);
    }
}

TEST(ChfFile, UnsupportedVersionsAndTheScrambledLayout) {
    const auto keys = test::model_test_keys();
    for (std::uint32_t v : {0x105u, 0x201u, 0x99u}) {
        EXPECT_EQ(test::error_of(read_chf_bytes(test::model_file(v, SerialWriter::raw(), keys), "Hero.chf", keys)),
                  fmt::format("Hero.chf: chf version 0x{:x} not supported", v));
    }
    // Version 0x200 is stored scrambled; read plain it is garbage, and without
    // its table it says which table is missing.
    SerialWriter w = SerialWriter::raw();
    w.string("skel.x").u32(0).u32(0).f32(1).f32(2).f32(3).zeros(24).bool32(false);
    const auto scrambled = test::model_file(0x200, w, keys, data::EncodeType::Container);
    EXPECT_TRUE(read_chf_bytes(scrambled, "s.chf", keys));
    EXPECT_FALSE(read_chf_bytes(test::model_file(0x200, w, keys), "s.chf", keys));
    auto no_table = keys;
    no_table.encode_tables[14].reset();
    EXPECT_EQ(test::error_of(read_chf_bytes(scrambled, "s.chf", no_table)),
              "s.chf: encode type Container table is not configured (vanto_keys.ini)");
}

TEST(ChfFile, Version104WithoutMoreEndsAfterTheScale) {
    const auto keys = test::model_test_keys();
    SerialWriter w = SerialWriter::raw();
    pieces(w);
    w.string("skel.x");
    animations(w);
    w.f32(3.0f).u32(0);
    auto r = read_chf_bytes(test::model_file(0x104, w, keys), "m.chf", keys);
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->scale, 3.0f);
    EXPECT_EQ(r->height, 20.0f);
    EXPECT_EQ(r->radius, 7.0f);
    EXPECT_EQ(r->box_max, (data::SerialVec3{7, 20, 7}));
    EXPECT_EQ(r->box_min, (data::SerialVec3{-7, 0, -7}));
    EXPECT_FALSE(r->flag);
    // Cut inside the body: the serial file's read error.
    auto cut = test::model_file(0x104, w, keys);
    cut.resize(cut.size() - 2);
    EXPECT_EQ(test::error_of(read_chf_bytes(cut, "m.chf", keys)).rfind("m.chf: ", 0), 0u);
}

TEST(ChfLibrary, ReadOncePerNameFailuresIncluded) {
    const auto keys = test::model_test_keys();
    test::ClientRoot root;
    SerialWriter w = SerialWriter::raw();
    pieces(w);
    w.string("skel.x");
    animations(w);
    w.f32(1.0f).u32(0);
    const auto file = root.write("Data/SkinObject/Warrior.Chf", test::model_file(0x104, w, keys));
    ModelLibrary library = index_skin_folders(root.path(), keys);

    auto first = read_character_record(library, "warrior.chf");
    ASSERT_TRUE(first) << first.error().message;
    std::filesystem::remove(file);
    auto again = read_character_record(library, "WARRIOR.CHF");
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(again->get(), first->get());
    EXPECT_EQ((*again)->file_name, "warrior.chf");

    EXPECT_EQ(test::error_of(read_character_record(library, "ghost.chf")), "chf not found: ghost.chf");
    root.write("Data/SkinObject/ghost.chf", test::model_file(0x104, w, keys));
    EXPECT_EQ(test::error_of(read_character_record(library, "Ghost.chf")), "chf not found: ghost.chf");

    root.write("Data/SkinObject/old.chf", test::model_file(0x105, w, keys));
    EXPECT_EQ(test::error_of(read_character_record(library, "old.chf")), "old.chf: chf version 0x105 not supported");
    root.write("Data/SkinObject/old.chf", test::model_file(0x104, w, keys));
    EXPECT_EQ(test::error_of(read_character_record(library, "old.chf")), "old.chf: chf version 0x105 not supported");
}

}  // namespace model_chf_test
}  // namespace vanto::skin
