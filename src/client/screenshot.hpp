#pragma once
// The screenshot writer: one short-lived thread per picture encodes the
// captured frame as PNG into the ScreenShot folder beside the program and
// answers over the client's screenshot channel, so the main thread never
// waits for the encoder or the disk.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/error.hpp"

namespace vanto::client {

inline constexpr std::string_view kScreenshotFolderName = "ScreenShot";
inline constexpr std::string_view kScreenshotPrefix = "KynVastrelon_";
// Pictures taken within one second get "_2", "_3" ... up to this suffix.
inline constexpr unsigned kMaxScreenshotSuffix = 1000;
// The deflate level of the pictures: the fastest, as a picture is written
// while the game runs (and ends the --screenshot road).
inline constexpr int kScreenshotPngLevel = 1;
// The largest chunk a PNG file can hold.
inline constexpr std::uint64_t kMaxPngChunkBytes = 0x7FFFFFFF;

struct ScreenshotSaved {
    std::string path;
    bool operator==(const ScreenshotSaved&) const = default;
};
struct ScreenshotFailed {
    std::string message;
    bool operator==(const ScreenshotFailed&) const = default;
};
// A picture handed to the system's picture gallery: this system has none, so
// the frame reports it as a failure and never reads the text.
struct ScreenshotToGallery {
    std::string text;
    bool operator==(const ScreenshotToGallery&) const = default;
};
using ScreenshotResult = std::variant<ScreenshotSaved, ScreenshotFailed, ScreenshotToGallery>;
inline constexpr std::string_view kNoGalleryText = "no gallery on this system";

// What the frame reports of a result: the saved file's path, or why it failed.
Result<std::string> screenshot_outcome(ScreenshotResult result);

// An unbounded channel of results; the sending end is cheap to copy.
class ScreenshotSender {
public:
    void send(ScreenshotResult result) const;

private:
    friend struct ScreenshotChannel;
    struct Queue {
        std::mutex mutex;
        std::deque<ScreenshotResult> items;
    };
    std::shared_ptr<Queue> queue_;
};

struct ScreenshotChannel {
    ScreenshotChannel();
    ScreenshotSender sender;
    bool in_progress = false;
    // A result when one is waiting; never blocks.
    std::optional<ScreenshotResult> try_receive();
};

// "KynVastrelon_YYYY-MM-DD_hh-mm-ss.png" in UTC; a time before 1970 counts as 1970.
std::string screenshot_file_name(std::chrono::system_clock::time_point when);

// The picture as PNG (8-bit RGBA, IHDR, IDAT, IEND only). `pixels` must hold at
// least width x height x 4 bytes ("bad frame size"); bytes past that are ignored.
Result<std::vector<std::uint8_t>> encode_screenshot_png(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                        std::uint32_t height);

// Moves a finished file to a name that must not exist yet: 0 when moved, else
// an errno value, EEXIST when the name is taken (nothing is moved then).
using NoReplaceMove = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
// renameat2 with RENAME_NOREPLACE; EINVAL, ENOSYS and the like where the file
// system or the kernel cannot do that.
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

struct ScreenshotJob {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    ScreenshotSender reply;
    // Where, by default the ScreenShot folder beside the program; and when the
    // picture was asked for, on the shell's clock, which names the file.
    std::optional<std::filesystem::path> folder;
    std::chrono::system_clock::time_point when{};
    // How the finished picture takes its name; by default move_without_replacing.
    NoReplaceMove move;
};

// The ScreenShot folder in the executable's folder, or in "." when that
// folder is not known (empty).
std::filesystem::path screenshot_folder_in(const std::filesystem::path& executable_folder);
std::filesystem::path default_screenshot_folder();

// The worker body: writes the picture and sends exactly one result. An
// existing file of the same name is kept; the new picture gets a suffix.
void write_screenshot(ScreenshotJob job);

// Marks the channel busy and starts the worker; returns at once. A worker that
// cannot start, or that ends without an answer, still answers with a failure.
void spawn_screenshot_writer(ScreenshotChannel& channel, std::vector<std::uint8_t> pixels, std::uint32_t width,
                             std::uint32_t height, std::chrono::system_clock::time_point when);
// Starts a worker running the given body; throws std::system_error when no
// thread can be had.
using WorkerStarter = std::function<void(std::function<void()> body)>;
// The same with a prepared job (tests choose the folder and time) and, when
// given, their own way of starting the worker.
void spawn_screenshot_job(ScreenshotChannel& channel, ScreenshotJob job, const WorkerStarter& start = {});

}  // namespace vanto::client
