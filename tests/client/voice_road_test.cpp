#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>
#include <thread>

#include <SDL2/SDL.h>
#include <SDL2/SDL_audio.h>

#include "audio/opus.hpp"
#include "audio/voice_playback.hpp"
#include "client/app.hpp"
#include "client/entry.hpp"
#include "client/frame_road.hpp"
#include "game/name_plates.hpp"
#include "platform/audio.hpp"
#include "social/social.hpp"
#include "support/friend_messages.hpp"
#include "support/own_process.hpp"
#include "support/voice_relay.hpp"
#include "support/world_messages.hpp"
#include "voice/mic.hpp"
#include "voice/proto.hpp"
#include "voice/mic_prompt.hpp"
#include "voice/voice.hpp"
#include "voice/voice_controls.hpp"
#include "voice/voice_panel.hpp"
#include "voice/voice_threads.hpp"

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
    std::optional<platform::audio::OutputConfig> config;  // the stream's, once it played
};

// One sample of a device buffer in the stream's format, as a value in -1..1.
void voice_road_put(std::byte* at, platform::audio::SampleFormat format, double v) {
    using platform::audio::SampleFormat;
    if (format == SampleFormat::f32) {
        const float x = static_cast<float>(v);
        std::memcpy(at, &x, 4);
    } else if (format == SampleFormat::s16) {
        const auto x = static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32768.0), -32768, 32767));
        std::memcpy(at, &x, 2);
    } else if (format == SampleFormat::u16) {
        const auto x = static_cast<std::uint16_t>(std::clamp<long>(std::lround(32768.0 + v * 32768.0), 0, 65535));
        std::memcpy(at, &x, 2);
    } else if (format == SampleFormat::s32) {
        const auto x = static_cast<std::int32_t>(
            std::clamp<long long>(std::llround(v * 2147483648.0), -2147483648LL, 2147483647LL));
        std::memcpy(at, &x, 4);
    }
}

float voice_road_get(const std::byte* at, platform::audio::SampleFormat format) {
    using platform::audio::SampleFormat;
    float v = 0;
    if (format == SampleFormat::f32) {
        std::memcpy(&v, at, 4);
    } else if (format == SampleFormat::s16) {
        std::int16_t x;
        std::memcpy(&x, at, 2);
        v = static_cast<float>(x) / 32768.0f;
    } else if (format == SampleFormat::u16) {
        std::uint16_t x;
        std::memcpy(&x, at, 2);
        v = (static_cast<float>(x) - 32768.0f) / 32768.0f;
    } else if (format == SampleFormat::s32) {
        std::int32_t x;
        std::memcpy(&x, at, 4);
        v = static_cast<float>(static_cast<double>(x) / 2147483648.0);
    }
    return v;
}

