#include "platform/socket.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include <fmt/core.h>

#include "platform/panic.hpp"

namespace vanto::platform {

namespace socket_detail {

bool make_non_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; 0 on success, else an errno.
int finish_connect(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLOUT, 0};
    int r;
    do {
        r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (r < 0 && errno == EINTR);
    if (r == 0) return ETIMEDOUT;
    if (r < 0) return errno;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    return err;
}

// No delay for small messages, and keep-alive probes on an idle connection.
void configure_connection(int fd) {
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);
    int idle = kKeepAliveIdleSeconds, interval = kKeepAliveIntervalSeconds, probes = kKeepAliveProbes;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

}  // namespace socket_detail

std::string IoResult::describe() const {
    switch (status) {
        case Status::ok: return fmt::format("{} bytes", bytes);
        case Status::would_block: return "would block";
        case Status::closed: return "closed by the peer";
        case Status::failed: return std::strerror(error_code);
    }
    return "?";
}

TcpSocket::~TcpSocket() { close(); }

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Result<TcpSocket> TcpSocket::connect(std::string_view host, std::uint16_t port,
                                     std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string host_text(host);
    std::string port_text = std::to_string(port);
    int gai = ::getaddrinfo(host_text.c_str(), port_text.c_str(), &hints, &found);
    if (gai != 0) return fail(fmt::format("{}:{}: {}", host_text, port, ::gai_strerror(gai)));
    std::string last_error = "no address";
    for (addrinfo* a = found; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            last_error = std::strerror(errno);
            continue;
        }
        if (!socket_detail::make_non_blocking(fd)) {
            last_error = std::strerror(errno);
            ::close(fd);
            continue;
        }
        int err = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            err = errno == EINPROGRESS ? socket_detail::finish_connect(fd, timeout) : errno;
        }
        if (err != 0) {
            last_error = std::strerror(err);
            ::close(fd);
            continue;
        }
        socket_detail::configure_connection(fd);
        ::freeaddrinfo(found);
        return TcpSocket(fd);
    }
    ::freeaddrinfo(found);
    return fail(fmt::format("{}:{}: {}", host_text, port, last_error));
}

Result<std::pair<TcpSocket, TcpSocket>> TcpSocket::pair() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0)
        return fail(fmt::format("socket pair: {}", std::strerror(errno)));
    return std::pair<TcpSocket, TcpSocket>{TcpSocket(fds[0]), TcpSocket(fds[1])};
}

bool TcpSocket::keep_alive() const {
    int on = 0;
    socklen_t len = sizeof on;
    return fd_ >= 0 && ::getsockopt(fd_, SOL_SOCKET, SO_KEEPALIVE, &on, &len) == 0 && on != 0;
}

IoResult TcpSocket::send(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return {IoResult::Status::failed, 0, EBADF};
    for (;;) {
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) return {IoResult::Status::ok, static_cast<std::size_t>(n), 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoResult::Status::would_block, 0, 0};
        return {IoResult::Status::failed, 0, errno};
    }
}

IoResult TcpSocket::receive(std::span<std::uint8_t> into) {
    if (fd_ < 0) return {IoResult::Status::failed, 0, EBADF};
    for (;;) {
        ssize_t n = ::recv(fd_, into.data(), into.size(), 0);
        if (n > 0) return {IoResult::Status::ok, static_cast<std::size_t>(n), 0};
        if (n == 0) return {IoResult::Status::closed, 0, 0};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoResult::Status::would_block, 0, 0};
        return {IoResult::Status::failed, 0, errno};
    }
}

void TcpSocket::shutdown_both() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TcpSocket::set_reset_on_close() {
    if (fd_ < 0) return;
    linger l{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

void TcpSocket::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TcpListener::~TcpListener() { close(); }

TcpListener::TcpListener(TcpListener&& other) noexcept : fd_(other.fd_), port_(other.port_) {
    other.fd_ = -1;
}

TcpListener& TcpListener::operator=(TcpListener&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        port_ = other.port_;
        other.fd_ = -1;
    }
    return *this;
}

Result<TcpListener> TcpListener::listen_loopback(std::uint16_t port, int backlog) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fmt::format("listen: {}", std::strerror(errno)));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        !socket_detail::make_non_blocking(fd)) {
        std::string why = std::strerror(errno);
        ::close(fd);
        return fail(fmt::format("listen on 127.0.0.1:{}: {}", port, why));
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    TcpListener l;
    l.fd_ = fd;
    l.port_ = ntohs(addr.sin_port);
    return l;
}

std::optional<TcpSocket> TcpListener::accept() {
    if (fd_ < 0) return std::nullopt;
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return std::nullopt;
    socket_detail::configure_connection(fd);
    return TcpSocket(fd);
}

void TcpListener::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Shared with the resolver thread, which may outlive the connector.
struct TcpConnector::Resolution {
    std::mutex mutex;
    bool done = false;
    std::string error;
    std::vector<Address> addresses;
};

