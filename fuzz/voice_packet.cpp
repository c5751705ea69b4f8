// decode_voice_packet over any bytes: a packet or nothing, never a read past
// the end; a packet read back from its own encoding is the same packet
// whenever its names survive the encoding whole (valid UTF-8, at most 33 bytes).
#include <cstdlib>
#include <string>
#include <variant>

#include "voice/proto.hpp"

namespace vanto::fuzz_voice_packet {

namespace {

bool voice_fuzz_name_whole(const std::string& name) { return name.size() <= vanto::voice::kVoiceNameMax; }

bool voice_fuzz_names_whole(const vanto::voice::VoicePacket& p) {
    using namespace vanto::voice;
    if (const auto* s = std::get_if<StatePacket>(&p))
        return voice_fuzz_name_whole(s->own_name) && voice_fuzz_name_whole(s->friend_name);
    if (const auto* d = std::get_if<VoiceDownPacket>(&p)) return voice_fuzz_name_whole(d->speaker_name);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto::voice;
    const auto packet = decode_voice_packet(std::span<const std::uint8_t>(bytes, size));
    if (!packet) return 0;
    if (const auto* d = std::get_if<VoiceDownPacket>(&*packet); d && d->payload.size() > kVoiceReceivedPayloadMax)
        std::abort();
    const auto again = decode_voice_packet(encode_voice_packet(*packet));
    if (!again) std::abort();
    // Decoded names are valid UTF-8 already (invalid bytes became U+FFFD).
    if (voice_fuzz_names_whole(*packet) && !(*again == *packet)) std::abort();
    return 0;
}

}  // namespace vanto::fuzz_voice_packet