// The microphone hears a square wave of RMS 0.1 in the device's own format,
// where the dummy driver would capture silence.
void voice_road_feed_tenth() {
    platform::audio::set_input_feed([](std::span<std::byte> bytes, const platform::audio::InputConfig& c) {
        const std::size_t width = platform::audio::bytes_per_sample(c.format);
        const std::size_t channels = std::max<std::size_t>(c.channels, 1);
        for (std::size_t i = 0, n = bytes.size() / width; i < n; ++i)
            voice_road_put(bytes.data() + width * i, c.format, (i / channels) % 2 == 0 ? 0.1 : -0.1);
    });
}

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
            const std::size_t width = platform::audio::bytes_per_sample(c.format);
            const std::size_t n = bytes.size() / width;
            std::lock_guard lock(t->mutex);
            t->rate = c.rate;
            t->config = c;
            for (std::size_t i = 0; i < n; i += c.channels) t->left.push_back(voice_road_get(bytes.data() + width * i, c.format));
        });
    }
    void TearDown() override {
        platform::audio::set_output_tap(nullptr);
        platform::audio::set_input_feed(nullptr);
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

// Closing the window in the middle of the stage: the clean end gives the
// voice threads their time before the audio subsystem stops, so the relay
// hears one leave with the character's id and the microphone is closed. The
// quit raises the process's shutdown signal, so the road runs in a process
// of its own.
TEST_F(VoiceRoad, TheCleanQuitSendsOneLeaveBeforeTheAudioStops) {
    test::in_own_process([&] {
        ASSERT_NO_FATAL_FAILURE(enter_game());
        const std::uint32_t own = state().own_id;
        ASSERT_NE(own, 0u);
        ASSERT_TRUE(frames_until([&] {
            for (const auto& s : relay.received_of<voice::StatePacket>())
                if (s.own_id == own) return true;
            return false;
        }, 60s));
        // Speaking: the microphone's thread holds a capture stream at the quit.
        talk_key(true);
        ASSERT_TRUE(frames_until([&] { return voice::mic_shared()->running.load(); }, 60s));
        send(platform::event::CloseRequested{});
        ASSERT_TRUE(loop.exiting());
        stop_device_threads();
        EXPECT_EQ(voice::voice_threads_running(), 0u);
        EXPECT_FALSE(voice::mic_shared()->running.load());
        // A datagram of the test's own after the quit: what the client sent
        // before it is in the relay's record once it is.
        constexpr std::uint32_t kAfterTheQuit = 0xC0FFEE;
        auto socket = platform::UdpSocket::bind_loopback();
        ASSERT_TRUE(socket);
        const auto marker = voice::encode_voice_packet(voice::StatePacket{.own_id = kAfterTheQuit});
        ASSERT_EQ(socket->send_to(marker, platform::UdpAddress::loopback(relay.port())).status,
                  platform::IoResult::Status::ok);
        const auto until = VoiceRoadClock::now() + 60s;
        const auto marked = [&] {
            for (const auto& s : relay.received_of<voice::StatePacket>())
                if (s.own_id == kAfterTheQuit) return true;
            return false;
        };
        while (!marked() && VoiceRoadClock::now() < until) std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(marked());
        EXPECT_EQ(relay.received_of<voice::LeavePacket>(), std::vector<voice::LeavePacket>{voice::LeavePacket{own}});
    });
}

// The clean end's wait for the voice threads, on its own: a voice thread
// still finishing its pass when the quit comes (a relay that answers slowly:
// its last datagram is read 80 ms after the shutdown signal) ends before the
// audio subsystem stops under it, and none runs once the clean end is done.
// On the quit road above the sound thread's own closing takes longer than
// that wait, so the road alone cannot tell whether the wait is there; here no
// sound thread runs. The quit raises the process's shutdown signal, so this
// runs in a process of its own.
TEST(VoiceQuit, AVoiceThreadFinishingItsPassEndsBeforeTheAudioStops) {
    test::in_own_process([] {
        ASSERT_TRUE(platform::audio::start_audio_subsystem());
        // Shared with the thread, which may outlive this body when it fails.
        const auto audio_up_at_its_end = std::make_shared<std::atomic<bool>>(false);
        voice::spawn_voice_thread("voice net", [audio_up_at_its_end] {
            platform::process_shutdown().wait();
            std::this_thread::sleep_for(80ms);
            *audio_up_at_its_end = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        });
        ASSERT_EQ(voice::voice_threads_running(), 1u);
        const auto before = VoiceRoadClock::now();
        stop_device_threads();
        EXPECT_EQ(voice::voice_threads_running(), 0u);
        EXPECT_TRUE(audio_up_at_its_end->load());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        // The wait is bounded: a thread that never ends would hold the quit
        // for voice::kVoiceQuitWait and no longer.
        EXPECT_LT(VoiceRoadClock::now() - before, 10s);
    });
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

// The voice group's controls and menu, reached by clicks through the frame.
class VoiceControlsRoad : public VoiceRoad {
protected:
    voice::VoiceFeature& feature() {
        auto* f = dynamic_cast<voice::VoiceFeature*>(state().services.find<game::SpeakingPlayers>());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    voice::VoiceUiState& ui() { return feature().ui(); }
    hud::HudTopLayout group() {
        const auto size = interface_size();
        return hud::compute_hud_top_layout(stage_frame()->hud_view(), size[0], size[1]);
    }
    voice::VoiceScreen screen() {
        const auto size = interface_size();
        voice::VoiceScreen s;
        s.view = stage_frame()->hud_view();
        s.width = size[0];
        s.height = size[1];
        if (const auto* social = dynamic_cast<const social::SocialFeature*>(state().services.find<game::FriendList>()))
            s.friends = &social->friends().friends;
        return s;
    }
    // The first row of a kind (and channel) in the menu as it stands.
    std::optional<ui::UiRect> row(voice::VoiceRowKind kind, std::uint8_t channel = 0) {
        voice::VoiceMenu menu;
        voice::layout_voice_menu(state(), ui(), screen(), menu);
        for (const voice::VoiceMenuRow& r : menu)
            if (r.kind == kind && r.channel == channel) return r.rect;
        return std::nullopt;
    }
    std::string file() {
        std::ifstream in(dir.path() / "vanto_voice.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool file_has(std::string_view line) { return file().find(std::string(line) + "\r\n") != std::string::npos; }
    // The group drawn alone from a copy of its state, so a picture holds still;
    // `voice_now` is the instant the voice threads' stamps are read against.
    ui::UiDrawList still_panel(const voice::VoiceUiState& still, VoiceRoadClock::time_point voice_now) {
        voice::VoiceFrame frame;
        frame.screen = screen();
        frame.now = client->shell->clock.now();
        voice::VoicePanelScratch scratch;
        ui::UiDrawList l;
        voice::draw_voice_panel(l, *client->fonts, state(), still, frame, voice_now, scratch);
        return l;
    }
    void press_at(float x, float y) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        redraw();
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::pressed});
        redraw();
    }
    void release_at(float x, float y) {
        send(platform::event::CursorMoved{x * scale(), y * scale()});
        send(platform::event::MouseInput{platform::MouseButton::left, platform::ElementState::released});
        redraw();
    }
};

TEST_F(VoiceControlsRoad, TheButtonsAndTheMenuChangeTheChoices) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    std::filesystem::remove(dir.path() / "vanto_voice.ini");
    ASSERT_TRUE(frames_until([&] { return !relay.received_of<voice::StatePacket>().empty(); }));
    const hud::HudTopLayout g = group();

    // The microphone: on with the channel's name, off again; the file is not written.
    click(g.microphone);
    EXPECT_TRUE(ui().mic_on);
    EXPECT_EQ(ui().status_text, "Mic on: Party hears you when you speak");
    EXPECT_TRUE(shows("Mic on: Party hears you when you speak"));
    click(g.microphone);
    EXPECT_FALSE(ui().mic_on);
    EXPECT_EQ(ui().status_text, "Mic off");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "vanto_voice.ini"));

    // The channel box opens the menu; "Talk to: Guild" goes to the relay at once.
    click(g.channel);
    ASSERT_TRUE(ui().menu_open);
    relay.clear();
    const auto guild = row(voice::VoiceRowKind::talk_to, 3);
    ASSERT_TRUE(guild);
    click(*guild);
    EXPECT_FALSE(ui().menu_open);
    EXPECT_EQ(state().settings.voice_panel.settings.channel, 3);
    EXPECT_TRUE(file_has("channel=3"));
    EXPECT_TRUE(frames_until([&] {
        for (const auto& p : relay.received_of<voice::StatePacket>())
            if (p.channel == voice::VoiceChannel::Guild) return true;
        return false;
    }));
    click(g.microphone);
    EXPECT_EQ(ui().status_text, "Mic on: Guild hears you when you speak");
    // The dummy driver's default microphone opens.
    const auto mic = voice::mic_shared();
    EXPECT_TRUE(frames_until([&] { return mic->running.load(); }, 5s));
    {
        std::lock_guard lock(mic->error_mutex);
        EXPECT_EQ(mic->error_text, std::nullopt);
    }
    click(g.microphone);

    // The voices: muted, written, and the relay hears listen 0.
    relay.clear();
    click(g.speaker);
    EXPECT_FALSE(state().settings.voice_panel.settings.listen);
    EXPECT_EQ(ui().status_text, "Voices muted");
    EXPECT_TRUE(file_has("listen=0"));
    EXPECT_TRUE(frames_until([&] {
        for (const auto& p : relay.received_of<voice::StatePacket>())
            if (!p.listen) return true;
        return false;
    }));

    // With the menu open the same release toggles the voices and closes the menu.
    click(g.channel);
    ASSERT_TRUE(ui().menu_open);
    click(g.speaker);
    EXPECT_TRUE(state().settings.voice_panel.settings.listen);
    EXPECT_EQ(ui().status_text, "Voices on");
    EXPECT_FALSE(ui().menu_open);

    // The microphone row opens the list, "‹ Back" returns; a release far away closes.
    click(g.channel);
    const auto mic_row = row(voice::VoiceRowKind::microphone);
    ASSERT_TRUE(mic_row);
    click(*mic_row);
    EXPECT_TRUE(ui().device_list_open);
    const auto back = row(voice::VoiceRowKind::back);
    ASSERT_TRUE(back);
    click(*back);
    EXPECT_FALSE(ui().device_list_open);
    EXPECT_TRUE(ui().menu_open);
    const auto size = interface_size();
    click_at(static_cast<float>(size[0]) - 20, static_cast<float>(size[1]) / 2);
    EXPECT_FALSE(ui().menu_open);

    // A new entry reads the channel and the voices back.
    const game::VoicePanel again = game::read_voice_panel(dir.path());
    EXPECT_EQ(again.settings.channel, 3);
    EXPECT_TRUE(again.settings.listen);
}

