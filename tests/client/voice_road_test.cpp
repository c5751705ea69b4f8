#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <deque>
#include <fstream>
#include <mutex>
#include <numbers>
#include <thread>

#include "audio/opus.hpp"
#include "audio/voice_playback.hpp"
#include "client/frame_road.hpp"
#include "game/name_plates.hpp"
#include "platform/audio.hpp"
#include "support/voice_relay.hpp"
#include "support/world_messages.hpp"
#include "voice/mic.hpp"
#include "voice/proto.hpp"

namespace vanto::client {
namespace {

using namespace std::chrono_literals;
using VoiceRoadClock = std::chrono::steady_clock;

constexpr std::uint32_t kVoiceRoadEchoId = 0x511;

// The first channel of what the sound device plays, read through the output tap.
struct VoiceRoadTap {
    std::mutex mutex;
    std::vector<float> left;  // the first channel since clear_tap()
    std::uint32_t rate = 0;
};

float voice_road_tone(const std::vector<float>& x, std::uint32_t rate, double hz) {
    std::complex<double> sum;
    for (std::size_t n = 0; n < x.size(); ++n)
        sum += static_cast<double>(x[n]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
    return static_cast<float>(2.0 * std::abs(sum) / static_cast<double>(x.size()));
}

class VoiceRoad : public FrameRoad {
protected:
    test::LoopbackVoiceRelay relay;
    std::optional<test::ScopedEnv> voice_env;
    std::shared_ptr<VoiceRoadTap> tap = std::make_shared<VoiceRoadTap>();

    void SetUp() override {
        FrameRoad::SetUp();
        relay.start();
        voice_env.emplace("VANTO_VOICE", "  " + relay.address_text() + " ");
        std::shared_ptr<VoiceRoadTap> t = tap;
        platform::audio::set_output_tap([t](std::span<const std::byte> bytes, const platform::audio::OutputConfig& c) {
            using platform::audio::SampleFormat;
            const std::size_t width = platform::audio::bytes_per_sample(c.format);
            const std::size_t n = bytes.size() / width;
            std::lock_guard lock(t->mutex);
            t->rate = c.rate;
            for (std::size_t i = 0; i < n; i += c.channels) {
                const std::byte* at = bytes.data() + width * i;
                float v = 0;
                if (c.format == SampleFormat::f32) {
                    std::memcpy(&v, at, 4);
                } else if (c.format == SampleFormat::s16) {
                    std::int16_t x;
                    std::memcpy(&x, at, 2);
                    v = static_cast<float>(x) / 32768.0f;
                } else if (c.format == SampleFormat::u16) {
                    std::uint16_t x;
                    std::memcpy(&x, at, 2);
                    v = (static_cast<float>(x) - 32768.0f) / 32768.0f;
                } else if (c.format == SampleFormat::s32) {
                    std::int32_t x;
                    std::memcpy(&x, at, 4);
                    v = static_cast<float>(static_cast<double>(x) / 2147483648.0);
                }
                t->left.push_back(v);
            }
        });
    }
    void TearDown() override {
        platform::audio::set_output_tap(nullptr);
        FrameRoad::TearDown();
    }
    // Frames on the shell's clock while the voice threads run on real time.
    bool frames_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 3s) {
        const auto until = VoiceRoadClock::now() + limit;
        while (VoiceRoadClock::now() < until) {
            redraw();
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return done();
    }
    void frames_for(std::chrono::milliseconds time) {
        frames_until([] { return false; }, time);
    }
    void talk_key(bool down) {
        send(platform::event::KeyboardInput{SDL_SCANCODE_GRAVE,
                                            down ? platform::ElementState::pressed : platform::ElementState::released,
                                            false});
    }
    void clear_tap() {
        std::lock_guard lock(tap->mutex);
        tap->left.clear();
    }
    // The loudest the tone was in any 2048-sample window since clear_tap().
    float loudest(double hz) {
        std::lock_guard lock(tap->mutex);
        float most = 0;
        for (std::size_t at = 0; at + 2048 <= tap->left.size(); at += 512)
            most = std::max(most, voice_road_tone(std::vector<float>(tap->left.begin() + static_cast<std::ptrdiff_t>(at),
                                                                     tap->left.begin() + static_cast<std::ptrdiff_t>(at + 2048)),
                                                  tap->rate, hz));
        return most;
    }
};

TEST_F(VoiceRoad, TheRelayHearsThePlayerAndOtherVoicesPlay) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    // The state datagram: who and where, on the Party channel, listening.
    ASSERT_TRUE(frames_until([&] {
        for (const auto& s : relay.received_of<voice::StatePacket>())
            if (s.own_id == state().own_id) return true;
        return false;
    }));
    const voice::StatePacket sent = relay.received_of<voice::StatePacket>().back();
    EXPECT_EQ(sent.own_id, state().own_id);
    EXPECT_NE(sent.own_id, 0u);
    EXPECT_EQ(sent.own_name, state().own_actor.label);
    EXPECT_EQ(sent.map_id, state().map_id);
    EXPECT_EQ(sent.position_x, state().own_actor.position.x);
    EXPECT_EQ(sent.position_z, state().own_actor.position.z);
    EXPECT_EQ(sent.channel, voice::VoiceChannel::Party);
    EXPECT_TRUE(sent.listen);
    EXPECT_TRUE(relay.received_of<voice::VoiceUpPacket>().empty());

    // The echoing player stands beside the own character.
    const math::Vec3 own = state().own_actor.position;
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = kVoiceRoadEchoId, .map_id = peer.script.map_id, .name = "Echo",
                                          .position = {own.x + 5, own.y, own.z}}));
    ASSERT_TRUE(frames_until([&] { return state().player_map.contains(kVoiceRoadEchoId); }));
    relay.set_echo(test::RelaySpeaker{kVoiceRoadEchoId, "Echo", voice::VoiceChannel::Party, 255});

    // Holding the key left of "1" sends the microphone's frames (the dummy
    // driver's silence); the relay echoes them back as Echo's.
    talk_key(true);
    ASSERT_TRUE(frames_until([&] { return relay.received_of<voice::VoiceUpPacket>().size() >= 10; }, 5s));
    const auto ups = relay.received_of<voice::VoiceUpPacket>();
    EXPECT_EQ(ups.front().own_id, state().own_id);
    EXPECT_EQ(ups.front().channel, voice::VoiceChannel::Party);
    const auto* speakers = state().services.find<game::SpeakingPlayers>();
    ASSERT_NE(speakers, nullptr);
    EXPECT_TRUE(speakers->speaking(state(), state().own_id));
    EXPECT_TRUE(frames_until([&] { return speakers->speaking(state(), kVoiceRoadEchoId); }));
    talk_key(false);

    // Echo says a 440 Hz phrase: the device plays it, the game's own sound ducks.
    auto encoder = audio::OpusVoiceEncoder::create();
    std::array<std::uint8_t, 1500> buffer{};
    clear_tap();
    float least_duck = 1.0f;
    bool heard_speaking = false;
    for (std::uint16_t k = 0; k < 50; ++k) {
        std::array<float, 960> frame{};
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = 0.4f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * double(k * 960 + i) / 48000.0));
        const auto n = encoder->encode(frame, buffer);
        ASSERT_TRUE(n.has_value());
        relay.send(voice::encode_voice_packet(voice::VoiceDownPacket{
            kVoiceRoadEchoId, "Echo", static_cast<std::uint16_t>(1000 + k), voice::VoiceChannel::Party, 255,
            std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*n))}));
        std::this_thread::sleep_for(20ms);
        if (k % 4 == 0) redraw();
        {
            audio::VoicePlayback& voice = audio::voice_playback();
            std::lock_guard lock(voice.mutex);
            least_duck = std::min(least_duck, voice.duck_level);
        }
        heard_speaking = heard_speaking || speakers->speaking(state(), kVoiceRoadEchoId);
    }
    frames_for(300ms);
    EXPECT_GT(loudest(440.0), 0.1f);
    EXPECT_LT(least_duck, 0.9f);
    EXPECT_TRUE(heard_speaking);
}

