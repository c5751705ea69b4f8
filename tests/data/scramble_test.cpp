#include <gtest/gtest.h>

#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "platform/log.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"

namespace vanto::data {
namespace scramble_test {

using test::SerialWriter;

TEST(EncodeType, NamesByValue) {
    const char* names[] = {
        "None",       "Old",         "Kyn2",        "Level",    "Wld",        "Crowsale",    "Npctalk",
        "Quest",      "Item",        "Crow",        "Classconst", "Petcharset", "Skill",     "Charset",
        "Container",  "Piece",       "Itemix",      "Cfg",      "Egp",        "Bin",         "Taxistation",
        "Mapslist",   "Level2",      "Wld2",        "Crowsale2", "Npctalk2",  "Quest2",      "Item2",
        "Crow2",      "Classconst2", "Petcharset2", "Skill2",   "Charset2",   "Container2",  "Piece2",
        "Itemix2",    "Cfg2",        "Egp2",        "Bin2",     "Taxistation2", "Mapslist2", "Activity",
    };
    static_assert(std::size(names) == kEncodeTypeValues);
    for (std::uint32_t v = 0; v < kEncodeTypeValues; ++v) {
        auto type = encode_type_from_value(v);
        ASSERT_TRUE(type);
        EXPECT_EQ(encode_type_name(*type), names[v]);
        EXPECT_EQ(encode_type_from_name(names[v]), type);
    }
    EXPECT_EQ(encode_type_from_value(42), std::nullopt);
    EXPECT_EQ(encode_type_from_name("crow"), std::nullopt);
    EXPECT_EQ(static_cast<int>(EncodeType::Activity), 41);
}

// A file whose body from `from` on is scrambled with `type`'s test table.
struct ScrambledFile {
    std::vector<std::uint8_t> plain;
    SerialFile file;
};

ScrambledFile make_scrambled(SerialWriter w, std::size_t from, EncodeType type, const DataKeys& keys,
                             std::string_view name = "x") {
    auto plain = w.take();
    auto stored = plain;
    test::scramble_from(stored, from, type);
    return {plain, open_serial_file(std::move(stored), name, keys).value()};
}

TEST(SwitchEncodeType, NoOpSwitchesChangeNothingAndLogNothing) {
    const DataKeys tables = test::with_encode_tables();
    log::Capture cap(log::Level::debug);
    SerialWriter w;
    w.u32(0x01020304).u32(0xA0B0C0D0);
    auto f = open_serial_file(w.take(), "x", tables).value();
    const auto before = f.data;

    switch_encode_type(f, EncodeType::None);
    EXPECT_EQ(f.encode_type, EncodeType::None);
    EXPECT_EQ(f.data, before);

    switch_encode_type(f, EncodeType::Crow);
    const auto after_crow = f.data;
    switch_encode_type(f, EncodeType::Crow);
    EXPECT_EQ(f.encode_type, EncodeType::Crow);
    EXPECT_EQ(f.data, after_crow);
    EXPECT_TRUE(cap.lines().empty());
}

TEST(SwitchEncodeType, UnscramblesFromThePositionOn) {
    const DataKeys tables = test::with_encode_tables();
    SerialWriter w("CROW", 3);
    w.u16(0x0107).string("Gob\xE9lin").f32(1.25f).native_id(5, 9).u32(0xFFFFFFFF);
    auto s = make_scrambled(std::move(w), 134, EncodeType::Crow, tables);
    auto& f = s.file;
    ASSERT_NE(f.data, s.plain);

    EXPECT_EQ(f.read_u16().value(), 0x0107);  // before the switch point, stored plain
    switch_encode_type(f, EncodeType::Crow);
    EXPECT_EQ(f.encode_type, EncodeType::Crow);
    EXPECT_EQ(f.data, s.plain);
    EXPECT_EQ(f.read_string().value(), "Gob\xC3\xA9lin");
    EXPECT_EQ(f.read_f32().value(), 1.25f);
    EXPECT_EQ(f.read_native_id().value(), NativeId::from_parts(5, 9));
    EXPECT_TRUE(f.read_native_id().value().is_none());
}

TEST(SwitchEncodeType, LeavesBytesBeforeThePositionAlone) {
    const DataKeys tables = test::with_encode_tables();
    SerialWriter w;
    for (int i = 0; i < 300; ++i) w.u8(static_cast<std::uint8_t>(i));
    auto stored = w.take();
    const auto original = stored;
    auto f = open_serial_file(stored, "x", tables).value();
    f.position = 134;
    switch_encode_type(f, EncodeType::Old);
    const auto table = test::test_encode_table(EncodeType::Old);
    for (std::size_t i = 0; i < f.data.size(); ++i) {
        if (i < 134) {
            EXPECT_EQ(f.data[i], original[i]) << i;
        } else {
            EXPECT_EQ(table[f.data[i]], original[i]) << i;
        }
    }
}

TEST(SwitchEncodeType, AtTheEndOfTheBufferChangesNoByte) {
    const DataKeys tables = test::with_encode_tables();
    SerialWriter w;
    w.u32(42);
    auto f = open_serial_file(w.take(), "x", tables).value();
    ASSERT_TRUE(f.skip_bytes(4));
    const auto before = f.data;
    switch_encode_type(f, EncodeType::Item);
    EXPECT_EQ(f.data, before);
    EXPECT_EQ(f.encode_type, EncodeType::Item);
}

TEST(SwitchEncodeType, SecondSwitchWarns) {
    const DataKeys tables = test::with_encode_tables();
    log::Capture cap(log::Level::debug);
    SerialWriter w;
    w.zeros(8);
    auto f = open_serial_file(w.take(), "x", tables).value();
    switch_encode_type(f, EncodeType::Old);
    EXPECT_TRUE(cap.lines().empty());
    switch_encode_type(f, EncodeType::Crow);
    EXPECT_EQ(f.encode_type, EncodeType::Crow);
    auto lines = cap.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("WARN  VantoClient::sfile] x: encode type switched Old -> Crow"), std::string::npos)
        << lines[0];

