#include "client/screenshot.hpp"

#include <zlib.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::client {
namespace screenshot_detail {

struct Civil {
    long long year;
    unsigned month, day;
};

// Days since 1970-01-01 to the proleptic Gregorian calendar.
Civil civil_from_days(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2 ? 1 : 0), m, d};
}

void put_u32_be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Closes the chunk whose length field starts at `at`: its length and its CRC
// (over the type and the data) are known only once the data is in.
void close_png_chunk(std::vector<std::uint8_t>& out, std::size_t at) {
    const auto length = static_cast<std::uint32_t>(out.size() - at - 8);
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    const uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), out.data() + at + 4, std::size_t{length} + 4);
    put_u32_be(out, static_cast<std::uint32_t>(crc));
}

void open_png_chunk(std::vector<std::uint8_t>& out, const char (&type)[5]) {
    put_u32_be(out, 0);
    out.insert(out.end(), type, type + 4);
}

// Every row with the Sub filter: an interface picture is mostly runs of one
// colour, which become runs of zeros, and deflate at its fastest level packs
// those nearly as well as a slow search over every filter would, in a small
// part of the time.
Result<void> deflate_rows(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> pixels, std::uint32_t width,
                          std::uint32_t height) {
    z_stream z{};
    if (deflateInit(&z, kScreenshotPngLevel) != Z_OK) return fail("PNG encoder: could not start deflate");
    const std::size_t row_bytes = std::size_t{width} * 4;
    std::vector<std::uint8_t> row(row_bytes + 1);
    row[0] = 1;  // Sub
    constexpr std::size_t kOutStep = 64 * 1024;
    int status = Z_OK;
    for (std::uint32_t y = 0; y <= height && status == Z_OK; ++y) {
        const bool last = y == height;
        if (!last) {
            const std::uint8_t* src = pixels.data() + std::size_t{y} * row_bytes;
            std::memcpy(row.data() + 1, src, std::min<std::size_t>(4, row_bytes));
            for (std::size_t i = 4; i < row_bytes; ++i) row[1 + i] = static_cast<std::uint8_t>(src[i] - src[i - 4]);
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
        }
        do {
            const std::size_t had = out.size();
            out.resize(had + kOutStep);
            z.next_out = out.data() + had;
            z.avail_out = static_cast<uInt>(kOutStep);
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.resize(had + (kOutStep - z.avail_out));
        } while (status == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || last));
    }
    deflateEnd(&z);
    if (status != Z_STREAM_END) return fail("PNG encoder: could not encode the picture");
    return {};
}

// Sends a failure when the worker ends without having answered.
class AnswerGuard {
public:
    explicit AnswerGuard(ScreenshotSender reply) : reply_(std::move(reply)) {}
    AnswerGuard(const AnswerGuard&) = delete;
    AnswerGuard& operator=(const AnswerGuard&) = delete;
    ~AnswerGuard() {
        if (!sent_) reply_.send(ScreenshotFailed{"the picture writer stopped unexpectedly"});
    }
    void send(ScreenshotResult r) {
        sent_ = true;
        reply_.send(std::move(r));
    }

private:
    ScreenshotSender reply_;
    bool sent_ = false;
};

// Writes all of `bytes` to `fd` and flushes them to the disk; 0 or an errno value.
int write_all_synced(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes `bytes` into a file that is created here and closes it; on any
// failure the file is removed again. 0 or an errno value.
int fill_new_file(int fd, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    int e = write_all_synced(fd, bytes);
    if (::close(fd) != 0 && e == 0) e = errno;
    if (e != 0) ::unlink(path.c_str());
    return e;
}

std::filesystem::path numbered_name(const std::filesystem::path& folder, const std::string& name, unsigned n) {
    if (n == 1) return folder / name;
    return folder / fmt::format("{}_{}.png", std::string_view(name).substr(0, name.size() - 4), n);
}

// The fallback for file systems that cannot move a file without replacing:
// each name is created exclusively and written in place, so an existing
// picture is still never touched. A failed write removes its partial file.
ScreenshotResult write_in_place(const std::filesystem::path& folder, const std::string& name, unsigned first,
                                std::span<const std::uint8_t> png) {
    for (unsigned n = first; n <= kMaxScreenshotSuffix; ++n) {
        std::filesystem::path target = numbered_name(folder, name, n);
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return ScreenshotFailed{std::strerror(errno)};
        }
        if (int e = fill_new_file(fd, target, png); e != 0) return ScreenshotFailed{std::strerror(e)};
        return ScreenshotSaved{target.string()};
    }
    return ScreenshotFailed{"too many pictures with the same name"};
}

