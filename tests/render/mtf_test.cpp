#include <gtest/gtest.h>

#include <fmt/core.h>

#include <cstring>

#include "platform/log.hpp"
#include "render/mtf.hpp"
#include "render/texture_fixtures.hpp"

namespace vanto::render {
namespace {

using test::Bytes;
using test::MemoryTextureFiles;

Bytes dds_content() {
    Bytes b = {'D', 'D', 'S', ' '};
    for (int i = 0; i < 200; ++i) b.push_back(std::uint8_t(i * 7));
    return b;
}

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Mtf, EachSchemeRoundTripsWithTheTestConstants) {
    const MtfKeys keys = test::test_mtf_keys();
    const MemoryTextureFiles files;
    struct Case {
        const char* what;
        Bytes file;
        Bytes content;
        const char* name;
    };
    const Bytes dds = dds_content();
    const Bytes tga = bytes_of("not really a tga, but kind 1");
    const Bytes bmp = bytes_of("BM and some bitmap bytes");
    std::vector<Case> cases = {
        {"A dds", *scramble_mtf(dds, MtfKind::dds, keys), dds, "Grass.dds"},
        {"A tga", *scramble_mtf(tga, MtfKind::tga, keys), tga, "Grass.tga"},
        {"A bmp", *scramble_mtf(bmp, MtfKind::bmp, keys), bmp, "Grass.bmp"},
        {"B dds", *scramble_mtf_signed(dds, keys), dds, "Grass.dds"},
        {"B bmp", *scramble_mtf_signed(bmp, keys), bmp, "Grass.bmp"},
        {"B tga", *scramble_mtf_signed(tga, keys), tga, "Grass.tga"},
    };
    for (int type : {1, 17, 41}) {
        cases.push_back({"C dds", *scramble_mtf_encoded(dds, MtfKind::dds, type, keys), dds, "Grass.dds"});
        cases.push_back({"C bmp", *scramble_mtf_encoded(bmp, MtfKind::bmp, type, keys), bmp, "Grass.bmp"});
    }
    for (const auto& c : cases) {
        log::Capture cap(log::Level::debug);
        EXPECT_NE(c.file, c.content) << c.what;
        auto out = unscramble_texture(c.file, "Grass.mtf", files, keys);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(out->bytes, c.content) << c.what;
        EXPECT_EQ(out->file_name, c.name) << c.what;
        EXPECT_TRUE(cap.lines().empty()) << c.what;
    }
}

TEST(Mtf, StoredBytesWorkedOutFromTheFormulasAreRestored) {
    // The test constants: addend 0x3B, mask 0xA5, table[i] = 37 i + 11, and
    // encode type 1 storing byte a as 3 a + 7 (all mod 256). Every stored byte
    // below was worked out from those formulas, not by the module's writers.
    const MtfKeys keys = test::test_mtf_keys();
    const MemoryTextureFiles files;
    const Bytes dds_plain = {'D', 'D', 'S', ' ', 0x00, 0xFF};
    // Scheme A: stored = (plain xor 0xA5) - 0x3B; 'D' 0x44 -> 0xE1 -> 0xA6, 'S' -> 0xBB, ' ' -> 0x4A, 0 -> 0x6A, 0xFF -> 0x1F.
    const Bytes scheme_a = {0x00, 0x01, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0xA6, 0xA6, 0xBB, 0x4A, 0x6A, 0x1F};
    // Scheme B: 37 s + 11 = plain, s = (plain - 11) * 173 (173 = 1/37 mod 256): 'B' -> 0x2B, 'M' -> 0x9A, 0 -> 0x91.
    Bytes scheme_b(36, 0);
    for (auto [at, word] : {std::pair{0, 0x1234ABCDu}, {12, 0x0BADF00Du}, {24, 0xC0FFEE11u}})
        for (int i = 0; i < 4; ++i) scheme_b[std::size_t(at + i)] = std::uint8_t(word >> (8 * i));
    for (std::uint8_t b : {0x2B, 0x9A, 0x91}) scheme_b.push_back(b);
    // Scheme C: the scheme A file above with each byte a stored as 3 a + 7.
    const Bytes scheme_c = {0x07, 0x0A, 0x07, 0x07, 0x19, 0x07, 0x07, 0x07, 0x07,
                            0x07, 0x07, 0x07, 0xF9, 0xF9, 0x38, 0xE5, 0x45, 0x64};
    struct Case {
        const char* what;
        const Bytes& file;
        Bytes restored;
        const char* name;
    };
    const Case cases[] = {
        {"A", scheme_a, dds_plain, "Grass.dds"},
        {"B", scheme_b, Bytes{'B', 'M', 0}, "Grass.bmp"},
        {"C", scheme_c, dds_plain, "Grass.dds"},
    };
    for (const auto& c : cases) {
        auto out = unscramble_texture(c.file, "Grass.mtf", files, keys);
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(out->bytes, c.restored) << c.what;
        EXPECT_EQ(out->file_name, c.name) << c.what;
    }
}

TEST(Mtf, PlainHeaderChecks) {
    const MtfKeys keys = test::test_mtf_keys();
    // Kind 1 with a single payload byte: accepted, named ".tga".
    auto tiny = *scramble_mtf(Bytes{0x42}, MtfKind::tga, keys);
    ASSERT_EQ(tiny.size(), 13u);
    auto p = unscramble_mtf(tiny, keys);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, MtfKind::tga);
    EXPECT_EQ(p->bytes, Bytes{0x42});

