#pragma once
// A mixer of the test's own (over its own voice playback), clips made from
// sample values, and a scripted music reader.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "audio/mixer.hpp"

namespace vanto::audio {

inline std::shared_ptr<const SoundClip> make_clip(std::vector<std::int16_t> samples, std::uint32_t rate,
                                                  std::uint16_t channels = 1) {
    return std::make_shared<const SoundClip>(SoundClip{std::move(samples), rate, channels});
}

inline PlayingSound sound_of(std::uint64_t key, std::shared_ptr<const SoundClip> clip, bool looping = false,
                             SoundCategory category = SoundCategory::effects) {
    return PlayingSound{key, 0.0, std::move(clip), 1.0f, 0, category, looping};
}

// Packets as scripted: samples, the end of the stream, or an error; past the
// script's end its last packet comes again, and a restart begins it anew.
class ScriptedMusic final : public MusicStream {
public:
    struct Packet {
        OggStream::Read read = OggStream::Read::samples;
        std::vector<std::int16_t> samples;
    };
    ScriptedMusic(std::uint32_t rate, std::uint8_t channels, std::deque<Packet> packets)
        : rate_(rate), channels_(channels), packets_(packets.begin(), packets.end()) {}
    std::uint32_t rate() const override { return rate_; }
    std::uint8_t channels() const override { return channels_; }
    OggStream::Read read_packet(std::span<std::int16_t> out, std::size_t& count) override {
        ++*reads;
        count = 0;
        if (packets_.empty()) return OggStream::Read::error;
        const Packet& p = packets_[std::min(next_, packets_.size() - 1)];
        ++next_;
        count = std::min(p.samples.size(), out.size());
        std::copy_n(p.samples.begin(), count, out.begin());
        return p.read;
    }
    bool restart() override {
        ++*restarts;
        if (restart_works) next_ = 0;
        return restart_works;
    }
    std::shared_ptr<int> reads = std::make_shared<int>(0);
    std::shared_ptr<int> restarts = std::make_shared<int>(0);
    bool restart_works = true;

private:
    std::uint32_t rate_;
    std::uint8_t channels_;
    std::vector<Packet> packets_;
    std::size_t next_ = 0;
};

class OwnMixer : public ::testing::Test {
protected:
    VoicePlayback voice;
    MixerCell cell{voice};
    SoundMixer& m = cell.mixer;

    std::vector<float> mix(std::size_t frames, std::size_t channels = 2) {
        std::vector<float> out(frames * channels, 7.0f);  // stale contents the mix must overwrite
        std::lock_guard lock(cell.mutex);
        mix_output(cell, out.data(), out.size(), channels);
        return out;
    }
    // A loop of one value at full level on both sides.
    void play_level(std::int16_t v) {
        m.sounds.push_back(sound_of(1, make_clip(std::vector<std::int16_t>(64, v), 48000), true));
    }
    void play_scripted(std::unique_ptr<ScriptedMusic> music) {
        m.music = make_music_track(std::move(music), "scripted.ogg", nullptr);
    }
};

}  // namespace vanto::audio
