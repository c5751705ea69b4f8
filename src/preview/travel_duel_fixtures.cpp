#include "preview/travel_duel_fixtures.hpp"

#include <cstring>
#include <vector>

#include "game/dispatch.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/player_menu.hpp"
#include "game/world_input.hpp"
#include "net/world_wire.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "preview/server_feed.hpp"
#include "quest/bus_travel.hpp"
#include "quest/quest_feature.hpp"

namespace vanto::preview {

namespace {

// The fight start (3409) and the duel result (3411).
constexpr std::uint32_t kFightStartCode = 517;
constexpr std::uint32_t kDuelResultCode = 519;
constexpr std::uint32_t kDuelWon = 1, kDuelLost = 2;

void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void put_f32(std::vector<std::uint8_t>& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

// The message as the field connection's decoder hands it on: a raw field
// message by its code.
void feed_field_message(game::GameState& state, std::uint32_t code, const net::NetMessage& m) {
    game::dispatch_game_event(state, net::RawGameMessage{code, net::Bytes(m.begin(), m.end())});
}

std::optional<std::uint32_t> first_player(const game::GameState& state) {
    std::optional<std::uint32_t> best;
    for (const auto& [id, player] : state.player_map)
        if (!best || id < *best) best = id;
    return best;
}

}  // namespace

std::optional<std::uint32_t> bus_terminal_npc(const rules::CrowTable& crows) {
    std::optional<std::uint32_t> best;
    for (const rules::CrowData& c : crows)
        if (c.kind == 1 && c.talk_file == kBusTerminalTalk && (!best || c.id < *best)) best = c.id;
    return best;
}

net::NetMessage duel_start_message(std::uint32_t opponent, std::array<float, 3> centre) {
    std::vector<std::uint8_t> body(36, 0);
    put_u32(body, 0, game::kDuelStartGo);
    put_u32(body, 4, opponent);
    for (std::size_t i = 0; i < 3; ++i) put_f32(body, 8 + 4 * i, centre[i]);
    body[20] = 0x00;
    body[21] = 0x01;  // the ring around the area
    body[22] = 0xFF;
    body[23] = 0xFF;
    put_f32(body, 24, 1.0f);
    put_f32(body, 28, 1.0f);
    return net::build_game_msg(game::kDuelStartCode, body);
}

Result<void> preview_npc_travel(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kNpcVariable);
    if (!state || !value) return {};
    const auto npc = bus_terminal_npc(state->crow_table);
    if (!npc) return {};
    game::dispatch_game_event(*state, creature_at_own_position(*state, kPreviewNpcActor, *npc, kPreviewNpcPoints));
    // Talked to as the player's click on it does.
    game::talk_to_actor(*state, ctx.session, kPreviewNpcActor, game::kKindNpc);
    if (*value != "travel" && *value != "maps") return {};
    auto* quests = state->services.find<quest::QuestFeature>();
    if (!quests) {
        log_missing_owner(kNpcVariable, "NPC service window");
        return {};
    }
    quest::NpcServiceWindow& w = quests->window();
    const quest::NpcService* bus = nullptr;
    for (const quest::NpcService& s : w.services)
        if (s.service == static_cast<std::uint64_t>(quest::kServiceBusTravel)) {
            bus = &s;
            break;
        }
    if (!bus || !bus->param_text) return {};
    const std::string file = *bus->param_text;
    quest::load_bus_stations(w, *state, file);
    if (w.window_open == 0) return {};
    w.maps_view = *value == "maps";
    w.page = quest::NpcWindowPage::TravelList;
    return {};
}

Result<void> preview_duel(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kDuelVariable);
    if (!state || !value) return {};
    const auto opponent = first_player(*state);
    if (!opponent) return {};
    if (*value == "options") {
        auto* setup = state->services.find<game::DuelSetup>();
        if (!setup) {
            log_missing_owner(kDuelVariable, "duel set-up");
            return {};
        }
        setup->duel_challenge(*state, *opponent, state->player_map.at(*opponent).label);
        return {};
    }
    const math::Vec3 own = state->own_actor.position;
    feed_field_message(*state, game::kDuelStartCode, duel_start_message(*opponent, {own.x, own.y, own.z}));
    if (*value == "fight") {
        feed_field_message(*state, kFightStartCode, net::build_game_msg(kFightStartCode, {}));
    } else if (*value == "win" || *value == "lose") {
        // The result as its banner shows it; the result message's own row
        // would also end the duel's area, which the picture keeps.
        auto* notices = state->services.find<game::DuelNotices>();
        if (!notices) {
            log_missing_owner(kDuelVariable, "duel notices");
            return {};
        }
        std::vector<std::uint8_t> body(4, 0);
        put_u32(body, 0, *value == "win" ? kDuelWon : kDuelLost);
        notices->show_duel_result(*state, net::build_game_msg(kDuelResultCode, body));
    }
    return {};
}

}  // namespace vanto::preview
