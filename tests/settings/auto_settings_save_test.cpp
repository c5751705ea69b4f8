// Writing vanto_auto.ini back: one character's section replaced at the end of
// the file, the rest kept in order, and a file that is not text left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "settings/auto_settings.hpp"
#include "support/client_root.hpp"

namespace vanto::settings {
namespace auto_settings_save_test {

std::string file_text(const std::filesystem::path& p) {
    auto bytes = platform::read_file(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
}

const std::string kDefaultAria =
    "[Auto Aria]\r\n"
    "Skills = 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, "
    "4294967295, 4294967295\r\n"
    "Buffs = 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, 4294967295, "
    "4294967295, 4294967295\r\n"
    "Attack = 1\r\nLoot = 1\r\nStay = 1\r\nRadius = 120\r\nHP = 50, -1\r\nMP = 30, -1\r\nSP = 0, -1\r\n";

TEST(AutoSettingsSave, SectionReplacement) {
    struct Case {
        const char* name;
        std::string existing;
        std::string kept;  // what stays before the appended section
    };
    const Case cases[] = {
        {"empty file", "", ""},
        {"both own sections go, other lines stay in order without blanks",
         "; top comment\n\n[auto aria]\nSkills = 1\n[Auto Bo]\r\n; bo's comment\r\n\r\nRadius = 50\r\n"
         "  [AUTO ARIA]  \nRadius = 70\n\n[AutoPotion Aria]\nOn = 1\n",
         "; top comment\r\n[Auto Bo]\r\n; bo's comment\r\nRadius = 50\r\n[AutoPotion Aria]\r\nOn = 1\r\n"},
        {"untrimmed lines are copied untrimmed, a last line without its end kept",
         "  key = 1  \r\n[Auto Bo]\nx = 2", "  key = 1  \r\n[Auto Bo]\r\nx = 2\r\n"},
        {"a header that only starts like ours is another section", "[Auto Aria2]\nRadius = 1\n[Auto Aria] x\n",
         "[Auto Aria2]\r\nRadius = 1\r\n[Auto Aria] x\r\n"},
        {"lone CR is not a line end", "a\rb\n[Auto Aria]\rRadius = 1\n", "a\rb\r\n[Auto Aria]\rRadius = 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replace_auto_section(c.existing, "[Auto Aria]", kDefaultAria), c.kept + kDefaultAria);
    }
}

TEST(AutoSettingsSave, FormsReadBackToTheSavedValues) {
    test::ClientRoot root;
    const auto path = root.path() / kAutoFileName;
    bool reported = false;
    AutoHuntSettings hunt;
    hunt.skills[0] = 12;
    hunt.buffs[9] = 0;
    hunt.radius = 300;
    hunt.attack = false;
    hunt.potions[0] = {95, true, 3};
    hunt.auto_detect[1] = true;
    AutoPotionSettings potion{.on = true, .marks = {45, 0, 95}, .items = {600, kNoPotionItem, 0}};
    const std::string name = "A]b";
    ASSERT_TRUE(save_auto_hunt_settings({path, name, reported}, hunt));
    ASSERT_TRUE(save_auto_potion_settings({path, name, reported}, potion));
    const std::string text = file_text(path);
    EXPECT_TRUE(text.starts_with("[Auto A%5Db]\r\n")) << text;
    EXPECT_NE(text.find("HP = 95, 3\r\nMP = 30, -2\r\nSP = 0, -1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[AutoPotion A%5Db]\r\nOn = 1\r\nHP = 45, 600\r\nMP = 0, 4294967295\r\nSP = 95, 0\r\n"),
              std::string::npos)
        << text;
    AutoSettings back = load_auto_settings(root.path(), name);
    // A quick slot's number means something only while the slot is chosen.
    for (std::size_t bar = 0; bar < 3; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(back.hunt.potions[bar].mark, hunt.potions[bar].mark);
        EXPECT_EQ(back.hunt.potions[bar].slot_valid, hunt.potions[bar].slot_valid);
        if (hunt.potions[bar].slot_valid) EXPECT_EQ(back.hunt.potions[bar].slot, hunt.potions[bar].slot);
        back.hunt.potions[bar].slot = hunt.potions[bar].slot;
    }
    EXPECT_EQ(back.hunt, hunt);
    EXPECT_EQ(back.potion, potion);
    // Saving the hunt again moves its section behind the potion's.
    ASSERT_TRUE(save_auto_hunt_settings({path, name, reported}, hunt));
    EXPECT_TRUE(file_text(path).starts_with("[AutoPotion A%5Db]\r\n"));
}

TEST(AutoSettingsSave, AFileThatIsNotTextStaysAndIsReportedOnce) {
    test::ClientRoot root;
    const std::string bad = "[Auto Bo]\r\nRadius = 50\r\n\xFF\xFE\r\n";
    const auto path = root.write("vanto_auto.ini", bad);
    bool reported = false;
    log::Capture log(log::Level::warn);
    EXPECT_FALSE(save_auto_hunt_settings({path, "Aria", reported}, AutoHuntSettings{}));
    EXPECT_FALSE(save_auto_hunt_settings({path, "Aria", reported}, AutoHuntSettings{}));
    EXPECT_EQ(file_text(path), bad);
    const std::string want = path.string() + ": " + std::string(kNotTextError);
    std::size_t said = 0;
    for (const auto& line : log.lines())
        if (line.find(want) != std::string::npos && line.find(kAutoHuntLog) != std::string::npos) ++said;
    EXPECT_EQ(said, 1u);
}

TEST(AutoSettingsSave, AFailedWriteIsLoggedUnderItsTarget) {
    test::ClientRoot root;
    const auto path = root.path() / "missing-folder" / kAutoFileName;
    bool reported = false;
    log::Capture log(log::Level::warn);
    EXPECT_FALSE(save_auto_potion_settings({path, "Aria", reported}, AutoPotionSettings{}));
    EXPECT_FALSE(save_auto_hunt_settings({path, "Aria", reported}, AutoHuntSettings{}));
    // One line each, the path named once and then the file layer's error.
    for (const std::string_view target : {kAutoPotionLog, kAutoHuntLog}) {
        SCOPED_TRACE(target);
        std::size_t said = 0;
        for (const auto& line : log.lines()) {
            if (line.find(target) == std::string::npos) continue;
            ++said;
            EXPECT_NE(line.find(path.string() + ": cannot create "), std::string::npos) << line;
            EXPECT_EQ(line.find(path.string() + ": " + path.string() + ": "), std::string::npos) << line;
        }
        EXPECT_EQ(said, 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    // No path: nothing is written and nothing is said.
    const std::filesystem::path none;
    EXPECT_FALSE(save_auto_potion_settings({none, "Aria", reported}, AutoPotionSettings{}));
}

}  // namespace auto_settings_save_test
}  // namespace vanto::settings
