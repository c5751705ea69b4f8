// Any bytes opened as a music track and mixed for two seconds of output: the
// header reads, the packet reads, the 64-read stop and the restart at the
// end. The music may stop; the mix must stay within -1..1.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/mixer.hpp"
#include "audio/ogg_vorbis.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto::audio;
    auto file = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + size);
    auto stream = ogg_music_stream(file);
    if (!stream) return 0;
    VoicePlayback voice;
    SoundMixer mixer;
    mixer.output_rate = 48000;
    mixer.music = make_music_track(std::move(stream), "fuzz.ogg", file);
    std::vector<float> buffer(2 * 4800);
    for (int i = 0; i < 20 && mixer.music; ++i) {
        mix_output(mixer, voice, buffer.data(), buffer.size(), 2);
        for (float v : buffer)
            if (!(v >= -1.0f && v <= 1.0f)) std::abort();
    }
    return 0;
}
