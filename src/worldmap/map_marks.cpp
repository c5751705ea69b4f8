#include "worldmap/map_marks.hpp"

#include <algorithm>
#include <vector>

#include "ui/arc.hpp"
#include "ui/arc_map_pieces.hpp"
#include "ui/font.hpp"
#include "ui/ui_shapes.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::worldmap {

namespace {

const ui::UiConfig& empty_config() {
    static const ui::UiConfig config;
    return config;
}

}  // namespace

bool is_placeholder_gate_name(std::string_view name) {
    if (name.empty()) return true;
    for (unsigned char c : name)
        if (c > 0x7F) return true;
    return name.starts_with("NoName") || name.starts_with("GATE_");
}

std::string gate_label(const WorldMapView& view, const MapGate& gate) {
    if (gate.destination == view.map_id) return "Teleport";
    if (!is_placeholder_gate_name(gate.name)) return gate.name;
    if (view.maps)
        if (const land::MapEntry* e = land::find_map_entry(*view.maps, gate.destination)) return e->map_name;
    return "Gate";
}

std::uint32_t monster_mark_colour(const WorldMapView& view, std::uint16_t crow_level) {
    const int index = std::clamp(static_cast<int>(crow_level) - static_cast<int>(view.own_level) + 30, 0, 60);
    if (static_cast<std::size_t>(index) < view.exp_rate_table.size() && view.exp_rate_table[index] == 0.0f)
        return ui::kMarkLowMonster;
    return ui::kMarkMonster;
}

void draw_world_map_marks(ui::UiDrawList& list, const WorldMapState& state, const WorldMapView& view,
                          ui::FontCell& fonts, const ui::UiRect& target, const ui::UiRect& vr, bool detailed) {
    if (!state.minimap) return;
    const MinimapInfo& info = *state.minimap;
    const ui::MapMarkContext client{view.ui_config ? *view.ui_config : empty_config(), fonts};
    std::vector<ui::UiRect> placed;
    auto screen_of = [&](MapUv p) {
        return ui::UiPoint{(p.u - vr.left) / vr.width * target.width + target.left,
                           (p.v - vr.top) / vr.height * target.height + target.top};
    };
    auto visible = [&](ui::UiPoint s) {
        return target.left + kMarkEdgeMargin <= s.x && s.x < target.right - kMarkEdgeMargin &&
               target.top + kMarkEdgeMargin <= s.y && s.y < target.bottom - kMarkEdgeMargin;
    };
    auto mark = [&](float x, float z, std::uint32_t colour, float r, std::optional<std::string_view> label) {
        const ui::UiPoint s = screen_of(world_to_map(info, x, z));
        if (!visible(s)) return;
        ui::draw_map_monster_icons(list, client, s.x, s.y, colour, r, detailed ? label : std::nullopt, placed, target);
    };
    const rules::CrowTable* crows = view.crows;
    auto crow = [&](std::uint32_t id) { return crows ? rules::find_crow_data(*crows, id) : nullptr; };

    if (state.show_npcs_and_gates) {
        for (const MapGate& g : view.gates) {
            const float x = (g.corner_a.x + g.corner_b.x) / 2, z = (g.corner_a.z + g.corner_b.z) / 2;
            if (g.flags & 2u) {
                const std::string label = gate_label(view, g);
                mark(x, z, ui::kMarkGate, detailed ? 5.0f : 4.0f, label);
            } else if (g.flags & 1u) {
                const ui::UiPoint s = screen_of(world_to_map(info, x, z));
                if (!visible(s)) continue;
                const float r = detailed ? 6.0f : 4.5f;
                ui::append_arc_points(list, s.x, s.y, r + 1, 1.0f, ui::kMarkEdge);
                ui::append_arc_points(list, s.x, s.y, r, 1.6f, kMarkArrival);
                ui::push_circle_segments(list, {}, s.x, s.y, 0.35f * r, std::nullopt, kMarkArrival);
                if (detailed)
                    ui::draw_map_monster_icons(list, client, s.x, s.y, kMarkArrival, 0.0f, "Arrival point", placed,
                                               target);
            }
        }
        for (const land::SpawnPoint& sp : state.spawn_points)
            if (const rules::CrowData* c = crow(sp.crow_id); c && c->kind == 1)
                mark(sp.x, sp.z, ui::kMarkNpc, detailed ? 5.0f : 3.0f, c->name);
    }
    if (detailed && state.show_monsters) {
        for (const land::SpawnPoint& sp : state.spawn_points)
            if (state.checked_monsters.contains(sp.crow_id))
                if (const rules::CrowData* c = crow(sp.crow_id); c && c->kind == 2)
                    mark(sp.x, sp.z, monster_mark_colour(view, c->level), 7.0f, std::nullopt);
        for (const FieldCrow& e : view.field_crows)
            if (e.kind == 2 && !e.defeated && state.checked_monsters.contains(e.crow_id))
                mark(e.position.x, e.position.z, ui::kMarkMonster, 7.0f, std::nullopt);
    }
    if (detailed && state.show_ground_drops)
        for (const math::Vec3& p : view.ground_items) mark(p.x, p.z, kMarkGround, 2.8f, std::nullopt);
    if (state.show_party_members) {
        for (std::uint32_t id : view.party_ids) {
            if (id == view.own_id) continue;
            const auto seen = std::find_if(view.players.begin(), view.players.end(),
                                           [&](const PlayerInSight& p) { return p.id == id; });
            if (seen != view.players.end()) {
                mark(seen->position.x, seen->position.z, kMarkParty, detailed ? 5.0f : 4.0f, seen->name);
                continue;
            }
            const auto row = std::find_if(view.party_table.begin(), view.party_table.end(),
                                          [&](const PartyPlace& p) { return p.member_id == id; });
            if (row != view.party_table.end() && row->map_id == view.map_id && row->position_known == 1)
                mark(row->position.x, row->position.z, kMarkParty, detailed ? 5.0f : 4.0f, std::nullopt);
        }
    }
    {
        const ui::UiPoint s = screen_of(world_to_map(info, view.position.x, view.position.z));
        if (visible(s)) {
            ui::draw_map_monster_icons(list, client, s.x, s.y, ui::kMarkOwn, detailed ? 5.0f : 4.0f, std::nullopt,
                                       placed, target);
            ui::append_arc_points(list, s.x, s.y, detailed ? 8.0f : 6.0f, 1.6f, kOwnRing);
        }
    }
    if (detailed && state.route_mark_set == 1 && view.movement_target &&
        *view.movement_target == state.route_mark_point) {
        const MapUv me = world_to_map(info, view.position.x, view.position.z);
        const bool far = std::abs(state.route_mark_uv.u - me.u) * info.pixel_width >= kRouteMarkMinPixels ||
                         std::abs(state.route_mark_uv.v - me.v) * info.pixel_height >= kRouteMarkMinPixels;
        const ui::UiPoint s = screen_of(state.route_mark_uv);
        if (far && visible(s)) {
            const ui::ControlCfg* c = ui::find_ui_control(client.config, "TARGET_MARK");
            if (c)
                ui::push_sprite_quad(list, c->texture,
                                     ui::UiRect::from_xywh(s.x - c->rect.width / 2, s.y - c->rect.height / 2,
                                                           c->rect.width, c->rect.height),
                                     c->texture_rect, 0xFFFFFFFF);
            else
                ui::append_arc_points(list, s.x, s.y, 9.0f, 2.0f, kRouteRing);
        }
    }
}

}  // namespace vanto::worldmap
