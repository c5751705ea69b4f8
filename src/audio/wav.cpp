#include "audio/wav.hpp"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.hpp"

namespace vanto::audio {
namespace wav_detail {

using platform::u16_le_at;
using platform::u32_le_at;

bool id_at(std::span<const std::uint8_t> b, std::size_t at, const char (&id)[5]) {
    return std::memcmp(b.data() + at, id, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

}  // namespace wav_detail

std::expected<SoundClip, std::string> decode_wav(std::span<const std::uint8_t> b) {
    using namespace wav_detail;
    const std::size_t n = b.size();
    if (n < 12 || !id_at(b, 0, "RIFF")) return std::unexpected("not a RIFF file");
    if (n < 20 || !id_at(b, 8, "WAVE")) return std::unexpected("not a WAVE file");
    std::optional<Format> format;
    std::size_t h = 12;
    while (h + 8 <= n) {
        const std::uint32_t size = u32_le_at(b, h + 4);
        const std::size_t d = h + 8;
        const std::size_t present = std::min<std::size_t>(size, n - d);
        if (id_at(b, h, "fmt ")) {
            if (present >= 16) format = Format{u16_le_at(b, d), u16_le_at(b, d + 2), u32_le_at(b, d + 4), u16_le_at(b, d + 14)};
        } else if (id_at(b, h, "data")) {
            if (!format) return std::unexpected("\"data\" before \"fmt \"");
            if (format->rate == 0) return std::unexpected("sample rate 0");
            if (format->tag != 1) return std::unexpected("format tag " + std::to_string(format->tag) + " not supported");
            if (format->channels != 1 && format->channels != 2)
                return std::unexpected(std::to_string(format->channels) + " channels not supported");
            if (format->bits != 8 && format->bits != 16)
                return std::unexpected(std::to_string(format->bits) + " bits not supported");
            SoundClip clip;
            clip.rate = format->rate;
            clip.channels = format->channels;
            const std::uint8_t* p = b.data() + d;
            if (format->bits == 8) {
                clip.samples.resize(present);
                for (std::size_t i = 0; i < present; ++i)
                    clip.samples[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
            } else {
                clip.samples.resize(present / 2);
                for (std::size_t i = 0; i < clip.samples.size(); ++i)
                    clip.samples[i] = static_cast<std::int16_t>(platform::load_u16_le(p + 2 * i));
            }
            return clip;
        }
        // Sizes near 2^32 walk past the end and end the loop; no wrap on 64 bits.
        h = d + static_cast<std::size_t>(size) + (size % 2);
    }
    return std::unexpected("no \"data\" chunk");
}

}  // namespace vanto::audio
