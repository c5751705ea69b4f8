#include "patch/package_download.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <fmt/core.h>

#include "platform/digest.hpp"

namespace vanto::patch {
namespace fs = std::filesystem;

namespace {

// A pack file held open; links are never followed into (the pack cache holds
// plain files only).
class PackFile {
public:
    PackFile() = default;
    ~PackFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    Result<void> open(const fs::path& path, int flags) {
        path_ = path;
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd_ < 0) return fail(fmt::format("{}: cannot open: {}", path.string(), std::strerror(errno)));
        return {};
    }

    // Reads what is there, repeating reads the platform interrupted.
    Result<std::size_t> read(std::span<std::uint8_t> into) {
        for (;;) {
            ssize_t n = ::read(fd_, into.data(), into.size());
            if (n >= 0) return static_cast<std::size_t>(n);
            if (errno == EINTR) continue;
            return fail(fmt::format("{}: read failed: {}", path_.string(), std::strerror(errno)));
        }
    }

    Result<void> write(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(fmt::format("{}: write failed: {}", path_.string(), std::strerror(errno)));
            }
            bytes = bytes.subspan(static_cast<std::size_t>(n));
        }
        return {};
    }

    Result<void> sync_and_close() {
        int e = ::fsync(fd_) != 0 ? errno : 0;
        if (::close(fd_) != 0 && e == 0) e = errno;
        fd_ = -1;
        if (e != 0) return fail(fmt::format("{}: cannot flush: {}", path_.string(), std::strerror(e)));
        return {};
    }

private:
    int fd_ = -1;
    fs::path path_;
};

// Feeds the first `count` bytes of the pack file (all of it when `count` is
// none) to `sha`; gives how many there were.
Result<std::uint64_t> digest_pack(const fs::path& path, platform::Sha256& sha, std::optional<std::uint64_t> count) {
    PackFile file;
    VANTO_CHECK(file.open(path, O_RDONLY));
    std::vector<std::uint8_t> buffer(kPackReadBytes);
    std::uint64_t seen = 0;
    while (!count || seen < *count) {
        std::size_t want = buffer.size();
        if (count) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *count - seen));
        VANTO_TRY(n, file.read(std::span(buffer).first(want)));
        if (n == 0) break;
        sha.update(std::span(buffer).first(n));
        seen += n;
    }
    return seen;
}

std::uint64_t existing_length(const fs::path& path) {
    std::error_code ec;
    auto st = fs::symlink_status(path, ec);
    if (ec || !fs::is_regular_file(st)) return 0;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

Result<void> download_package(HttpClient& client, std::string_view url_base, const fs::path& pack_file,
                              const Package& package, ProgressSink& progress, std::uint64_t total,
                              const MinSpeed& min_speed) {
    auto report = [&](std::uint64_t done) { progress.report(kDownloadingLabel, done, total, done == total); };
    const std::uint64_t bytes = package.bytes;
    const std::uint64_t existing = existing_length(pack_file);
    if (existing == bytes) {
        platform::Sha256 sha;
        VANTO_CHECK(digest_pack(pack_file, sha, std::nullopt));
        if (equal_ignoring_ascii_case(sha.finish_hex(), package.sha256)) {
            progress.report(kDownloadingLabel, existing, total, true);
            return {};
        }
    }
    std::uint64_t resume = existing >= bytes ? 0 : existing;
    report(resume);

    HttpRequest request;
    request.url = fmt::format("{}/{}", url_base, package.name);
    request.headers.emplace_back("Accept-Encoding", "identity");
    if (resume > 0) request.headers.emplace_back("Range", fmt::format("bytes={}-", resume));
    request.min_speed = min_speed;
    const std::string downloading = fmt::format("Downloading {}", package.name);
    auto response = client.get(request);
    if (!response) return fail(response.error().context(downloading));
    HttpResponse& body = **response;
    const int status = body.status();
    if (status >= 400) {
        return fail(Error(fmt::format("the server answered with status {}", status)).context(downloading));
    }

    platform::Sha256 sha;
    if (status == 200) {
        resume = 0;
    } else if (status == 206 && resume > 0) {
        auto range = body.header("Content-Range");
        if (!range || *range != fmt::format("bytes {}-{}/{}", resume, bytes - 1, bytes)) {
            return fail("Invalid download resume response");
        }
        VANTO_TRY(kept, digest_pack(pack_file, sha, resume));
        if (kept != resume) return fail("The partial download changed");
    } else {
        return fail(fmt::format("Unexpected download response ({})", status));
    }

    PackFile out;
    VANTO_CHECK(out.open(pack_file, O_WRONLY | O_CREAT | (resume > 0 ? O_APPEND : O_TRUNC)));
    auto read_body = [&](std::span<std::uint8_t> into) -> Result<std::size_t> {
        auto n = body.read(into);
        if (!n && body.fault() == HttpFault::too_slow) {
            return fail(n.error().context(fmt::format("Download too slow for {}", package.name)));
        }
        return n;
    };
    std::vector<std::uint8_t> buffer(kDownloadBufferBytes);
    std::uint64_t done = resume;
    while (done < bytes) {
        auto want = static_cast<std::size_t>(std::min<std::uint64_t>(bytes - done, buffer.size()));
        VANTO_TRY(n, read_body(std::span(buffer).first(want)));
        if (n == 0) return fail(fmt::format("Download was interrupted for {}", package.name));
        auto got = std::span<const std::uint8_t>(buffer).first(n);
        VANTO_CHECK(out.write(got));
        sha.update(got);
        done += n;
        report(done);
    }
    VANTO_TRY(extra, read_body(std::span(buffer).first(1)));
    if (extra != 0) return fail("Package exceeds the declared download size");
    VANTO_CHECK(out.sync_and_close());

    if (!equal_ignoring_ascii_case(sha.finish_hex(), package.sha256)) {
        std::error_code ignored;
        fs::remove(pack_file, ignored);
        return fail(fmt::format("Checksum failed for {}", package.name));
    }
    return {};
}

}  // namespace vanto::patch
