#include "rules/glogic_file.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"

namespace vanto::rules::glogic_file_test {
namespace {

TEST(ReadGlogicFile, BracketedReadingReplacesTheTable) {
    test::ClientRoot root;
    root.write("Data/GLOGIC/Pet_01.CharSet", "wStyle { 2 }\nstrSTYLE_CPS [a.cps] (b.cps)\nwStyle 9\n");
    data::GlconstText table = data::parse_glconst_text("old 1\n");
    ASSERT_TRUE(read_glogic_file(table, root.path(), "pet_01.charset", data::DataKeys{}, data::kGlconstBracketDelimiters));
    EXPECT_FALSE(table.by_key.contains("old"));
    EXPECT_EQ(table.by_key.at("wStyle"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(table.by_key.at("strSTYLE_CPS"), (std::vector<std::string>{"a.cps", "b.cps"}));
    EXPECT_EQ(table.all_by_key.at("wStyle").size(), 2u);

    data::TextureIndex index;
    index.root = root.path();
    ASSERT_TRUE(read_glogic_file(table, index, "pet_01.charset", data::DataKeys{}));
    EXPECT_EQ(table.by_key.at("wStyle"), (std::vector<std::string>{"{", "2", "}"}));
}

TEST(ReadGlogicFile, MissingFileGivesAnEmptyTableQuietly) {
    test::ClientRoot root;
    data::GlconstText table = data::parse_glconst_text("old 1\n");
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(read_glogic_file(table, root.path(), "pet_02.charset", data::DataKeys{}, "{}[]()|"));
    EXPECT_TRUE(table.by_key.empty());
    EXPECT_TRUE(table.all_by_key.empty());
    EXPECT_TRUE(cap.lines().empty());
}

TEST(ReadGlogicFile, UndecipherableFileWarnsWithItsName) {
    test::ClientRoot root;
    root.write("data/glogic/pet_03.charset", test::encipher_data_file(3, "wStyle 1\n"));
    data::GlconstText table;
    log::Capture cap(log::Level::debug);
    EXPECT_FALSE(read_glogic_file(table, root.path(), "pet_03.charset", data::DataKeys{}));
    EXPECT_TRUE(table.by_key.empty());
    EXPECT_TRUE(cap.contains("pet_03.charset: data key 3 is not configured"));
}

TEST(ReadGlogicText, EncipheredAndLatin1) {
    const data::DataKeys keys = test::test_data_keys();
    test::ClientRoot root;
    root.write("data/glogic/shop.txt", test::encipher_data_file(7, "caf\xE9\n"));
    EXPECT_EQ(read_glogic_text(root.path(), "SHOP.TXT", keys), std::optional<std::string>("caf\xC3\xA9\n"));
    EXPECT_EQ(read_glogic_text(root.path(), "none.txt", keys), std::nullopt);
    EXPECT_EQ(read_glogic_text(root.path(), "../shop.txt", keys), std::nullopt);
}

}  // namespace
}  // namespace vanto::rules::glogic_file_test