    switch_encode_type(f, EncodeType::None);
    EXPECT_TRUE(cap.contains("x: encode type switched Crow -> None"));
    EXPECT_EQ(f.encode_type, EncodeType::None);
}

TEST(SwitchEncodeType, InverseOfATableWithRepeats) {
    // T[i] = i with the low bit cleared: 0 and 1 both store as 0 (the larger index
    // wins), odd values are never stored and read back as 0.
    test::EncodeTable t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i & 0xFE);
    const std::pair<EncodeType, test::EncodeTable> only[] = {{EncodeType::Egp, t}};
    const DataKeys tables = test::with_only_encode_tables(only);
    SerialWriter w;
    w.u8(0x00).u8(0x01).u8(0x02).u8(0xFF);
    auto f = open_serial_file(w.take(), "x", tables).value();
    switch_encode_type(f, EncodeType::Egp);
    EXPECT_EQ(f.read_bytes(4).value()[0], 0x01);
    EXPECT_EQ(f.data[133], 0x00);
    EXPECT_EQ(f.data[134], 0x03);
    EXPECT_EQ(f.data[135], 0x00);
}

TEST(SwitchEncodeType, MissingTableMakesEveryLaterReadFail) {
    const std::pair<EncodeType, test::EncodeTable> only_old[] = {
        {EncodeType::Old, test::test_encode_table(EncodeType::Old)}};
    const DataKeys tables = test::with_only_encode_tables(only_old);
    SerialWriter w;
    w.u32(1).u32(2).string("abc");
    auto s = make_scrambled(std::move(w), 136, EncodeType::Crow, tables, "crow.mnsf");
    auto& f = s.file;
    ASSERT_EQ(f.read_u32().value(), 1u);
    const auto before = f.data;

    switch_encode_type(f, EncodeType::Crow);
    const std::string expected = "crow.mnsf: encode type Crow table is not configured (vanto_keys.ini)";
    EXPECT_EQ(f.encode_type, EncodeType::Crow);
    EXPECT_EQ(f.data, before);
    ASSERT_FALSE(f.status());
    EXPECT_EQ(f.status().error().message, expected);
    EXPECT_EQ(f.read_u32().error().message, expected);
    EXPECT_EQ(f.read_string().error().message, expected);
    EXPECT_EQ(f.read_bytes(0).error().message, expected);
    EXPECT_EQ(f.collect_counted_u32s(1).error().message, expected);
    auto c = f.cursor();
    EXPECT_TRUE(c.bytes(0).empty());
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.u32(), 0u);
    EXPECT_EQ(f.settle(c).error().message, expected);
    EXPECT_EQ(f.position, 136u);

    // A later switch cannot make the scrambled bytes readable again, nor touch them.
    log::Capture cap(log::Level::debug);
    switch_encode_type(f, EncodeType::Old);
    EXPECT_TRUE(cap.contains("crow.mnsf: encode type switched Crow -> Old"));
    EXPECT_EQ(f.read_u32().error().message, expected);
    EXPECT_EQ(f.data, before);
}

TEST(SwitchEncodeType, EveryTypeRoundTrips) {
    const DataKeys tables = test::with_encode_tables();
    for (std::uint32_t v = 1; v < kEncodeTypeValues; ++v) {
        const auto type = static_cast<EncodeType>(v);
        SerialWriter w("T", v);
        for (int i = 0; i < 256; ++i) w.u8(static_cast<std::uint8_t>(i));
        auto s = make_scrambled(std::move(w), 132, type, tables);
        switch_encode_type(s.file, type);
        EXPECT_EQ(s.file.data, s.plain) << encode_type_name(type);
    }
}

}  // namespace scramble_test
}  // namespace vanto::data
