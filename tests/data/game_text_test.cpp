#include "data/game_text.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/language_guard.hpp"
#include "data/xml_text.hpp"

namespace vanto::data {
namespace game_text_test {

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

GameTextTable parse(std::string_view xml, std::string_view country = "Common") {
    return parse_game_text_xml(as_bytes(xml), country);
}

std::vector<std::string> texts(const GameTextTable& t, std::string_view key) {
    auto it = t.entries.find(key);
    return it == t.entries.end() ? std::vector<std::string>{"<missing>"} : it->second;
}

using Texts = std::vector<std::string>;

using test::LanguageGuard;

TEST(GameText, OrderFollowsIndexThenDocument) {
    const auto t = parse(R"(<TEXT>
        <SENTENSE Id="PLAIN"><VALUE>a</VALUE><VALUE>b</VALUE><VALUE>c</VALUE></SENTENSE>
        <SENTENSE Id="SORTED"><VALUE Index="2">two</VALUE><VALUE Index="0">zero</VALUE><VALUE Index="1">one</VALUE></SENTENSE>
        <SENTENSE Id="SPARSE"><VALUE Index="9">nine</VALUE><VALUE Index="5">five</VALUE></SENTENSE>
        <SENTENSE Id="TIES"><VALUE Index="1">x</VALUE><VALUE Index="+1">y</VALUE><VALUE Index="0">z</VALUE></SENTENSE>
        <NoId><VALUE>skipped</VALUE></NoId>
    </TEXT>)");
    EXPECT_EQ(texts(t, "PLAIN"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(texts(t, "SORTED"), (Texts{"zero", "one", "two"}));
    EXPECT_EQ(texts(t, "SPARSE"), (Texts{"five", "nine"}));
    EXPECT_EQ(texts(t, "TIES"), (Texts{"z", "x", "y"}));
    EXPECT_EQ(t.entries.size(), 4u);
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(get_game_text(t, "SPARSE", 5), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] SPARSE 5"));
}

TEST(GameText, UnreadableIndexTakesTheOrdinal) {
    // The ordinal counts every VALUE of the entry, kept or dropped.
    for (const char* bad : {"", "+", "-1", "1a", " 1", "0x1", "99999999999999999999999"}) {
        const std::string xml = std::string(R"(<T><E Id="K"><VALUE Index="0">first</VALUE>)") +
                                R"(<VALUE Lang="Other">dropped</VALUE><VALUE Index=")" + bad +
                                R"(">bad</VALUE><VALUE Index="1">one</VALUE></E></T>)";
        EXPECT_EQ(texts(parse(xml), "K"), (Texts{"first", "one", "bad"})) << '"' << bad << '"';
    }
}

TEST(GameText, CountryLanguageBeatsCommon) {
    const std::string_view xml = R"(<T>
        <E Id="MIXED"><VALUE Lang="Common">c0</VALUE><VALUE>c1</VALUE><VALUE Lang="turkey">tr</VALUE><VALUE Lang="Common">c2</VALUE></E>
        <E Id="COMMON"><VALUE>c0</VALUE><VALUE Lang="Common">c1</VALUE><VALUE Lang="common">lower</VALUE><VALUE Lang="Korea">kr</VALUE></E>
        <E Id="FOREIGN"><VALUE Lang="Korea">kr</VALUE></E>
    </T>)";
    const auto t = parse(xml, "Turkey");
    EXPECT_EQ(texts(t, "MIXED"), (Texts{"tr"}));
    // "common" is not exactly "Common": dropped for a Turkish client.
    EXPECT_EQ(texts(t, "COMMON"), (Texts{"c0", "c1"}));
    EXPECT_EQ(texts(t, "FOREIGN"), Texts{});
    EXPECT_EQ(texts(parse(xml, "Common"), "MIXED"), (Texts{"c0", "c2"}));
}

TEST(GameText, LaterEntryReplacesEarlierOne) {
    const auto t = parse(R"(<T><E Id="K"><VALUE>1</VALUE><VALUE>2</VALUE></E><E Id="K"><VALUE>3</VALUE></E></T>)");
    EXPECT_EQ(texts(t, "K"), (Texts{"3"}));
}

TEST(GameText, ValueTextsAsWritten) {
    const auto t = parse(R"(<T><E Id="K">
        <VALUE>  spaced  </VALUE><VALUE>&lt;b&gt; &amp; &#65;</VALUE><VALUE/><VALUE><![CDATA[<raw>]]></VALUE>
        <VALUE><b>x</b>tail</VALUE><VALUE> </VALUE><VALUE>Fish & Chips</VALUE>
    </E></T>)");
    EXPECT_EQ(texts(t, "K"), (Texts{"  spaced  ", "<b> & A", "", "<raw>", "", " ", "Fish & Chips"}));
}

TEST(GameText, Latin1FileDecodes) {
    const std::string xml = "<T><E Id=\"K\"><VALUE>caf\xE9</VALUE></E></T>";
    EXPECT_EQ(texts(parse(xml), "K"), (Texts{"caf\xC3\xA9"}));
}

TEST(GameText, BrokenXmlLogsAndGivesEmptyTable) {
    for (std::string_view xml : {"<T><E Id=\"K\"><VALUE>x</E></T>", "", "just text"}) {
        log::Capture cap(log::Level::error);
        EXPECT_TRUE(parse(xml).entries.empty());
        EXPECT_TRUE(cap.contains("text xml parse error: ")) << xml;
    }
}

TEST(GameText, MissLogsKeyAndIndex) {
    const auto t = parse(R"(<T><E Id="KEY"><VALUE>a</VALUE><VALUE>b</VALUE></E><E Id="EMPTY"/></T>)");
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(get_game_text(t, "KEY", 1), "b");
    EXPECT_EQ(get_game_text(t, "KEY", 3), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] KEY 3"));
    EXPECT_EQ(get_game_text(t, "KEY", 2), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] KEY 2"));
    EXPECT_EQ(get_game_text(t, "key", 0), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] key 0"));
    EXPECT_EQ(get_multiline_text(t, "KEY"), "a\r\nb");
    EXPECT_EQ(get_multiline_text(t, "EMPTY"), "");
    EXPECT_FALSE(cap.contains("[GAME TEXT ERROR] EMPTY"));
    EXPECT_EQ(get_multiline_text(t, "NONE"), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] NONE 0"));
}

// With a miss record lent (as a game stage does), each missing key is told
// once whatever its index; without it every miss is told; the record stops
// telling at its bound.
TEST(GameText, AMissRecordTellsEachKeyOnce) {
    GameTextTable t;
    t.entries["KEY"] = {"a"};
    const auto told = [](const log::Capture& cap, std::string_view what) {
        std::size_t n = 0;
        for (const std::string& line : cap.lines()) n += line.find(what) != std::string::npos;
        return n;
    };
    {
        log::Capture cap(log::Level::warn);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(get_game_text(t, "GONE", 0), "");
        EXPECT_EQ(told(cap, "[GAME TEXT ERROR] GONE 0"), 3u);
    }
    t.misses = std::make_shared<TextMisses>();
    {
        log::Capture cap(log::Level::warn);
        for (int i = 0; i < 60; ++i) EXPECT_EQ(get_game_text(t, "GONE", i % 2), "");
        EXPECT_EQ(get_game_text(t, "KEY", 4), "");
        EXPECT_EQ(get_game_text(t, "KEY", 4), "");
        EXPECT_EQ(get_game_text(t, "KEY", 0), "a");
        EXPECT_EQ(told(cap, "[GAME TEXT ERROR] GONE"), 1u);
        EXPECT_EQ(told(cap, "[GAME TEXT ERROR] KEY 4"), 1u);
    }
    {
        log::Capture cap(log::Level::warn);
        for (std::size_t i = 0; i < kMaxTextMisses + 5; ++i) (void)get_game_text(t, "K" + std::to_string(i), 0);
        EXPECT_EQ(told(cap, "[GAME TEXT ERROR]"), kMaxTextMisses - 2);  // GONE and KEY hold two places
        EXPECT_EQ(told(cap, "no further miss is told"), 1u);
    }
    t.misses.reset();  // the stage ended: the next one tells again
    log::Capture cap(log::Level::warn);
    (void)get_game_text(t, "GONE", 0);
    EXPECT_EQ(told(cap, "[GAME TEXT ERROR] GONE 0"), 1u);
}

// A key's word list: its non-empty texts joined by one blank, "" (and no
// log line) for a missing key; a multi-line text read on one line.
TEST(GameText, WordListsAndOneLineTexts) {
    GameTextTable t;
    t.entries["WORDS"] = {"Buy", "", "now"};
    t.entries["ONE"] = {" x "};
    t.entries["EMPTY"] = {};
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(lookup_word_list(t, "WORDS"), "Buy now");
    EXPECT_EQ(lookup_word_list(t, "ONE"), " x ");
    EXPECT_EQ(lookup_word_list(t, "EMPTY"), "");
    EXPECT_EQ(lookup_word_list(t, "NONE"), "");
    EXPECT_FALSE(cap.contains("GAME TEXT ERROR"));
    const std::pair<std::string_view, std::string_view> lines[] = {
        {"a\r\nb", "a b"}, {"a\r\n\r\nb", "a  b"}, {"a\nb\r", "a\nb\r"}, {"\r\n", " "}, {"", ""}};
    for (const auto& [in, out] : lines) EXPECT_EQ(join_lines_with_blanks(in), out) << in;
    EXPECT_EQ(join_lines_with_blanks(get_multiline_text(t, "WORDS")), "Buy  now");
}

TEST(GameText, InterfaceLanguageAndCodes) {
    LanguageGuard guard;
    EXPECT_EQ(interface_language(), 0);
    set_interface_language(9);
    EXPECT_EQ(interface_language(), 4);
    EXPECT_FALSE(language_folder_code(0));
    const char* codes[] = {"tr", "cn", "th", "kr"};
    for (InterfaceLanguage l = 1; l <= 4; ++l) EXPECT_EQ(language_folder_code(l), codes[l - 1]);
}

struct OverlayRoot {
    test::ClientRoot root;
    OverlayRoot() {
        root.write("Data/GUI/GameWord.xml",
                   R"(<T><E Id="A"><VALUE>a0</VALUE><VALUE>a1</VALUE><VALUE>a2</VALUE></E><E Id="B"><VALUE>b</VALUE></E></T>)");
        root.write("Data/GUI/servertext.xml", R"(<T><E Id="S"><VALUE>s</VALUE></E></T>)");
        root.write("Data/GUI/Lang/CN/gameword.xml", R"(<T><E Id="A"><VALUE>cn</VALUE></E><E Id="C"><VALUE>c</VALUE></E></T>)");
        root.write("Data/GUI/Lang/th/gameword.xml", "<T><broken");
    }
};

TEST(GameText, OverlayOnlyForAChosenLanguage) {
    LanguageGuard guard;
    OverlayRoot fx;
    auto base = load_game_text_table(fx.root.path(), "gameword.xml", "Common");
    EXPECT_EQ(texts(base, "A"), (Texts{"a0", "a1", "a2"}));

    auto english = base;
    load_game_text_overlay(english, fx.root.path(), "gameword.xml", "Common");
    EXPECT_EQ(texts(english, "A"), (Texts{"a0", "a1", "a2"}));

    set_interface_language(2);
    auto chinese = base;
    load_game_text_overlay(chinese, fx.root.path(), "gameword.xml", "Common");
    EXPECT_EQ(texts(chinese, "A"), (Texts{"cn"}));  // shortened to the overlay's list
    EXPECT_EQ(texts(chinese, "B"), (Texts{"b"}));
    EXPECT_EQ(texts(chinese, "C"), (Texts{"c"}));

    set_interface_language(3);  // unparsable overlay: the table stays
    auto thai = base;
    log::Capture cap(log::Level::error);
    load_game_text_overlay(thai, fx.root.path(), "gameword.xml", "Common");
    EXPECT_EQ(thai.entries, base.entries);
    EXPECT_TRUE(cap.contains("text xml parse error: "));

    set_interface_language(1);  // no overlay file: silently nothing
    auto turkish = base;
    log::Capture quiet(log::Level::debug);
    load_game_text_overlay(turkish, fx.root.path(), "gameword.xml", "Common");
    EXPECT_EQ(turkish.entries, base.entries);
    EXPECT_TRUE(quiet.lines().empty());
}

TEST(GameText, StartUpTablesLoadThenOverlay) {
    LanguageGuard guard;
    OverlayRoot fx;
    set_interface_language(2);
    const std::vector<std::string> files = {"gameword.xml", "gameintext.xml", "servertext.xml"};
    log::Capture cap(log::Level::error);
    const auto tables = load_game_text_tables(fx.root.path(), files, "Common");
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(texts(tables[0], "A"), (Texts{"cn"}));
    EXPECT_TRUE(tables[1].entries.empty());  // missing base file
    EXPECT_TRUE(cap.contains("text xml parse error: "));
    EXPECT_EQ(texts(tables[2], "S"), (Texts{"s"}));
}

TEST(GameText, FileNamesFromSettingsStayInsideTheRoot) {
    test::ClientRoot root;
    root.write("secret.xml", R"(<T><E Id="X"><VALUE>x</VALUE></E></T>)");
    log::Capture cap(log::Level::error);
    for (const char* name : {"../../secret.xml", "/etc/passwd", "sub/name.xml", ""}) {
        EXPECT_TRUE(load_game_text_table(root.path(), name, "Common").entries.empty()) << name;
    }
    EXPECT_TRUE(cap.contains("not a plain file name"));
}

TEST(SanitizeXmlText, CommentsAndStrayAmpersands) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"a<!-- c -->b", "ab"},
        {"a<!-- never closed", "a"},
        {"<!-- one --><!-- two -->x", "x"},
        {"<!---->x", "x"},
        {"<!-->x", ""},  // the "-->" must follow the opening
        {"a & b", "a &amp; b"},
        {"&amp;&lt;&#65;&#x41;", "&amp;&lt;&#65;&#x41;"},
        {"&;", "&amp;;"},
        {"&abcdefghij;", "&abcdefghij;"},     // ';' is the 11th character after '&'
        {"&abcdefghijk;", "&amp;abcdefghijk;"},  // the 12th: too far
        {"&a-b;", "&amp;a-b;"},
        {"&", "&amp;"},
        {"Fish &Chips", "Fish &amp;Chips"},
        {"x<!-- & -->&y;", "x&y;"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitize_xml_text(c.in), c.out) << c.in;
}

}  // namespace game_text_test
}  // namespace vanto::data
