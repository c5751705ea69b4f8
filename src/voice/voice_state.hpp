#pragma once
// The record one game stage's voice chat shares between the main thread's
// voice update and the "voice net" thread. Its locks are never held together.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "voice/proto.hpp"

namespace vanto::voice {

using VoiceTime = std::chrono::steady_clock::time_point;

// The "talking" window after the last frame sent.
inline constexpr std::chrono::milliseconds kVoiceTalkingWindow{300};

struct SpeakerInfo {
    std::string name;  // display text only, control characters removed
    VoiceTime heard_at{};
    VoiceChannel channel = VoiceChannel::Off;
};

struct VoiceShared {
    std::mutex address_mutex;  // A
    std::string relay_address;
    std::mutex answer_mutex;  // B
    std::optional<VoiceTime> relay_answer_at;
    std::mutex state_mutex;  // C
    std::string own_name;
    std::string friend_name;
    float position_x = 0;
    float position_z = 0;
    std::uint32_t own_id = 0;
    std::uint32_t map_id = 0;
    std::uint32_t party_key = 0;
    std::uint32_t club_id = 0;
    bool listen = false;
    VoiceChannel channel = VoiceChannel::Off;
    std::mutex speakers_mutex;  // D
    std::map<std::uint32_t, SpeakerInfo> speakers;
    std::mutex sent_mutex;  // E
    std::optional<VoiceTime> last_sent_at;
    std::atomic<bool> open_mic{false};
    std::atomic<bool> talk_key{false};
    std::atomic<bool> stop{false};
};

// True while the own voice went out less than 300 ms ago (or the time lies
// ahead of `now`).
bool voice_active_recently(VoiceShared* shared, VoiceTime now);

// Whether `speaker` was heard less than `window` before `now`.
bool voice_speaker_heard(VoiceShared& shared, std::uint32_t speaker, VoiceTime now, std::chrono::milliseconds window);

}  // namespace vanto::voice
