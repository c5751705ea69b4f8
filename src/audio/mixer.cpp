#include "audio/mixer.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace vanto::audio {
namespace mixer_detail {

constexpr float kSampleScale = 1.0f / 32768.0f;
constexpr float kMonoScale = 1.0f / 65536.0f;

class OggMusic final : public MusicStream {
public:
    OggMusic(std::unique_ptr<OggStream> ogg, SharedBytes bytes) : ogg_(std::move(ogg)), bytes_(std::move(bytes)) {}
    std::uint32_t rate() const override { return ogg_->rate(); }
    std::uint8_t channels() const override { return ogg_->channels(); }
    OggStream::Read read_packet(std::span<std::int16_t> out, std::size_t& count) override {
        return ogg_->read_packet(out, count);
    }
    bool restart() override {
        if (ogg_->rewind()) return true;
        auto again = OggStream::open(bytes_);
        if (!again) return false;
        ogg_ = std::move(again);
        return true;
    }

private:
    std::unique_ptr<OggStream> ogg_;
    SharedBytes bytes_;
};

std::size_t category_index(SoundCategory c) { return std::min<std::size_t>(static_cast<std::size_t>(c), 2); }

// Fetches the next music frame into next_frame; false when the music must stop.
bool fetch_music_frame(MusicTrack& t) noexcept {
    const std::size_t k = std::max<std::size_t>(t.stream->channels(), 1);
    int reads = 0;
    for (;;) {
        if (t.next_index + k <= t.decoded_count) {
            const float left = static_cast<float>(t.decoded[t.next_index]) * kSampleScale;
            const float right = k >= 2 ? static_cast<float>(t.decoded[t.next_index + 1]) * kSampleScale : left;
            t.next_frame = {left, right};
            t.next_index += k;
            return true;
        }
        if (++reads > kMaxEmptyMusicReads) return false;
        std::size_t count = 0;
        switch (t.stream->read_packet(t.decoded, count)) {
            case OggStream::Read::samples:
                t.decoded_count = std::min(count, t.decoded.size());
                t.next_index = 0;
                break;
            case OggStream::Read::end:
                if (++t.restarts_this_mix > kMaxMusicRestartsPerMix || !t.stream->restart()) return false;
                t.decoded_count = 0;
                t.next_index = 0;
                break;
            case OggStream::Read::error: return false;
        }
    }
}

void mix_sound(PlayingSound& s, float* buffer, std::size_t sample_count, std::size_t channels, std::size_t frames,
               std::uint32_t rate, float gl, float gr) noexcept {
    const SoundClip& clip = *s.clip;
    const std::size_t cc = std::max<std::size_t>(clip.channels, 1);
    const std::size_t n = clip.samples.size() / cc;
    if (n == 0) {
        s.position = DBL_MAX;
        return;
    }
    if (sample_count < std::max<std::size_t>(channels, 1)) return;
    const double step = static_cast<double>(clip.rate) / static_cast<double>(rate);
    const std::int16_t* smp = clip.samples.data();
    const double nd = static_cast<double>(n);
    for (std::size_t i = 0; i < frames; ++i) {
        if (s.position >= nd) {
            if (!s.looping) break;
            s.position = std::fmod(s.position, nd);
        }
        const auto i0 = static_cast<std::size_t>(s.position);
        std::size_t i1 = i0 + 1;
        if (i1 >= n) i1 = s.looping ? 0 : i0;
        const auto f = static_cast<float>(s.position - static_cast<double>(i0));
        float left, right;
        if (cc == 2) {
            const float l0 = smp[2 * i0], l1 = smp[2 * i1], r0 = smp[2 * i0 + 1], r1 = smp[2 * i1 + 1];
            left = l0 + f * (l1 - l0);
            right = r0 + f * (r1 - r0);
        } else {
            const float a = smp[i0], b = smp[i1];
            left = right = a + f * (b - a);
        }
        if (channels >= 2) {
            buffer[i * channels] += left * kSampleScale * gl;
            buffer[i * channels + 1] += right * kSampleScale * gr;
        } else {
            buffer[i] += (left * gl + right * gr) * kMonoScale;
        }
        s.position += step;
    }
}

}  // namespace mixer_detail

std::unique_ptr<MusicStream> ogg_music_stream(SharedBytes bytes) {
    auto ogg = OggStream::open(bytes);
    if (!ogg) return nullptr;
    return std::make_unique<mixer_detail::OggMusic>(std::move(ogg), std::move(bytes));
}