    // Kind 0 whose payload does not begin with "DDS " is refused.
    EXPECT_FALSE(unscramble_mtf(*scramble_mtf(bytes_of("XDS payload"), MtfKind::dds, keys), keys));
    // Kind 0 with "DDS " but only 16 bytes long in total passes; header tampering does not.
    EXPECT_TRUE(unscramble_mtf(*scramble_mtf(bytes_of("DDS "), MtfKind::dds, keys), keys));
    Bytes good = *scramble_mtf(bytes_of("BM.."), MtfKind::bmp, keys);
    struct Tamper {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    for (const Tamper& t : {Tamper{"tag", 0, 1}, Tamper{"length", 4, 5}, Tamper{"kind 3", 8, 3}, Tamper{"negative length", 7, 0x80}}) {
        Bytes bad = good;
        bad[t.at] = t.value;
        EXPECT_FALSE(unscramble_mtf(bad, keys)) << t.what;
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(unscramble_mtf(longer, keys));
    EXPECT_FALSE(unscramble_mtf(Bytes(good.begin(), good.begin() + 11), keys));

    MtfKeys no_keys;
    EXPECT_FALSE(unscramble_mtf(good, no_keys));
}

TEST(Mtf, ResultNamesFollowTheRequestedName) {
    const MtfKeys keys = test::test_mtf_keys();
    const MemoryTextureFiles files;
    const Bytes bmp = *scramble_mtf(bytes_of("BMxx"), MtfKind::bmp, keys);
    struct Case {
        const char* requested;
        const char* expect;
    };
    for (const Case& c : {Case{"Rocks.MTF", "Rocks.bmp"}, Case{"rocks", "rocks.bmp"}, Case{"a/b.c/Rocks.x.mtf", "a/b.c/Rocks.x.bmp"}}) {
        auto out = unscramble_texture(bmp, c.requested, files, keys);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->file_name, c.expect);
    }
}

TEST(Mtf, SignedSchemeTellsTheKindByContent) {
    const MtfKeys keys = test::test_mtf_keys();
    const MemoryTextureFiles files;
    struct Case {
        Bytes content;
        const char* name;
    };
    const Case cases[] = {
        {Bytes{'B'}, "t.tga"},        {Bytes{'B', 'M'}, "t.bmp"},     {Bytes{'B', 'M', 'x'}, "t.bmp"},
        {Bytes{'D', 'D', 'S'}, "t.tga"}, {Bytes{'D', 'D', 'S', ' '}, "t.dds"}, {Bytes{'x', 'y'}, "t.tga"},
    };
    for (const auto& c : cases) {
        auto out = unscramble_texture(*scramble_mtf_signed(c.content, keys), "t.mtf", files, keys);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(out->file_name, c.name);
        EXPECT_EQ(out->bytes, c.content);
    }
}

TEST(Mtf, PlainHeaderWithoutDdsMagicIsTriedByTheOtherSchemes) {
    const MtfKeys keys = test::test_mtf_keys();
    const MemoryTextureFiles files;
    // A kind-0 file without "DDS " that happens to be a valid scheme A file for
    // encode type 0 is still tried by scheme C: encode it with type 5.
    const Bytes inner = *scramble_mtf(dds_content(), MtfKind::dds, keys);
    Bytes outer = inner;
    for (auto& b : outer) b = (*keys.encode_tables[5])[b];
    auto out = unscramble_texture(outer, "x.mtf", files, keys);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes, dds_content());
}

