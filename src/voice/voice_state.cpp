#include "voice/voice_state.hpp"

namespace vanto::voice {

bool voice_active_recently(VoiceShared* shared, VoiceTime now) {
    if (shared == nullptr) return false;
    std::lock_guard lock(shared->sent_mutex);
    if (!shared->last_sent_at) return false;
    return *shared->last_sent_at > now || now - *shared->last_sent_at < kVoiceTalkingWindow;
}

bool voice_speaker_heard(VoiceShared& shared, std::uint32_t speaker, VoiceTime now, std::chrono::milliseconds window) {
    std::lock_guard lock(shared.speakers_mutex);
    const auto it = shared.speakers.find(speaker);
    if (it == shared.speakers.end()) return false;
    return it->second.heard_at > now || now - it->second.heard_at < window;
}

}  // namespace vanto::voice
