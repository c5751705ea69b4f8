#pragma once
// The microphone: one process-wide record, MicShared, that the voice update,
// the voice network thread and the capture callback share; the "voice mic"
// thread that opens and closes the capture stream as the voice update wants
// it; and the capture callback that turns every device buffer into mono
// 48 kHz float samples in MicFrameQueue.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"

namespace vanto::voice {

inline constexpr std::string_view kCaptureTarget = "VantoClient::voice::capture";
inline constexpr std::uint32_t kMicRate = 48000;
// The queue never holds more than this after a device buffer (0.5 s).
inline constexpr std::size_t kMicQueueMost = 24000;

// The thread's polls: while idle, after a failed open, while running.
inline constexpr std::chrono::milliseconds kMicIdlePoll{100};
inline constexpr std::chrono::milliseconds kMicFailedPoll{200};
inline constexpr std::chrono::milliseconds kMicRunningPoll{50};

// The failure texts of an open, shown in the voice panel.
inline constexpr std::string_view kMicNotFound = "No microphone found";
inline constexpr std::string_view kMicNoFormat = "The microphone has no usable format";
inline constexpr std::string_view kMicNotOpened = "The microphone could not be opened";
inline constexpr std::string_view kMicNotStarted = "The microphone could not start";

// Mono 48 kHz samples, oldest first, in a ring whose storage is kept when it
// is emptied, so the capture callback stops allocating once it has grown.
class MicFrameQueue {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    float operator[](std::size_t i) const { return items_[(head_ + i) % items_.size()]; }
    void push_back(float sample);
    // Removes the `n` oldest (all when fewer).
    void drop_front(std::size_t n);
    // Moves the oldest out.size() samples into `out`; needs size() >= out.size().
    void take_front(std::span<float> out);
    void clear() { head_ = size_ = 0; }
    std::size_t capacity() const { return items_.size(); }

private:
    std::vector<float> items_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

struct MicShared {
    std::mutex error_mutex;
    std::optional<std::string> error_text;  // the last open's failure; none after a success
    std::mutex device_mutex;
    std::optional<std::string> device_name;  // none: the default microphone
    std::mutex names_mutex;
    std::vector<std::string> device_names;
    std::mutex queue_mutex;
    MicFrameQueue queue;
    std::atomic<float> level{0.0f};  // RMS of the last non-empty device buffer
    std::atomic<bool> wanted{false};
    std::atomic<bool> running{false};
};

// The process's one record, made on first use and never destroyed (a
// capture callback or a thread may hold it while the process exits).
std::shared_ptr<MicShared> mic_shared();

// What one capture stream's data callback keeps between buffers.
struct CaptureState {
    CaptureState(std::shared_ptr<MicShared> shared, const platform::audio::InputConfig& config);
    std::optional<float> previous;  // the left end of the interpolation interval
    double step = 1.0;              // input samples per output sample
    double position = 0.0;          // of the next output sample, 0 to below 1
    std::shared_ptr<MicShared> shared;
    std::size_t channels = 1;
};

// The data callback, one instance per accepted sample format: int16_t,
// uint16_t, int32_t and float. Runs on the device layer's thread; one lock,
// no logging, no allocation once the queue has grown.
template <class Sample>
void on_mic_samples(CaptureState& state, std::span<const Sample> samples);

// The stream's error report: a debug line and nothing else.
void on_mic_stream_error(std::string_view description);

// Chooses the named device (exact name) or else the default one, and starts
// a stream in its own configuration; the failure is one of the texts above.
std::expected<std::unique_ptr<platform::audio::InputStream>, std::string> open_microphone(
    const std::shared_ptr<MicShared>& shared, platform::audio::AudioHost& host,
    const std::optional<std::string>& device_name);

// Fills device_names with the capture devices' names in listing order,
// consecutive duplicates removed; empty when the listing fails.
void list_mic_devices(MicShared& shared, platform::audio::AudioHost& host);

// The microphone thread's states, one poll at a time: step() acts on
// `wanted` and `device_name` and returns how long to wait before the next
// poll. Destroying it closes a running stream.
class MicThread {
public:
    MicThread(std::shared_ptr<MicShared> shared, platform::audio::AudioHost& host);
    ~MicThread();
    MicThread(const MicThread&) = delete;
    MicThread& operator=(const MicThread&) = delete;

    std::chrono::milliseconds step();
    // Closes a running stream and empties the queue, as when it is no longer wanted.
    void close();

private:
    enum class Phase { idle, failed, running };
    std::chrono::milliseconds idle_step();
    bool name_changed();

    std::shared_ptr<MicShared> shared_;
    platform::audio::AudioHost& host_;
    Phase phase_ = Phase::idle;
    std::optional<std::string> opened_name_;
    std::unique_ptr<platform::audio::InputStream> stream_;
};

// The thread body: polls until the process's shutdown signal, then closes
// the stream and ends.
void run_mic_thread(std::shared_ptr<MicShared> shared, platform::audio::AudioHost& host,
                    const platform::ShutdownSignal& shutdown);

// Starts "voice mic" over SDL's audio at most once per process; a failed
// start is logged and not tried again.
void start_mic_thread();

}  // namespace vanto::voice
