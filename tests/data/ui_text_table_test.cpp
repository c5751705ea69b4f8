#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/game_text.hpp"
#include "data/ui_text.hpp"
#include "platform/log.hpp"
#include "support/client_root.hpp"

namespace vanto::data {
namespace {

// Installs a table parsed from file text for one test, English afterwards.
struct InstalledTable {
    explicit InstalledTable(std::string_view file) {
        set_ui_text_table(std::make_shared<UiTextTable>(parse_ui_text_table(file)));
    }
    ~InstalledTable() { set_ui_text_table(nullptr); }
};

constexpr std::string_view kLevelFile =
    "Level\tSeviye\n"
    "Level {} reached\tSeviye {} oldu\n"
    "Gold\tAltin\n"
    "{} has {} gold\t{1} altin: {0}\n";

TEST(UiTextTable, ExactPatternAndCoreLookups) {
    InstalledTable table(kLevelFile);
    struct Case { const char* in; const char* out; } cases[] = {
        {"Level", "Seviye"},
        {"Level 12 reached", "Seviye 12 oldu"},
        {"Level:", "Seviye:"},
        {"  Level  ", "  Seviye  "},
        {"Level :", "Seviye:"},
        {"Level \xEF\xBC\x9A", "Seviye:"},
        {"Level  Gold  reached", "Seviye  Altin  oldu"},  // a hole that is a key, its spaces kept
        {"Ann has 5 gold", "5 altin: Ann"},                // hole 1 before hole 0
        {"Level reached", "Level reached"},                // the hole must not be empty
        {"Unknown", "Unknown"},
        {"\xE2\x81\xA3Level", "Level"},                    // marked: never translated
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lookup_ui_text(c.in), c.out) << c.in;
    EXPECT_EQ(find_ui_translation("Unknown"), std::nullopt);
    EXPECT_EQ(find_ui_translation("Level 3 reached"), "Seviye 3 oldu");
}

TEST(UiTextTable, LinesThatAreSkipped) {
    UiTextTable t = parse_ui_text_table(
        "# comment\twith tab\n"
        "no tab here\n"
        "\tempty key\n"
        "empty translation\t\n"
        "Same\tSame\n"
        "{} {}\ttwo holes and a space\n"
        "a{}{}b\ttouching holes\n"
        "First\tone\r\r\n"
        "First\ttwo\n"
        "x{}\tfew letters\n");
    EXPECT_EQ(t.exact.size(), 1u);
    EXPECT_EQ(t.exact.at("First"), "one");
    EXPECT_TRUE(t.patterns.empty());
}

TEST(UiTextTable, HoleReferencesInTranslations) {
    InstalledTable table(
        "Swap {} and {}\t{1} / {0} / {+0}\n"
        "Keep {} and {}\t{7} {x} {} {\n");
    EXPECT_EQ(lookup_ui_text("Swap a and b"), "b / a / a");
    EXPECT_EQ(lookup_ui_text("Keep a and b"), "{7} {x} a {");
}

TEST(UiTextTable, MoreLettersAreTriedFirstAndEqualCountsKeepFileOrder) {
    UiTextTable t = parse_ui_text_table(
        "Get {}\tshort\n"
        "Get {} now please\tlong\n"
        "Got {}\tfirst\n"
        "Got {}!\tsecond\n");
    ASSERT_EQ(t.patterns.size(), 4u);
    EXPECT_EQ(t.patterns[0].letters, 12u);
    EXPECT_EQ(match_ui_text(t, "Get x now please"), "long");
    EXPECT_EQ(match_ui_text(t, "Got x!"), "first");
}

TEST(UiTextTable, Unescape) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"a\\\\b", "a\\b"}, {"a\\nb", "a\nb"}, {"\\r\\t", "\r\t"}, {"\\x", "\\x"}, {"end\\", "end\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(unescape_ui_text(c.in), c.out) << c.in;
    UiTextTable t = parse_ui_text_table("Two\\tcols\tZwei\\nZeilen\n");
    EXPECT_EQ(t.exact.at("Two\tcols"), "Zwei\nZeilen");
}

TEST(UiTextTable, LoadingFollowsTheLanguage) {
    test::ClientRoot root;
    root.write("Data/GUI/Lang/TR/UI_Text.txt", std::string(kLevelFile));
    const auto saved = interface_language();

    set_interface_language(1);
    {
        log::Capture cap(log::Level::info);
        load_ui_text_table(root.path());
        EXPECT_TRUE(cap.contains("language tr: 4 interface strings"));
    }
    EXPECT_EQ(lookup_ui_text("Level"), "Seviye");
    const auto generation = ui_text_generation();

    // An earlier language's table does not survive a language without a file.
    set_interface_language(2);
    {
        log::Capture cap(log::Level::info);
        load_ui_text_table(root.path());
        EXPECT_TRUE(cap.contains("language cn: data/gui/lang/cn/ui_text.txt not found - interface stays English"));
    }
    EXPECT_EQ(lookup_ui_text("Level"), "Level");
    EXPECT_FALSE(ui_text_table_present());
    EXPECT_EQ(ui_text_generation(), generation + 1);

    set_interface_language(1);
    load_ui_text_table(root.path());
    set_interface_language(0);
    load_ui_text_table(root.path());  // English reads no file and empties the slot
    EXPECT_EQ(lookup_ui_text("Level"), "Level");
    EXPECT_EQ(lookup_ui_text("\xE2\x81\xA3Level"), "Level");

    set_interface_language(saved);
}

}  // namespace
}  // namespace vanto::data