TEST_F(VoiceRoad, TypingInTheChatSendsNoVoice) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    ASSERT_TRUE(frames_until([&] { return !relay.received_of<voice::StatePacket>().empty(); }));
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    relay.clear();
    talk_key(true);
    // The keep-alive goes out once a second, so holding the key until it
    // arrives spans more than half a second of would-be speech.
    EXPECT_TRUE(frames_until([&] { return !relay.received_of<voice::StatePacket>().empty(); }, 5s));
    frames_for(600ms);
    talk_key(false);
    EXPECT_TRUE(relay.received_of<voice::VoiceUpPacket>().empty());
}

// The saved microphone of the first entry reaches the microphone once the
// voice feature is there, and so does a later reading through its service;
// the saved volume and ducking reach the voice playback.
TEST_F(VoiceRoad, TheSavedMicrophoneAndVolumeReachTheDevices) {
    {
        std::ofstream out(dir.path() / "vanto_voice.ini");
        out << "device=USB Mic\nvolume=150\nduck=0\n";
    }
    {
        const auto mic = voice::mic_shared();
        std::lock_guard lock(mic->device_mutex);
        mic->device_name.reset();
    }
    ASSERT_NO_FATAL_FAILURE(enter_game());
    {
        const auto mic = voice::mic_shared();
        std::lock_guard lock(mic->device_mutex);
        EXPECT_EQ(mic->device_name, "USB Mic");
    }
    {
        audio::VoicePlayback& voice = audio::voice_playback();
        std::lock_guard lock(voice.mutex);
        EXPECT_FLOAT_EQ(voice.gain, 1.5f);
        EXPECT_EQ(voice.duck, 0);
    }
    {
        std::ofstream out(dir.path() / "vanto_voice.ini");
        out << "device=Headset\n";
    }
    auto* output = state().services.find<game::VoiceOutput>();
    ASSERT_NE(output, nullptr);
    game::hand_voice_panel(game::read_voice_panel(dir.path()), *output);
    {
        const auto mic = voice::mic_shared();
        std::lock_guard lock(mic->device_mutex);
        EXPECT_EQ(mic->device_name, "Headset");
    }
    audio::set_voice_output_gain(1.0f, 1);
}

}  // namespace
}  // namespace vanto::client
