#include "rules/keyed_text.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"

namespace vanto::rules::keyed_text_test {
namespace {

const char* const kCommentText =
    "[BLOW]\n"
    "1 = Numb, Chance, 1.0f, Time, 100\n"
    "+2 = Stun\n"
    "name = not a row\n"
    "[EMRANDOM_OPT_SCALE]\n"
    "3 = 0.01f\n"
    "4 = abc\n"
    "18446744073709551615 = top\n";

TEST(KeyedTexts, FromCommentIni) {
    auto table = keyed_texts_from_ini(data::parse_ini_text(kCommentText));
    EXPECT_EQ(game_text_str(table, "BLOW", 1, 0), "Numb");
    EXPECT_EQ(game_text_str(table, "BLOW", 1, 4), "100");
    EXPECT_EQ(game_text_str(table, "BLOW", 1, 5), "");
    EXPECT_EQ(game_text_str(table, "BLOW", 2, 0), "Stun");
    EXPECT_EQ(game_text_str(table, "BLOW", 3, 0), "");
    EXPECT_EQ(game_text_str(table, "blow", 1, 0), "");  // keys are exact
    EXPECT_EQ(game_text_str(table, "ITEMVAR", 1, 0), "");
    EXPECT_EQ(game_text_str(table, "EMRANDOM_OPT_SCALE", 18446744073709551615ull, 0), "top");
    EXPECT_EQ(table.entries.at("BLOW").size(), 2u);
}

TEST(KeyedTexts, GameTextTableLookup) {
    data::GameTextTable words;
    words.entries["EMRANDOM_OPT_SCALE"] = {"1.0f", "0.01f"};
    log::Capture cap(log::Level::debug);
    EXPECT_EQ(game_text_str(words, "EMRANDOM_OPT_SCALE", 1, 0), "0.01f");
    EXPECT_EQ(game_text_str(words, "EMRANDOM_OPT_SCALE", 1, 1), "");
    EXPECT_EQ(game_text_str(words, "EMRANDOM_OPT_SCALE", 2, 0), "");
    EXPECT_EQ(game_text_str(words, "ITEMSUIT", 0, 0), "");
    EXPECT_TRUE(cap.lines().empty());
}

TEST(KeyedTexts, CommentScale) {
    auto table = keyed_texts_from_ini(data::parse_ini_text(kCommentText));
    EXPECT_FLOAT_EQ(comment_scale(table, "EMRANDOM_OPT_SCALE", 3, 0), 0.01f);
    EXPECT_FLOAT_EQ(comment_scale(table, "EMRANDOM_OPT_SCALE", 4, 0), 1.0f);   // not a number
    EXPECT_FLOAT_EQ(comment_scale(table, "EMRANDOM_OPT_SCALE", 99, 0), 1.0f);  // missing
    EXPECT_FLOAT_EQ(comment_scale(table, "BLOW", 1, 4), 100.0f);
}

TEST(KeyedTexts, RandomOptionScaleReading) {
    struct Case {
        std::string_view entry;
        float scale;
    };
    const Case cases[] = {
        {"2f", 2.0f},     {"1.5f", 1.5f}, {"1.5ff", 1.5f}, {"0.5f", 0.5f}, {"2", 2.0f},   {"-0.5f", -0.5f},
        {"1.5F", 1.0f},   {"1.5Ff", 1.0f}, {" 1.5", 1.0f}, {"1.5 ", 1.0f}, {"inf", 1.0f}, {"nan", 1.0f},
        {"", 1.0f},       {"f", 1.0f},    {"0x10", 1.0f},  {"1e40", 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(random_option_scale(c.entry), c.scale) << '"' << c.entry << '"';
}

TEST(KeyedTexts, RandomOptionScaleFromEitherTable) {
    KeyedTextTable keyed;
    keyed.entries["EMRANDOM_OPT_SCALE"][22] = {"2f", "9"};
    keyed.entries["EMRANDOM_OPT_SCALE"][23] = {""};
    keyed.entries["EMRANDOM_OPT_SCALE"][24] = {"2F"};
    EXPECT_FLOAT_EQ(random_option_scale(keyed, 22), 2.0f);  // first string only
    EXPECT_FLOAT_EQ(random_option_scale(keyed, 23), 1.0f);
    EXPECT_FLOAT_EQ(random_option_scale(keyed, 24), 1.0f);
    EXPECT_FLOAT_EQ(random_option_scale(keyed, 25), 1.0f);  // missing index
    EXPECT_FLOAT_EQ(random_option_scale(KeyedTextTable{}, 22), 1.0f);
    // comment_scale, read for other texts, still takes the upper-case form.
    EXPECT_FLOAT_EQ(comment_scale(keyed, "EMRANDOM_OPT_SCALE", 24, 0), 2.0f);

    data::GameTextTable words;
    words.entries["EMRANDOM_OPT_SCALE"] = {"1.0f", "1.5ff", "1.5F"};
    log::Capture cap(log::Level::debug);
    EXPECT_FLOAT_EQ(random_option_scale(words, 1), 1.5f);
    EXPECT_FLOAT_EQ(random_option_scale(words, 2), 1.0f);
    EXPECT_FLOAT_EQ(random_option_scale(words, 3), 1.0f);
    EXPECT_TRUE(cap.lines().empty());
}

TEST(ClassNames, Scan) {
    auto names = scan_class_names(
        "[Other]\n"
        "0 = Not a class\n"
        "  [CharClass]  \r\n"
        "; 1 = commented\n"
        "3 = Archer, W\r\n"
        "16 = X\n"
        "+2 = Y\n"
        "-1 = Z\n"
        "4 Shaman\n"
        "5f = F\n"
        "0 =  Brawler  \n"
        "0 = Brawler, again\n"
        "[charclass2]\n"
        "6 = After\n");
    EXPECT_EQ(names[0], "Brawler");  // a later line replaces an earlier name
    EXPECT_EQ(names[1], "");
    EXPECT_EQ(names[2], "Y");
    EXPECT_EQ(names[3], "Archer");
    EXPECT_EQ(names[4], "");
    EXPECT_EQ(names[5], "");
    EXPECT_EQ(names[6], "");  // another section ended the class section
    for (std::size_t i = 7; i < names.size(); ++i) EXPECT_EQ(names[i], "") << i;
}

TEST(ClassNames, HeaderMustBeExactlyTheWord) {
    EXPECT_EQ(scan_class_names("[ charclass ]\n1 = A\n")[1], "");
    EXPECT_EQ(scan_class_names("[CHARCLASS]\n1 = A\n")[1], "A");
}

TEST(ClassNames, MissingFileWarns) {
    test::ClientRoot root;
    root.make_folder("data/gui");
    log::Capture cap(log::Level::debug);
    auto names = read_class_names(root.path(), data::DataKeys{});
    for (const auto& n : names) EXPECT_EQ(n, "");
    EXPECT_TRUE(cap.contains("WARN  VantoClient::glconst] comment.ini not found"));
}

TEST(ClassNames, EncipheredFileInMixedCaseFolders) {
    test::ClientRoot root;
    root.write("Data/GLogic/Comment.INI", test::encipher_data_file(2, "[charclass]\n7 = Swordswoman\n"));
    EXPECT_EQ(read_class_names(root.path(), test::test_data_keys())[7], "Swordswoman");
}

}  // namespace
}  // namespace vanto::rules::keyed_text_test
