#include "preview/fixtures.hpp"

#include <fmt/format.h>

#include <cmath>

#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "land/navi.hpp"
#include "land/wld.hpp"
#include "lobby/outer_stage.hpp"
#include "net/session.hpp"
#include "net/world_wire.hpp"
#include "platform/log.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/game_join.hpp"
#include "rules/crows.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kLog = "VantoClient::preview";
// Where VANTO_MOBS puts its monsters around the own character.
constexpr float kMonsterAngleStep = 1.1f;
constexpr float kMonsterHalfWidth = 30.0f;
constexpr float kMonsterAhead = 25.0f;
constexpr float kMonsterHalfDepth = 15.0f;

// The ground under (x, y, z): the navigation mesh's point and cell, else the
// land mesh's height, else none.
struct Ground {
    float y = 0;
    std::optional<std::uint64_t> cell;
};
std::optional<Ground> ground_at(const game::GameState& state, float x, float y, float z) {
    if (state.map.navigation_mesh)
        if (auto hit = land::navmesh_ground_height(*state.map.navigation_mesh, x, y, z)) return Ground{hit->y, hit->cell};
    if (state.map.static_mesh)
        if (auto h = land::land_mesh_height(*state.map.static_mesh, x, z)) return Ground{*h, std::nullopt};
    return std::nullopt;
}

void place_monsters(PreviewContext& ctx, game::GameState& state, std::string_view value) {
    const math::Vec3 own = state.own_actor.position;
    for (const MonsterSpot& spot : monster_spots(value, own.x, own.z)) {
        net::CreatureAppearEvent e;
        e.map_id = state.map_id;
        e.id = spot.index;
        e.class_id = std::uint32_t{spot.main} | std::uint32_t{spot.sub} << 16;
        const auto ground = ground_at(state, spot.x, own.y, spot.z);
        e.position = {spot.x, ground ? ground->y : own.y, spot.z};
        e.current_point = e.position;
        e.target = e.position;
        e.facing = {0.0f, 0.0f, -1.0f};
        e.scale = 1.0f;
        const rules::CrowData* crow = rules::find_crow_data(state.crow_table, e.class_id);
        e.points = crow ? crow->max_points : 0;
        // Announced as the server announces it: the message, decoded into the
        // session's queue, which the stage's next frame hands to its dispatch.
        const net::NetMessage m = net::creature_appear_message(e);
        ctx.session.decoders.decode(ctx.session, m);
    }
}

}  // namespace

std::vector<MonsterSpot> monster_spots(std::string_view value, float own_x, float own_z) {
    std::vector<MonsterSpot> out;
    std::size_t i = 0;
    for (std::string_view piece : split_text(value, ';')) {
        const std::size_t slash = piece.find('/');
        if (slash == std::string_view::npos) {
            ++i;
            continue;
        }
        const auto number = [](std::string_view s) -> std::uint16_t {
            auto n = parse_u64(s);
            return n && *n <= 0xFFFF ? static_cast<std::uint16_t>(*n) : 0;
        };
        const float a = static_cast<float>(i++) * kMonsterAngleStep;
        out.push_back({static_cast<std::uint32_t>(i - 1), number(piece.substr(0, slash)), number(piece.substr(slash + 1)),
                       own_x + kMonsterHalfWidth * std::sin(a), own_z + kMonsterAhead + kMonsterHalfDepth * std::cos(a)});
    }
    return out;
}

void apply_camera_variable(game::GameState& state) {
    const auto v = preview_variable(kCameraVariable);
    if (!v) return;
    const std::vector<float> n = float_list(*v);
    if (n.size() != 3) return;
    state.camera_yaw = n[0];
    state.camera_pitch = n[1];
    state.camera_distance = n[2];
}

Result<void> enter_offline_game(PreviewContext& ctx) {
    if (!ctx.maps) return fail("the client folder's map list is not loaded");
    auto join = read_offline_join(*ctx.maps);
    if (!join) return fail(join.error());
    log::info(kLog, "game page: '{}' (id {}) joins map {}", (*join)->name, (*join)->character_id,
              land::format_map_id(land::MapId{(*join)->map_id}));
    ctx.outer.select.game_join = std::move(*join);
    if (auto r = wait_for_lobby({}, ctx.in_game, "game stage", ctx.frame, ctx.sleep); !r) return r;
    game::GameState* state = ctx.game();
    if (!state) return fail("the game stage has no game state");
    if (preview_variable(kPeaceVariable) == std::optional<std::string>("1")) state->own_actor.map_flag = 1;
    apply_camera_variable(*state);
    if (auto mobs = preview_variable(kMonstersVariable)) place_monsters(ctx, *state, *mobs);
    return {};
}