// The choices made by clicks are what the next run of the program starts
// with: a new game-stage entry reads the file back and tells the relay.
TEST_F(VoiceControlsRoad, TheNextEntryStartsWithTheSavedChoices) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    ASSERT_TRUE(frames_until([&] { return !relay.received_of<voice::StatePacket>().empty(); }));
    const hud::HudTopLayout g = group();
    click(g.channel);
    ASSERT_TRUE(ui().menu_open);
    const auto guild = row(voice::VoiceRowKind::talk_to, 3);
    ASSERT_TRUE(guild);
    click(*guild);
    click(g.speaker);
    ASSERT_TRUE(file_has("channel=3"));
    ASSERT_TRUE(file_has("listen=0"));

    // The program ends and starts again on the same folder.
    frame.reset();
    client.reset();
    relay.clear();
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    EXPECT_EQ(state().settings.voice_panel.settings.channel, 3);
    EXPECT_FALSE(state().settings.voice_panel.settings.listen);
    ASSERT_TRUE(frames_until([&] {
        for (const auto& p : relay.received_of<voice::StatePacket>())
            if (p.own_id == state().own_id) return true;
        return false;
    }));
    const voice::StatePacket first = relay.received_of<voice::StatePacket>().front();
    EXPECT_EQ(first.channel, voice::VoiceChannel::Guild);
    EXPECT_FALSE(first.listen);
    EXPECT_FALSE(ui().mic_on);  // the microphone is never kept on
}

