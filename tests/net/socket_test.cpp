#include "platform/socket.hpp"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace vanto::platform {
namespace {

using Status = IoResult::Status;

// Retries a non-blocking read until it is not "would block" (loopback is fast).
IoResult socket_read(TcpSocket& s, std::span<std::uint8_t> into) {
    for (int i = 0; i < 10000; ++i) {
        auto r = s.receive(into);
        if (r.status != Status::would_block) return r;
        std::this_thread::yield();
    }
    return {Status::would_block, 0, 0};
}

struct SocketPair {
    TcpListener listener;
    TcpSocket client, server;
    SocketPair() {
        listener = std::move(*TcpListener::listen_loopback(0));
        client = std::move(*TcpSocket::connect("127.0.0.1", listener.port(), std::chrono::seconds(2)));
        for (int i = 0; i < 10000 && !server.valid(); ++i) {
            if (auto s = listener.accept()) server = std::move(*s);
        }
    }
};

TEST(Socket, SendReceiveAndOrderlyClose) {
    SocketPair p;
    ASSERT_TRUE(p.server.valid());
    std::uint8_t buf[16];
    EXPECT_EQ(p.client.receive(buf).status, Status::would_block);
    const std::uint8_t hello[] = {1, 2, 3};
    auto w = p.client.send(hello);
    ASSERT_EQ(w.status, Status::ok);
    EXPECT_EQ(w.bytes, 3u);
    auto r = socket_read(p.server, buf);
    ASSERT_EQ(r.status, Status::ok);
    EXPECT_EQ(r.bytes, 3u);
    EXPECT_EQ(buf[2], 3);
    p.server.close();
    EXPECT_EQ(socket_read(p.client, buf).status, Status::closed);
}

TEST(Socket, ResetMakesWritesFail) {
    SocketPair p;
    ASSERT_TRUE(p.server.valid());
    p.server.set_reset_on_close();
    p.server.close();
    const std::uint8_t byte[] = {9};
    IoResult w;
    for (int i = 0; i < 100; ++i) {
        w = p.client.send(byte);
        if (w.status == Status::failed) break;
        std::this_thread::yield();
    }
    EXPECT_EQ(w.status, Status::failed);
    EXPECT_FALSE(w.describe().empty());
}

TEST(Socket, ConnectFailureNamesTheAddress) {
    std::uint16_t port;
    {
        auto l = TcpListener::listen_loopback(0);
        ASSERT_TRUE(l);
        port = l->port();
    }
    auto s = TcpSocket::connect("127.0.0.1", port, std::chrono::seconds(1));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message.rfind("127.0.0.1:" + std::to_string(port) + ": ", 0), 0u) << s.error().message;
    TcpSocket closed;
    std::uint8_t buf[1];
    EXPECT_EQ(closed.receive(buf).status, Status::failed);
}

// Polls a connector until it gives its outcome; bounded by a number of polls.
std::optional<Result<TcpSocket>> connect_outcome(TcpConnector& c) {
    for (int i = 0; i < 200000; ++i) {
        if (auto r = c.poll()) return r;
        std::this_thread::yield();
    }
    return std::nullopt;
}

TEST(Socket, ConnectorReachesAListenerByAddressAndByName) {
    auto listener = TcpListener::listen_loopback(0);
    ASSERT_TRUE(listener);
    // "localhost" is resolved on a worker thread, the numeric address at once.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        TcpConnector c = TcpConnector::start(host, listener->port());
        EXPECT_TRUE(c.active());
        auto outcome = connect_outcome(c);
        ASSERT_TRUE(outcome) << host;
        ASSERT_TRUE(*outcome) << host << ": " << (*outcome).error().message;
        EXPECT_TRUE((*outcome)->keep_alive());
        EXPECT_FALSE(c.active());
        EXPECT_FALSE(c.poll());  // the outcome is given once
        std::optional<TcpSocket> accepted;
        for (int i = 0; i < 10000 && !accepted; ++i) accepted = listener->accept();
        ASSERT_TRUE(accepted) << host;
        EXPECT_TRUE(accepted->keep_alive());
    }
}

TEST(Socket, ConnectorFailuresNameTheAddress) {
    std::uint16_t port;
    {
        auto l = TcpListener::listen_loopback(0);
        ASSERT_TRUE(l);
        port = l->port();
    }
    TcpConnector refused = TcpConnector::start("127.0.0.1", port);
    auto outcome = connect_outcome(refused);
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_EQ((*outcome).error().message, "127.0.0.1:" + std::to_string(port) + ": Connection refused");

    TcpConnector cancelled = TcpConnector::start("127.0.0.1", port);
    cancelled.cancel();
    EXPECT_FALSE(cancelled.active());
    EXPECT_FALSE(cancelled.poll());
}

// The receive time-out: a datagram already waiting comes at once with its
// sender; with none, the wait ends as "would block" and the socket stays
// usable; a moved socket keeps its time-out; a closed one refuses a time-out.
TEST(UdpSocketTimeout, WaitsForADatagramAndEndsWithoutOne) {
    auto a = UdpSocket::bind_loopback();
    auto b = UdpSocket::bind_loopback();
    ASSERT_TRUE(a.has_value() && b.has_value());
    ASSERT_TRUE(b->set_receive_timeout(std::chrono::milliseconds(5)).has_value());
    std::array<std::uint8_t, 64> in{};
    EXPECT_EQ(b->receive_from(in).status, Status::would_block);

    const std::uint8_t hello[] = {7, 8, 9};
    ASSERT_EQ(a->send_to(hello, UdpAddress::loopback(b->local_port())).status, Status::ok);
    UdpSocket moved = std::move(*b);
    const UdpReceived r = moved.receive_from(in);
    ASSERT_EQ(r.status, Status::ok);
    EXPECT_EQ(r.length, 3u);
    EXPECT_EQ(in[2], 9);
    EXPECT_EQ(r.from.port, a->local_port());
    EXPECT_EQ(moved.receive_from(in).status, Status::would_block);

    // A datagram longer than the buffer reports its whole length (cut by the kernel).
    const std::array<std::uint8_t, 100> big{};
    ASSERT_EQ(a->send_to(big, UdpAddress::loopback(moved.local_port())).status, Status::ok);
    EXPECT_EQ(moved.receive_from(in).length, 100u);

    moved.close();
    EXPECT_FALSE(moved.set_receive_timeout(std::chrono::milliseconds(5)).has_value());
    EXPECT_FALSE(a->set_receive_timeout(std::chrono::milliseconds(-1)).has_value());
}

}  // namespace
}  // namespace vanto::platform