MusicTrack make_music_track(std::unique_ptr<MusicStream> stream, std::string name, SharedBytes file) {
    MusicTrack t;
    t.stream = std::move(stream);
    t.name = std::move(name);
    t.decoded.assign(kMusicPacketSamples, 0);
    t.file = std::move(file);
    return t;
}

MixerCell& sound_mixer() {
    // Never destroyed: the device's thread may still mix while the process exits.
    static MixerCell& cell = *new MixerCell(voice_playback());
    return cell;
}

float level_to_gain(std::int32_t level) {
    if (level <= -10000) return 0.0f;
    return std::pow(10.0f, static_cast<float>(std::min(level, 0)) / 2000.0f);
}

std::int32_t sound_level(std::int32_t category_level, float volume) {
    const float x = static_cast<float>(static_cast<std::int64_t>(category_level) + 10000) * volume;
    std::int32_t whole = 0;
    if (std::isnan(x)) whole = 0;
    else if (x >= 2147483647.0f) whole = std::numeric_limits<std::int32_t>::max();
    else if (x <= -2147483648.0f) whole = std::numeric_limits<std::int32_t>::min();
    else whole = static_cast<std::int32_t>(x);
    return static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(whole) - 10000,
                                                             std::numeric_limits<std::int32_t>::min()));
}

std::array<float, 2> pan_gains(std::int32_t pan) {
    const float left = pan >= 10000 ? 0.0f : std::pow(10.0f, -static_cast<float>(std::max(pan, 0)) / 2000.0f);
    const float right = pan <= -10000 ? 0.0f : std::pow(10.0f, static_cast<float>(std::min(pan, 0)) / 2000.0f);
    return {left, right};
}

std::optional<std::int32_t> option_level_volume(std::uint8_t level) {
    if (level == 0) return std::nullopt;
    return static_cast<std::int32_t>(std::min<std::uint8_t>(level, 4)) * 500 - 2000;
}

void mix_output(SoundMixer& m, VoicePlayback& voice, float* buffer, std::size_t sample_count,
                std::size_t channels) noexcept {
    using namespace mixer_detail;
    std::fill(buffer, buffer + sample_count, 0.0f);
    const auto finish = [&] {
        mix_voice_playback(voice, buffer, sample_count, channels, m.output_rate, VoiceClock::now());
        for (std::size_t i = 0; i < sample_count; ++i) buffer[i] = std::clamp(buffer[i], -1.0f, 1.0f);
    };
    if (m.paused) {
        finish();
        return;
    }
    const std::size_t ch = std::max<std::size_t>(channels, 1);
    const std::size_t frames = sample_count / ch;
    const std::uint32_t rate = std::max<std::uint32_t>(m.output_rate, 1);

    float duck = 1.0f;
    {
        std::lock_guard lock(voice.mutex);
        bool speaking = false;
        if (voice.duck == 1)
            for (const auto& [id, b] : voice.speakers) speaking = speaking || b.playing;
        const float target = speaking ? 0.3f : 1.0f;
        const float c = voice.duck_level;
        const float tau = c > target ? 0.08f : 0.6f;
        const float seconds = static_cast<float>(frames) / static_cast<float>(rate);
        voice.duck_level = c + (1.0f - std::exp(-seconds / tau)) * (target - c);
        duck = voice.duck_level;
    }

    if (!m.sounds.empty()) {
        for (PlayingSound& s : m.sounds) {
            const auto& v = m.volumes[category_index(s.category)];
            const float g = v ? level_to_gain(sound_level(*v, s.volume)) : 0.0f;
            const auto [pl, pr] = pan_gains(s.pan);
            if (s.clip) mix_sound(s, buffer, sample_count, channels, frames, rate, pl * g * duck, pr * g * duck);
            else s.position = DBL_MAX;
        }
        std::erase_if(m.sounds, [](const PlayingSound& s) {
            if (s.looping) return false;
            if (!s.clip) return true;
            const std::size_t n = s.clip->samples.size() / std::max<std::size_t>(s.clip->channels, 1);
            return s.position >= static_cast<double>(n);
        });
    }

    const auto& mv = m.volumes[2];
    const float gm = (mv ? level_to_gain(*mv) : 0.0f) * duck;
    if (gm > 0.0f && m.music && m.music->stream) {
        MusicTrack& t = *m.music;
        t.restarts_this_mix = 0;
        const double step = static_cast<double>(std::max<std::uint32_t>(t.stream->rate(), 1)) / static_cast<double>(rate);
        bool stopped = false;
        for (std::size_t i = 0; i < frames && !stopped; ++i) {
            const auto p = static_cast<float>(t.phase);
            const float l = t.prev_frame[0] + p * (t.next_frame[0] - t.prev_frame[0]);
            const float r = t.prev_frame[1] + p * (t.next_frame[1] - t.prev_frame[1]);
            if (channels >= 2) {
                buffer[i * channels] += l * gm;
                buffer[i * channels + 1] += r * gm;
            } else {
                buffer[i] += (l + r) * 0.5f * gm;
            }
            t.phase += step;
            while (t.phase >= 1.0) {
                t.phase -= 1.0;
                t.prev_frame = t.next_frame;
                if (!fetch_music_frame(t)) {
                    stopped = true;
                    break;
                }
            }
        }
        if (stopped) m.music.reset();
    }
    finish();
}

