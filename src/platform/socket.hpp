#pragma once
// Non-blocking TCP behind our own small types, so the rest of the program never
// sees a socket handle and a Windows port replaces only this pair of files.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"

namespace vanto::platform {

// TCP keep-alive on every connection we open, so a peer that vanished is
// noticed by the operating system: first probe after this idle time, then
// probes at the interval, given up after the count (about two minutes).
inline constexpr int kKeepAliveIdleSeconds = 60;
inline constexpr int kKeepAliveIntervalSeconds = 10;
inline constexpr int kKeepAliveProbes = 6;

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

    // A connected pair of local stream sockets, for tests and fuzzing.
    static Result<std::pair<TcpSocket, TcpSocket>> pair();

    bool valid() const { return fd_ >= 0; }
    // True when the operating system probes this connection while it is idle.
    bool keep_alive() const;
    // Sends what the kernel takes now; never raises SIGPIPE.
    IoResult send(std::span<const std::uint8_t> bytes);
    IoResult receive(std::span<std::uint8_t> into);
    void shutdown_both();
    // Makes the next close reset the connection instead of ending it cleanly.
    void set_reset_on_close();
    void close();

private:
    friend class TcpListener;
    friend class TcpConnector;
    explicit TcpSocket(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// One connect in flight that never blocks its caller: a host name is resolved
// on a worker thread (a numeric address needs none) and the connect itself is
// non-blocking. The caller polls it once per frame and owns the time-out.
class TcpConnector {
public:
    TcpConnector() = default;
    ~TcpConnector();
    TcpConnector(TcpConnector&& other) noexcept;
    TcpConnector& operator=(TcpConnector&& other) noexcept;
    TcpConnector(const TcpConnector&) = delete;
    TcpConnector& operator=(const TcpConnector&) = delete;

    static TcpConnector start(std::string host, std::uint16_t port);

    // True from start until poll has given its outcome or cancel ran.
    bool active() const { return active_; }
    const std::string& host() const { return host_; }
    std::uint16_t port() const { return port_; }
    // The connected socket, the reason it failed ("<host>:<port>: <why>"), or
    // none while it is still under way. Gives its outcome once.
    std::optional<Result<TcpSocket>> poll();
    // Abandons the attempt; a resolution still running ends unseen.
    void cancel();

    // One resolved address, as the system's socket address bytes.
    struct Address {
        alignas(8) std::array<std::uint8_t, 128> bytes{};
        std::uint32_t length = 0;
        int family = 0;
    };

private:
    struct Resolution;
    std::optional<Result<TcpSocket>> finish(Result<TcpSocket> outcome);
    std::shared_ptr<Resolution> resolution_;
    std::vector<Address> addresses_;
    std::size_t next_address_ = 0;
    int fd_ = -1;
    bool active_ = false;
    std::string host_;
    std::uint16_t port_ = 0;
    std::string last_error_;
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

    // Port 0 picks an ephemeral port. `backlog` is the queue of connections
    // not yet accepted (a test can make one that never answers with 0).
    static Result<TcpListener> listen_loopback(std::uint16_t port = 0, int backlog = 16);
    std::uint16_t port() const { return port_; }
    bool valid() const { return fd_ >= 0; }
    // A pending connection, non-blocking, or none.
    std::optional<TcpSocket> accept();
    void close();

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// An IPv4 address and port, the address in network byte order as the
// system keeps it.
struct UdpAddress {
    std::array<std::uint8_t, 4> ip{};
    std::uint16_t port = 0;
    bool operator==(const UdpAddress&) const = default;
    std::string text() const;
    static UdpAddress loopback(std::uint16_t port) { return UdpAddress{{127, 0, 0, 1}, port}; }
};

// The first IPv4 address `host` resolves to (a name lookup may block), with
// `port`; an error when the lookup fails or finds only other families.
Result<UdpAddress> resolve_ipv4(const std::string& host, std::uint16_t port);

// One datagram read: its full length (also when it did not fit: Linux cuts
// an over-long datagram silently, so the caller compares this with its
// buffer), the sender, and how the read went.
struct UdpReceived {
    IoResult::Status status = IoResult::Status::ok;  // would_block on the time-out
    std::size_t length = 0;
    UdpAddress from;
    int error_code = 0;
};

// A UDP socket bound to an IPv4 address; blocking, with an optional receive
// time-out.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Any local address, port 0 for an ephemeral one.
    static Result<UdpSocket> bind_any(std::uint16_t port = 0);
    // 127.0.0.1 only, for the test relays and the sample server.
    static Result<UdpSocket> bind_loopback(std::uint16_t port = 0);

    bool valid() const { return fd_ >= 0; }
    std::uint16_t local_port() const;
    Result<void> set_receive_timeout(std::chrono::microseconds timeout);
    IoResult send_to(std::span<const std::uint8_t> bytes, const UdpAddress& to);
    UdpReceived receive_from(std::span<std::uint8_t> into);
    void close();

private:
    explicit UdpSocket(int fd) : fd_(fd) {}
    static Result<UdpSocket> bind_to(std::uint32_t address_host_order, std::uint16_t port);
    int fd_ = -1;
    std::chrono::microseconds receive_timeout_{0};  // 0: wait for ever
};

}  // namespace vanto::platform