TEST_F(VoiceControlsRoad, PressesAndHoldsTakeThePointerOnlyOverAControl) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    const hud::HudTopLayout g = group();
    const float mx = g.microphone.left + 15, my = g.microphone.top + 15;
    press_at(mx, my);
    // Held over the control: the pointer stays the group's, nothing changes.
    EXPECT_FALSE(ui().mic_on);
    // Released elsewhere: nothing acts.
    release_at(g.channel.right + 200, my + 200);
    EXPECT_FALSE(ui().mic_on);
    EXPECT_FALSE(ui().menu_open);

    // The chat line being edited hides the group: a click on the button does nothing.
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(state().chat.editing);
    click(g.microphone);
    EXPECT_FALSE(ui().mic_on);
    key(SDL_SCANCODE_ESCAPE);
}

// The group's pictures: the menu with two friends to call, volume 120 % and
// ducking on; the microphone list of three devices; a friend's name too long
// for the channel box.
TEST_F(VoiceControlsRoad, TheGroupAndItsMenuAsPictures) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
    for (const char* name : {"Mira", "Bram"})
        peer.send(test::PeerRole::game, test::friends::friend_entry(name, 1, 20, true, 0));
    const hud::HudTopLayout g = group();
    click(g.channel);
    ASSERT_TRUE(ui().menu_open);
    ASSERT_TRUE(frames_until([&] { return row(voice::VoiceRowKind::call_friend).has_value(); }));
    const auto volume = row(voice::VoiceRowKind::volume);
    ASSERT_TRUE(volume);
    const voice::VoiceVolumeBoxes boxes = voice::voice_volume_boxes(*volume);
    click(boxes.plus);
    click(boxes.plus);
    ASSERT_EQ(state().settings.voice_panel.settings.volume, 120u);
    // The pictures hold still: the microphone running, hearing a steady
    // level of 0.1 (v about 0.77: the meter three quarters full, in green).
    voice_road_feed_tenth();
    const auto mic = voice::mic_shared();
    ASSERT_TRUE(frames_until([&] { return mic->running.load() && std::fabs(mic->level.load() - 0.1f) < 1e-3f; }, 5s));
    const auto picture = [&](const std::string& name) {
        voice::VoiceUiState still;
        still.menu_open = ui().menu_open;
        still.device_list_open = ui().device_list_open;
        still.mic_on = ui().mic_on;
        const ui::UiDrawList l = still_panel(still, VoiceRoadClock::now());
        expect_picture_of(name, l);
        return l;
    };
    {
        // The meter's green bar: 0.54 of the row's width, 77 % filled.
        const ui::UiDrawList l = picture("voice_menu_1024x768.png");
        const auto meter = row(voice::VoiceRowKind::level_meter);
        ASSERT_TRUE(meter);
        const auto bar = std::find_if(l.begin(), l.end(), [&](const ui::UiDrawCmd& c) {
            const auto* q = std::get_if<ui::ImageCmd>(&c);
            return q && q->colour == voice::kVoiceGreen && q->corners[0].y > meter->top &&
                   q->corners[2].y < meter->bottom;
        });
        ASSERT_NE(bar, l.end());
        const auto& q = std::get<ui::ImageCmd>(*bar);
        EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 0.54f * meter->width * std::sqrt(0.6f), 0.1f);
    }
    {
        const auto mic_row = row(voice::VoiceRowKind::microphone);
        ASSERT_TRUE(mic_row);
        click(*mic_row);
        ASSERT_TRUE(ui().device_list_open);
        frames_for(300ms);  // the device worker's list lands
        {
            std::lock_guard lock(mic->names_mutex);
            mic->device_names = {"Built-in Microphone", "USB Headset", "Webcam Microphone"};
        }
        picture("voice_mic_list_1024x768.png");
    }
    click_at(900, 700);
    state().settings.voice_panel.settings.channel = 4;
    state().settings.voice_panel.settings.friend_name = "Alexandrina-Maximiliana";
    picture("voice_long_friend_1024x768.png");
}

