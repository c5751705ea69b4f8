#include "data/keys.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"
#include "support/env_guard.hpp"

namespace vanto::data::keys_test {
namespace {

using test::ScopedEnv;

std::string table_hex(std::size_t spacing) {
    std::string out;
    for (int b = 255; b >= 0; --b) {
        out += fmt::format("{:02X}", b);
        if (spacing && b % spacing == 0) out += ' ';
    }
    return out;
}

TEST(DataKeyFile, FormatThenParseGivesTheSameKeys) {
    DataKeys keys = test::test_data_keys();
    keys.extra["mtf.note"] = "  blanks at the edges  ";
    keys.extra["mtf.quoted"] = "\"quoted\"";
    auto back = parse_data_keys(format_data_keys(keys), "vanto_keys.ini");
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_TRUE(*back == keys);
}

TEST(DataKeyFile, ReadsAHandWrittenFile) {
    const std::string text =
        "\xEF\xBB\xBF; keys for the test realm\r\n"
        "# another comment\r\n"
        "[AES]\r\n"
        "  Key1 =  VantoTestKey0001  \r\n"
        "key2 = vanto#test;key=2\r\n"
        "key3 = \" key three with edge blanks 003 \"\r\n"
        "TRANSFORM_MASK = 0x5a\r\n"
        "transform_addend = 145\r\n"
        "\r\n"
        "[Encode]\r\n"
        "Crow = " + table_hex(1) + "\r\n"
        "41 = " + table_hex(0) + "\r\n"
        "[MTF]\r\n"
        "Seed = 305419896\r\n"
        "[container]\n"
        "magic=0x2A";
    auto keys = parse_data_keys(text, "k.ini");
    ASSERT_TRUE(keys) << keys.error().message;
    EXPECT_EQ(keys->aes_keys[0], "VantoTestKey0001");
    EXPECT_EQ(keys->aes_keys[1], "vanto#test;key=2");
    EXPECT_EQ(keys->aes_keys[2], " key three with edge blanks 003 ");
    for (std::size_t i = 3; i < kDataKeyCount; ++i) EXPECT_FALSE(keys->aes_keys[i]);
    EXPECT_EQ(keys->transform_mask, 0x5A);
    EXPECT_EQ(keys->transform_addend, 145);
    ASSERT_TRUE(keys->encode_tables[9]);  // Crow
    ASSERT_TRUE(keys->encode_tables[41]);  // Activity
    EXPECT_EQ((*keys->encode_tables[9])[0], 0xFF);
    EXPECT_EQ((*keys->encode_tables[9])[255], 0x00);
    EXPECT_EQ(*keys->encode_tables[9], *keys->encode_tables[41]);
    EXPECT_FALSE(keys->encode_tables[1]);
    EXPECT_EQ(keys->extra.at("mtf.seed"), "305419896");
    EXPECT_EQ(keys->extra.at("container.magic"), "0x2A");
}

TEST(DataKeyFile, MalformedLinesNameTheFileAndLine) {
    const std::string short_table(510, 'a');
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"[aes]\nkey1 = SecretTooShort", "k.ini:2: key1 must be 16 printable ASCII characters (found 14 characters)"},
        {"[aes]\nkey4 = VantoTestKey0001", "k.ini:2: key4 must be 32 printable ASCII characters (found 16 characters)"},
        {"[aes]\nkey2 = Secret\x01" "Control!!", "k.ini:2: key2 must be 16 printable ASCII characters (found 16 characters)"},
        {"key1 = VantoTestKey0001", "k.ini:1: 'key1' stands before any section"},
        {"[aes]\n\nkey1", "k.ini:3: expected 'name = value'"},
        {"[aes]\n = x", "k.ini:2: a name is missing before '='"},
        {"[aes\n", "k.ini:1: a section line must end with ']'"},
        {"[ ]\n", "k.ini:1: empty section name"},
        {"[aes]\nkey9 = x", "k.ini:2: unknown name 'key9' in [aes]"},
        {"[aes]\ntransform_mask = 256", "k.ini:2: transform_mask must be a number from 0 to 255"},
        {"[aes]\ntransform_addend = 0x", "k.ini:2: transform_addend must be a number from 0 to 255"},
        {"[aes]\ntransform_addend = -1", "k.ini:2: transform_addend must be a number from 0 to 255"},
        {"[aes]\nkey1 = VantoTestKey0001\nKEY1 = VantoTestKey0001", "k.ini:3: 'key1' is given twice in [aes]"},
        {"[encode]\nnone = 00", "k.ini:2: 'none' is not an encode type"},
        {"[encode]\n42 = 00", "k.ini:2: '42' is not an encode type"},
        {"[encode]\nold = " + short_table, "k.ini:2: the table of Old must be 256 bytes written as 512 hex digits"},
        {"[encode]\nold = " + short_table + "0g", "k.ini:2: the table of Old must be 256 bytes written as 512 hex digits"},
        {"[encode]\nold = " + table_hex(0) + "00", "k.ini:2: the table of Old must be 256 bytes written as 512 hex digits"},
        {"[encode]\ncrow = " + table_hex(0) + "\n9 = " + table_hex(0), "k.ini:3: 'crow' is given twice in [encode]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto keys = parse_data_keys(c.text, "k.ini");
        ASSERT_FALSE(keys);
        EXPECT_EQ(keys.error().message, c.message);
        EXPECT_EQ(keys.error().message.find("Secret"), std::string::npos);
    }
}

TEST(DataKeyBytes, StoredTransformedAndMissing) {
    DataKeys keys = test::test_data_keys();
    auto k1 = data_key_bytes(keys, 1);
    ASSERT_TRUE(k1);
    EXPECT_EQ(std::string(k1->begin(), k1->end()), "VantoTestKey0001");
    auto k4 = data_key_bytes(keys, 4);
    ASSERT_TRUE(k4);
    EXPECT_EQ(std::string(k4->begin(), k4->end()), *keys.aes_keys[3]);

    // 'v' (0x76) ^ 0x5A = 0x2C, + 0x91 = 0xBD; '~' (0x7E) ^ 0x5A = 0x24, + 0x91 = 0xB5;
    // 'V' (0x56) ^ 0x5A = 0x0C, + 0x91 = 0x9D. With addend 0xF0, 0x2C + 0xF0 wraps to 0x1C.
    EXPECT_EQ(data_key_bytes(keys, 5)->front(), 0xBD);
    EXPECT_EQ(data_key_bytes(keys, 7)->front(), 0xB5);
    EXPECT_EQ(data_key_bytes(keys, 8)->front(), 0x9D);
    keys.transform_addend = 0xF0;
    EXPECT_EQ(data_key_bytes(keys, 5)->front(), 0x1C);
    EXPECT_EQ(keys.aes_keys[4], test::test_data_keys().aes_keys[4]);

    EXPECT_EQ(data_key_bytes(keys, 0).error().message, "data key 0 does not exist");
    EXPECT_EQ(data_key_bytes(keys, 9).error().message, "data key 9 does not exist");
    EXPECT_EQ(data_key_bytes(DataKeys{}, 2).error().message, "data key 2 is not configured (vanto_keys.ini)");
    EXPECT_EQ(data_key_length(1), 16u);
    EXPECT_EQ(data_key_length(3), 32u);
    EXPECT_EQ(data_key_length(9), 0u);
}

TEST(LoadDataKeys, FromTheClientRootOrTheFileVantoKeysNames) {
    test::TempDir dir;
    ScopedEnv env(kDataKeysEnvVar, std::nullopt);
    log::Capture cap(log::Level::debug);

    // No key file: empty keys.
    auto none = load_data_keys(dir.path());
    ASSERT_TRUE(none) << none.error().message;
    EXPECT_TRUE(*none == DataKeys{});

    DataKeys keys = test::test_data_keys();
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "vanto_keys.ini", format_data_keys(keys)));
    auto loaded = load_data_keys(dir.path());
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_TRUE(*loaded == keys);
    EXPECT_TRUE(cap.contains("8 of 8 data keys, 41 of 41 encode tables, 2 other constants"));

    // VANTO_KEYS wins over the root's file.
    DataKeys other;
    other.aes_keys[0] = "OtherRealmKey001";
    const auto other_path = dir.path() / "elsewhere.ini";
    ASSERT_TRUE(platform::write_file_atomic(other_path, format_data_keys(other)));
    {
        ScopedEnv named(kDataKeysEnvVar, other_path.string());
        auto from_env = load_data_keys(dir.path());
        ASSERT_TRUE(from_env) << from_env.error().message;
        EXPECT_TRUE(*from_env == other);
    }
    {
        ScopedEnv empty(kDataKeysEnvVar, std::string());
        EXPECT_TRUE(*load_data_keys(dir.path()) == keys);
    }
    {
        const auto missing = (dir.path() / "missing.ini").string();
        ScopedEnv named(kDataKeysEnvVar, missing);
        auto r = load_data_keys(dir.path());
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, missing + ": the key file named by VANTO_KEYS does not exist");
    }

    // A malformed file names itself and the line.
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "vanto_keys.ini", "[aes]\nkey1 = x\n"));
    auto bad = load_data_keys(dir.path());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, (dir.path() / "vanto_keys.ini").string() +
                                       ":2: key1 must be 16 printable ASCII characters (found 1 characters)");

    for (const auto& line : cap.lines())
        for (const auto& k : keys.aes_keys) EXPECT_EQ(line.find(*k), std::string::npos) << line;
}

}  // namespace
}  // namespace vanto::data::keys_test
