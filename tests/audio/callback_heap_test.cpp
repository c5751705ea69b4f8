// The device's data callback makes no heap call of its own once warm: the
// callback runs on the device's thread with the mixer lock held, so an
// allocation there is a stall the player hears. A count, not a time.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "audio/mixer.hpp"
#include "audio/output.hpp"
#include "audio/voice_playback.hpp"
#include "heap_count.hpp"
#include "sample/sample_sounds.hpp"

namespace vanto::audio {
namespace {

constexpr std::uint32_t kRate = 48000;
constexpr std::size_t kFrames = 480;  // 10 ms

struct CallbackScene {
    VoicePlayback voice;
    MixerCell cell{voice};
    OutputState out;
    std::vector<std::int16_t> device = std::vector<std::int16_t>(kFrames * 2);

    explicit CallbackScene(double music_seconds) {
        SoundMixer& m = cell.mixer;
        m.output_rate = kRate;
        auto mono = std::make_shared<const SoundClip>(SoundClip{sample::tone_samples({330, 0.3, 0.1, 22050, 1}), 22050, 1});
        auto stereo =
            std::make_shared<const SoundClip>(SoundClip{sample::tone_samples({550, 0.2, 0.1, 44100, 2}), 44100, 2});
        // Loops and one-shots that end early, so the playing list shrinks in the counted buffers.
        for (std::uint64_t k = 1; k <= 12; ++k)
            m.sounds.push_back(PlayingSound{k, 0.0, k % 2 ? mono : stereo, 0.9f, 0, SoundCategory::effects, k <= 4});
        auto file = std::make_shared<const std::vector<std::uint8_t>>(
            sample::tone_ogg({262, music_seconds, 0.25, 44100, 2}));
        auto stream = ogg_music_stream(file);
        if (stream) m.music = make_music_track(std::move(stream), "loop.ogg", file);
        feed_speaker(voice, 1, std::vector<float>(kFrames * 20, 0.05f), 200, VoiceClock::now());
        out.mixer = &cell;
        out.channels = 2;
    }
    void callback() { fill_output_buffer(out, std::span(device)); }
};

// Ten short tracks' worth of loop restarts (the seek back to the start and
// the first packets after it) in the counted buffers, with sounds ending and
// a voice running out.
TEST(CallbackHeap, TheCallbackMakesNoHeapCallAfterTheFirstSecondWhileTheMusicLoops) {
    constexpr double kTrackSeconds = 0.4;
    CallbackScene scene(kTrackSeconds);
    ASSERT_TRUE(scene.cell.mixer.music.has_value());
    for (std::size_t done = 0; done < kRate; done += kFrames) scene.callback();  // the first second

    const MusicStream* const stream_before = scene.cell.mixer.music->stream.get();
    constexpr int kBuffers = 1000;  // 10 s: 25 loops of the track
    heap_count::trace_heap_calls(true);
    const heap_count::HeapCallScope scope;
    for (int i = 0; i < kBuffers; ++i) scene.callback();
    const heap_count::HeapCalls calls = scope.stop();
    heap_count::trace_heap_calls(false);

    ASSERT_TRUE(scene.cell.mixer.music.has_value()) << "the music stopped instead of looping";
    EXPECT_EQ(scene.cell.mixer.music->stream.get(), stream_before);
    if (calls.main_own != 0) heap_count::print_heap_trace();
    EXPECT_EQ(calls.main_own, 0u) << "own heap calls over " << kBuffers
                                  << " callbacks; the call stacks of the first are on stderr";
    // The looped music is still heard: the last buffer is not silent.
    bool sound = false;
    for (std::int16_t v : scene.device) sound = sound || v != 0;
    EXPECT_TRUE(sound);
}

}  // namespace
}  // namespace vanto::audio
