#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/opus.hpp"
#include "audio/voice_playback.hpp"
#include "platform/audio.hpp"
#include "platform/log.hpp"
#include "support/env_guard.hpp"
#include "support/voice_relay.hpp"
#include "voice/voice_net.hpp"

namespace vanto::voice {
namespace {

using namespace std::chrono_literals;

std::vector<float> voicenet_tone(std::size_t samples, float amplitude, double hz = 440.0, std::size_t from = 0) {
    std::vector<float> out(samples);
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * double(from + i) / 48000.0));
    return out;
}

// Real Opus frames of a tone, one per sequence number.
std::vector<std::vector<std::uint8_t>> voicenet_payloads(std::size_t count) {
    auto encoder = audio::OpusVoiceEncoder::create();
    std::vector<std::vector<std::uint8_t>> out;
    std::array<std::uint8_t, 1500> buffer{};
    for (std::size_t k = 0; k < count; ++k) {
        const auto frame = voicenet_tone(kVoiceFrame, 0.3f, 440.0, k * kVoiceFrame);
        const auto n = encoder->encode(frame, buffer);
        out.emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n.value_or(0)));
    }
    return out;
}

// The real decoder, with the calls the receiver made written down.
struct DecoderCalls {
    std::vector<char> calls;  // 'd' decode, 'c' conceal, 'f' error correction
};
class RecordingDecoder final : public audio::VoiceDecoder {
public:
    explicit RecordingDecoder(std::shared_ptr<DecoderCalls> calls)
        : real_(audio::OpusVoiceDecoder::create()), calls_(std::move(calls)) {}
    std::size_t decode(std::span<const std::uint8_t> p, std::span<float> out) override {
        calls_->calls.push_back('d');
        return real_->decode(p, out);
    }
    std::size_t conceal(std::span<float> out) override {
        calls_->calls.push_back('c');
        return real_->conceal(out);
    }
    std::size_t decode_fec(std::span<const std::uint8_t> p, std::span<float> out) override {
        calls_->calls.push_back('f');
        return real_->decode_fec(p, out);
    }

private:
    std::unique_ptr<audio::OpusVoiceDecoder> real_;
    std::shared_ptr<DecoderCalls> calls_;
};

class VoiceReceive : public ::testing::Test {
protected:
    VoiceReceive() {
        net.set_decoder_factory([this] { return std::make_unique<RecordingDecoder>(calls); });
    }
    VoiceDownPacket frame(std::uint16_t seq, std::uint32_t speaker = 7) {
        return VoiceDownPacket{speaker, "Ann", seq, VoiceChannel::Party, 255, payloads[seq % payloads.size()]};
    }
    std::size_t buffered(std::uint32_t speaker = 7) {
        std::lock_guard lock(playback.mutex);
        auto it = playback.speakers.find(speaker);
        return it == playback.speakers.end() ? 0 : it->second.samples.size();
    }
    bool playing(std::uint32_t speaker = 7) {
        std::lock_guard lock(playback.mutex);
        auto it = playback.speakers.find(speaker);
        return it != playback.speakers.end() && it->second.playing;
    }

    std::shared_ptr<VoiceShared> shared = std::make_shared<VoiceShared>();
    audio::VoicePlayback playback;
    VoiceNetwork net{shared, std::make_shared<MicShared>(), playback};
    std::shared_ptr<DecoderCalls> calls = std::make_shared<DecoderCalls>();
    std::vector<std::vector<std::uint8_t>> payloads = voicenet_payloads(8);
    VoiceTime t0 = VoiceTime{} + 1000s;
};

TEST_F(VoiceReceive, GapsAreConcealedOrRecoveredFromErrorCorrection) {
    struct Case {
        const char* what;
        std::uint16_t first, second;
        std::vector<char> calls_after_second;
        std::size_t appended;
    };
    const Case cases[] = {
        {"10 then 13", 10, 13, {'c', 'f', 'd'}, 2880},
        {"10 then 15", 10, 15, {'d'}, 960},
        {"65535 then 1", 65535, 1, {'f', 'd'}, 1920},
        {"10 then 11", 10, 11, {'d'}, 960},
    };
    std::uint32_t speaker = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++speaker;
        net.handle_voice(frame(c.first, speaker), true, t0);
        ASSERT_EQ(buffered(speaker), 960u);
        calls->calls.clear();
        net.handle_voice(frame(c.second, speaker), true, t0);
        EXPECT_EQ(calls->calls, c.calls_after_second);
        EXPECT_EQ(buffered(speaker) - 960, c.appended);
    }
}