TcpConnector::~TcpConnector() { cancel(); }

TcpConnector::TcpConnector(TcpConnector&& other) noexcept
    : resolution_(std::move(other.resolution_)),
      addresses_(std::move(other.addresses_)),
      next_address_(other.next_address_),
      fd_(std::exchange(other.fd_, -1)),
      active_(std::exchange(other.active_, false)),
      host_(std::move(other.host_)),
      port_(other.port_),
      last_error_(std::move(other.last_error_)) {}

TcpConnector& TcpConnector::operator=(TcpConnector&& other) noexcept {
    if (this != &other) {
        cancel();
        resolution_ = std::move(other.resolution_);
        addresses_ = std::move(other.addresses_);
        next_address_ = other.next_address_;
        fd_ = std::exchange(other.fd_, -1);
        active_ = std::exchange(other.active_, false);
        host_ = std::move(other.host_);
        port_ = other.port_;
        last_error_ = std::move(other.last_error_);
    }
    return *this;
}

TcpConnector TcpConnector::start(std::string host, std::uint16_t port) {
    TcpConnector c;
    c.host_ = std::move(host);
    c.port_ = port;
    c.active_ = true;
    c.last_error_ = "no address";
    auto copy_addresses = [](addrinfo* found, std::vector<Address>& out) {
        for (addrinfo* a = found; a; a = a->ai_next) {
            Address address;
            if (a->ai_addrlen > address.bytes.size()) continue;
            std::memcpy(address.bytes.data(), a->ai_addr, a->ai_addrlen);
            address.length = a->ai_addrlen;
            address.family = a->ai_family;
            out.push_back(address);
        }
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    std::string port_text = std::to_string(port);
    addrinfo* found = nullptr;
    // A numeric address resolves at once, without asking anyone.
    if (::getaddrinfo(c.host_.c_str(), port_text.c_str(), &hints, &found) == 0) {
        copy_addresses(found, c.addresses_);
        ::freeaddrinfo(found);
        return c;
    }
    auto resolution = std::make_shared<Resolution>();
    c.resolution_ = resolution;
    std::thread worker = spawn_thread("resolve", [resolution, host = c.host_, port_text, copy_addresses] {
        addrinfo h{};
        h.ai_family = AF_UNSPEC;
        h.ai_socktype = SOCK_STREAM;
        h.ai_flags = AI_NUMERICSERV;
        addrinfo* result = nullptr;
        int gai = ::getaddrinfo(host.c_str(), port_text.c_str(), &h, &result);
        std::vector<Address> addresses;
        if (gai == 0) {
            copy_addresses(result, addresses);
            ::freeaddrinfo(result);
        }
        std::lock_guard lock(resolution->mutex);
        if (gai != 0) resolution->error = ::gai_strerror(gai);
        resolution->addresses = std::move(addresses);
        resolution->done = true;
    });
    worker.detach();
    return c;
}

std::optional<Result<TcpSocket>> TcpConnector::finish(Result<TcpSocket> outcome) {
    active_ = false;
    addresses_.clear();
    next_address_ = 0;
    return outcome;
}

std::optional<Result<TcpSocket>> TcpConnector::poll() {
    if (!active_) return std::nullopt;
    if (resolution_) {
        std::lock_guard lock(resolution_->mutex);
        if (!resolution_->done) return std::nullopt;
        if (!resolution_->error.empty()) {
            std::string why = resolution_->error;
            resolution_.reset();
            return finish(fail(fmt::format("{}:{}: {}", host_, port_, why)));
        }
        addresses_ = std::move(resolution_->addresses);
        resolution_.reset();
    }
    for (;;) {
        if (fd_ >= 0) {
            pollfd p{fd_, POLLOUT, 0};
            int r = ::poll(&p, 1, 0);
            if (r == 0 || (r < 0 && errno == EINTR)) return std::nullopt;
            int err = 0;
            socklen_t len = sizeof err;
            if (r < 0) err = errno;
            else if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
            if (err == 0) {
                socket_detail::configure_connection(fd_);
                return finish(TcpSocket(std::exchange(fd_, -1)));
            }
            last_error_ = std::strerror(err);
            ::close(std::exchange(fd_, -1));
        }
        if (next_address_ >= addresses_.size())
            return finish(fail(fmt::format("{}:{}: {}", host_, port_, last_error_)));
        const Address& a = addresses_[next_address_++];
        int fd = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            last_error_ = std::strerror(errno);
            continue;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(a.bytes.data()), a.length) == 0) {
            socket_detail::configure_connection(fd);
            return finish(TcpSocket(fd));
        }
        if (errno == EINPROGRESS || errno == EINTR) {
            fd_ = fd;
            continue;  // looked at once more at once: loopback often is done already
        }
        last_error_ = std::strerror(errno);
        ::close(fd);
    }
}