// The touch layout at 1280 x 720: a status line and two players talking,
// heard through the relay.
TEST_F(VoiceControlsRoad, TheTouchGroupWithAStatusAndTwoTalkingLinesAsAPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    ASSERT_TRUE(frames_until([&] { return !relay.received_of<voice::StatePacket>().empty(); }));
    const hud::HudTopLayout g = group();
    FrameRoad::tap(g.speaker);
    FrameRoad::tap(g.speaker);
    ASSERT_EQ(ui().status_text, "Voices on");
    ASSERT_NE(ui().voice, nullptr);
    // Two players speak on the Party and the Guild channel.
    auto encoder = audio::OpusVoiceEncoder::create();
    std::array<std::uint8_t, 1500> buffer{};
    const std::array<float, 960> silence{};
    const auto n = encoder->encode(silence, buffer);
    ASSERT_TRUE(n.has_value());
    const std::vector<std::uint8_t> payload(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*n));
    const auto heard = [&] {
        std::lock_guard lock(ui().voice->speakers_mutex);
        return ui().voice->speakers.size();
    };
    std::uint16_t sequence = 1;
    ASSERT_TRUE(frames_until([&] {
        relay.send(voice::encode_voice_packet(
            voice::VoiceDownPacket{0x601, "Mira", sequence, voice::VoiceChannel::Party, 255, payload}));
        relay.send(voice::encode_voice_packet(
            voice::VoiceDownPacket{0x602, "Bram", sequence, voice::VoiceChannel::Guild, 255, payload}));
        ++sequence;
        return heard() == 2;
    }));
    // Drawn at the instant of the later one heard, so both lines show.
    VoiceRoadClock::time_point latest{};
    {
        std::lock_guard lock(ui().voice->speakers_mutex);
        for (const auto& [id, speaker] : ui().voice->speakers) latest = std::max(latest, speaker.heard_at);
    }
    voice::VoiceUiState still;
    still.voice = ui().voice;
    still.status_text = ui().status_text;
    still.status_until = ui().status_until;
    const ui::UiDrawList l = still_panel(still, latest + 1ms);
    const auto has = [&](std::string_view text) {
        return std::any_of(l.begin(), l.end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && std::string_view(t->text).find(text) != std::string_view::npos;
        });
    };
    EXPECT_TRUE(has("Voices on"));
    EXPECT_TRUE(has("Mira"));
    EXPECT_TRUE(has("Bram"));
    expect_picture_of("voice_touch_talking_1280x720.png", l);
}