TEST_F(VoiceReceive, RepeatedOrOlderFramesOnlyRefreshTheSpeaker) {
    net.handle_voice(frame(10), true, t0);
    for (std::uint16_t seq : {10, 9, 65000}) {
        calls->calls.clear();
        net.handle_voice(frame(seq), true, t0 + 1s);
        EXPECT_TRUE(calls->calls.empty()) << seq;
        EXPECT_EQ(buffered(), 960u);
    }
    std::lock_guard lock(shared->speakers_mutex);
    EXPECT_EQ(shared->speakers.at(7).heard_at, t0 + 1s);
    EXPECT_EQ(shared->speakers.at(7).name, "Ann");
    EXPECT_EQ(shared->speakers.at(7).channel, VoiceChannel::Party);
}

TEST_F(VoiceReceive, PlaybackStartsAtTheFourthFrameAndIsCutWhenItOverflows) {
    for (std::uint16_t seq = 1; seq <= 4; ++seq) {
        net.handle_voice(frame(seq), true, t0);
        EXPECT_EQ(playing(), seq == 4) << seq;
    }
    EXPECT_EQ(buffered(), 3840u);
    {
        std::lock_guard lock(playback.mutex);
        auto& b = playback.speakers.at(7);
        b.samples.assign(14000, 0.0f);
        b.playing = false;
    }
    net.handle_voice(frame(5), true, t0);
    EXPECT_EQ(buffered(), 5760u);
    EXPECT_TRUE(playing());
}

TEST_F(VoiceReceive, NothingIsDecodedWhileNotListening) {
    net.handle_voice(frame(1), false, t0);
    EXPECT_TRUE(calls->calls.empty());
    EXPECT_EQ(buffered(), 0u);
    EXPECT_EQ(net.decoder_count(), 0u);
}

TEST_F(VoiceReceive, At32SpeakersAFurtherOneIsDropped) {
    for (std::uint32_t s = 1; s <= kVoiceMostSpeakers; ++s) net.handle_voice(frame(1, s), true, t0);
    EXPECT_EQ(net.decoder_count(), kVoiceMostSpeakers);
    net.handle_voice(frame(1, 999), true, t0);
    EXPECT_EQ(net.decoder_count(), kVoiceMostSpeakers);
    EXPECT_EQ(buffered(999), 0u);
    std::lock_guard lock(shared->speakers_mutex);
    EXPECT_EQ(shared->speakers.size(), kVoiceMostSpeakers);
    EXPECT_FALSE(shared->speakers.contains(999));
}

TEST_F(VoiceReceive, SpeakerNamesLoseControlCharacters) {
    VoiceDownPacket p = frame(1);
    p.speaker_name = "A\x01n\x7Fn\xC2\x85!";
    net.handle_voice(p, true, t0);
    std::lock_guard lock(shared->speakers_mutex);
    EXPECT_EQ(shared->speakers.at(7).name, "Ann!");
}

// The network passes against a loopback relay, on a clock of the test's own.
class VoiceNetPass : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(net.start(t0));
        set_address(relay.address_text());
        set_state(7, VoiceChannel::Party);
    }
    void set_address(const std::string& text) {
        std::lock_guard lock(shared->address_mutex);
        shared->relay_address = text;
    }
    void set_state(std::uint32_t id, VoiceChannel channel, float x = 1.0f) {
        std::lock_guard lock(shared->state_mutex);
        shared->own_id = id;
        shared->own_name = "Ann";
        shared->map_id = 3;
        shared->position_x = x;
        shared->position_z = 2.0f;
        shared->channel = channel;
        shared->listen = true;
    }
    void queue_samples(const std::vector<float>& samples) {
        std::lock_guard lock(mic->queue_mutex);
        for (float v : samples) mic->queue.push_back(v);
    }
    std::chrono::milliseconds pass_at(VoiceTime t) {
        auto pause = net.pass(t);
        relay.pump(5ms);
        return pause;
    }

    test::LoopbackVoiceRelay relay;
    std::shared_ptr<VoiceShared> shared = std::make_shared<VoiceShared>();
    std::shared_ptr<MicShared> mic = std::make_shared<MicShared>();
    audio::VoicePlayback playback;
    VoiceNetwork net{shared, mic, playback};
    VoiceTime t0 = VoiceTime{} + 1000s;
};

