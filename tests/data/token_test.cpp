#include "data/token.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto::data::token_test {
namespace {

using Tokens = std::vector<std::string>;

Tokens get(const GlconstText& t, std::string_view key) {
    auto v = glconst_get(t, key);
    if (!v) return {"<none>"};
    return Tokens(v->begin(), v->end());
}

TEST(GlconstText, LinesSplitIntoKeyAndValues) {
    struct Case {
        const char* name;
        std::string text;
        std::string_view extra;
        const char* key;
        Tokens values;
    };
    const Case cases[] = {
        {"comment after value", "fWALKVELO 12.5 // walking speed", {}, "fWALKVELO", {"12.5"}},
        {"quoted blank kept", "strPET_GEN_EFFECT \"pet summon.egp\",x", {}, "strPET_GEN_EFFECT",
         {"pet summon.egp", "x"}},
        {"empty token dropped", "KEY a,,b", {}, "KEY", {"a", "b"}},
        {"bracket delimiters", "PutOnItems { 1 2 } [3]", kGlconstBracketDelimiters, "PutOnItems", {"1", "2", "3"}},
        {"no bracket delimiters", "PutOnItems { 1 2 } [3]", {}, "PutOnItems", {"{", "1", "2", "}", "[3]"}},
        {"pipe and parens", "Skill(12|3)", kGlconstBracketDelimiters, "Skill", {"12", "3"}},
        {"slashes in quotes cut", "strPATH \"a//b\" c", {}, "strPATH", {"a"}},
        {"tabs and CR", "KEY\t1\r2\r\n", {}, "KEY", {"1", "2"}},
        {"quotes glue delimiters", "KEY \"a, b\"c d", {}, "KEY", {"a, bc", "d"}},
        {"two quotes make no token", "KEY \"\" x", {}, "KEY", {"x"}},
        {"unclosed quote runs to line end", "KEY \"a b\nNEXT 1", {}, "KEY", {"a b"}},
        {"CRLF not part of an open quote", "KEY \"a b\r\nNEXT 1", {}, "KEY", {"a b"}},
        {"quote does not carry over", "KEY \"a\nNEXT 1 2", {}, "NEXT", {"1", "2"}},
        {"key only", "bFLAG\n", {}, "bFLAG", {}},
        {"last line without line feed", "A 1\nB 2", {}, "B", {"2"}},
        {"non-ASCII extra delimiter ignored", "KEY \xC3\xA9t\xC3\xA9 x", "\xC3", "KEY", {"\xC3\xA9t\xC3\xA9", "x"}},
        {"UTF-8 token kept", "strNAME Kyn·Vastrelon", {}, "strNAME", {"Kyn·Vastrelon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = parse_glconst_text(c.text, c.extra);
        EXPECT_EQ(get(t, c.key), c.values);
    }
}

TEST(GlconstText, FirstLineWinsAndAllLinesKeptInOrder) {
    auto t = parse_glconst_text("ITEM 1 a\nOTHER x\nITEM 2\r\nITEM 3 c d\n");
    EXPECT_EQ(get(t, "ITEM"), (Tokens{"1", "a"}));
    const std::vector<Tokens> all = {{"1", "a"}, {"2"}, {"3", "c", "d"}};
    EXPECT_EQ(t.all_by_key.at("ITEM"), all);
    EXPECT_EQ(t.by_key.size(), 2u);
    EXPECT_EQ(t.all_by_key.size(), 2u);
}

TEST(GlconstText, EmptyListIsNotNoneAndKeysKeepTheirCase) {
    auto t = parse_glconst_text("bFLAG\nfWALKVELO 12.5\n");
    auto flag = glconst_get(t, "bFLAG");
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->empty());
    EXPECT_FALSE(glconst_get(t, "fwalkvelo"));
    EXPECT_FALSE(glconst_get(t, "FWALKVELO"));
    EXPECT_FALSE(glconst_get(t, "missing"));
}

TEST(GlconstText, LinesWithoutTokensAreIgnored) {
    for (std::string text : {"", "\n\n", "   \t  \n", ",,, ,\r\n", "// only a comment\n", "  // indented\n",
                             "\"\"\n", "\r\n\r\n"}) {
        SCOPED_TRACE(text);
        auto t = parse_glconst_text(text, kGlconstBracketDelimiters);
        EXPECT_TRUE(t.by_key.empty());
        EXPECT_TRUE(t.all_by_key.empty());
    }
    auto t = parse_glconst_text(",,,\n// x\nA 1\n   \n{ } []", kGlconstBracketDelimiters);
    EXPECT_EQ(t.by_key.size(), 1u);
    EXPECT_EQ(get(t, "A"), Tokens{"1"});
}

}  // namespace
}  // namespace vanto::data::token_test
