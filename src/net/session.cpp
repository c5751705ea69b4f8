#include "net/session.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/core.h>

#include "net/container.hpp"
#include "net/protocol.hpp"
#include "platform/log.hpp"
#include "platform/secret.hpp"

namespace vanto::net {

namespace session_detail {

const char* connection_name(ConnectionKind k) { return k == ConnectionKind::agent ? "agent" : "field"; }

Connection& connection(NetSession& s, ConnectionKind k) { return k == ConnectionKind::agent ? s.agent : s.field; }

SteadyClock::time_point now(const NetSession& s) { return s.clock->now(); }

// Overwrites the queue's bytes when a secret passed through them; the
// storage beyond the size was wiped before the last clear.
void wipe_send_queue(Connection& c) {
    if (!c.secret_queued) return;
    platform::wipe(std::span(c.send_queue.data(), c.send_queue.size()));
    c.secret_queued = false;
}

void reset_connection(Connection& c) {
    ++c.generation;
    c.socket.shutdown_both();
    c.socket.close();
    // A frame being unpacked still reads from the reader's buffer: it stops at
    // once (the generation moved), and the buffer is cleared when it has.
    if (c.unpacking)
        c.reader_stale = true;
    else
        c.reader.clear();
    wipe_send_queue(c);
    c.send_queue.clear();
    c.send_offset = 0;
}

void forget_connection_state(NetSession& s, ConnectionKind k) {
    if (k == ConnectionKind::agent) {
        s.hello_done = false;
        s.game_server = false;
        s.game_mode = false;
        s.token = 0;
    } else {
        s.field_connected = false;
    }
}

bool flush(NetSession& s, ConnectionKind k) {
    Connection& c = connection(s, k);
    while (c.open() && c.send_offset < c.send_queue.size()) {
        auto r = c.socket.send(ByteView(c.send_queue).subspan(c.send_offset));
        if (r.status == platform::IoResult::Status::ok) {
            c.send_offset += r.bytes;
            s.last_send = now(s);
        } else if (r.status == platform::IoResult::Status::would_block) {
            break;
        } else {
            fail_connection(s, k, fmt::format("write failed: {}", r.describe()));
            return false;
        }
    }
    if (c.send_offset == c.send_queue.size()) {
        wipe_send_queue(c);
        c.send_queue.clear();
        c.send_offset = 0;
    }
    return c.open();
}

// Appends one message to a connection's queue, with the filler token when asked
// (the token is a u32 after the body; the size field counts it).
void enqueue(NetSession& s, ConnectionKind k, ByteView message, bool with_token, bool secret = false) {
    Connection& c = connection(s, k);
    std::size_t total = message.size() + (with_token ? msg::kFillerTokenSize : 0);
    if (total > kMaxMessageSize) {
        log::error(kLogTarget, "msg {} of {} bytes does not fit with the filler token: dropped", message_type(message),
                   message.size());
        return;
    }
    if (c.send_queue.size() - c.send_offset + total > kMaxSendQueueBytes) {
        fail_connection(s, k, "send queue full");
        return;
    }
    // A secret still waiting would stay behind in the block a growing vector
    // frees: move the bytes by hand and wipe the old block.
    if (c.secret_queued && c.send_queue.size() + total > c.send_queue.capacity()) {
        Bytes grown;
        grown.reserve(std::max(2 * c.send_queue.capacity(), c.send_queue.size() + total));
        grown.assign(c.send_queue.begin(), c.send_queue.end());
        platform::wipe(std::span(c.send_queue.data(), c.send_queue.size()));
        c.send_queue.swap(grown);
    }
    if (secret) c.secret_queued = true;
    std::size_t at = c.send_queue.size();
    c.send_queue.insert(c.send_queue.end(), message.begin(), message.end());
    if (with_token) {
        std::uint32_t size = static_cast<std::uint32_t>(total);
        for (int i = 0; i < 4; ++i) c.send_queue[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
        for (int i = 0; i < 4; ++i) c.send_queue.push_back(static_cast<std::uint8_t>(s.token >> (8 * i)));
    }
    flush(s, k);
}

bool well_formed(ByteView message) {
    if (message.size() < kMinMessageSize || message.size() > kMaxMessageSize ||
        message_size_field(message) != message.size()) {
        log::error(kLogTarget, "refusing to send a malformed message ({} bytes, size field {})", message.size(),
                   message_size_field(message));
        return false;
    }
    return true;
}

void send_hello(NetSession& s) {
    random_bytes(s.client_nonce);
    Mac mac = hello_mac(s.session_key, {s.client_nonce});
    MessageBuilder b(msg::kHello, msg::kHelloSize);
    b.u32(8, msg::kHelloVersion).bytes(12, s.client_nonce).bytes(28, mac);
    enqueue(s, ConnectionKind::agent, b.view(), false);
}

// A lost connection or a failed connect: one per connection and attempt, so
// it is queued past the session bound, which stops floods of messages.
void queue_lost_connection(NetSession& s, ConnectionKind k) {
    ++s.queued_session_events;
    s.events.emplace_back(Disconnected{k});
}

// Starts the agent connect, never waiting for it: the hello (and what the
// caller queues after it) waits in the send queue until the connection stands.
void open_agent(NetSession& s, const std::string& host, std::uint16_t port) {
    if (agent_open(s)) close_agent_connection(s);
    reset_connection(s.agent);
    forget_connection_state(s, ConnectionKind::agent);
    s.agent_connect_failed = false;
    log::info(kLogTarget, "connecting to {}:{}", host, port);
    s.agent_connector = platform::TcpConnector::start(host, port);
    s.agent_connect_started = now(s);
    send_hello(s);
}

void agent_connect_gave_up(NetSession& s, std::string_view reason) {
    log::warn(kLogTarget, "agent connection: {}", reason);
    reset_connection(s.agent);
    forget_connection_state(s, ConnectionKind::agent);
    s.agent_connect_failed = true;
    queue_lost_connection(s, ConnectionKind::agent);
}

// One poll of a connect in flight: the socket once it stands, the reason
// once it failed or ran past the connect time-out (it is then cancelled), or
// none while it goes on.
std::optional<Result<platform::TcpSocket>> poll_connect(const NetSession& s, platform::TcpConnector& c,
                                                        SteadyClock::time_point started) {
    auto outcome = c.poll();
    if (outcome || now(s) - started < msg::kConnectTimeout) return outcome;
    std::string reason =
        fmt::format("{}:{}: no connection within {} ms", c.host(), c.port(), msg::kConnectTimeout.count());
    c.cancel();
    return Result<platform::TcpSocket>(fail(std::move(reason)));
}

void advance_agent_connect(NetSession& s) {
    platform::TcpConnector& c = s.agent_connector;
    if (!c.active()) return;
    auto outcome = poll_connect(s, c, s.agent_connect_started);
    if (!outcome) return;
    if (!*outcome) {
        agent_connect_gave_up(s, outcome->error().message);
        return;
    }
    s.agent.socket = std::move(**outcome);
    log::info(kLogTarget, "agent connection open to {}:{}", c.host(), c.port());
    flush(s, ConnectionKind::agent);
}

}  // namespace session_detail

namespace session_detail {

void field_connect_failed(NetSession& s, std::string_view reason) {
    log::warn(kLogTarget, "field server unreachable: {}", reason);
    queue_lost_connection(s, ConnectionKind::field);
}

// Starts the connect a field order of this poll asked for. However many orders
// one poll brought, one connect goes out, to the last order's address; an order
// for the address already being connected lets that connect go on.
void start_ordered_field_connect(NetSession& s) {
    if (!s.field_order_new) return;
    s.field_order_new = false;
    if (!s.field_order) return;
    const FieldOrder& order = *s.field_order;
    platform::TcpConnector& c = s.field_connector;
    if (c.active() && c.host() == order.host && c.port() == order.port) {
        log::debug(kLogTarget, "field order for {}:{} while connecting there: the connect goes on", order.host,
                   order.port);
        return;
    }
    if (c.active()) log::info(kLogTarget, "field connect to {}:{} replaced by a new order", c.host(), c.port());
    close_field_connection(s);
    log::info(kLogTarget, "connecting to the field server {}:{}", order.host, order.port);
    s.field_connector = platform::TcpConnector::start(order.host, order.port);
    s.field_connect_started = now(s);
}

void advance_field_connect(NetSession& s) {
    platform::TcpConnector& c = s.field_connector;
    if (!c.active()) return;
    auto outcome = poll_connect(s, c, s.field_connect_started);
    if (!outcome) return;
    if (!*outcome) {
        field_connect_failed(s, outcome->error().message);
        return;
    }
    reset_connection(s.field);
    s.field.socket = std::move(**outcome);
    s.field_connected = true;
    const FieldOrder order = s.field_order.value_or(FieldOrder{});
    s.gaea_id = order.gaea_id;
    log::info(kLogTarget, "field connection open to {}:{}", order.host, order.port);
    MessageBuilder b(msg::kFieldHello, msg::kFieldHelloSize);
    b.u32(8, order.gaea_id).u32(12, order.character_id);
    enqueue(s, ConnectionKind::field, b.view(), true);
}

// Counted, not handled: reported once per poll by report_unhandled.
void note_unknown(NetSession& s, ConnectionKind k, std::uint32_t type) {
    Connection& c = connection(s, k);
    ++c.unknown_messages;
    c.last_unknown_type = type;
}

void note_short(NetSession& s, ConnectionKind k, std::uint32_t type, std::size_t size, std::size_t least) {
    Connection& c = connection(s, k);
    if (c.short_messages++ == 0)
        log::debug(kLogTarget, "{} connection: msg {} of {} bytes is shorter than the {} its decoder reads: dropped",
                   connection_name(k), type, size, least);
    c.last_short_type = type;
}

void report_unhandled(NetSession& s, ConnectionKind k) {
    Connection& c = connection(s, k);
    if (c.unknown_messages)
        log::debug(kLogTarget, "{} connection: {} message(s) of a type without a handler dropped (last msg {})",
                   connection_name(k), c.unknown_messages, c.last_unknown_type);
    if (c.short_messages > 1)
        log::debug(kLogTarget, "{} connection: {} message(s) shorter than their decoder reads dropped (last msg {})",
                   connection_name(k), c.short_messages, c.last_short_type);
    c.unknown_messages = c.short_messages = 0;
}

void handle_message(NetSession& s, ConnectionKind k, ByteView m) {
    const std::uint32_t type = message_type(m);
    const RegisteredType* t = s.decoders.find(type);
    const MessageRoute route = t ? t->route : MessageRoute::any;
    if (k == ConnectionKind::agent && !s.hello_done) {
        // Nothing but the hello answer until the peer has proved it holds the key.
        if (route != MessageRoute::handshake)
            fail_connection(s, k, fmt::format("message {} before the hello answer", type));
        else if (m.size() < t->least_size)
            fail_connection(s, k, fmt::format("hello answer of {} bytes is too short", m.size()));
        else
            t->decode(s, m);
        return;
    }
    if (k == ConnectionKind::field && route != MessageRoute::any) {
        log::debug(kLogTarget, "msg {} is not expected on the field connection: dropped", type);
        return;
    }
    if (route == MessageRoute::handshake) return;  // the hello is done: a repeat changes nothing
    const std::size_t refused = s.refused_events;
    const DecodeOutcome outcome = s.decoders.decode(s, m);
    if (outcome.kind == DecodeOutcome::Kind::too_short)
        note_short(s, k, type, m.size(), outcome.least_size);
    else if (outcome.kind == DecodeOutcome::Kind::unknown_type)
        note_unknown(s, k, type);
    if (s.refused_events != refused) {
        const bool lobby = s.refused_scope == EventScope::lobby;
        fail_connection(s, k, fmt::format("more than {} {} events queued in one frame (msg {})",
                                          lobby ? kMaxQueuedLobbyEvents : kMaxQueuedSessionEvents,
                                          lobby ? "lobby" : "session", type));
    }
}

struct SessionSink final : MessageSink {
    NetSession& s;
    ConnectionKind k;
    std::uint64_t generation;
    SessionSink(NetSession& session, ConnectionKind kind)
        : s(session), k(kind), generation(connection(session, kind).generation) {}
    bool live() const { return connection(s, k).generation == generation; }
    bool on_message(ByteView m) override {
        if (!live()) return false;
        handle_message(s, k, m);
        return live();
    }
};

// Frames and handles received bytes; stops as soon as the connection closes.
void take_received(NetSession& s, ConnectionKind k, ByteView bytes) {
    Connection& c = connection(s, k);
    if (!c.open()) return;
    c.reader.feed(bytes);
    for (;;) {
        auto next = c.reader.next();
        if (!next) {
            fail_connection(s, k, next.error().message);
            return;
        }
        if (!*next) return;
        SessionSink sink(s, k);
        c.unpacking = true;
        auto unpacked = unpack_messages(**next, sink);
        c.unpacking = false;
        if (c.reader_stale) {
            c.reader_stale = false;
            c.reader.clear();
        }
        if (!sink.live()) return;
        if (!unpacked) {
            fail_connection(s, k, unpacked.error().message);
            return;
        }
    }
}

void receive(NetSession& s, ConnectionKind k) {
    Connection& c = connection(s, k);
    std::array<std::uint8_t, 16384> buffer;
    std::size_t total = 0;
    while (c.open() && total < kMaxReceivePerPoll) {
        auto r = c.socket.receive(buffer);
        if (r.status == platform::IoResult::Status::would_block) return;
        if (r.status == platform::IoResult::Status::closed) {
            fail_connection(s, k, "closed by the server");
            return;
        }
        if (r.status == platform::IoResult::Status::failed) {
            fail_connection(s, k, fmt::format("read failed: {}", r.describe()));
            return;
        }
        total += r.bytes;
        s.last_receive = now(s);
        take_received(s, k, ByteView(buffer).first(r.bytes));
    }
}

void send_heartbeats(NetSession& s) {
    if (now(s) - s.last_send < msg::kHeartbeatInterval) return;
    MessageBuilder b(msg::kHeartbeat, kHeaderSize);
    bool sent = false;
    if (s.agent.open() && s.hello_done) {
        enqueue(s, ConnectionKind::agent, b.view(), s.game_mode);
        sent = true;
    }
    if (s.field.open()) {
        enqueue(s, ConnectionKind::field, b.view(), true);
        sent = true;
    }
    if (sent) s.last_send = now(s);
}

}  // namespace session_detail

using namespace session_detail;

void fail_connection(NetSession& s, ConnectionKind k, std::string_view reason) {
    Connection& c = connection(s, k);
    if (k == ConnectionKind::agent && s.agent_connector.active()) {
        s.agent_connector.cancel();
        agent_connect_gave_up(s, reason);
        return;
    }
    if (!c.open()) return;
    log::warn(kLogTarget, "{} connection: {}; closing it", connection_name(k), reason);
    reset_connection(c);
    forget_connection_state(s, k);
    queue_lost_connection(s, k);
}

NetSession make_session(SessionOptions o) {
    NetSession s;
    s.host = std::move(o.host);
    s.port = o.port;
    s.demo = o.demo && !o.offline;
    s.offline = o.offline;
    if (o.clock) s.clock = o.clock;
    s.session_key = o.session_key ? *o.session_key : session_key_setting();
    register_message_families(s.decoders);
    s.last_send = s.last_receive = now(s);
    if (s.demo) {
        const std::uint32_t users[3] = {120, 650, 40};
        for (std::uint32_t c = 0; c < 3; ++c) {
            ServerEntry& e = s.servers[server_index(0, c)];
            e = ServerEntry{"127.0.0.1", 5001, 0, c, users[c], 1000, c == 2 ? 1u : 0u, 1};
        }
        s.list_complete = true;
    }
    return s;
}

bool agent_open(const NetSession& s) { return s.agent.open() || s.agent_connector.active(); }
bool agent_connecting(const NetSession& s) { return s.agent_connector.active(); }
bool agent_connect_failed(const NetSession& s) { return s.agent_connect_failed; }
bool field_open(const NetSession& s) { return s.field.open(); }
bool field_connecting(const NetSession& s) { return s.field_connector.active(); }

bool connect_login_server(NetSession& s) {
    if (s.demo) return true;
    if (s.offline) return false;
    open_agent(s, s.host, s.port);
    s.list_requested = true;
    MessageBuilder b(msg::kServerListRequest, kHeaderSize);
    enqueue(s, ConnectionKind::agent, b.view(), false);
    return agent_open(s);
}

bool connect_game_server(NetSession& s, std::uint32_t group, std::uint32_t channel) {
    if (group >= kServerGroups || channel >= kChannelsPerGroup) return false;
    const ServerEntry& e = s.servers[server_index(group, channel)];
    if (e.listed == 0 || e.host.empty() || e.port == 0) return false;
    if (s.demo) return true;
    if (s.offline) return false;
    std::string host = e.host;
    open_agent(s, host, e.port);
    s.game_server = true;
    return agent_open(s);
}

void close_agent_connection(NetSession& s) {
    if (s.agent_connector.active()) {
        log::info(kLogTarget, "agent connect to {}:{} abandoned", s.agent_connector.host(), s.agent_connector.port());
        s.agent_connector.cancel();
    }
    s.agent.socket.shutdown_both();
    log::info(kLogTarget, "connection closed");
    reset_connection(s.agent);
    forget_connection_state(s, ConnectionKind::agent);
}

void close_field_connection(NetSession& s) {
    if (s.field_connector.active()) {
        log::info(kLogTarget, "field connect to {}:{} abandoned", s.field_connector.host(), s.field_connector.port());
        s.field_connector.cancel();
    }
    if (!s.field.open() && !s.field_connected) return;
    log::info(kLogTarget, "field connection closed");
    reset_connection(s.field);
    forget_connection_state(s, ConnectionKind::field);
}

void poll_network(NetSession& s) {
    if (s.demo || s.offline) return;
    advance_agent_connect(s);
    send_heartbeats(s);
    flush(s, ConnectionKind::agent);
    flush(s, ConnectionKind::field);
    receive(s, ConnectionKind::agent);
    start_ordered_field_connect(s);
    advance_field_connect(s);
    receive(s, ConnectionKind::field);
    report_unhandled(s, ConnectionKind::agent);
    report_unhandled(s, ConnectionKind::field);
}

void receive_bytes(NetSession& s, ConnectionKind k, ByteView bytes) { take_received(s, k, bytes); }

namespace session_detail {

void send_agent_as(NetSession& s, ByteView message, bool secret) {
    if (!well_formed(message)) return;
    if (s.offline) return;
    if (s.demo) {
        log::debug(kLogTarget, "[demo] msg {} not sent", message_type(message));
        return;
    }
    if (!agent_open(s)) {
        log::debug(kLogTarget, "SendToAgent without an agent connection: msg {} dropped", message_type(message));
        return;
    }
    enqueue(s, ConnectionKind::agent, message, s.game_mode, secret);
}

void send_field_as(NetSession& s, ByteView message, bool secret) {
    if (!well_formed(message)) return;
    if (s.offline) return;
    if (s.demo) {
        log::debug(kLogTarget, "[demo] msg {} not sent", message_type(message));
        return;
    }
    if (!s.field.open()) {
        log::debug(kLogTarget, "SendToField without a field connection: msg {} dropped", message_type(message));
        return;
    }
    enqueue(s, ConnectionKind::field, message, true, secret);
}

}  // namespace session_detail

void send_agent(NetSession& s, ByteView message) { send_agent_as(s, message, false); }
void send_field(NetSession& s, ByteView message) { send_field_as(s, message, false); }

bool is_agent_routed(std::uint32_t type) {
    static constexpr std::uint32_t kOffsets[] = {0, 3, 4, 9, 10, 17, 18, 31, 43, 51, 53};
    if (type == 5981) return true;
    return std::any_of(std::begin(kOffsets), std::end(kOffsets), [&](std::uint32_t o) { return type == 3352 + o; });
}

void send_routed(NetSession& s, ByteView message) {
    if (message.size() >= kHeaderSize && is_agent_routed(message_type(message)))
        send_agent(s, message);
    else
        send_field(s, message);
}

void send_secret(NetSession& s, ByteView message) {
    if (message.size() >= kHeaderSize && is_agent_routed(message_type(message)))
        send_agent_as(s, message, true);
    else
        send_field_as(s, message, true);
}

void send_field_game_msg(NetSession& s, std::uint32_t code, ByteView body) {
    NetMessage m = build_game_msg(code, body);
    send_field(s, m);
}

std::vector<Event> take_events(NetSession& s) {
    std::vector<Event> out;
    take_events(s, out);
    return out;
}

void take_events(NetSession& s, std::vector<Event>& into) {
    into.clear();
    into.swap(s.events);
    s.queued_game_events = s.queued_lobby_events = s.queued_session_events = 0;
    s.game_overflow_reported = false;
    s.refused_events = 0;
}

bool admit_event(NetSession& s, EventScope scope) {
    if (scope != EventScope::game) {
        const bool lobby = scope == EventScope::lobby;
        std::size_t& queued = lobby ? s.queued_lobby_events : s.queued_session_events;
        if (queued >= (lobby ? kMaxQueuedLobbyEvents : kMaxQueuedSessionEvents)) {
            // Reported by the reader, which closes the connection the message came on.
            if (s.refused_events++ == 0)
                log::warn(kLogTarget, "more than {} {} events queued: refusing the rest",
                          lobby ? kMaxQueuedLobbyEvents : kMaxQueuedSessionEvents, lobby ? "lobby" : "session");
            s.refused_scope = scope;
            return false;
        }
        ++queued;
        if (lobby) s.lobby_events_high_water = std::max(s.lobby_events_high_water, queued);
        return true;
    }
    if (s.queued_game_events >= kMaxQueuedGameEvents) {
        if (!s.game_overflow_reported)
            log::warn(kLogTarget, "more than {} game events queued {}: dropping the rest", kMaxQueuedGameEvents,
                      s.game_mode ? "in one frame" : "while in the lobby");
        s.game_overflow_reported = true;
        return false;
    }
    ++s.queued_game_events;
    return true;
}

void queue_event(NetSession& s, Event event) {
    if (event.empty() || !admit_event(s, event.scope())) return;
    s.events.push_back(std::move(event));
}

bool keep_lobby_game_event(std::vector<Event>& pending, Event event) {
    if (pending.size() >= kMaxLobbyGameEvents) {
        log::debug(kLogTarget, "more than {} game events while in the lobby: dropped", kMaxLobbyGameEvents);
        return false;
    }
    pending.push_back(std::move(event));
    return true;
}

void forget_field_order(NetSession& s) {
    s.field_order.reset();
    s.field_order_new = false;
    if (s.field_connector.active()) {
        log::info(kLogTarget, "field connect to {}:{} abandoned", s.field_connector.host(), s.field_connector.port());
        s.field_connector.cancel();
    }
}
void drop_join_answer(NetSession& s) { s.join_answer.reset(); }

}  // namespace vanto::net