TEST_F(VoiceNetPass, StateGoesOutOnChangeAndAboutOnceASecond) {
    pass_at(t0);
    auto states = relay.received_of<StatePacket>();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], (StatePacket{7, "Ann", 3, 1.0f, 2.0f, 0, 0, VoiceChannel::Party, true, ""}));
    for (int ms : {300, 600, 900, 1000}) pass_at(t0 + std::chrono::milliseconds(ms));
    EXPECT_EQ(relay.received_of<StatePacket>().size(), 1u);
    pass_at(t0 + 1001ms);
    EXPECT_EQ(relay.received_of<StatePacket>().size(), 2u);
    // A channel change goes at once.
    set_state(7, VoiceChannel::Guild);
    pass_at(t0 + 1006ms);
    states = relay.received_of<StatePacket>();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states.back().channel, VoiceChannel::Guild);
}

TEST_F(VoiceNetPass, AMovingCharacterSendsAtMostEvery100Ms) {
    pass_at(t0);
    for (int ms = 5; ms <= 500; ms += 5) {
        set_state(7, VoiceChannel::Party, 1.0f + static_cast<float>(ms));
        net.pass(t0 + std::chrono::milliseconds(ms));
    }
    relay.pump(20ms);
    const auto states = relay.received_of<StatePacket>();
    EXPECT_EQ(states.size(), 6u);  // the first, then at 100, 200, 300, 400 and 500 ms
}

TEST_F(VoiceNetPass, OwnIdZeroSendsNothingButStillReceives) {
    set_state(0, VoiceChannel::Party);
    shared->talk_key = true;
    queue_samples(voicenet_tone(4800, 0.3f));
    relay.set_client(net.local_port());
    relay.send(encode_voice_packet(RelayAnswerPacket{1}));
    pass_at(t0);
    pass_at(t0 + 2s);
    EXPECT_TRUE(relay.received().empty());
    std::lock_guard lock(shared->answer_mutex);
    EXPECT_EQ(shared->relay_answer_at, t0);
}

TEST_F(VoiceNetPass, PushToTalkSendsNumberedFramesFromAtMost1920Samples) {
    queue_samples(voicenet_tone(24000, 0.3f));
    shared->talk_key = true;
    pass_at(t0);
    auto ups = relay.received_of<VoiceUpPacket>();
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].sequence, 1);
    EXPECT_EQ(ups[1].sequence, 2);
    EXPECT_EQ(ups[0].own_id, 7u);
    EXPECT_EQ(ups[0].channel, VoiceChannel::Party);
    queue_samples(voicenet_tone(960 * 3 + 100, 0.3f));
    pass_at(t0 + 60ms);
    ups = relay.received_of<VoiceUpPacket>();
    ASSERT_EQ(ups.size(), 5u);
    EXPECT_EQ(ups[4].sequence, 5);
    {
        std::lock_guard lock(mic->queue_mutex);
        EXPECT_EQ(mic->queue.size(), 100u);  // the rest waits
    }
    EXPECT_TRUE(voice_active_recently(shared.get(), t0 + 60ms + 299ms));
    EXPECT_FALSE(voice_active_recently(shared.get(), t0 + 60ms + 300ms));
    EXPECT_FALSE(voice_active_recently(nullptr, t0));
}

TEST_F(VoiceNetPass, TheChannelOffSendsNoVoice) {
    set_state(7, VoiceChannel::Off);
    shared->talk_key = true;
    queue_samples(voicenet_tone(4800, 0.3f));
    pass_at(t0);
    EXPECT_TRUE(relay.received_of<VoiceUpPacket>().empty());
    EXPECT_EQ(relay.received_of<StatePacket>().size(), 1u);
}

