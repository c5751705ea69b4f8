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

#include <fmt/core.h>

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
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::freeaddrinfo(found);
        return TcpSocket(fd);
    }
    ::freeaddrinfo(found);
    return fail(fmt::format("{}:{}: {}", host_text, port, last_error));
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

Result<TcpListener> TcpListener::listen_loopback(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fmt::format("listen: {}", std::strerror(errno)));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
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
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return TcpSocket(fd);
}

void TcpListener::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vanto::platform
