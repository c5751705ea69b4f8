// decode_wav over any bytes: a clip or a refusal, never a read past the end,
// and never more samples than the file holds.
#include <cstdlib>

#include "audio/wav.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto clip = vanto::audio::decode_wav(std::span<const std::uint8_t>(bytes, size));
    if (clip) {
        if (clip->samples.size() > size) std::abort();
        if (clip->rate == 0 || (clip->channels != 1 && clip->channels != 2)) std::abort();
    }
    return 0;
}
