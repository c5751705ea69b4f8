#pragma once
// Background music: an Ogg Vorbis stream decoded packet by packet from the
// whole compressed file held in memory (libvorbisfile underneath).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace vanto::audio {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The highest stream rate opened. The mixer fetches rate / device rate frames
// for every device frame, so a header claiming billions of frames a second
// would stall the device's callback; no real track goes beyond 192 kHz.
inline constexpr std::uint32_t kMaxOggRate = 192000;

class OggStream {
public:
    // What a packet read gave: samples (possibly none), the end of the
    // stream, or damaged data.
    enum class Read : std::uint8_t { samples, end, error };

    // A reader at the start of `bytes` once the three headers of the first
    // logical stream were read; none on any error, or for a rate above
    // kMaxOggRate. The reader keeps its own reference to the bytes.
    static std::unique_ptr<OggStream> open(SharedBytes bytes);
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    std::uint32_t rate() const { return rate_; }
    std::uint8_t channels() const { return channels_; }

    // The next packet's samples, interleaved signed 16-bit, into `out` (whose
    // size is the most it takes); `count` is how many were written.
    Read read_packet(std::span<std::int16_t> out, std::size_t& count);
    // Back to the first sample without parsing the headers again, and
    // without a heap call once the reader has decoded (it runs on the
    // device's thread at every loop of the music).
    bool rewind();

private:
    OggStream() = default;
    struct State;
    std::unique_ptr<State> state_;
    std::uint32_t rate_ = 0;
    std::uint8_t channels_ = 0;
};

// The music track's reader over the shared bytes of an Ogg file.
inline std::unique_ptr<OggStream> open_ogg_stream(SharedBytes bytes) { return OggStream::open(std::move(bytes)); }

}  // namespace vanto::audio
