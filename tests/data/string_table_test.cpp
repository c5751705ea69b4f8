#include "data/string_table.hpp"

#include <gtest/gtest.h>

#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/language_guard.hpp"

namespace vanto::data {
namespace string_table_test {

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

StringTable parse(std::string_view text, const DataKeys& keys = DataKeys{}) {
    StringTable t;
    parse_string_table(as_bytes(text), keys, t);
    return t;
}

std::string get(const StringTable& t, std::string_view key) {
    auto it = t.entries.find(key);
    return it == t.entries.end() ? "<missing>" : it->second;
}

using test::LanguageGuard;

TEST(StringTable, LineFormat) {
    const auto t = parse(
        "k\tv\tx\n"
        "  spaced key \t  spaced value  \r\n"
        "url\thttp://example\n"
        "// a comment line\tnot a value\n"
        "no tab here\n"
        "dup\tfirst\n"
        "dup\tsecond\n"
        "\tempty key\n"
        "empty value\t\n"
        "crs\tvalue\r\r\n"
        "tab in comment/\tx\n"
        "last\tno newline");
    EXPECT_EQ(get(t, "k"), "v");
    EXPECT_EQ(get(t, "spaced key"), "  spaced value  ");
    EXPECT_EQ(get(t, "url"), "http:");
    EXPECT_EQ(get(t, "dup"), "first");
    EXPECT_EQ(get(t, ""), "empty key");
    EXPECT_EQ(get(t, "empty value"), "");
    EXPECT_EQ(get(t, "crs"), "value");
    EXPECT_EQ(get(t, "last"), "no newline");
    EXPECT_EQ(get(t, "tab in comment"), "<missing>");
    EXPECT_EQ(get(t, "no tab here"), "<missing>");
    EXPECT_EQ(t.entries.size(), 8u);
}

TEST(StringTable, KeepsEntriesTheTableHas) {
    StringTable t;
    parse_string_table(as_bytes("a\t1\n"), DataKeys{}, t);
    parse_string_table(as_bytes("a\t2\nb\t3\n"), DataKeys{}, t);
    EXPECT_EQ(get(t, "a"), "1");
    EXPECT_EQ(get(t, "b"), "3");
}

TEST(StringTable, EncipheredLatin1FileReadsLikePlainText) {
    const auto file = test::encipher_data_file(5, "NAME\tcaf\xE9\n");
    EXPECT_EQ(get(parse(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), test::test_data_keys()),
                  "NAME"),
              "caf\xC3\xA9");
}

TEST(StringTable, LanguageFileReplacesMatchingKeys) {
    LanguageGuard guard;
    test::ClientRoot root;
    root.write("Data/GLogic/ItemStrTable.txt", "SWORD\tSword\nSHIELD\tShield\n");
    root.write("Data/GLogic/lang/cn/ItemStrTable.txt", "SWORD\tJian\nNEW\tXin\n");
    root.write("Data/GLogic/lang/tr/itemstrtable.txt", "SWORD\tKilic\n");

    auto english = load_string_table(root.path(), "itemstrtable.txt", DataKeys{});
    EXPECT_EQ(get(english, "SWORD"), "Sword");
    EXPECT_EQ(english.entries.size(), 2u);

    set_interface_language(2);
    auto chinese = load_string_table(root.path(), "ItemStrTable.txt", DataKeys{});
    EXPECT_EQ(get(chinese, "SWORD"), "Jian");
    EXPECT_EQ(get(chinese, "SHIELD"), "Shield");
    EXPECT_EQ(get(chinese, "NEW"), "Xin");

    set_interface_language(1);
    EXPECT_EQ(get(load_string_table(root.path(), "ItemStrTable.txt", DataKeys{}), "SWORD"), "Kilic");
    set_interface_language(3);  // no Thai file: the base texts
    EXPECT_EQ(get(load_string_table(root.path(), "ItemStrTable.txt", DataKeys{}), "SWORD"), "Sword");
}

TEST(StringTable, MissingBaseFileIgnoresTheLanguageFile) {
    LanguageGuard guard;
    test::ClientRoot root;
    root.write("data/glogic/lang/cn/SkillStrTable.txt", "A\tB\n");
    set_interface_language(2);
    EXPECT_TRUE(load_string_table(root.path(), "SkillStrTable.txt", DataKeys{}).entries.empty());
    EXPECT_TRUE(load_string_table(root.path(), "../glogic/lang/cn/SkillStrTable.txt", DataKeys{}).entries.empty());
}

}  // namespace string_table_test
}  // namespace vanto::data