void TcpConnector::cancel() {
    resolution_.reset();
    addresses_.clear();
    next_address_ = 0;
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    active_ = false;
}

std::string UdpAddress::text() const { return fmt::format("{}.{}.{}.{}:{}", ip[0], ip[1], ip[2], ip[3], port); }

Result<UdpAddress> resolve_ipv4(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string port_text = std::to_string(port);
    const int gai = ::getaddrinfo(host.c_str(), port_text.c_str(), &hints, &found);
    if (gai != 0) return fail(fmt::format("{}: {}", host, ::gai_strerror(gai)));
    std::optional<UdpAddress> first;
    for (addrinfo* a = found; a != nullptr && !first; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in)) continue;
        sockaddr_in in{};
        std::memcpy(&in, a->ai_addr, sizeof in);
        UdpAddress address;
        std::memcpy(address.ip.data(), &in.sin_addr.s_addr, 4);
        address.port = port;
        first = address;
    }
    ::freeaddrinfo(found);
    if (!first) return fail(fmt::format("{}: no IPv4 address", host));
    return *first;
}

UdpSocket::~UdpSocket() { close(); }

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), receive_timeout_(std::exchange(other.receive_timeout_, {})) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        receive_timeout_ = std::exchange(other.receive_timeout_, {});
    }
    return *this;
}

Result<UdpSocket> UdpSocket::bind_to(std::uint32_t address_host_order, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fmt::format("udp socket: {}", std::strerror(errno)));
    UdpSocket socket(fd);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    in.sin_addr.s_addr = htonl(address_host_order);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0)
        return fail(fmt::format("udp bind: {}", std::strerror(errno)));
    return socket;
}

Result<UdpSocket> UdpSocket::bind_any(std::uint16_t port) { return bind_to(INADDR_ANY, port); }

Result<UdpSocket> UdpSocket::bind_loopback(std::uint16_t port) { return bind_to(INADDR_LOOPBACK, port); }

std::uint16_t UdpSocket::local_port() const {
    sockaddr_in in{};
    socklen_t len = sizeof in;
    if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &len) != 0) return 0;
    return ntohs(in.sin_port);
}

// The time-out is kept here and waited for with ppoll, not set as SO_RCVTIMEO:
// the socket option waits in whole scheduler ticks (10 ms at 100 Hz), so a
// 5 ms wait of the voice thread took 10 to 15 ms and every voice frame waited
// for it; ppoll's timer waits as long as asked.
Result<void> UdpSocket::set_receive_timeout(std::chrono::microseconds timeout) {
    if (fd_ < 0) return fail(fmt::format("udp time-out: {}", std::strerror(EBADF)));
    if (timeout.count() < 0) return fail(fmt::format("udp time-out: {}", std::strerror(EINVAL)));
    receive_timeout_ = timeout;
    return {};
}

IoResult UdpSocket::send_to(std::span<const std::uint8_t> bytes, const UdpAddress& to) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(to.port);
    std::memcpy(&in.sin_addr.s_addr, to.ip.data(), 4);
    const ssize_t n =
        ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&in), sizeof in);
    if (n < 0) return IoResult{IoResult::Status::failed, 0, errno};
    return IoResult{IoResult::Status::ok, static_cast<std::size_t>(n), 0};
}

UdpReceived UdpSocket::receive_from(std::span<std::uint8_t> into) {
    sockaddr_in in{};
    socklen_t len = sizeof in;
    UdpReceived r;
    int flags = MSG_TRUNC;
    if (receive_timeout_.count() > 0) {
        const auto deadline = std::chrono::steady_clock::now() + receive_timeout_;
        for (;;) {
            const auto left = std::max(std::chrono::nanoseconds(0),
                                       std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           deadline - std::chrono::steady_clock::now()));
            const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                                static_cast<long>(left.count() % 1'000'000'000)};
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::ppoll(&p, 1, &wait, nullptr);
            if (ready > 0) break;
            if (ready == 0) {
                r.status = IoResult::Status::would_block;
                r.error_code = EAGAIN;
                return r;
            }
            if (errno != EINTR) {
                r.status = IoResult::Status::failed;
                r.error_code = errno;
                return r;
            }
        }
        // Readable now; a datagram dropped in between must not block past the time-out.
        flags |= MSG_DONTWAIT;
    }
    ssize_t n;
    do {
        n = ::recvfrom(fd_, into.data(), into.size(), flags, reinterpret_cast<sockaddr*>(&in), &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        r.status = (errno == EAGAIN || errno == EWOULDBLOCK) ? IoResult::Status::would_block : IoResult::Status::failed;
        r.error_code = errno;
        return r;
    }
    r.length = static_cast<std::size_t>(n);
    if (len >= sizeof in && in.sin_family == AF_INET) {
        std::memcpy(r.from.ip.data(), &in.sin_addr.s_addr, 4);
        r.from.port = ntohs(in.sin_port);
    }
    return r;
}

void UdpSocket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace vanto::platform