TEST_F(VoiceControlsRoad, TheTouchLayoutAsksBeforeTheFirstMicrophone) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(true, 1280, 720));
    const hud::HudTopLayout g = group();
    const auto size = interface_size();
    const voice::MicPromptLayout prompt = voice::layout_mic_prompt(true, size[0], size[1]);
    FrameRoad::tap(g.microphone);
    ASSERT_TRUE(ui().mic_prompt_shown);
    EXPECT_FALSE(ui().mic_on);
    EXPECT_TRUE(shows("Voice Chat"));
    // Taps under the dim reach nothing; "Not now" only closes.
    FrameRoad::tap(g.channel);
    EXPECT_FALSE(ui().menu_open);
    FrameRoad::tap(prompt.buttons[1].rect);
    EXPECT_FALSE(ui().mic_prompt_shown);
    EXPECT_FALSE(ui().mic_on);
    FrameRoad::tap(g.microphone);
    ASSERT_TRUE(ui().mic_prompt_shown);
    FrameRoad::tap(prompt.buttons[0].rect);
    EXPECT_FALSE(ui().mic_prompt_shown);
    EXPECT_TRUE(ui().mic_on);
    EXPECT_TRUE(file_has("asked=1"));
    redraw();
    EXPECT_TRUE(shows("Tap Allow in Android's dialog"));
    FrameRoad::tap(g.microphone);
    FrameRoad::tap(g.microphone);
    EXPECT_TRUE(ui().mic_on);
    EXPECT_FALSE(ui().mic_prompt_shown);
}


// The power of `hz` in a Hann-windowed stretch of samples.
double voice_disk_power(std::span<const float> x, std::uint32_t rate, double hz) {
    std::complex<double> sum;
    const double last = static_cast<double>(x.size() - 1);
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) / last);
        sum += w * static_cast<double>(x[n]) * std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(n) / rate);
    }
    return std::norm(sum);
}

constexpr double kVoiceDiskHz = 440.0;
// Neighbours well outside the window's main lobe and away from the sample
// sounds' own tones (330, 349 and 494 Hz among them).
constexpr std::array<double, 4> kVoiceDiskNeighbours{380.0, 410.0, 470.0, 520.0};
constexpr std::size_t kVoiceDiskWindow = 8192;

