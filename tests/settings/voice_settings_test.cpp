// vanto_voice.ini as the voice controls write it: the seven lines in their
// order, read back to the same record.
#include "settings/voice_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/client_root.hpp"

namespace vanto::settings {
namespace voice_settings_test {

TEST(VoiceSettingsWriter, DefaultsGiveTheSevenLines) {
    EXPECT_EQ(format_voice_settings(VoiceSettings{}),
              "channel=2\r\nlisten=1\r\nfriend=\r\ndevice=\r\nasked=0\r\nvolume=100\r\nduck=1\r\n");
}

TEST(VoiceSettingsWriter, EveryExtremeReadsBackTheSame) {
    auto with = [](auto change) {
        VoiceSettings s;
        change(s);
        return s;
    };
    const VoiceSettings cases[] = {
        {},
        with([](VoiceSettings& s) { s.channel = 4; s.friend_name = "Mira"; }),
        with([](VoiceSettings& s) { s.volume = 0; s.listen = false; s.duck = false; }),
        with([](VoiceSettings& s) { s.volume = 200; s.asked = true; }),
        with([](VoiceSettings& s) { s.channel = 1; s.device = "USB Mic (2) = left"; }),
        with([](VoiceSettings& s) { s.channel = 3; s.friend_name = "Ærin"; s.device = "Mikrofon «A»"; }),
        // Blank ends and quotes survive the reader's trimming.
        with([](VoiceSettings& s) { s.device = " USB Mic "; s.friend_name = "\xE3\x80\x80Mira"; }),
        with([](VoiceSettings& s) { s.device = "\"Studio\""; s.friend_name = "\"Bo"; }),
        with([](VoiceSettings& s) { s.device = "Mic \""; s.friend_name = " "; }),
    };
    for (const VoiceSettings& c : cases) {
        test::ClientRoot root;
        ASSERT_TRUE(write_voice_settings(root.path() / kVoiceFileName, c));
        EXPECT_EQ(load_voice_settings(root.path()), c) << format_voice_settings(c);
        EXPECT_EQ(read_voice_settings_text(format_voice_settings(c)), c);
    }
}

TEST(VoiceSettingsWriter, ControlCharactersOfNamesAreDropped) {
    VoiceSettings s;
    s.channel = 4;
    s.friend_name = "Mi\r\nvolume=0\nra\x7f";
    s.device = "USB\r\nasked=1\tMic\xc2\x85";
    const std::string text = format_voice_settings(s);
    EXPECT_EQ(text, "channel=4\r\nlisten=1\r\nfriend=Mivolume=0ra\r\ndevice=USBasked=1Mic\r\nasked=0\r\n"
                    "volume=100\r\nduck=1\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    const VoiceSettings back = read_voice_settings_text(text);
    EXPECT_EQ(back.volume, 100u);
    EXPECT_FALSE(back.asked);
    EXPECT_EQ(back.friend_name, "Mivolume=0ra");
}

// Only names that need it are quoted: the usual file stays as it was.
TEST(VoiceSettingsWriter, OnlyNamesWithBlankEndsOrALeadingQuoteAreQuoted) {
    VoiceSettings s;
    s.device = " USB Mic ";
    s.friend_name = "Mira Vale";
    const std::string text = format_voice_settings(s);
    EXPECT_NE(text.find("\r\ndevice=\" USB Mic \"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nfriend=Mira Vale\r\n"), std::string::npos) << text;
    // A hand-written line keeps reading as before: blanks around the value go.
    EXPECT_EQ(read_voice_settings_text("device =  USB Mic \r\n").device, "USB Mic");
}

}  // namespace voice_settings_test
}  // namespace vanto::settings
