#include "preview/server_feed.hpp"

#include <tuple>
#include <utility>
#include <vector>

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "net/inven_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"

namespace vanto::preview {

bool feed_server_message(net::NetSession& session, game::GameState& state, net::ByteView message) {
    // The queue waiting for the next frame is set aside with its counts, so
    // that the message's events come out alone and the bounds still count
    // what waits.
    std::vector<net::Event> waiting;
    waiting.swap(session.events);
    const auto counts = std::tuple{session.queued_game_events, session.queued_lobby_events,
                                   session.queued_session_events, session.game_overflow_reported,
                                   session.refused_events};
    session.queued_game_events = session.queued_lobby_events = session.queued_session_events = 0;
    const net::DecodeOutcome outcome = session.decoders.decode(session, message);
    std::vector<net::Event> fed;
    fed.swap(session.events);
    session.events = std::move(waiting);
    std::tie(session.queued_game_events, session.queued_lobby_events, session.queued_session_events,
             session.game_overflow_reported, session.refused_events) = counts;
    for (net::Event& e : fed) game::dispatch_game_event(state, std::move(e));
    return outcome.kind == net::DecodeOutcome::Kind::decoded;
}

net::CreatureAppearEvent creature_at_own_position(const game::GameState& state, std::uint32_t id,
                                                  std::uint32_t class_id, std::uint32_t points) {
    net::CreatureAppearEvent e;
    e.map_id = state.map_id;
    e.id = id;
    e.class_id = class_id;
    const math::Vec3 own = state.own_actor.position;
    e.position = {own.x, own.y, own.z};
    e.current_point = e.position;
    e.target = e.position;
    e.scale = 1.0f;
    e.points = points;
    return e;
}

void put_item_in_bag(game::GameState& state, std::uint32_t item_id, std::uint16_t x, std::uint16_t y) {
    net::BagItemPutEvent put;
    put.x = x;
    put.y = y;
    put.item_id = item_id;
    put.item = net::empty_item_record();
    put.item.item_id = item_id;
    put.item.cell_x = x;
    put.item.cell_y = y;
    game::dispatch_game_event(state, std::move(put));
}

}  // namespace vanto::preview
