#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "audio/voice_playback.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "support/env_guard.hpp"
#include "voice/mic.hpp"
#include "voice/voice.hpp"

namespace vanto::voice {
namespace {

using namespace std::chrono_literals;

// The voice update over a game state of the test's own, with a thread starter
// that records instead of starting.
class VoiceUpdate : public ::testing::Test {
protected:
    VoiceUpdate() {
        state.own_id = 42;
        state.own_actor.label = "Ann";
        state.own_actor.position = {10.0f, 3.0f, -7.5f};
        state.map_id = 5;
        state.club.club_id = 9;
        mic_shared()->wanted = false;
    }
    ~VoiceUpdate() override {
        end_voice_session(ui);
        mic_shared()->wanted = false;
    }
    void update(bool talk, VoiceTime now) {
        update_voice_session(state, ui, "login.host", talk, now, [this](std::shared_ptr<VoiceShared> s) {
            started.push_back(std::move(s));
            return start_result;
        });
    }
    settings::VoiceSettings& choices() { return state.settings.voice_panel.settings; }

    game::GameState state;
    VoiceUiState ui;
    std::vector<std::shared_ptr<VoiceShared>> started;
    bool start_result = true;
    test::ScopedEnv no_relay{"VANTO_VOICE", std::nullopt};
    VoiceTime t0 = VoiceTime{} + 1000s;
};

TEST_F(VoiceUpdate, TheFirstUpdateStartsTheThreadAndWritesTheState) {
    choices().channel = 3;
    choices().friend_name = "Bo";
    update(false, t0);
    ASSERT_EQ(started.size(), 1u);
    ASSERT_EQ(started[0], ui.voice);
    VoiceShared& s = *ui.voice;
    EXPECT_EQ(s.relay_address, "login.host:5090");
    EXPECT_EQ(s.own_id, 42u);
    EXPECT_EQ(s.own_name, "Ann");
    EXPECT_EQ(s.position_x, 10.0f);
    EXPECT_EQ(s.position_z, -7.5f);
    EXPECT_EQ(s.map_id, 5u);
    EXPECT_EQ(s.club_id, 9u);
    EXPECT_EQ(s.party_key, 0u);  // no party
    EXPECT_EQ(s.channel, VoiceChannel::Guild);
    EXPECT_EQ(s.friend_name, "");  // only on the Friend channel
    EXPECT_TRUE(s.listen);
    update(false, t0 + 20ms);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(VoiceUpdate, AFriendChannelWithoutAFriendBecomesParty) {
    choices().channel = 4;
    choices().friend_name.clear();
    update(false, t0);
    EXPECT_EQ(choices().channel, 2);
    EXPECT_EQ(ui.voice->channel, VoiceChannel::Party);
    choices().channel = 4;
    choices().friend_name = "Bo";
    update(false, t0);
    EXPECT_EQ(ui.voice->channel, VoiceChannel::Friend);
    EXPECT_EQ(ui.voice->friend_name, "Bo");
}

TEST_F(VoiceUpdate, AThreadThatCannotStartIsWarnedOnceAndNotRetried) {
    log::Capture cap(log::Level::warn);
    start_result = false;
    update(false, t0);
    update(false, t0 + 20ms);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_NE(ui.voice, nullptr);
    const auto lines = cap.lines();
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) {
                  return l.find("voice: the network thread could not start") != std::string::npos;
              }),
              1);
}

TEST_F(VoiceUpdate, TheMicrophoneIsWantedWhileUsed) {
    start_result = true;
    struct Step {
        const char* what;
        bool mic_on, menu_open, talk;
        std::chrono::milliseconds at;
        bool wanted;
    };
    // One stage's frames in order: push-to-talk keeps the microphone 15 s.
    const Step steps[] = {
        {"nothing yet", false, false, false, 0ms, false},
        {"menu open before any push", false, true, false, 10ms, true},
        {"menu closed", false, false, false, 20ms, false},
        {"push-to-talk", false, false, true, 30ms, true},
        {"14.9 s after", false, false, false, 30ms + 14900ms, true},
        {"15 s after", false, false, false, 30ms + 15000ms, false},
        {"15 s after with the menu open", false, true, false, 30ms + 15000ms, true},
        {"microphone on", true, false, false, 60s, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ui.mic_on = s.mic_on;
        ui.menu_open = s.menu_open;
        update(s.talk, t0 + s.at);
        EXPECT_EQ(mic_shared()->wanted.load(), s.wanted);
        EXPECT_EQ(ui.voice->talk_key.load(), s.talk);
        EXPECT_EQ(ui.voice->open_mic.load(), s.mic_on);
    }
}

TEST_F(VoiceUpdate, VoicesOffDropsEveryPlayingSpeaker) {
    audio::VoicePlayback& playback = audio::voice_playback();
    const std::vector<float> samples(4000, 0.1f);
    audio::feed_speaker(playback, 77, samples, 255, t0);
    update(false, t0);
    {
        std::lock_guard lock(playback.mutex);
        EXPECT_TRUE(playback.speakers.contains(77));
    }
    choices().listen = false;
    update(false, t0 + 20ms);
    EXPECT_FALSE(ui.voice->listen);
    std::lock_guard lock(playback.mutex);
    EXPECT_TRUE(playback.speakers.empty());
}

TEST_F(VoiceUpdate, EndingTheSessionStopsTheThreadAndTheMicrophone) {
    ui.mic_on = true;
    update(false, t0);
    const std::shared_ptr<VoiceShared> kept = ui.voice;
    EXPECT_TRUE(mic_shared()->wanted);
    end_voice_session(ui);
    EXPECT_TRUE(kept->stop);
    EXPECT_EQ(ui.voice, nullptr);
    EXPECT_FALSE(mic_shared()->wanted);
}

}  // namespace
}  // namespace vanto::voice