TEST_F(VoiceNetPass, AnOpenMicrophoneSendsASpurtWithItsHeldFrame) {
    shared->open_mic = true;
    // Two frames a pass: three quiet passes, one with speech in its second
    // frame, then quiet ones.
    std::vector<std::vector<float>> passes;
    for (int k = 0; k < 3; ++k) passes.push_back(std::vector<float>(1920, 0.0f));
    std::vector<float> speech(960, 0.0f);
    const auto loud = voicenet_tone(960, 0.3f);
    speech.insert(speech.end(), loud.begin(), loud.end());
    passes.push_back(speech);
    for (int k = 0; k < 15; ++k) passes.push_back(std::vector<float>(1920, 0.0f));
    int ms = 0;
    for (const auto& samples : passes) {
        queue_samples(samples);
        pass_at(t0 + std::chrono::milliseconds(ms += 40));
    }
    const auto ups = relay.received_of<VoiceUpPacket>();
    ASSERT_EQ(ups.size(), 21u);  // the held frame, the speech, 19 after it
    for (std::size_t i = 0; i < ups.size(); ++i) EXPECT_EQ(ups[i].sequence, i + 1);
}

TEST_F(VoiceNetPass, OnlyTheRelaysPortIsHeardAndOverLongDatagramsAreLost) {
    pass_at(t0);
    net.pass(t0 + 1ms);  // takes the relay's answer to the first state
    relay.clear();
    {
        std::lock_guard lock(shared->answer_mutex);
        shared->relay_answer_at.reset();
    }
    relay.answer_states = false;
    relay.send(encode_voice_packet(RelayAnswerPacket{9}), true);
    net.pass(t0 + 10ms);
    {
        std::lock_guard lock(shared->answer_mutex);
        EXPECT_FALSE(shared->relay_answer_at.has_value());
    }
    std::vector<std::uint8_t> big = encode_voice_packet(RelayAnswerPacket{1});
    big.resize(3000, 0);
    relay.send(big);
    relay.send(encode_voice_packet(RelayAnswerPacket{2}));
    std::this_thread::sleep_for(5ms);
    net.pass(t0 + 20ms);
    {
        std::lock_guard lock(shared->answer_mutex);
        EXPECT_FALSE(shared->relay_answer_at.has_value());
    }
    net.pass(t0 + 30ms);
    std::lock_guard lock(shared->answer_mutex);
    EXPECT_EQ(shared->relay_answer_at, t0 + 30ms);
}

TEST_F(VoiceNetPass, ASilentSpeakersDecoderIsDroppedAfter30Seconds) {
    pass_at(t0);
    const auto payload = voicenet_payloads(1)[0];
    relay.send(encode_voice_packet(VoiceDownPacket{502, "Scout", 1, VoiceChannel::Party, 200, payload}));
    std::this_thread::sleep_for(5ms);
    net.pass(t0 + 10ms);
    EXPECT_EQ(net.decoder_count(), 1u);
    net.pass(t0 + 10ms + 29s);
    EXPECT_EQ(net.decoder_count(), 1u);
    net.pass(t0 + 10ms + 30s);
    EXPECT_EQ(net.decoder_count(), 0u);
}

TEST_F(VoiceNetPass, LeavingSendsOneLeaveWithTheLastId) {
    pass_at(t0);
    set_state(9, VoiceChannel::Party);
    pass_at(t0 + 10ms);
    relay.clear();
    net.finish();
    relay.pump(20ms);
    const auto leaves = relay.received_of<LeavePacket>();
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].own_id, 9u);
    EXPECT_EQ(relay.received_sizes(), (std::vector<std::size_t>{8}));
    net.finish();
    relay.pump(10ms);
    EXPECT_EQ(relay.received().size(), 1u);
}

TEST_F(VoiceNetPass, LeavingBeforeAnyStateSendsNothing) {
    set_state(0, VoiceChannel::Party);
    pass_at(t0);
    net.finish();
    relay.pump(20ms);
    EXPECT_TRUE(relay.received().empty());
}

TEST_F(VoiceNetPass, AnIpv6OnlyAddressIsRetriedEveryFiveSeconds) {
    log::Capture cap(log::Level::warn);
    set_address("[::1]:5090");
    auto count = [&] {
        const auto lines = cap.lines();
        return std::ranges::count_if(lines, [](const std::string& l) {
            return l.find("voice: bad relay address [::1]:5090") != std::string::npos;
        });
    };
    VoiceNetwork fresh{shared, mic, playback};
    ASSERT_TRUE(fresh.start(t0));
    EXPECT_EQ(fresh.pass(t0), kVoiceNoAddressPause);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(fresh.pass(t0 + 100ms), kVoiceNoAddressPause);
    EXPECT_EQ(fresh.pass(t0 + 5s), kVoiceNoAddressPause);
    EXPECT_EQ(count(), 1);
    fresh.pass(t0 + 5001ms);
    EXPECT_EQ(count(), 2);
    relay.pump(10ms);
    EXPECT_TRUE(relay.received().empty());
}

