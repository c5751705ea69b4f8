#pragma once
// The voice chat's threads (the relay's "voice net", the microphone's and the
// device lister's) are detached: the stage that starts them may go while they
// finish a pass. The program's clean end waits for them, briefly, so the relay
// hears the leave and the capture device is closed before the audio subsystem
// stops under them.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vanto::voice {

// How long the clean end waits for the voice threads: a pass of the relay's
// thread, one datagram, a capture stream closed.
inline constexpr std::chrono::milliseconds kVoiceQuitWait{200};

// Starts `body` on a detached thread named `name`, counted until it returns.
// Throws std::system_error when the thread cannot start (it is not counted then).
void spawn_voice_thread(std::string name, std::function<void()> body);

// Waits until no voice thread runs, at most `limit`; whether none runs. The
// threads end on the process's shutdown signal, raised before this.
bool finish_voice_threads(std::chrono::milliseconds limit);

std::size_t voice_threads_running();

}  // namespace vanto::voice