// How a stretch of output carries the tone: its amplitude, and the lowest
// ratio of its power to that at a neighbouring frequency.
struct VoiceDiskTone {
    double amplitude = 0;
    double contrast = 0;
    // Far above its neighbours (30 dB), and loud enough to be the echo.
    bool heard() const { return amplitude > 0.02 && contrast > 1000.0; }
};

VoiceDiskTone voice_disk_tone(std::span<const float> x, std::uint32_t rate) {
    VoiceDiskTone t;
    const double p = voice_disk_power(x, rate, kVoiceDiskHz);
    // The Hann window's coherent gain is one half.
    t.amplitude = 2.0 * std::sqrt(p) / (0.5 * static_cast<double>(x.size()));
    t.contrast = std::numeric_limits<double>::infinity();
    for (double hz : kVoiceDiskNeighbours)
        t.contrast = std::min(t.contrast, p / std::max(voice_disk_power(x, rate, hz), 1e-30));
    return t;
}

// What the disk driver has written of the device's output so far: the first
// channel of each whole frame, read on from where the last call stopped.
class VoiceDiskSpeakers {
public:
    explicit VoiceDiskSpeakers(std::filesystem::path path) : path_(std::move(path)) {}

    void read_more(const platform::audio::OutputConfig& c) {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(offset_));
        std::vector<char> more(1 << 20);
        in.read(more.data(), static_cast<std::streamsize>(more.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        offset_ += got;
        const auto* bytes = reinterpret_cast<const std::byte*>(more.data());
        pending_.insert(pending_.end(), bytes, bytes + got);
        const std::size_t width = platform::audio::bytes_per_sample(c.format);
        const std::size_t frame = width * c.channels;
        std::size_t at = 0;
        for (; at + frame <= pending_.size(); at += frame) samples_.push_back(voice_road_get(pending_.data() + at, c.format));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Samples read so far.
    std::size_t count() const { return samples_.size(); }
    // The tone in the newest window, once a whole window came after `since`.
    std::optional<VoiceDiskTone> newest(std::size_t since, std::uint32_t rate) const {
        if (samples_.size() < since + kVoiceDiskWindow) return std::nullopt;
        return voice_disk_tone(std::span(samples_).last(kVoiceDiskWindow), rate);
    }

private:
    std::filesystem::path path_;
    std::size_t offset_ = 0;
    std::vector<std::byte> pending_;
    std::vector<float> samples_;
};

// The whole road on SDL's disk driver, in a ctest entry of its own
// (CMakeLists.txt gives it SDL_AUDIODRIVER=disk and the two files): the
// driver's default microphone reads the file SDL_DISKAUDIOFILEIN names, and
// what the device plays is written to the file SDL_DISKAUDIOFILE names (SDL
// 2's name of it), both in real time. Elsewhere (the dummy driver) it is skipped.
class VoiceDiskRoad : public VoiceRoad {
protected:
    std::filesystem::path microphone_file;
    std::filesystem::path speaker_file;

    void SetUp() override {
        VoiceRoad::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver == nullptr || std::string_view(driver) != "disk")
            GTEST_SKIP() << "runs with SDL_AUDIODRIVER=disk (its own ctest entry)";
        const char* in = std::getenv("SDL_DISKAUDIOFILEIN");
        const char* out = std::getenv("SDL_DISKAUDIOFILE");
        ASSERT_NE(in, nullptr) << "SDL_DISKAUDIOFILEIN is not set";
        ASSERT_NE(out, nullptr) << "SDL_DISKAUDIOFILE is not set";
        microphone_file = in;
        speaker_file = out;
        std::filesystem::create_directories(microphone_file.parent_path());
        std::filesystem::create_directories(speaker_file.parent_path());
    }

    // `seconds` of the tone at amplitude 0.3 in the configuration the voice
    // layer's default microphone opens with; the driver opens the file to
    // tell that configuration, so an empty one stands there first.
    void write_microphone_tone(double seconds) {
        { std::ofstream(microphone_file, std::ios::binary | std::ios::trunc); }
        ASSERT_TRUE(platform::audio::start_audio_subsystem().has_value());
        auto host = platform::audio::sdl_audio_host();
        auto device = host->default_input_device();
        ASSERT_NE(device, nullptr);
        const auto c = device->default_input_config();
        ASSERT_TRUE(c.has_value()) << c.error().full();
        ASSERT_NE(c->format, platform::audio::SampleFormat::unsupported);
        const std::size_t width = platform::audio::bytes_per_sample(c->format);
        const std::size_t channels = std::max<std::size_t>(c->channels, 1);
        const auto frames = static_cast<std::size_t>(seconds * c->rate);
        std::vector<std::byte> bytes(frames * channels * width);
        for (std::size_t f = 0; f < frames; ++f) {
            const double v = 0.3 * std::sin(2 * std::numbers::pi * kVoiceDiskHz * static_cast<double>(f) / c->rate);
            for (std::size_t ch = 0; ch < channels; ++ch) voice_road_put(bytes.data() + width * (f * channels + ch), c->format, v);
        }
        std::ofstream out(microphone_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    std::optional<platform::audio::OutputConfig> output_config() {
        std::lock_guard lock(tap->mutex);
        return tap->config;
    }
};

TEST_F(VoiceDiskRoad, TheMicrophonesToneComesBackInTheMixedOutput) {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) drivers.emplace_back(SDL_GetAudioDriver(i));
    ASSERT_NE(std::ranges::find(drivers, "disk"), drivers.end()) << "this SDL build has no disk audio driver";
    ASSERT_NO_FATAL_FAILURE(write_microphone_tone(60.0));

    ASSERT_NO_FATAL_FAILURE(enter_game());
    ASSERT_TRUE(frames_until([&] {
        for (const auto& s : relay.received_of<voice::StatePacket>())
            if (s.own_id == state().own_id) return true;
        return false;
    }, 10s));
    relay.set_echo(test::RelaySpeaker{kVoiceRoadEchoId, "Echo", voice::VoiceChannel::Party, 255});
    ASSERT_TRUE(frames_until([&] { return output_config().has_value(); }, 10s));
    const platform::audio::OutputConfig c = *output_config();
    ASSERT_NE(c.format, platform::audio::SampleFormat::unsupported);

    // The lobby's music is a 440 Hz tone too: first the output of the game
    // stage, without it, shows none.
    VoiceDiskSpeakers speakers(speaker_file);
    std::optional<VoiceDiskTone> before;
    ASSERT_TRUE(frames_until([&] {
        speakers.read_more(c);
        before = speakers.newest(0, c.rate);
        return before && !before->heard();
    }, 30s)) << "the output still carries 440 Hz before anyone speaks: amplitude "
             << (before ? before->amplitude : 0) << ", contrast " << (before ? before->contrast : 0);

    // Holding the key left of "1" opens the microphone, which reads the file;
    // the relay echoes what it hears as Echo's voice, which the mixer plays.
    const std::size_t pressed_at = speakers.count();
    talk_key(true);
    std::optional<VoiceDiskTone> after;
    const bool heard = frames_until([&] {
        speakers.read_more(c);
        if (auto t = speakers.newest(pressed_at, c.rate)) after = t;
        return after && after->heard();
    }, 30s);
    talk_key(false);
    EXPECT_FALSE(relay.received_of<voice::VoiceUpPacket>().empty());
    ASSERT_TRUE(heard) << "amplitude " << (after ? after->amplitude : 0) << ", contrast "
                       << (after ? after->contrast : 0);
    std::printf("voice disk: amplitude %.3f, contrast %.0f, after %.2f s of output\n", after->amplitude, after->contrast,
                static_cast<double>(speakers.count() - pressed_at) / c.rate);
}

}  // namespace
}  // namespace vanto::client
