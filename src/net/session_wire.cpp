// The session's own messages: the hello answer, the server list and the order to
// open the field connection. Each is registered by type with the least size it
// reads, like every other family; they change the session itself rather than
// queue a record. Layouts ours (docs/protocol.md "Transport", "Server list",
// "Joining").
#include <algorithm>

#include <fmt/core.h>

#include "net/crypto.hpp"
#include "net/protocol.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"

namespace vanto::net {

namespace session_wire_detail {

// The agent peer proves it holds the session key; until it has, the session
// takes nothing else on that connection.
void hello_answer(NetSession& s, ByteView m) {
    Mac expected = hello_mac(s.session_key, {s.client_nonce, m.subspan(8, msg::kNonceSize), m.subspan(24, 4)});
    if (!macs_equal(expected, m.subspan(28, msg::kMacSize))) {
        log::error(kLogTarget, "hello: the server does not hold the session key");
        fail_connection(s, ConnectionKind::agent, "hello refused");
        return;
    }
    s.hello_done = true;
    s.token = get_u32(m, 24);
    log::debug(kLogTarget, "hello done with the {} server", s.game_server ? "game" : "login");
}

void server_entry(NetSession& s, ByteView m) {
    auto entry = decode_server_entry(m);
    if (!entry) return;
    if (entry->group >= kServerGroups || entry->channel >= kChannelsPerGroup) {
        log::warn(kLogTarget, "server entry for group {} channel {} is outside the table: dropped", entry->group,
                  entry->channel);
        return;
    }
    // The first entry after a request starts a fresh table.
    if (s.list_requested) {
        s.servers = {};
        s.list_complete = false;
        s.list_requested = false;
    }
    s.servers[server_index(entry->group, entry->channel)] = std::move(*entry);
}

void server_list_end(NetSession& s, ByteView) {
    if (s.list_requested) s.servers = {};
    s.list_requested = false;
    s.list_complete = true;
    log::info(kLogTarget, "server list: {} channel(s)",
              std::count_if(s.servers.begin(), s.servers.end(), [](auto& e) { return e.listed != 0; }));
}

// Only noted here: the connect starts at the end of the poll, once for the
// last order it brought.
void field_order(NetSession& s, ByteView m) {
    auto order = decode_field_order(m);
    if (!order) return;
    if (order->host.empty() || order->port == 0) {
        log::warn(kLogTarget, "field-server order without an address: dropped");
        return;
    }
    s.field_order = *order;
    s.field_order_new = true;
}

}  // namespace session_wire_detail

std::optional<ServerEntry> decode_server_entry(ByteView m) {
    if (m.size() < msg::kServerEntryMin) return std::nullopt;
    ServerEntry e;
    e.host = read_wire_text(m, 8, msg::kServerHostMax);
    e.port = get_u16(m, 32);
    e.group = get_u32(m, 36);
    e.channel = get_u32(m, 40);
    e.current_users = get_u32(m, 44);
    e.max_users = get_u32(m, 48);
    e.state = get_u32(m, 52);
    e.listed = 1;
    return e;
}

std::optional<FieldOrder> decode_field_order(ByteView m) {
    if (m.size() < msg::kFieldOrderMin) return std::nullopt;
    return FieldOrder{get_u32(m, 8), get_u32(m, 12), read_wire_text(m, 16, 24), get_u16(m, 40)};
}

void register_session_family(MessageRegistry& r) {
    using namespace session_wire_detail;
    r.add(msg::kHelloAnswer, msg::kHelloAnswerSize, hello_answer, MessageRoute::handshake);
    r.add(msg::kServerEntry, msg::kServerEntryMin, server_entry, MessageRoute::agent);
    r.add(msg::kServerListEnd, kHeaderSize, server_list_end, MessageRoute::agent);
    r.add(msg::kFieldOrder, msg::kFieldOrderMin, field_order, MessageRoute::agent);
}

}  // namespace vanto::net