TEST_F(VoiceNetPass, ANewAddressWaitsForFiveSecondsSinceTheLastAttempt) {
    test::LoopbackVoiceRelay second;
    pass_at(t0);
    ASSERT_EQ(net.relay(), platform::UdpAddress::loopback(relay.port()));
    set_address(second.address_text());
    pass_at(t0 + 2s);
    EXPECT_EQ(net.relay(), platform::UdpAddress::loopback(relay.port()));
    EXPECT_EQ(relay.received_of<StatePacket>().size(), 2u);  // the keep-alive still goes to the old one
    pass_at(t0 + 5001ms);
    EXPECT_EQ(net.relay(), platform::UdpAddress::loopback(second.port()));
    second.pump(10ms);
    EXPECT_EQ(second.received_of<StatePacket>().size(), 1u);
}

TEST(VoiceRelayAddress, EnvironmentOrTheLoginHost) {
    struct Case {
        std::optional<std::string> env;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, "login.example:5090"},
        {"   \t ", "login.example:5090"},
        {"", "login.example:5090"},
        {"  127.0.0.1:6000 \n", "127.0.0.1:6000"},
        {"relay\xFF:1", "login.example:5090"},
    };
    for (const Case& c : cases) {
        test::ScopedEnv env("VANTO_VOICE", c.env);
        EXPECT_EQ(voice_relay_address("login.example"), c.expected) << c.env.value_or("(unset)");
    }
    const struct {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    } splits[] = {{"a:1", true, "a", 1}, {"[::1]:5090", true, "::1", 5090}, {"a", false, "", 0},
                  {"a:0", false, "", 0}, {"a:65536", false, "", 0}, {":5", false, "", 0}, {"a:+5", false, "", 0}};
    for (const auto& s : splits) {
        const auto parts = split_relay_address(s.text);
        ASSERT_EQ(parts.has_value(), s.ok) << s.text;
        if (parts) {
            EXPECT_EQ(parts->host, s.host);
            EXPECT_EQ(parts->port, s.port);
        }
    }
}

// The real thread: started, ended by the stage's stop or by the shutdown
// signal mid-stage, and the leave datagram sent once either way.
TEST(VoiceNetThread, StopOrShutdownEndsTheThreadWithOneLeave) {
    for (const bool by_signal : {false, true}) {
        SCOPED_TRACE(by_signal ? "shutdown signal" : "stop");
        test::LoopbackVoiceRelay relay;
        relay.start();
        auto shared = std::make_shared<VoiceShared>();
        {
            std::lock_guard lock(shared->address_mutex);
            shared->relay_address = relay.address_text();
        }
        {
            std::lock_guard lock(shared->state_mutex);
            shared->own_id = 44;
            shared->channel = VoiceChannel::Party;
            shared->listen = true;
        }
        platform::ShutdownSignal shutdown;
        std::thread t([shared, &shutdown] { run_voice_network(shared, shutdown); });
        const auto until = std::chrono::steady_clock::now() + 2s;
        while (relay.received_of<StatePacket>().empty() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        ASSERT_FALSE(relay.received_of<StatePacket>().empty());
        while (true) {
            std::lock_guard lock(shared->answer_mutex);
            if (shared->relay_answer_at || std::chrono::steady_clock::now() > until) break;
        }
        if (by_signal) shutdown.raise();
        else shared->stop = true;
        const auto stopped = std::chrono::steady_clock::now();
        t.join();
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, 200ms);
        // The relay reads on its own thread: wait for the leave, then for any second one.
        const auto leave_until = std::chrono::steady_clock::now() + 5s;
        while (relay.received_of<LeavePacket>().empty() && std::chrono::steady_clock::now() < leave_until)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(20ms);
        const auto leaves = relay.received_of<LeavePacket>();
        ASSERT_EQ(leaves.size(), 1u);
        EXPECT_EQ(leaves[0].own_id, 44u);
        std::lock_guard lock(shared->answer_mutex);
        EXPECT_TRUE(shared->relay_answer_at.has_value());
    }
}

}  // namespace
}  // namespace vanto::voice
