#include "preview/peer_fixtures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>

#include "game/game_state.hpp"
#include "game/riding.hpp"
#include "land/ground.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "net/session.hpp"
#include "net/skill_wire.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "preview/server_feed.hpp"

namespace vanto::preview {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool vehicle_file(std::string_view name) { return lower(name).ends_with(".vcf"); }

std::size_t own_class_index(const game::GameState& state) {
    const std::uint32_t bits = state.own_info ? state.own_info->class_bits : 0;
    return bits == 0 ? 0 : std::min<std::size_t>(std::countr_zero(bits), 15);
}

}  // namespace

std::vector<std::uint32_t> vehicle_candidates(const rules::ItemTable& items, std::size_t class_index,
                                              std::optional<std::string_view> word) {
    std::vector<std::uint32_t> out;
    const std::string want = word && *word != "1" ? lower(*word) : std::string();
    const auto& ids = items.ids();
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const rules::ItemData* item = items.find(ids[k]);
        if (!item || !item->vehicle || class_index >= item->wear_files.size()) continue;
        if (!vehicle_file(item->wear_files[class_index])) continue;
        if (!want.empty() && lower(item->name).find(want) == std::string::npos) continue;
        out.push_back(ids[k]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

net::PlayerRecord peer_record(std::size_t i, std::uint32_t map_id, std::array<float, 3> position,
                              std::optional<std::uint32_t> vehicle) {
    net::PlayerRecord r;
    r.id = kFirstPeerId + static_cast<std::uint32_t>(i);
    r.name = fmt::format("COAT-SHOES-{}", i + 1);
    r.second_text = "Master";
    r.third_text = "-MI-";
    r.class_bits = 1u << ((i + 1) % 32);
    r.map_id = map_id;
    r.position = position;
    r.points = kPeerPoints;
    r.max_points = kPeerPoints;
    r.has_look = true;
    r.worn = std::vector<net::WornPart>(21);
    r.grades = std::vector<std::uint8_t>(21, 0);
    if (vehicle) (*r.worn)[kVehicleSlot].item_id = *vehicle;
    r.mounted = vehicle ? 1 : 0;
    r.vehicle_item = vehicle.value_or(0xFFFFFFFFu);
    r.vehicle = net::VehicleBlock{};
    r.weapon_set = 0;
    r.size_bits = std::bit_cast<std::uint32_t>(1.0f);
    return r;
}

Result<void> peers_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kPeersVariable);
    const auto count = value ? parse_u64(*value) : std::nullopt;
    if (!state || !count) return {};
    const bool ride = preview_variable(kPeerMountsVariable).has_value();
    const math::Vec3 own = state->own_actor.position;
    const land::NavigationMesh* mesh = state->map.navigation_mesh ? &*state->map.navigation_mesh : nullptr;
    const land::LandMesh* land = state->map.static_mesh ? &*state->map.static_mesh : nullptr;
    for (std::size_t i = 0; i < std::min<std::uint64_t>(*count, kMaxPeers); ++i) {
        std::array<float, 3> p{own.x + (static_cast<float>(i) - 0.5f) * kPeerSpacing, own.y, own.z + kPeerAhead};
        if (mesh) {
            if (auto hit = land::navmesh_ground_height(*mesh, p[0], p[1], p[2])) p = {hit->x, hit->y, hit->z};
            else if (land)
                if (auto h = land::land_mesh_height(*land, p[0], p[2])) p[1] = *h;
        } else if (land) {
            if (auto h = land::land_mesh_height(*land, p[0], p[2])) p[1] = *h;
        }
        std::optional<std::uint32_t> vehicle;
        if (ride && state->logic) {
            const auto candidates = vehicle_candidates(state->logic->items, i + 1);
            if (!candidates.empty()) vehicle = candidates[(i + 1) % candidates.size()];
        }
        feed_server_message(ctx.session, *state, net::player_appear_message(peer_record(i, state->map_id, p, vehicle)));
    }
    return {};
}

Result<void> public_buff_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    std::vector<std::uint32_t> skills;
    for (std::uint32_t id : state->player_state.skills.ids()) {
        const rules::SkillData* s = state->player_state.skills.find(id);
        // Two kinds stay out: passive skills, and those the skill data keeps
        // out of this preview.
        if (!s || s->passive == 1 || s->preview_excluded != 0) continue;
        skills.push_back(id);
        if (skills.size() == kPublicBuffs) break;
    }
    std::vector<std::uint32_t> players;
    for (const auto& [id, p] : state->player_map)
        if (id != state->own_id) players.push_back(id);
    for (std::uint32_t id : players)
        for (std::size_t j = 0; j < skills.size(); ++j) {
            net::StatusEffectSetEvent e;
            e.actor_kind = game::kKindPlayer;
            e.actor_id = id;
            e.skill_id = skills[j];
            e.level = 1;
            e.slot = static_cast<std::uint16_t>(j);
            e.duration = kPublicBuffSeconds;
            feed_server_message(ctx.session, *state, net::status_effect_set_message(e));
        }
    return {};
}

Result<void> gate_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    for (const land::LandGate& g : state->map.level_gates) {
        if ((g.word2 & kPreviewGateBit) == 0) continue;
        state->own_actor.position = {(g.point1[0] + g.point2[0]) / 2, (g.point1[1] + g.point2[1]) / 2,
                                     (g.point1[2] + g.point2[2]) / 2};
        land::GroundView view{state->map.navigation_mesh ? &*state->map.navigation_mesh : nullptr,
                              state->map.static_mesh ? &*state->map.static_mesh : nullptr,
                              state->own_actor.position, state->own_actor.nav_cell};
        land::preview_ground_height(view);
        state->own_actor.position = view.own_position;
        state->own_actor.nav_cell = view.own_cell;
        state->tick.map_time = kGateMapSeconds;
        break;
    }
    return {};
}

Result<void> test_mount_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kTestMountVariable);
    if (!state || !value || !state->logic) return {};
    const auto candidates = vehicle_candidates(state->logic->items, own_class_index(*state), *value);
    if (candidates.empty()) return {};  // nothing to ride: on foot
    if (state->inventory.equip_slots.size() <= kVehicleSlot) return {};
    net::ItemRecord record = net::empty_item_record();
    record.item_id = candidates.front();
    record.count = 1;
    state->inventory.equip_slots[kVehicleSlot] = record;
    state->own_actor.vehicle_item_override = candidates.front();
    state->own_actor.mounted = 1;
    game::rebuild_player_model(*state);
    return {};
}

}  // namespace vanto::preview