TEST(Mtf, UnknownFilesFallBackToPlainTwinsInOrder) {
    const MtfKeys keys = test::test_mtf_keys();
    const Bytes junk = bytes_of("this is no scrambled texture at all, in any scheme whatsoever");
    struct Case {
        std::vector<std::string> present;
        const char* expect;  // file whose bytes come back, or "" for nothing
    };
    const Case cases[] = {
        {{"hills.dds", "hills.tga", "hills.bmp", "hills.png"}, "hills.dds"},
        {{"hills.tga", "hills.bmp", "hills.png"}, "hills.tga"},
        {{"hills.bmp", "hills.png"}, "hills.bmp"},
        {{"hills.png", "hills.jpg"}, "hills.png"},
        {{"hills.jpg"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        MemoryTextureFiles files;
        files.add("hills.mtf", junk);
        for (const auto& name : c.present) files.add(name, bytes_of(name));
        log::Capture cap(log::Level::debug);
        auto out = unscramble_texture(junk, "Maps/Hills.DDS", files, keys);
        EXPECT_TRUE(cap.contains("texture Maps/Hills.DDS: unknown .mtf encryption"));
        if (std::string_view(c.expect).empty()) {
            EXPECT_FALSE(out);
        } else {
            ASSERT_TRUE(out) << c.expect;
            EXPECT_EQ(out->bytes, bytes_of(c.expect));
            EXPECT_EQ(out->file_name, "Maps/Hills.DDS");
        }
    }
    // The exact file name comes first, even when it is not one of the four.
    MemoryTextureFiles files;
    files.add("hills.jpg", bytes_of("jpg"));
    files.add("hills.dds", bytes_of("dds"));
    auto out = unscramble_texture(junk, "hills.jpg", files, keys);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->bytes, bytes_of("jpg"));
    // A read error of the twin gives nothing.
    files.fail_reads(true);
    EXPECT_FALSE(unscramble_texture(junk, "hills.jpg", files, keys));
}

TEST(Mtf, KeyFileTextAsDocumented) {
    const MtfKeys reference = test::test_mtf_keys();
    std::string text = "[mtf]\naddend = 0x3B\nMask = 165\nsignature1 = 0x1234abcd\nsignature2 = 195948557\nsignature3 = 0xC0FFEE11\ntable = ";
    for (int i = 0; i < 256; ++i) text += fmt::format("{:02x}{}", (*reference.table)[std::size_t(i)], i % 2 ? " " : "");
    text += "\n";
    auto parsed = data::parse_data_keys(text, "vanto_keys.ini");
    ASSERT_TRUE(parsed) << parsed.error().full();
    const MtfKeys keys = mtf_keys_from(*parsed);
    EXPECT_EQ(keys.missing, std::vector<std::string>{"the [encode] tables"});
    EXPECT_EQ(keys.addend, reference.addend);
    EXPECT_EQ(keys.mask, reference.mask);
    EXPECT_EQ(keys.signatures, reference.signatures);
    EXPECT_EQ(keys.table, reference.table);
}

TEST(Mtf, KeysComeFromTheKeyFile) {
    data::DataKeys dk;
    dk.extra["mtf.addend"] = "0x3b";
    dk.extra["mtf.mask"] = "165";
    dk.extra["mtf.signature1"] = "0x1234ABCD";
    dk.extra["mtf.signature2"] = "0x0BADF00D";
    dk.extra["mtf.signature3"] = "3237998097";  // 0xC0FFEE11
    std::string table;
    const MtfKeys reference = test::test_mtf_keys();
    for (int i = 0; i < 256; ++i) table += fmt::format("{:02X}{}", (*reference.table)[std::size_t(i)], i % 16 == 15 ? " " : "");
    dk.extra["mtf.table"] = table;
    dk.encode_tables = reference.encode_tables;
    const MtfKeys keys = mtf_keys_from(dk);
    EXPECT_TRUE(keys.missing.empty());
    EXPECT_EQ(keys.addend, reference.addend);
    EXPECT_EQ(keys.mask, reference.mask);
    EXPECT_EQ(keys.signatures, reference.signatures);
    EXPECT_EQ(keys.table, reference.table);

    // Missing and malformed values are listed, and a file that needs them says so.
    dk.extra.erase("mtf.addend");
    dk.extra["mtf.signature2"] = "0x1FFFFFFFF";
    dk.extra["mtf.table"] = "00 01";
    const MtfKeys partial = mtf_keys_from(dk);
    EXPECT_EQ(partial.missing, (std::vector<std::string>{"mtf.addend", "mtf.signature2", "mtf.table"}));
    EXPECT_FALSE(partial.addend);
    EXPECT_FALSE(partial.signatures);
    EXPECT_FALSE(partial.table);
    const MemoryTextureFiles files;
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(unscramble_texture(*scramble_mtf(dds_content(), MtfKind::dds, reference), "g.mtf", files, partial));
    EXPECT_TRUE(cap.contains("texture g.mtf: mtf.addend, mtf.signature2, mtf.table not configured (vanto_keys.ini)"));
    EXPECT_TRUE(cap.contains("texture g.mtf: unknown .mtf encryption"));
    for (const auto& line : cap.lines()) EXPECT_EQ(line.find("3b"), std::string::npos) << "key material logged";

    // What a tool stores reads back the same.
    data::DataKeys stored;
    store_mtf_keys(reference, stored);
    stored.encode_tables = reference.encode_tables;
    const MtfKeys again = mtf_keys_from(stored);
    EXPECT_TRUE(again.missing.empty());
    EXPECT_EQ(again.addend, reference.addend);
    EXPECT_EQ(again.mask, reference.mask);
    EXPECT_EQ(again.signatures, reference.signatures);
    EXPECT_EQ(again.table, reference.table);

    const MtfKeys none = mtf_keys_from(data::DataKeys{});
    EXPECT_EQ(none.missing, (std::vector<std::string>{"mtf.addend", "mtf.mask", "mtf.signature1", "mtf.signature2",
                                                      "mtf.signature3", "mtf.table", "the [encode] tables"}));
}

}  // namespace
}  // namespace vanto::render
