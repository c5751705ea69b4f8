// The settings files the game stage reads again at every entry: vanto_rs.ini
// with VANTO_SLOTS, vanto_controls.ini with the ride-key upgrade,
// vanto_auto.ini, vanto_voice.ini, emoticon.ini, config.ini and the chat
// macros, each read from a client root as the entry reads it.
#include "settings/entry_settings.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "settings/auto_settings.hpp"
#include "settings/chat_data.hpp"
#include "settings/voice_settings.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/env_guard.hpp"

namespace vanto::settings {
namespace entry_settings_test {

// --- vanto_rs.ini and VANTO_SLOTS --------------------------------------------

TEST(EntryInterface, HudPlacementsScaleAndVersions) {
    struct Case {
        std::string file;
        std::vector<std::size_t> kept;  // the touch-layout slots that stay placed
        float skill_scale;
    };
    // Every slot placed at (0.5, 0.5, 1.0), then the case's lines.
    std::string all;
    for (int n = 0; n < 37; ++n) all += fmt::format("Control{} = 0.5, 0.5, 1\n", n);
    std::vector<std::size_t> v1{0, 9, 21};
    for (std::size_t n = 23; n <= 36; ++n) v1.push_back(n);
    std::vector<std::size_t> v2 = v1;
    for (std::size_t n : {10, 12, 13, 15, 16, 17, 18, 19, 20, 22}) v2.push_back(n);
    std::ranges::sort(v2);
    std::vector<std::size_t> v3(37);
    for (std::size_t n = 0; n < 37; ++n) v3[n] = n;
    const Case cases[] = {
        {"[HUD]\nSkillScale = 3\n" + all, v1, 1.6f},
        {"[HUD]\nVersion = 2\nSkillScale = x\n" + all, v2, 1.0f},
        {"[HUD]\nVersion = +3\nSkillScale = 0.1\n" + all, v3, 0.65f},
    };
    for (const Case& c : cases) {
        test::ClientRoot root;
        std::string desktop;
        for (int n = 25; n <= 32; ++n) desktop += fmt::format("PcPanel{} = 0.25, 0.75, 2\n", n);
        root.write("vanto_rs.ini", c.file + desktop);
        const InterfaceSettings s = load_interface_settings(root.path(), std::nullopt);
        std::vector<std::size_t> kept;
        for (std::size_t n = 0; n < 37; ++n)
            if (s.layout.elements[n].custom) kept.push_back(n);
        EXPECT_EQ(kept, c.kept) << c.file.substr(0, 30);
        for (const auto& p : s.layout.pc_panels) EXPECT_EQ(p, (ElementPlacement{1, 0.25f, 0.75f, 2.0f}));
        EXPECT_EQ(s.layout.skill_scale, c.skill_scale);
        EXPECT_TRUE(s.options_read);
    }
}

TEST(EntryInterface, OnePlacementClampedOrLeftAtItsDefault) {
    test::ClientRoot root;
    root.write("vanto_rs.ini", "[HUD]\nVersion = 3\nControl3 = 1.5, -2, 9\nControl4 = 0.5, 0.5\nControl5 = 0.5, inf, 1\n");
    const InterfaceSettings s = load_interface_settings(root.path(), std::nullopt);
    EXPECT_EQ(s.layout.elements[3], (ElementPlacement{1, 1.0f, 0.0f, 2.25f}));
    EXPECT_EQ(s.layout.elements[4].custom, 0u);  // two parts
    EXPECT_EQ(s.layout.elements[5].custom, 0u);
}

TEST(EntryInterface, TouchLayoutFromTheFileAndTheEnvironment) {
    struct Case {
        const char* mode;                  // [UI] SkillSlotMode, or none
        std::optional<std::string> slots;  // VANTO_SLOTS
        bool touch;
    };
    const Case cases[] = {
        {"MOBILE", std::nullopt, true}, {"Mobile", "pc", false}, {"PC", "mObIlE", true},
        {nullptr, std::nullopt, false}, {"PC", std::nullopt, false}, {nullptr, "", false},
    };
    for (const Case& c : cases) {
        test::ClientRoot root;
        if (c.mode) root.write("vanto_rs.ini", fmt::format("[UI]\nSkillSlotMode = {}\n", c.mode));
        test::ScopedEnv env(kSlotsVariable, c.slots);
        EXPECT_EQ(load_interface_settings(root.path(), slots_variable()).touch_layout, c.touch)
            << (c.mode ? c.mode : "-") << " / " << c.slots.value_or("unset");
    }
}

TEST(EntryInterface, OptionsComeFromTheFileOnlyWhenItIsThere) {
    test::ClientRoot root;
    InterfaceSettings absent = load_interface_settings(root.path(), std::nullopt);
    EXPECT_FALSE(absent.options_read);
    EXPECT_EQ(absent.options, ClientOptions{});
    root.write("vanto_rs.ini", "[Options]\nSoundMusic = 1\nSoundEffects = 0\n");
    InterfaceSettings read = load_interface_settings(root.path(), std::nullopt);
    EXPECT_TRUE(read.options_read);
    EXPECT_EQ(read.options.sound_music, 1);
    EXPECT_EQ(read.options.sound_effects, 0);
    // Not UTF-8: the file counts as absent.
    root.write("vanto_rs.ini", std::string("[Options]\nSoundMusic = 1 \xFF\n"));
    EXPECT_FALSE(load_interface_settings(root.path(), std::nullopt).options_read);
}

// --- vanto_controls.ini ----------------------------------------------------------

std::size_t position_of(const std::vector<KeyBinding>& list, std::string_view label) {
    return static_cast<std::size_t>(std::ranges::find(list, label, &KeyBinding::label) - list.begin());
}

TEST(EntryKeyBindings, ValuesConflictsAndTheRideKey) {
    const auto defaults = key_action_names();
    const std::size_t ride = position_of(defaults, "Ride / Get off");
    const std::size_t map = position_of(defaults, "Map");
    const std::size_t first = 0;  // "Quick item 1", key 16
    struct Case {
        std::string lines;
        std::vector<std::pair<std::size_t, BindingValue>> want;  // changed from the defaults
    };
    const Case cases[] = {
        // Quick item 4 holds scan code 30 by default: the two swap.
        {fmt::format("Bind{} = key:30\nBind3 = KEY:+16\n", first), {{first, {kDeviceKey, 30}}, {3, {kDeviceKey, 16}}}},
        // Out of range or another device: the default stays.
        {fmt::format("Bind{} = key:0\nBind1 = key:256\nBind2 = mouse:3\n", first), {}},
        // Two actions on one key: the whole file goes.
        {fmt::format("Bind{} = Key:45\nBind{} = Key:45\n", first, map), {}},
        // Ride on O and Map on V: Ride gets V back, Map takes O.
        {fmt::format("Bind{} = Key:24\nBind{} = Key:47\n", ride, map), {{ride, {kDeviceKey, 47}}, {map, {kDeviceKey, 24}}}},
    };
    for (const Case& c : cases) {
        test::ClientRoot root;
        root.write("vanto_controls.ini", "[Controls]\r\n" + c.lines);
        const auto got = load_interface_settings(root.path(), std::nullopt).key_bindings;
        ASSERT_EQ(got.size(), defaults.size());
        auto want = defaults;
        for (const auto& [at, value] : c.want) {
            want[at].device = value.device;
            want[at].code = value.code;
        }
        EXPECT_EQ(got, want) << c.lines;
    }
}

TEST(EntryKeyBindings, RideUpgradeWithoutAnythingOnV) {
    auto list = key_action_names();
    const std::size_t ride = position_of(list, "Ride / Get off");
    list[ride].code = kKeyO;
    upgrade_ride_key(list);
    EXPECT_EQ(list[ride].code, kKeyV);
    EXPECT_EQ(std::ranges::count_if(list, [](const KeyBinding& b) { return b.device == kDeviceKey && b.code == kKeyO; }), 0);
}

// --- vanto_auto.ini ------------------------------------------------------------------

TEST(EntryAutoSettings, HuntingSection) {
    test::ClientRoot root;
    root.write("vanto_auto.ini",
               "[Auto Ann]\r\nSkills = 12, x, 30, -4, +7, 1, 1, 1, 1, 1, 99\r\nBuffs = 4294967296, 5\r\n"
               "Attack = yes\r\nLoot = 0\r\nRadius = 10\r\nHP = 120, -2\r\nMP = 40, 3\r\nSP = 40, 7\r\n"
               "[AutoPotion Ann]\r\nOn = 1\r\nHP = 20, 600\r\nMP = 25, 4294967295\r\nSP = x, 4294967296\r\n");
    const AutoSettings s = load_auto_settings(root.path(), "Ann");
    EXPECT_EQ(s.hunt.skills[0], 12u);
    EXPECT_EQ(s.hunt.skills[1], kNoSkill);
    EXPECT_EQ(s.hunt.skills[2], 30u);
    EXPECT_EQ(s.hunt.skills[3], kNoSkill);  // not unsigned
    EXPECT_EQ(s.hunt.skills[4], 7u);
    EXPECT_EQ(s.hunt.skills[9], 1u);  // the eleventh part is ignored
    EXPECT_EQ(s.hunt.buffs[0], kNoSkill);
    EXPECT_EQ(s.hunt.buffs[1], 5u);
    EXPECT_TRUE(s.hunt.attack);  // "yes" is not an integer
    EXPECT_FALSE(s.hunt.loot);
    EXPECT_TRUE(s.hunt.stay);
    EXPECT_EQ(s.hunt.radius, 40u);
    EXPECT_EQ(s.hunt.potions[0], (PotionRule{95, false, 0xFE}));
    EXPECT_TRUE(s.hunt.auto_detect[0]);
    EXPECT_EQ(s.hunt.potions[1], (PotionRule{40, true, 3}));
    EXPECT_FALSE(s.hunt.auto_detect[1]);
    EXPECT_EQ(s.hunt.potions[2].mark, 40);
    EXPECT_FALSE(s.hunt.potions[2].slot_valid);

    EXPECT_TRUE(s.potion.on);
    EXPECT_EQ(s.potion.marks, (std::array<std::uint8_t, 3>{20, 25, 0}));
    EXPECT_EQ(s.potion.items, (std::array<std::uint32_t, 3>{600, 4294967295u, kNoPotionItem}));
    EXPECT_EQ(s.path, root.path() / "vanto_auto.ini");
}

// A potion line's choice is a signed number: "+3" is quick slot 3 ("A") as
// 3 is; -2 is Auto; any other number, and what is no number, is Off.
TEST(EntryAutoSettings, TheChoiceTakesEitherSign) {
    struct Case {
        std::string choice;
        bool slot_valid, auto_detect;
        std::uint8_t slot;
    };
    const Case cases[] = {{"+3", true, false, 3},   {"3", true, false, 3},    {"+0", true, false, 0},
                          {"-0", true, false, 0},   {"-2", false, true, 0xFE}, {"+5", true, false, 5},
                          {"+6", false, false, 6},  {"-1", false, false, 0xFF}, {"+-3", false, false, 0},
                          {"+", false, false, 0},   {"+ 3", false, false, 0},  {"4294967299", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        test::ClientRoot root;
        root.write("vanto_auto.ini", "[Auto Ann]\r\nRadius = 120\r\nHP = 40, " + c.choice + "\r\n");
        const AutoHuntSettings h = load_auto_settings(root.path(), "Ann").hunt;
        EXPECT_EQ(h.potions[0].mark, 40);
        EXPECT_EQ(h.potions[0].slot_valid, c.slot_valid);
        EXPECT_EQ(h.auto_detect[0], c.auto_detect);
        if (c.slot_valid || c.auto_detect) EXPECT_EQ(h.potions[0].slot, c.slot);
    }
}

TEST(EntryAutoSettings, RadiusAndMissingSections) {
    struct Case {
        std::string radius_line;
        std::uint32_t radius;
    };
    const Case cases[] = {{"Radius = 10", 40}, {"Radius = 1000", 300}, {"Radius = -5", 300},
                          {"Radius = 150", 150}, {"Radius = x", 120}};
    for (const Case& c : cases) {
        test::ClientRoot root;
        root.write("vanto_auto.ini", "[Auto Ann]\nAttack = 0\n" + c.radius_line + "\n");
        const AutoSettings s = load_auto_settings(root.path(), "Ann");
        EXPECT_EQ(s.hunt.radius, c.radius) << c.radius_line;
        EXPECT_FALSE(s.hunt.attack);
    }
    // Without Radius the section is ignored as a whole; without HP the potion section is.
    test::ClientRoot root;
    root.write("vanto_auto.ini", "[Auto Ann]\nAttack = 0\nHP = 10, 1\n[AutoPotion Ann]\nOn = 1\nMP = 5\n");
    const AutoSettings s = load_auto_settings(root.path(), "Ann");
    EXPECT_EQ(s.hunt, AutoHuntSettings{});
    EXPECT_EQ(s.potion, AutoPotionSettings{});
}

TEST(EntryAutoSettings, SectionNamesOfAwkwardCharacterNames) {
    EXPECT_EQ(auto_section_name(kAutoHuntSection, "Ann"), "Auto Ann");
    EXPECT_EQ(auto_section_name(kAutoHuntSection, "a]b[c%d\r\ne\x7F"), "Auto a%5Db%5Bc%25d%0D%0Ae%7F");
    test::ClientRoot root;
    // A name with "]" and a line break would break its section line unescaped.
    root.write("vanto_auto.ini", "[Auto x%5D%0Ay]\nRadius = 200\n[Auto x]\nRadius = 50\n[AUTO ANN]\nRadius = 77\n");
    EXPECT_EQ(load_auto_settings(root.path(), "x]\ny").hunt.radius, 200u);
    EXPECT_EQ(load_auto_settings(root.path(), "x").hunt.radius, 50u);
    // Names differing only in letter case share their sections.
    EXPECT_EQ(load_auto_settings(root.path(), "ann").hunt.radius, 77u);
    EXPECT_EQ(load_auto_settings(root.path(), "Ann").hunt.radius, 77u);
}

// The reader trims section names, so white space ending a name is escaped:
// what is saved for "Ann " reads back for "Ann " and not for "Ann".
TEST(EntryAutoSettings, ANameEndingInWhiteSpaceReadsBackItsOwnSection) {
    EXPECT_EQ(auto_section_name(kAutoHuntSection, " Ann \xE3\x80\x80"), "Auto  Ann%20%E3%80%80");
    EXPECT_EQ(auto_section_name(kAutoHuntSection, "  "), "Auto %20%20");
    EXPECT_EQ(auto_section_name(kAutoHuntSection, ""), "Auto");
    test::ClientRoot root;
    root.write("vanto_auto.ini", "[Auto Ann]\r\nRadius = 50\r\n");
    for (const std::string_view name : {"Ann ", "Ann\xE3\x80\x80", " ", ""}) {
        bool reported = false;
        AutoHuntSettings hunt;
        hunt.radius = 210;
        ASSERT_TRUE(save_auto_hunt_settings({root.path() / "vanto_auto.ini", std::string(name), reported}, hunt));
        EXPECT_EQ(load_auto_settings(root.path(), name).hunt.radius, 210u) << name;
    }
    EXPECT_EQ(load_auto_settings(root.path(), "Ann").hunt.radius, 50u);
}

// --- vanto_voice.ini ------------------------------------------------------------------

TEST(EntryVoiceSettings, Lines) {
    struct Case {
        std::string text;
        VoiceSettings want;
    };
    auto with = [](auto change) {
        VoiceSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"volume=250", with([](VoiceSettings& s) { s.volume = 200; })},
        {"volume=abc", {}},
        {" volume =  80\r\n", with([](VoiceSettings& s) { s.volume = 80; })},
        {"Volume=50", {}},
        {"volume=30\nvolume=-1", {}},
        {"volume=30\nvolume=60", with([](VoiceSettings& s) { s.volume = 60; })},
        {"channel=3", with([](VoiceSettings& s) { s.channel = 3; })},
        {"channel=0", {}},
        {"channel=7", {}},
        {"channel=3\nchannel=x", {}},
        {"listen=false\nduck=", {}},
        {"listen=0\nduck=0", with([](VoiceSettings& s) { s.listen = false; s.duck = false; })},
        {"asked=yes", {}},
        {"asked=1", with([](VoiceSettings& s) { s.asked = true; })},
        {"friend=a=b", with([](VoiceSettings& s) { s.friend_name = "a=b"; })},
        {"device=Mic 2\ndevice=", {}},
        {"device= Mic 2 ", with([](VoiceSettings& s) { s.device = "Mic 2"; })},
        {"no equals sign\nvolume", {}},
    };
    for (const Case& c : cases) {
        test::ClientRoot root;
        root.write("vanto_voice.ini", c.text);
        EXPECT_EQ(load_voice_settings(root.path()), c.want) << c.text;
    }
    // channel=7 reads as 0, which becomes 2 at the end.
    EXPECT_EQ(read_voice_settings_text("channel=7").channel, 2);
    test::ClientRoot empty;
    EXPECT_EQ(load_voice_settings(empty.path()), VoiceSettings{});
}

// --- emoticon.ini, config.ini, vanto_chatmacro.txt ------------------------------

TEST(EntryChatData, Emoticons) {
    const data::DataKeys keys = test::test_data_keys();
    test::ClientRoot root;
    std::string text = "[FILE_INFO]\nDataNumber = 5000\n"
                       "[EMOTICON_1]\nUsed = 1\nMotion = Wave, x\nId = 3\n"
                       "[EMOTICON_2]\nUsed = 1\nMotion = WAVE\nId = 9\n"
                       "[EMOTICON_3]\nUsed = 0\nMotion = Sit\nId = 4\n"
                       "[EMOTICON_4]\nUsed = 1\nMotion = Bow\nId = -1\n"
                       "[EMOTICON_5]\nUsed = 1\nMotion = Nod\nId = 4294967296\n"
                       "[EMOTICON_6]\nUsed = 1\nId = 4\n"
                       "[EMOTICON_1000]\nUsed = 1\nMotion = Last\nId = 1000\n"
                       "[EMOTICON_1001]\nUsed = 1\nMotion = Past\nId = 1001\n";
    root.write("Data/GLogic/Emoticon.ini", test::encipher_data_file(1, text));
    EXPECT_EQ(load_emoticons(root.path(), keys), (EmoticonTable{{"wave", 9}, {"last", 1000}}));
    root.write("Data/GLogic/Emoticon.ini", "[FILE_INFO]\nDataNumber = 1\n[EMOTICON_1]\nUsed = 1\nMotion = a\nId = 1\n"
                                           "[EMOTICON_2]\nUsed = 1\nMotion = b\nId = 2\n");
    EXPECT_EQ(load_emoticons(root.path(), keys), (EmoticonTable{{"a", 1}}));  // above DataNumber: not read
    root.write("Data/GLogic/Emoticon.ini", "[FILE_INFO]\nDataNumber = -3\n[EMOTICON_1]\nUsed = 1\nMotion = a\nId = 1\n");
    EXPECT_TRUE(load_emoticons(root.path(), keys).empty());
    test::ClientRoot empty;
    EXPECT_TRUE(load_emoticons(empty.path(), keys).empty());
}

TEST(EntryChatData, RegionalChatCost) {
    const data::DataKeys keys = test::test_data_keys();
    struct Case {
        const char* value;
        std::uint32_t cost;
    };
    const Case cases[] = {{"-1", 50000}, {"0", 0}, {"4294967295", 4294967295u}, {"4294967296", 50000},
                          {"abc", 50000}, {"1200", 1200}};
    for (const Case& c : cases) {
        test::ClientRoot root;
        root.write("Config.ini", fmt::format("[GAME_FEATURE]\ndwFeatureRegionalChatCost = {}\n", c.value));
        EXPECT_EQ(load_regional_chat_cost(root.path(), keys), c.cost) << c.value;
    }
    test::ClientRoot empty;
    EXPECT_EQ(load_regional_chat_cost(empty.path(), keys), 50000u);
}

TEST(EntryChatData, MacroLines) {
    struct Case {
        std::string text;
        ChatMacros want;
    };
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += fmt::format("m{}\r\n", i);
    const std::string sixty(60, 'x');
    const Case cases[] = {
        {twelve, {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}},
        {"one\r\r\ntwo\n\nfour\n", {"one", "two", "", "four"}},
        {sixty + "\n", {std::string(40, 'x')}},
        {"a\tb\x7F" "c\xC2\x85" "d\n", {"abcd"}},  // control characters, C1 included, go
    };
    for (const Case& c : cases) {
        test::ClientRoot root;
        root.write("vanto_chatmacro.txt", c.text);
        EXPECT_EQ(load_chat_macros(root.path()), c.want) << c.text;
    }
    // Forty characters, not bytes.
    std::string wide;
    for (int i = 0; i < 45; ++i) wide += "\xC3\xA9";
    EXPECT_EQ(sanitize_macro_line(wide).size(), 80u);
    test::ClientRoot root;
    root.write("vanto_chatmacro.txt", std::string("ok\n\xFF\n"));  // not UTF-8: no macros
    EXPECT_EQ(load_chat_macros(root.path()), ChatMacros{});
}

}  // namespace entry_settings_test
}  // namespace vanto::settings
