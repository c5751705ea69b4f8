#include "data/ini.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"

#include "support/crypt_helpers.hpp"

#include <limits>
#include <string>
#include <vector>

namespace vanto::data {
namespace {

using IniValues = std::vector<std::string>;

// The values stored under a key, or an empty list when it is absent.
IniValues ini_values_of(const IniFile& ini, std::string_view section, std::string_view key) {
    IniValues out;
    for (std::size_t i = 0;; ++i) {
        auto v = ini_get(ini, section, key, i);
        if (!v) break;
        out.emplace_back(*v);
    }
    return out;
}

TEST(ParseIniText, SectionAndKeyIgnoreAsciiCaseAndCommentIsCut) {
    auto ini = parse_ini_text("[Server Set]\nLoginAddress = 127.0.0.1 ; comment\n");
    ASSERT_EQ(ini.sections.size(), 1u);
    ASSERT_TRUE(ini.sections.contains("SERVER SET"));
    const auto& section = ini.sections.at("SERVER SET");
    ASSERT_TRUE(section.contains("loginaddress"));
    EXPECT_EQ(section.at("loginaddress"), IniValues{"127.0.0.1"});
    EXPECT_EQ(ini_get(ini, "server set", "LOGINADDRESS"), "127.0.0.1");
}

struct IniValueCase {
    const char* line;
    IniValues expected;
};

TEST(ParseIniText, ValueSplitting) {
    const std::vector<IniValueCase> cases = {
        {"Key = a,,b,", {"a", "", "b", ""}},
        {"Key =", {""}},
        {"Key = ;x", {""}},
        {"Key = a=b", {"a=b"}},
        {"Key = 0.5, 0.25,0.1", {"0.5", "0.25", "0.1"}},
        {"Key = a , b ;c, d", {"a", "b"}},
        {"  Key\t=\tx  ", {"x"}},
        {"Key = \xC2\xA0x\xE3\x80\x80", {"x"}},
        {"Key = a\r", {"a"}},
    };
    for (const auto& c : cases) {
        auto ini = parse_ini_text(c.line);
        EXPECT_EQ(ini_values_of(ini, "", "key"), c.expected) << c.line;
    }
}

TEST(IniGet, IndexPastTheLastValueIsNone) {
    auto ini = parse_ini_text("Control0 = 0.5, 0.25,0.1");
    EXPECT_EQ(ini_get(ini, "", "control0", 2), "0.1");
    EXPECT_EQ(ini_get(ini, "", "control0", 3), std::nullopt);
    EXPECT_EQ(ini_get(ini, "", "other", 0), std::nullopt);
    EXPECT_EQ(ini_get(ini, "missing", "control0", 0), std::nullopt);
}

TEST(ParseIniText, LinesAndSections) {
    const std::string text =
        "Top = 1\r\n"
        "[ Alpha ]  trailing text\r\n"
        "Key = 1\n"
        "[Broken\n"
        "no equals sign here\n"
        "; Key = comment\n"
        "// Key = comment\n"
        "   ;Key = indented comment\n"
        "[Empty]\n"
        "[alpha]\n"
        "key = 2\n"
        "= empty key\n"
        "Last = no final line feed";
    auto ini = parse_ini_text(text);
    EXPECT_EQ(ini_get(ini, "", "top"), "1");
    EXPECT_EQ(ini_get(ini, "ALPHA", "key"), "2");  // last occurrence wins across headers
    EXPECT_EQ(ini_get(ini, "alpha", ""), "empty key");
    EXPECT_EQ(ini_get(ini, "Alpha", "last"), "no final line feed");
    EXPECT_FALSE(ini.sections.contains("EMPTY"));  // a header without keys leaves no trace
    EXPECT_FALSE(ini.sections.contains("BROKEN"));
    EXPECT_EQ(ini.sections.size(), 2u);
    EXPECT_EQ(ini.sections.at("ALPHA").size(), 3u);
}

TEST(ParseIniText, LastOccurrenceReplacesWholeList) {
    auto ini = parse_ini_text("[S]\nKey = a,b,c\n[T]\nx=1\n[s]\nKEY = z\n");
    EXPECT_EQ(ini_values_of(ini, "s", "key"), IniValues{"z"});
}

TEST(ParseIniText, NothingToParseGivesEmptyFile) {
    for (std::string_view text : {"", "\n\n", "[Only]\n", "; just a comment", "\r\n"}) {
        EXPECT_TRUE(parse_ini_text(text).sections.empty()) << text;
    }
}

TEST(ParseIniBytes, Latin1AndUtf8ReadTheSame) {
    const std::vector<std::uint8_t> latin1 = {'[', 'A', ']', '\n', 'k', '=', 'H', 0xE9};
    const std::vector<std::uint8_t> utf8 = {0xEF, 0xBB, 0xBF, '[', 'A', ']', '\n', 'k', '=', 'H', 0xC3, 0xA9};
    EXPECT_EQ(ini_get(parse_ini_bytes(latin1), "a", "k"), "H\xC3\xA9");
    EXPECT_EQ(ini_get(parse_ini_bytes(utf8), "a", "k"), "H\xC3\xA9");
}

TEST(LoadIniFile, EncipheredLatin1ReadsLikePlainUtf8) {
    const data::DataKeys keys = test::test_data_keys();
    const std::string latin1 = "[Server Set]\nLoginIP = 10.0.0.1, H\xE9\n";
    const std::string utf8 = "[SERVER SET]\nloginip=10.0.0.1,H\xC3\xA9\n";
    for (std::uint32_t key : {1u, 3u, 5u}) {
        IniFile enciphered = load_ini_file("param.ini", test::encipher_data_file(key, latin1), keys);
        std::vector<std::uint8_t> plain(utf8.begin(), utf8.end());
        IniFile reference = load_ini_file("param.ini", plain, keys);
        EXPECT_EQ(ini_get(enciphered, "server set", "LOGINIP", 0), "10.0.0.1") << key;
        EXPECT_EQ(ini_get(enciphered, "server set", "loginip", 1), ini_get(reference, "server set", "loginip", 1)) << key;
    }
}

TEST(LoadIniFile, AMissingKeyIsNamedAndReadsNothing) {
    log::Capture cap(log::Level::warn);
    IniFile ini =
        load_ini_file("option.ini", test::encipher_data_file(2, "[A]\nk=1\n", test::test_data_keys()), data::DataKeys{});
    EXPECT_TRUE(ini.sections.empty());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("option.ini: data key 2 is not configured (vanto_keys.ini)"));
}

struct IniIntCase {
    const char* text;
    std::optional<std::int64_t> expected;
};

TEST(IniGetInt, SignedDecimalOnly) {
    const std::vector<IniIntCase> cases = {
        {"+42", 42},
        {"-7", -7},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},   // 2^63
        {"-9223372036854775809", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"4 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1e3", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},  // fullwidth digit one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_ini_int(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(IniGetInt, ReadsValueZeroOfTheKey) {
    auto ini = parse_ini_text("[Size]\nWidth = +42, 7\nHeight = 4 2\nDepth=");
    EXPECT_EQ(ini_get_int(ini, "size", "width"), 42);
    EXPECT_EQ(ini_get_int(ini, "size", "height"), std::nullopt);
    EXPECT_EQ(ini_get_int(ini, "size", "depth"), std::nullopt);
    EXPECT_EQ(ini_get_int(ini, "size", "missing"), std::nullopt);
}

}  // namespace
}  // namespace vanto::data