ScreenshotResult write_picture(ScreenshotJob& job) {
    std::string name = screenshot_file_name(job.when);
    auto png = encode_screenshot_png(job.pixels, job.width, job.height);
    if (!png) return ScreenshotFailed{png.error().full()};
    std::filesystem::path folder = job.folder ? *job.folder : default_screenshot_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return ScreenshotFailed{ec.message()};
    if (!std::filesystem::is_directory(folder, ec)) {
        return ScreenshotFailed{std::make_error_code(std::errc::not_a_directory).message()};
    }
    // The picture is written whole to a temporary file first and then moved
    // under the first free name without replacing anything: a crash never
    // leaves half a picture, and an earlier picture of the same second is kept.
    std::string temp = (folder / ".KynVastrelon_XXXXXX").string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return ScreenshotFailed{std::strerror(errno)};
    if (int e = fill_new_file(fd, temp, *png); e != 0) return ScreenshotFailed{std::strerror(e)};
    const NoReplaceMove& move = job.move ? job.move : NoReplaceMove(move_without_replacing);
    for (unsigned n = 1; n <= kMaxScreenshotSuffix; ++n) {
        std::filesystem::path target = numbered_name(folder, name, n);
        int e = move(temp, target);
        if (e == 0) return ScreenshotSaved{target.string()};
        if (e == EEXIST) continue;
        // FAT and exFAT, some FUSE and network mounts (or an old kernel)
        // cannot refuse to replace on a move; a real fault shows up again
        // when the file is created in place.
        log::debug(log::kRootTarget, "screenshot: moving without replacing failed ({}); writing in place",
                   std::strerror(e));
        ::unlink(temp.c_str());
        return write_in_place(folder, name, n, *png);
    }
    ::unlink(temp.c_str());
    return ScreenshotFailed{"too many pictures with the same name"};
}

}  // namespace screenshot_detail

void ScreenshotSender::send(ScreenshotResult result) const {
    if (!queue_) return;
    std::lock_guard lock(queue_->mutex);
    queue_->items.push_back(std::move(result));
}

ScreenshotChannel::ScreenshotChannel() { sender.queue_ = std::make_shared<ScreenshotSender::Queue>(); }

std::optional<ScreenshotResult> ScreenshotChannel::try_receive() {
    std::lock_guard lock(sender.queue_->mutex);
    if (sender.queue_->items.empty()) return std::nullopt;
    ScreenshotResult r = std::move(sender.queue_->items.front());
    sender.queue_->items.pop_front();
    return r;
}

Result<std::string> screenshot_outcome(ScreenshotResult result) {
    if (auto* saved = std::get_if<ScreenshotSaved>(&result)) return std::move(saved->path);
    if (auto* failed = std::get_if<ScreenshotFailed>(&result)) return fail(std::move(failed->message));
    // Handed to a gallery: the text goes unread with the result.
    return fail(std::string(kNoGalleryText));
}

std::string screenshot_file_name(std::chrono::system_clock::time_point when) {
    long long secs = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    if (when.time_since_epoch().count() < 0) secs = 0;
    long long days = secs / 86400;
    long long rest = secs % 86400;
    auto c = screenshot_detail::civil_from_days(days);
    return fmt::format("{}{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.png", kScreenshotPrefix, c.year, c.month, c.day,
                       rest / 3600, (rest / 60) % 60, rest % 60);
}

Result<std::vector<std::uint8_t>> encode_screenshot_png(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                                        std::uint32_t height) {
    std::uint64_t needed = 0;
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), &needed) ||
        __builtin_mul_overflow(needed, std::uint64_t{4}, &needed) || needed > pixels.size()) {
        return fail("bad frame size");
    }
    if (width == 0 || height == 0) return fail("PNG encoder: the picture has no pixels");
    constexpr auto kIntMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (width > kIntMax / 4 || height > kIntMax) return fail("PNG encoder: the picture is too large");
    using namespace screenshot_detail;
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
    open_png_chunk(out, "IHDR");
    put_u32_be(out, width);
    put_u32_be(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    close_png_chunk(out, 8);
    const std::size_t idat = out.size();
    open_png_chunk(out, "IDAT");
    if (auto r = deflate_rows(out, pixels, width, height); !r) return fail(r.error());
    if (out.size() - idat - 8 > kMaxPngChunkBytes) return fail("PNG encoder: the picture is too large");
    close_png_chunk(out, idat);
    const std::size_t iend = out.size();
    open_png_chunk(out, "IEND");
    close_png_chunk(out, iend);
    return out;
}

int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    return errno;
}

std::filesystem::path screenshot_folder_in(const std::filesystem::path& executable_folder) {
    return (executable_folder.empty() ? std::filesystem::path(".") : executable_folder) / kScreenshotFolderName;
}

std::filesystem::path default_screenshot_folder() { return screenshot_folder_in(platform::executable_folder()); }

void write_screenshot(ScreenshotJob job) {
    screenshot_detail::AnswerGuard guard(job.reply);
    ScreenshotResult r = screenshot_detail::write_picture(job);
    std::vector<std::uint8_t>().swap(job.pixels);
    guard.send(std::move(r));
}

void spawn_screenshot_job(ScreenshotChannel& channel, ScreenshotJob job, const WorkerStarter& start) {
    channel.in_progress = true;
    job.reply = channel.sender;
    ScreenshotSender reply = channel.sender;
    std::function<void()> body = [job = std::move(job)]() mutable { write_screenshot(std::move(job)); };
    try {
        if (start) {
            start(std::move(body));
        } else {
            spawn_thread("screenshot", std::move(body)).detach();
        }
    } catch (const std::system_error& e) {
        // Left pending, the channel would refuse every later picture.
        log::error(log::kRootTarget, "screenshot writer could not start: {}", e.what());
        reply.send(ScreenshotFailed{fmt::format("the picture writer could not start ({})", e.what())});
    }
}

void spawn_screenshot_writer(ScreenshotChannel& channel, std::vector<std::uint8_t> pixels, std::uint32_t width,
                             std::uint32_t height, std::chrono::system_clock::time_point when) {
    ScreenshotJob job;
    job.when = when;
    job.pixels = std::move(pixels);
    job.width = width;
    job.height = height;
    spawn_screenshot_job(channel, std::move(job));
}

}  // namespace vanto::client
