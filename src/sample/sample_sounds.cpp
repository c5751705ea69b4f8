#include "sample/sample_sounds.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>

#include "sample/byte_out.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {
namespace sample_sounds_detail {

constexpr int kOggSerial = 0x5A17E;

constexpr ToneSpec tone(double hz, double seconds, std::uint32_t rate = 22050, std::uint16_t channels = 1) {
    return ToneSpec{hz, seconds, 0.25, rate, channels};
}
// The effect and ambient sounds are quieter than the music: on the sample
// field two ambient loops, the campfire, a blow or two and the music can all
// sound at once, and at 0.25 each their peaks added up past full scale.
constexpr ToneSpec effect_tone(double hz, double seconds, std::uint32_t rate = 22050, std::uint16_t channels = 1) {
    return ToneSpec{hz, seconds, kSampleEffectToneLevel, rate, channels};
}

// Music in "sounds/bgm", effects in "sounds/SFX": the folder names in their
// own case, one file name in capitals, so every lookup ignores case.
constexpr SampleSound kSounds[] = {
    {"sounds/bgm/lobby.ogg", tone(440, 2.0, 44100, 2), {}},
    {"sounds/bgm/sample_field.ogg", tone(330, 2.0, 22050, 1), {}},
    {"sounds/bgm/sample_town.ogg", tone(262, 2.0, 44100, 2), {}},
    {"sounds/bgm/field_theme.ogg", tone(294, 2.0, 22050, 1), {}},
    {"sounds/SFX/04000328.wav", effect_tone(523, 1.0, 22050, 1), {}},
    {"sounds/SFX/04000349.wav", effect_tone(110, 0.8, 44100, 2), {}},
    {"sounds/SFX/wind.wav", effect_tone(196, 1.0, 22050, 1), {8, false}},
    {"sounds/SFX/bird.wav", effect_tone(1760, 0.3, 22050, 1), {16, true}},
    {"sounds/SFX/SHOCK.WAV", effect_tone(1000, 0.25, 22050, 1), {}},
    {"sounds/SFX/fire_loop.wav", effect_tone(349, 1.0, 22050, 1), {}},
    {"sounds/SFX/swing.wav", effect_tone(698, 0.2, 22050, 1), {}},
    {"sounds/SFX/quest_alarm.wav", effect_tone(880, 0.4, 22050, 1), {}},
    {"sounds/SFX/qitem_fact.wav", effect_tone(932, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_go.wav", effect_tone(1175, 0.4, 22050, 1), {}},
    {"sounds/SFX/duel_1.wav", effect_tone(587, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_2.wav", effect_tone(659, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_3.wav", effect_tone(740, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_4.wav", effect_tone(784, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_5.wav", effect_tone(831, 0.3, 22050, 1), {}},
    {"sounds/SFX/duel_win.wav", effect_tone(988, 0.5, 22050, 1), {}},
    {"sounds/SFX/duel_lose.wav", effect_tone(247, 0.5, 22050, 1), {}},
    {"sounds/SFX/duel_draw.wav", effect_tone(494, 0.5, 22050, 1), {}},
    {"sounds/SFX/killing_spree.wav", effect_tone(600, 0.5, 22050, 1), {}},
    {"sounds/SFX/dominating.wav", effect_tone(620, 0.5, 22050, 1), {}},
    {"sounds/SFX/megakill.wav", effect_tone(640, 0.5, 22050, 1), {}},
    {"sounds/SFX/unstoppable.wav", effect_tone(660, 0.5, 22050, 1), {}},
    {"sounds/SFX/whickedsick.wav", effect_tone(680, 0.5, 22050, 1), {}},
    {"sounds/SFX/monster_kill.wav", effect_tone(700, 0.5, 22050, 1), {}},
    {"sounds/SFX/godlike.wav", effect_tone(720, 0.5, 22050, 1), {}},
    {"sounds/SFX/holyshit.wav", effect_tone(740, 0.5, 22050, 1), {}},
    {"sounds/SFX/ownage.wav", effect_tone(760, 0.5, 22050, 1), {}},
    // The first four kill streaks' files, named by the game constants.
    {"sounds/SFX/pk_double.wav", effect_tone(520, 0.5, 22050, 1), {}},
    {"sounds/SFX/pk_triple.wav", effect_tone(540, 0.5, 22050, 1), {}},
    {"sounds/SFX/pk_ultra.wav", effect_tone(560, 0.5, 22050, 1), {}},
    {"sounds/SFX/pk_rampage.wav", effect_tone(580, 0.5, 22050, 1), {}},
};

bool is_ogg(std::string_view path) { return path.ends_with(".ogg"); }

}  // namespace sample_sounds_detail

std::vector<std::int16_t> tone_samples(const ToneSpec& t) {
    const auto frames = static_cast<std::size_t>(t.seconds * t.rate);
    const std::size_t ch = std::max<std::uint16_t>(t.channels, 1);
    std::vector<std::int16_t> out(frames * ch);
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = std::sin(2 * std::numbers::pi * t.frequency * static_cast<double>(i) / t.rate);
        const auto s = static_cast<std::int16_t>(std::lround(v * t.amplitude * 32767));
        for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = s;
    }
    return out;
}

std::vector<std::uint8_t> wav_bytes(std::span<const std::int16_t> samples, std::uint32_t rate, std::uint16_t channels,
                                    WavForm form) {
    ByteOut data;
    for (std::int16_t s : samples) {
        if (form.bits == 8) data.u8(static_cast<std::uint8_t>((s >> 8) + 128));
        else data.u16(static_cast<std::uint16_t>(s));
    }
    ByteOut chunks;
    if (form.list_before_fmt) {
        // An odd-sized chunk: the walk must skip its padding byte.
        const std::string_view info = "INFOISFT\x05\0\0\0tone\0";
        chunks.b.insert(chunks.b.end(), {'L', 'I', 'S', 'T'});
        chunks.u32(static_cast<std::uint32_t>(info.size()));
        chunks.b.insert(chunks.b.end(), info.begin(), info.end());
        if (info.size() % 2) chunks.u8(0);
    }
    const std::uint16_t block = static_cast<std::uint16_t>(channels * (form.bits / 8));
    chunks.b.insert(chunks.b.end(), {'f', 'm', 't', ' '});
    chunks.u32(16).u16(1).u16(channels).u32(rate).u32(rate * block).u16(block).u16(form.bits);
    chunks.b.insert(chunks.b.end(), {'d', 'a', 't', 'a'});
    chunks.u32(static_cast<std::uint32_t>(data.b.size()));
    chunks.b.insert(chunks.b.end(), data.b.begin(), data.b.end());
    if (data.b.size() % 2) chunks.u8(0);
    ByteOut file;
    file.b.insert(file.b.end(), {'R', 'I', 'F', 'F'});
    file.u32(static_cast<std::uint32_t>(4 + chunks.b.size()));
    file.b.insert(file.b.end(), {'W', 'A', 'V', 'E'});
    file.b.insert(file.b.end(), chunks.b.begin(), chunks.b.end());
    return std::move(file.b);
}

std::vector<std::uint8_t> tone_wav(const ToneSpec& tone, WavForm form) {
    return wav_bytes(tone_samples(tone), tone.rate, tone.channels, form);
}

std::vector<std::uint8_t> ogg_bytes(std::span<const std::int16_t> samples, std::uint32_t rate, std::uint16_t channels,
                                    float quality) {
    std::vector<std::uint8_t> out;
    const int ch = std::max<int>(channels, 1);
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, ch, static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, sample_sounds_detail::kOggSerial);
    const auto put_page = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) put_page(og);
    const std::size_t frames = samples.size() / static_cast<std::size_t>(ch);
    constexpr std::size_t kChunk = 1024;
    // The last round writes no samples: that marks the end of the stream,
    // which flushes the encoder's held-back block and the final page.
    for (std::size_t at = 0;; at += kChunk) {
        const std::size_t n = at < frames ? std::min(kChunk, frames - at) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i)
                for (int c = 0; c < ch; ++c)
                    buf[c][i] = static_cast<float>(samples[(at + i) * static_cast<std::size_t>(ch) + c]) / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) put_page(og);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og) != 0) put_page(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<std::uint8_t> tone_ogg(const ToneSpec& tone) {
    return ogg_bytes(tone_samples(tone), tone.rate, tone.channels);
}

std::span<const SampleSound> sample_sounds() { return sample_sounds_detail::kSounds; }

Result<void> write_sample_sounds(const std::filesystem::path& root) {
    for (const SampleSound& s : sample_sounds()) {
        const auto bytes = sample_sounds_detail::is_ogg(s.path) ? tone_ogg(s.tone) : tone_wav(s.tone, s.form);
        if (bytes.empty()) return fail(fmt::format("{}: the encoder refused the tone", s.path));
        if (auto r = write_under(root, s.path, bytes); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample
