#include "settings/key_bindings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/temp_dir.hpp"

namespace vanto::settings {
namespace key_bindings_test {

TEST(KeyBindings, DefaultListHasEveryActionWithItsKey) {
    auto list = key_action_names();
    ASSERT_EQ(list.size(), kKeyBindingCount);
    EXPECT_EQ(list[0].label, "Quick item 1");
    EXPECT_EQ(list[0].code, 16);
    EXPECT_EQ(list[15].label, "Skill slot 10");
    EXPECT_EQ(list[15].code, 11);
    EXPECT_EQ(list[32].label, "Ride / Get off");
    EXPECT_EQ(list[32].index, 16u);
    EXPECT_EQ(list[36].label, "Skill page 4");
    EXPECT_EQ(list[36].code, 62);
    EXPECT_EQ(list[38].kind, KeyBindingKind::move_select_attack);
    EXPECT_EQ(list[38].device, kDeviceMouse);
    EXPECT_EQ(list[41].kind, KeyBindingKind::pick_up_nearest);
    EXPECT_EQ(list[41].code, 57);
    for (const auto& b : list) {
        EXPECT_EQ(b.device, b.default_device) << b.label;
        EXPECT_EQ(b.code, b.default_code) << b.label;
    }
}

TEST(KeyBindings, DefaultFileBeginsWithSectionLabelAndFirstBinding) {
    std::string text = format_controls_file(key_action_names());
    EXPECT_TRUE(text.starts_with("[Controls]\r\n; Quick item 1\r\nBind0 = Key:16\r\n")) << text.substr(0, 60);
    EXPECT_NE(text.find("; Camera rotate (drag)\r\nBind40 = Mouse:2\r\n"), std::string::npos);
    // What is written reads back unchanged.
    EXPECT_EQ(read_key_bindings_text(text), key_action_names());
}

TEST(KeyBindings, ValuesOfEntryThree) {
    struct Case {
        const char* value;
        std::uint8_t device, code;
    };
    const Case cases[] = {
        {"mouse:2", kDeviceMouse, 2}, {"Key:88", kDeviceKey, 88}, {"KEY:+87", kDeviceKey, 87},
        {"Mouse:3", kDeviceKey, 30},  {"Key:0", kDeviceKey, 30},  {"Key:256", kDeviceKey, 30},
        {"Key", kDeviceKey, 30},      {"Pad:5", kDeviceKey, 30},  {"Key:4x", kDeviceKey, 30},
        {"Key:-1", kDeviceKey, 30},
    };
    for (const Case& c : cases) {
        // Entry 40 leaves the middle button so that mouse:2 is not a duplicate.
        auto list = read_key_bindings_text(std::string("[Controls]\nBind40 = Key:89\nBind3 = ") + c.value + "\n");
        EXPECT_EQ(list[3].device, c.device) << c.value;
        EXPECT_EQ(list[3].code, c.code) << c.value;
        EXPECT_EQ(list[3].default_code, 30) << c.value;
    }
}

TEST(KeyBindings, DuplicateBindingRestoresTheWholeDefaultList) {
    // Entry 5 moved to F5 (kept alone), then entry 7 onto Q, which quick item 1 holds.
    auto list = read_key_bindings_text("[Controls]\r\nBind5 = Key:63\r\nBind7 = Key:16\r\n");
    EXPECT_EQ(list, key_action_names());
    auto moved = read_key_bindings_text("[Controls]\r\nBind5 = Key:63\r\n");
    EXPECT_EQ(moved[5].code, 63);
}

TEST(KeyBindings, MissingFileGivesDefaultsAndSaveWritesTheRoot) {
    test::TempDir dir;
    EXPECT_EQ(load_key_bindings(dir.path()), key_action_names());
    auto list = key_action_names();
    list[41].device = kDeviceMouse;
    list[41].code = 2;
    list[40].code = 1;  // keeps the list free of duplicates: 40 Mouse:1 clashes with 39
    list[39].code = 0;
    list[38].device = kDeviceKey;
    list[38].code = 88;
    std::vector<std::string> notices;
    save_key_bindings(dir.path(), list, [&](std::string n) { notices.push_back(std::move(n)); });
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(load_key_bindings(dir.path()), list);
}

TEST(KeyBindings, FailedSaveShowsNotice) {
    test::TempDir dir;
    std::vector<std::string> notices;
    save_key_bindings(dir.path() / "missing" / "folder", key_action_names(),
                      [&](std::string n) { notices.push_back(std::move(n)); });
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].starts_with("Could not save bindings: ")) << notices[0];
}

}  // namespace key_bindings_test
}  // namespace vanto::settings
