#pragma once
// A local HTTPS release server for tests, benchmarks and the developer's patch
// server: static files under a root folder, served on 127.0.0.1 by one thread,
// one request per connection. Each request is logged, the body bytes sent are
// counted per path, and a fault script per path makes the server misbehave in
// the ways a release server or the road to it can.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/error.hpp"
#include "sample/release_ca.hpp"

namespace vanto::sample {

struct ServerFault {
    // Answer with this status in place of the file's (200, 204, 206, 301 to
    // an http:// address, 304, 404, 503).
    std::optional<int> status;
    // A 206 answer's "Content-Range" in place of the right one; `no_range`
    // leaves the header out.
    std::optional<std::string> content_range;
    bool no_range = false;
    // The body ends (the connection closes cleanly) after this many bytes.
    std::optional<std::uint64_t> cut_after;
    // This many bytes more than the file, counted in "Content-Length".
    std::uint64_t extra_bytes = 0;
    // One body byte every this long.
    std::optional<std::chrono::milliseconds> trickle;
    // A wait before the status line.
    std::chrono::milliseconds header_delay{0};
    // The body gzip-compressed with "Content-Encoding: gzip".
    bool gzip = false;
};

struct LoggedRequest {
    std::string path;
    std::optional<std::string> range;
    std::optional<std::string> accept_encoding;
    std::optional<std::string> cache_control;
    std::optional<std::string> user_agent;
};

class ReleaseServer {
public:
    // Listens on 127.0.0.1 (`port` 0: an ephemeral one) with this identity.
    static Result<std::unique_ptr<ReleaseServer>> start(std::filesystem::path root, const ServerIdentity& identity,
                                                         std::uint16_t port = 0);
    ~ReleaseServer();
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>"
    std::string origin() const;

    // The certificate the next connections see.
    Result<void> set_identity(const ServerIdentity& identity);
    void set_fault(const std::string& path, ServerFault fault);
    void clear_faults();

    std::vector<LoggedRequest> requests() const;
    std::uint64_t body_bytes_sent(const std::string& path) const;

private:
    struct Tls;
    ReleaseServer() = default;
    void run();
    void serve_connection(int fd);

    std::filesystem::path root_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::unique_ptr<Tls> tls_;
    mutable std::mutex mutex_;
    std::map<std::string, ServerFault> faults_;
    std::vector<LoggedRequest> requests_;
    std::map<std::string, std::uint64_t> sent_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vanto::sample