Result<void> place_own_character(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto v = preview_variable(kPositionVariable);
    if (!state || !v) return {};
    const std::vector<float> n = float_list(*v);
    if (n.size() != 3) return {};
    state->own_actor.position = {n[0], n[1], n[2]};
    if (state->map.navigation_mesh) {
        if (auto hit = land::navmesh_ground_height(*state->map.navigation_mesh, n[0], n[1], n[2])) {
            state->own_actor.position = {hit->x, hit->y, hit->z};
            state->own_actor.nav_cell = hit->cell;
        }
    } else if (state->map.static_mesh) {
        if (auto h = land::land_mesh_height(*state->map.static_mesh, n[0], n[2])) state->own_actor.position.y = *h;
    }
    return {};
}

Result<void> open_inventory_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto v = preview_variable(kInventoryVariable);
    if (!state || !v) return {};
    auto* window = state->services.find<inven::InventoryWindow>();
    if (!window) {
        log::warn(kLog, "{}: no inventory window in this game stage", kInventoryVariable);
        return {};
    }
    inven::set_bag_windows_open(*state, true, window->ui.character_open);
    if (const auto grade = grade_from(preview_variable(kGradeVariable)))
        for (net::ItemRecord& item : state->inventory.bag) item.attack_grade = item.defense_grade = *grade;
    // A piece that is no 16-bit number is dropped; exactly two must stay.
    const std::vector<std::uint16_t> numbers = u16_list(*v);
    if (numbers.size() != 2) return {};
    const std::uint32_t id = std::uint32_t{numbers[0]} | std::uint32_t{numbers[1]} << 16;
    const net::ItemRecord* found = nullptr;
    for (const net::ItemRecord& item : state->inventory.bag)
        if (item.item_id == id) {
            found = &item;
            break;
        }
    inven::InventoryUiState& ui = window->ui;
    if (found) {
        ui.selection_kind = 0;
        ui.selected_x = found->cell_x;
        ui.selected_y = found->cell_y;
    }
    if (!preview_variable(kPickerVariable)) return {};
    if (!found) {
        ui.held_state = inven::kNothingHeld;
        return {};
    }
    ui.held_state = inven::kMoveMode;
    ui.held_x = found->cell_x;
    ui.held_y = found->cell_y;
    return {};
}

Result<void> read_scripted_input(PreviewContext& ctx) {
    if (auto v = preview_variable(kInputVariable)) ctx.events = parse_scripted_input(*v);
    return {};
}

namespace {
bool page_matches(std::string_view slot_page, std::string_view page) {
    if (slot_page.ends_with('*')) return page.starts_with(slot_page.substr(0, slot_page.size() - 1));
    return slot_page == page;
}
}  // namespace

bool fixture_wanted(const FixtureSlot& slot, std::string_view page) {
    const bool on_page = slot.page.empty() || page_matches(slot.page, page);
    if (slot.variable.empty()) return !slot.page.empty() && page_matches(slot.page, page);
    if (!on_page) return false;
    switch (slot.read) {
        case FixtureRead::presence: return variable_present(slot.variable);
        case FixtureRead::always: return true;
        case FixtureRead::text: break;
    }
    return preview_variable(slot.variable).has_value();
}

Result<void> run_fixtures(PreviewContext& ctx) {
    for (const FixtureSlot& slot : kFixtures) {
        if (!fixture_wanted(slot, ctx.page)) continue;
        if (!slot.step) {
            log::warn(kLog, "{}: this fixture is not built yet", slot.variable.empty() ? slot.name : slot.variable);
            continue;
        }
        if (slot.stage == FixtureStage::game && !ctx.game()) continue;
        if (auto r = slot.step(ctx); !r) return r;
    }
    return {};
}

}  // namespace vanto::preview
