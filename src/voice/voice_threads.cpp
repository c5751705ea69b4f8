#include "voice/voice_threads.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>

#include "platform/panic.hpp"

namespace vanto::voice {
namespace {

struct VoiceThreads {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t running = 0;
};

VoiceThreads& voice_threads() {
    static VoiceThreads record;
    return record;
}

void thread_ended(VoiceThreads& t) {
    std::lock_guard lock(t.mutex);
    --t.running;
    t.ended.notify_all();
}

}  // namespace

void spawn_voice_thread(std::string name, std::function<void()> body) {
    VoiceThreads& t = voice_threads();
    {
        std::lock_guard lock(t.mutex);
        ++t.running;  // before the start: a wait right after it sees the thread
    }
    try {
        vanto::spawn_thread(std::move(name), [&t, body = std::move(body)] {
            struct Counted {
                VoiceThreads& t;
                ~Counted() { thread_ended(t); }
            } counted{t};
            body();
        }).detach();
    } catch (const std::system_error&) {
        thread_ended(t);
        throw;
    }
}

bool finish_voice_threads(std::chrono::milliseconds limit) {
    VoiceThreads& t = voice_threads();
    std::unique_lock lock(t.mutex);
    return t.ended.wait_for(lock, limit, [&] { return t.running == 0; });
}

std::size_t voice_threads_running() {
    VoiceThreads& t = voice_threads();
    std::lock_guard lock(t.mutex);
    return t.running;
}

}  // namespace vanto::voice