void mix_output(MixerCell& cell, float* buffer, std::size_t sample_count, std::size_t channels) noexcept {
    mix_output(cell.mixer, *cell.voice, buffer, sample_count, channels);
}

void stop_sounds_by_key(MixerCell& cell, std::uint64_t key) {
    std::lock_guard lock(cell.mutex);
    std::erase_if(cell.mixer.sounds, [&](const PlayingSound& s) { return s.key == key; });
}

void update_shared_sound_entry(MixerCell& cell, std::uint64_t key, float volume, std::int32_t pan) {
    std::lock_guard lock(cell.mutex);
    for (PlayingSound& s : cell.mixer.sounds)
        if (s.key == key) {
            s.volume = volume;
            s.pan = pan;
        }
}

bool is_sound_playing(MixerCell& cell, std::uint64_t key) {
    std::lock_guard lock(cell.mutex);
    return std::ranges::any_of(cell.mixer.sounds, [&](const PlayingSound& s) { return s.key == key; });
}

void stop_all_sounds(MixerCell& cell) {
    std::lock_guard lock(cell.mutex);
    cell.mixer.sounds.clear();
}

void stop_music(MixerCell& cell) {
    std::optional<MusicTrack> old;
    {
        std::lock_guard lock(cell.mutex);
        old = std::move(cell.mixer.music);
        cell.mixer.music.reset();
    }
}

bool music_playing(MixerCell& cell) {
    std::lock_guard lock(cell.mutex);
    return cell.mixer.music.has_value();
}

void apply_sound_levels(MixerCell& cell, const SoundLevels& levels) {
    std::lock_guard lock(cell.mutex);
    SoundMixer& m = cell.mixer;
    m.volumes = {option_level_volume(levels.effects), option_level_volume(levels.environment),
                 option_level_volume(levels.music)};
    std::erase_if(m.sounds, [&](const PlayingSound& s) { return !m.volumes[mixer_detail::category_index(s.category)]; });
}

void set_paused(MixerCell& cell, bool paused) {
    std::lock_guard lock(cell.mutex);
    cell.mixer.paused = paused;
}

void set_output_rate(MixerCell& cell, std::uint32_t rate) {
    std::lock_guard lock(cell.mutex);
    cell.mixer.output_rate = rate;
}

SoundStart begin_sound(MixerCell& cell, std::uint64_t key, SoundCategory category, float volume, std::int32_t pan) {
    {
        std::lock_guard lock(cell.mutex);
        if (!cell.mixer.volumes[mixer_detail::category_index(category)]) return SoundStart::off;
        if (std::ranges::none_of(cell.mixer.sounds, [&](const PlayingSound& s) { return s.key == key; }))
            return SoundStart::load;
    }
    update_shared_sound_entry(cell, key, volume, pan);
    return SoundStart::updated;
}

bool add_playing_sound(MixerCell& cell, PlayingSound sound) {
    std::lock_guard lock(cell.mutex);
    auto& list = cell.mixer.sounds;
    if (list.size() >= kMaxPlayingSounds) {
        auto oldest = std::ranges::find_if(list, [](const PlayingSound& s) { return !s.looping; });
        if (oldest == list.end()) return false;
        list.erase(oldest);
    }
    list.push_back(std::move(sound));
    return true;
}

}  // namespace vanto::audio
