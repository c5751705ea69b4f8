#pragma once
// NetSession: the agent and field connections, their queues, the server table,
// the decoders of the received message types and the queue of events, polled
// once per frame on the main thread.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/crypto.hpp"
#include "net/event.hpp"
#include "net/join_wire.hpp"
#include "net/record_list.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"
#include "platform/clock.hpp"
#include "platform/socket.hpp"

namespace vanto::net {

inline constexpr std::size_t kServerTableSize = 200;
inline constexpr std::uint32_t kServerGroups = 20;
inline constexpr std::uint32_t kChannelsPerGroup = 10;
// Unsent bytes one connection may hold before it counts as stuck and is closed.
inline constexpr std::size_t kMaxSendQueueBytes = 1u << 20;
// Bytes read from one connection in one poll, so a flood cannot stall a frame.
inline constexpr std::size_t kMaxReceivePerPoll = 256u * 1024;
// Game events queued until the next take, in the lobby and in the game alike;
// later ones are dropped with one warning.
inline constexpr std::size_t kMaxQueuedGameEvents = 4096;
// Game events the lobby keeps for the game stage.
inline constexpr std::size_t kMaxLobbyGameEvents = kMaxQueuedGameEvents;
// Lobby answers queued until the next take. An honest server answers a request
// with a handful (the login, the id list, one record per character, one answer
// per account request); 256 leaves wide room for that and keeps the queue near
// half a MiB (an event holds 2 KiB). A small compressed frame can unpack to
// thousands of answers, so past the bound the connection they came on closes.
inline constexpr std::size_t kMaxQueuedLobbyEvents = 256;
// The session's own news queued until the next take: a lost connection or a
// failed connect, one per connection and attempt. Past the bound the
// connection being read closes, as for lobby answers.
inline constexpr std::size_t kMaxQueuedSessionEvents = 64;

struct ServerEntry {
    std::string host;  // at most 20 characters
    std::uint16_t port = 0;
    std::uint32_t group = 0;
    std::uint32_t channel = 0;
    std::uint32_t current_users = 0;
    std::uint32_t max_users = 0;
    std::uint32_t state = 0;
    std::uint32_t listed = 0;  // not 0 for a listed channel
};

inline constexpr std::size_t server_index(std::uint32_t group, std::uint32_t channel) {
    return static_cast<std::size_t>(group) * kChannelsPerGroup + channel;
}

// The game server's order to open the field connection.
struct FieldOrder {
    std::uint32_t character_id = 0;
    std::uint32_t gaea_id = 0;
    std::string host;
    std::uint16_t port = 0;
};

using SteadyClock = platform::SteadyClock;

struct Connection {
    platform::TcpSocket socket;
    FrameReader reader;
    Bytes send_queue;
    std::size_t send_offset = 0;
    // A secret went into the queue: its storage is wiped when it drains, when
    // the connection closes and before a larger buffer replaces it.
    bool secret_queued = false;
    std::uint64_t generation = 0;  // counts closes, so a reader knows its bytes went stale
    bool unpacking = false;        // a received frame is being read from the reader
    bool reader_stale = false;     // closed meanwhile: the reader is cleared once the read is over
    // Received messages the session does not handle, counted per poll and
    // reported in one line: of unknown type, and shorter than their decoder reads.
    std::size_t unknown_messages = 0;
    std::uint32_t last_unknown_type = 0;
    std::size_t short_messages = 0;
    std::uint32_t last_short_type = 0;
    bool open() const { return socket.valid(); }
};

struct NetSession {
    std::string host;  // the login server; voice takes its default relay from it
    std::uint16_t port = 0;
    bool demo = false;
    bool offline = false;
    std::array<ServerEntry, kServerTableSize> servers{};
    bool list_complete = false;
    SteadyClock::time_point last_send{};
    SteadyClock::time_point last_receive{};
    SessionKey session_key{};
    std::uint32_t token = 0;        // the filler token, from the hello answer
    bool hello_done = false;        // the agent peer proved it holds the session key
    bool game_server = false;       // the agent connection goes to a game server
    bool game_mode = false;         // the game stage runs: agent sends carry the token
    Connection agent;
    Connection field;
    bool field_connected = false;
    bool pending_login = false;     // set once the login request went out
    std::optional<FieldOrder> field_order;
    bool field_order_new = false;  // ordered during this poll: connected at its end
    platform::TcpConnector field_connector;  // the one field connect in flight
    SteadyClock::time_point field_connect_started{};
    platform::TcpConnector agent_connector;  // the agent connect in flight; sends wait in the queue
    SteadyClock::time_point agent_connect_started{};
    bool agent_connect_failed = false;  // the last agent connect gave up; cleared by the next
    std::uint32_t gaea_id = 0;
    std::unique_ptr<JoinRecord> join_answer;  // kept until the join completes
    std::vector<std::uint32_t> announced_ids;
    // Every message family the client knows, registered by make_session.
    MessageRegistry decoders;
    std::vector<Event> events;
    // Storage for the plain record lists of received messages, lent to the
    // events and handed back when they end (net/record_list.hpp).
    std::shared_ptr<RecordListPool> record_lists = std::make_shared<RecordListPool>();
    const platform::Clock* clock = &platform::system_clock();  // lent by the shell
    std::array<std::uint8_t, 16> client_nonce{};
    bool game_overflow_reported = false;
    std::size_t queued_game_events = 0;
    std::size_t queued_lobby_events = 0;
    // The most lobby events ever queued between two takes (the bound's
    // high-water mark): honest servers stay far below kMaxQueuedLobbyEvents.
    std::size_t lobby_events_high_water = 0;
    std::size_t queued_session_events = 0;
    // Lobby or session events refused at their bound since the last take, and
    // the scope of the last one: the message that caused it closes its connection.
    std::size_t refused_events = 0;
    EventScope refused_scope = EventScope::lobby;
    bool list_requested = false;  // the next server entry starts a fresh table
};

struct SessionOptions {
    std::string host;
    std::uint16_t port = 0;
    bool demo = false;
    bool offline = false;
    std::optional<SessionKey> session_key;  // default: session_key_setting()
    const platform::Clock* clock = nullptr;  // none: the system's time
};

// Everything closed and empty, both time stamps now; in demo mode the three
// demo server entries are filled and the list is complete.
NetSession make_session(SessionOptions options);

// True while the agent connection is open or being opened: it takes sends,
// which go out (after the hello) once it stands.
bool agent_open(const NetSession& s);
// True while the agent connection is being opened (it never blocks a frame).
bool agent_connecting(const NetSession& s);
// True when the last agent connect was given up (logged with its reason and
// reported as Disconnected), until the next connect starts.
bool agent_connect_failed(const NetSession& s);
bool field_open(const NetSession& s);
// True while the field connection is being opened (it never blocks a frame).
bool field_connecting(const NetSession& s);

// Starts connecting the agent connection to the login server with the hello
// and the server-list request queued. True at once in demo mode, and when the
// connect started; false offline. The connect goes on in poll_network, like
// the field connect: given up after the connect time-out or on an error, with
// the reason logged and Disconnected queued.
bool connect_login_server(NetSession& s);
// Re-opens the agent connection to entry group x 10 + channel the same way,
// with the hello queued; false when the entry is missing.
bool connect_game_server(NetSession& s, std::uint32_t group, std::uint32_t channel);
void close_agent_connection(NetSession& s);
void close_field_connection(NetSession& s);

// The per-frame step: due heartbeats, flushing both send queues, receiving on
// the agent connection, advancing the field connect (started by a field order
// of this or an earlier poll, given up after the connect time-out), receiving
// on the field connection, queueing events.
void poll_network(NetSession& s);
// Handles bytes as received on connection `k` (which must be open): frames
// them, unpacks containers and handles every message. poll_network feeds it.
void receive_bytes(NetSession& s, ConnectionKind k, ByteView bytes);

// Queue one whole message (header included); the caller keeps its buffer.
void send_agent(NetSession& s, ByteView message);
void send_field(NetSession& s, ByteView message);
// Agent connection for the agent-routed types, else the field connection.
void send_routed(NetSession& s, ByteView message);
// The same for a message that carries a secret in the clear (the locker's
// key): its bytes are wiped from the send queue once the socket took them.
void send_secret(NetSession& s, ByteView message);
bool is_agent_routed(std::uint32_t type);
void send_field_game_msg(NetSession& s, std::uint32_t code, ByteView body);

// The whole event queue, in the order the events were queued; the session's
// queue is left empty and the bounds count afresh.
std::vector<Event> take_events(NetSession& s);
// The same into `into` (emptied first), so a caller keeps its buffer.
void take_events(NetSession& s, std::vector<Event>& into);
// Whether one more event of this scope may be queued before the next take.
// Every scope is bounded: game events past theirs are dropped (the first one
// refused is reported); a lobby or session event past its bound is refused
// and the message that brought it closes its connection.
bool admit_event(NetSession& s, EventScope scope);
// Queues an event as the network layer does (bounding the game events).
void queue_event(NetSession& s, Event event);
// Builds a record in the queue; none when the bound refused it.
template <NetRecord T, class... A>
T* emplace_event(NetSession& s, A&&... args) {
    if (!admit_event(s, T::kScope)) return nullptr;
    return s.events.emplace_back(std::in_place_type<T>, std::forward<A>(args)...).template get_if<T>();
}
// Queues a record, moved once into the queue's own event.
template <NetRecord T>
void queue_event(NetSession& s, T record) {
    emplace_event<T>(s, std::move(record));
}
// Appends a game event to the lobby's own pending list unless it is full.
bool keep_lobby_game_event(std::vector<Event>& pending, Event event);

// A join that is abandoned: the order (and a connect it started) and the join
// answer are forgotten.
void forget_field_order(NetSession& s);
void drop_join_answer(NetSession& s);

// A connection that failed or was closed by the peer: logged with the reason,
// closed, and reported once as Disconnected. Nothing when it is not open.
void fail_connection(NetSession& s, ConnectionKind k, std::string_view reason);

// Readers of the server-list and field-order messages (layouts ours,
// docs/protocol.md); none when the message is shorter than their fixed part.
std::optional<ServerEntry> decode_server_entry(ByteView message);
std::optional<FieldOrder> decode_field_order(ByteView message);
// The session's own messages (hello answer, server list, field order), each
// registered with the connection it may come on.
void register_session_family(MessageRegistry& registry);

}  // namespace vanto::net
