// Kind-3 datagrams of any speakers, sequences and payloads through the voice
// receiver with real Opus decoders: never more than 32 decoders or speaker
// entries, never more than 14400 samples buffered for one speaker.
#include <chrono>
#include <cstdlib>
#include <memory>

#include "audio/voice_playback.hpp"
#include "voice/voice_net.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    auto shared = std::make_shared<voice::VoiceShared>();
    audio::VoicePlayback playback;
    voice::VoiceNetwork network(shared, std::make_shared<voice::MicShared>(), playback);
    voice::VoiceTime now = voice::VoiceTime{} + std::chrono::hours(1);
    std::size_t at = 0;
    // Each datagram: speaker (1 byte, 64 of them), sequence (2), volume (1),
    // time step in ms (1), payload length (1), payload.
    while (size - at >= 6) {
        voice::VoiceDownPacket p;
        p.speaker_id = bytes[at] % 64;
        p.sequence = static_cast<std::uint16_t>(bytes[at + 1] | (bytes[at + 2] << 8));
        p.volume = bytes[at + 3];
        now += std::chrono::milliseconds(bytes[at + 4]) * 200;
        const std::size_t n = std::min<std::size_t>(bytes[at + 5], size - at - 6);
        p.payload.assign(bytes + at + 6, bytes + at + 6 + n);
        p.speaker_name = "fuzz";
        p.channel = voice::VoiceChannel::Party;
        at += 6 + n;
        network.handle_voice(p, true, now);
        if (network.decoder_count() > voice::kVoiceMostSpeakers) std::abort();
        {
            std::lock_guard lock(shared->speakers_mutex);
            if (shared->speakers.size() > voice::kVoiceMostSpeakers) std::abort();
        }
        std::lock_guard lock(playback.mutex);
        if (playback.speakers.size() > voice::kVoiceMostSpeakers) std::abort();
        for (const auto& [id, buffer] : playback.speakers)
            if (buffer.samples.size() > audio::kVoiceMostSamples) std::abort();
    }
    return 0;
}
