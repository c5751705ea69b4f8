#pragma once
// Non-blocking TCP behind our own small types, so the rest of the program never
// sees a socket handle and a Windows port replaces only this pair of files.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::platform {

// The outcome of one non-blocking read or write.
struct IoResult {
    enum class Status { ok, would_block, closed, failed };
    Status status = Status::ok;
    std::size_t bytes = 0;  // moved by an `ok` result
    int error_code = 0;     // errno of a `failed` result
    std::string describe() const;
};

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Resolves `host`, connects within `timeout` and leaves the socket non-blocking.
    static Result<TcpSocket> connect(std::string_view host, std::uint16_t port,
                                     std::chrono::milliseconds timeout);

    bool valid() const { return fd_ >= 0; }
    // Sends what the kernel takes now; never raises SIGPIPE.
    IoResult send(std::span<const std::uint8_t> bytes);
    IoResult receive(std::span<std::uint8_t> into);
    void shutdown_both();
    // Makes the next close reset the connection instead of ending it cleanly.
    void set_reset_on_close();
    void close();

private:
    friend class TcpListener;
    explicit TcpSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// A listener on 127.0.0.1, for the test peers; never another address.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(TcpListener&& other) noexcept;
    TcpListener& operator=(TcpListener&& other) noexcept;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // Port 0 picks an ephemeral port.
    static Result<TcpListener> listen_loopback(std::uint16_t port = 0);
    std::uint16_t port() const { return port_; }
    bool valid() const { return fd_ >= 0; }
    // A pending connection, non-blocking, or none.
    std::optional<TcpSocket> accept();
    void close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace vanto::platform
