#include "game/name_plates.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "game/game_state.hpp"
#include "game/hostility.hpp"
#include "game/hostility_facts.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "rules/items.hpp"
#include "ui/key_names.hpp"
#include "ui/number_format.hpp"

namespace vanto::game {

namespace {

constexpr std::size_t kExpRateCentre = 30;
constexpr std::size_t kExpRateLast = 60;

struct PlateTarget {
    bool valid = false;
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    bool is(std::uint32_t i, std::uint16_t k) const { return valid && id == i && kind == k; }
};

template <class Buffs>
std::uint8_t flags_of(const GameState& state, const Buffs& buffs) {
    if (buffs.empty() || buffs.begin()->first > ui::kLastIconEffectSlot) return 0;
    ui::NamePlateEffects effects;
    for (const auto& [slot, b] : buffs) {
        if (slot > ui::kLastIconEffectSlot) break;
        effects[slot] = ui::NamePlateEffect{static_cast<std::int32_t>(b.skill_id), b.time_left};
    }
    const ui::BuffIconFlags f = ui::buff_icon_flags(state.player_state.skills, effects);
    std::uint8_t bits = 0;
    for (std::size_t k = 0; k < f.size(); ++k)
        if (f[k]) bits |= static_cast<std::uint8_t>(1u << k);
    return bits;
}

// The next source of `out`, reused when the vector already holds one.
hud::PlateSource& next(std::vector<hud::PlateSource>& out, std::size_t& used) {
    if (used == out.size()) out.emplace_back();
    hud::PlateSource& p = out[used++];
    p = hud::PlateSource{};
    return p;
}

// A text of this collection that nothing else holds.
std::string& held_text(NamePlateSet& set) {
    if (set.texts_used == set.texts.size()) set.texts.emplace_back();
    return set.texts[set.texts_used++];
}

std::string_view party_icon(const PartyFacts& party, const PlateTarget& target, std::uint32_t id) {
    if (!party.in_party() || !party.has_member(id)) return {};
    const bool master = id == party.master_id;
    if (target.is(id, kKindPlayer)) return master ? "NAME_DISPLAY_PARTY_MASTER_TARGET" : "NAME_DISPLAY_PARTY_MEMBER_TARGET";
    return master ? "NAME_DISPLAY_PARTY_MASTER" : "NAME_DISPLAY_PARTY_MEMBER";
}

void club_badge(NamePlateSet& set, hud::PlateSource& p, const ui::ClubBadgeRegistry* badges, std::uint32_t club,
                std::string_view name) {
    if (club == 0) return;
    std::string& badge = held_text(set);
    badge.clear();
    if (badges)
        if (auto n = ui::dynamic_texture_name(*badges, club)) badge.assign(n->view());
    // Without a registered image the default mark stands for the badge.
    if (badge.empty()) badge.assign(ui::club_badge_name(club, 0).view());
    p.badge = badge;
    p.club_line = name;
}

}  // namespace

math::Vec3 name_plate_anchor(const GameState& state, const FieldPlayer& actor) {
    (void)state;
    float height = kPlateDefaultHeight;
    const float s = actor.model_scale;
    if (actor.model) {
        height = actor.model->character ? actor.model->character->height : kPlateDefaultHeight;
        if (const auto& c = actor.model->character) {
            const float box = c->box_max[1] - c->box_min[1];
            if (std::isfinite(box) && box > 0) height = box;
        }
        height *= actor.model->scale;
        if (s > 0) height *= s;
        if (!(height > 0)) height = kPlateDefaultHeight;
    }
    const float lift = s > 0 ? 2 * s : 2.0f;
    const float riding = actor.mounted != 0 && actor.vehicle_type == 0 && !actor.vehicle ? 10.0f : 0.0f;
    math::Vec3 p = actor.position + actor.display_offset;
    p.y += height + riding + lift;
    return p;
}

std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, ActorBuff>& buffs) {
    return flags_of(state, buffs);
}
std::uint8_t name_buff_flags(const GameState& state, const std::map<std::uint16_t, OwnBuff>& buffs) {
    return flags_of(state, buffs);
}

std::uint32_t monster_name_colour(const GameState& state, std::uint16_t monster_level) {
    const std::int64_t gap = std::int64_t{monster_level} - std::int64_t{state.player_state.level};
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(gap + kExpRateCentre, 0, kExpRateLast));
    if (state.logic) {
        const auto& table = state.logic->constants.exp_rate_table;
        if (index < table.size() && table[index] == 0.0f) return hud::kPlateGreyMonsterColour;
    }
    return hud::kPlateEnemyColour;
}

std::uint32_t player_kill_colour(const GameState& state, std::int32_t v) {
    if (!state.logic) return 0xFFFFFFFF;
    const rules::GameConstants& c = state.logic->constants;
    if (v < 0 && !c.player_kill_grades.empty()) {
        for (const rules::PlayerKillGrade& g : c.player_kill_grades)
            if (g.threshold <= v) return g.colour;
        return c.player_kill_grades.back().colour;
    }
    return c.pk_normal_name_colour;
}

void collect_name_plates(const GameState& state, const ui::ClubBadgeRegistry* badges, std::uint32_t width,
                         std::uint32_t height, NamePlateSet& set) {
    const ServiceTable& services = state.services;
    const PersonalStores* stores = services.find<PersonalStores>();
    const SpeakingPlayers* speakers = services.find<SpeakingPlayers>();
    const PlayerTitles* titles = services.find<PlayerTitles>();
    const ClubNames* clubs = services.find<ClubNames>();
    const AccountLevel* account = services.find<AccountLevel>();
    const PlayerKillValues* pk_values = services.find<PlayerKillValues>();
    const HostilityPass hostility = hostility_pass(state);
    const PartyFacts& party = hostility.party;
    const auto& sel = state.input.selected_target;
    const PlateTarget target{(sel.flags & 1u) != 0, sel.id, sel.kind};
    const auto pk = [&](std::uint32_t id) { return pk_values ? pk_values->pk_value(state, id) : 0; };
    const auto player_colour = [&](std::uint32_t id, bool own, bool enemy) {
        if (own ? party.in_party() : party.in_party() && party.has_member(id)) return hud::kPlatePartyColour;
        if (enemy) return hud::kPlateEnemyColour;
        return player_kill_colour(state, pk(id));
    };
    std::vector<hud::PlateSource>& out = set.plates;
    std::size_t used = 0;
    set.texts_used = 0;
    std::vector<math::Vec3>& anchor_store = set.anchors;
    anchor_store.clear();

    const FieldPlayer& own = state.own_actor;
    const bool own_store = stores && stores->own_store_open(state);
    if (!own.label.empty() && !own_store) {
        hud::PlateSource& p = next(out, used);
        p.kind = kKindPlayer;
        p.id = state.own_id;
        p.name = own.label;
        club_badge(set, p, badges, state.club.club_id, state.club.name);
        if (titles) p.title = titles->title(state, state.own_id);
        p.colour = player_colour(state.own_id, true, false);
        p.party_icon = party_icon(party, target, state.own_id);
        p.hp_shown = true;
        // From the own status, which every hit-point change writes.
        p.hp = state.player_state.points[0];
        p.hp_max = state.player_state.points[1];
        p.player = true;
        p.school = own.school;
        p.buff_flags = name_buff_flags(state, state.player_state.own_buffs);
        p.gm = account && account->user_level(state) >= kGmUserLevel;
        p.speaking = speakers && speakers->speaking(state, state.own_id);
        anchor_store.push_back(name_plate_anchor(state, own));
    }
    for (const auto& [id, a] : state.player_map) {
        if (a.label.empty() || a.hidden == 1 || (stores && stores->store_open(state, id))) continue;
        hud::PlateSource& p = next(out, used);
        p.kind = kKindPlayer;
        p.id = id;
        p.name = a.label;
        // One standing and one verdict a player: the rule's colour and its HP bar agree.
        const std::optional<PlayerStanding> standing = player_standing(state, hostility.owners, id);
        if (standing)
            club_badge(set, p, badges, standing->club_id, clubs ? clubs->club_name(state, id) : std::string_view{});
        if (titles) p.title = titles->title(state, id);
        const bool enemy = can_act_on_player(state, hostility, id, a, standing.value_or(PlayerStanding{}));
        p.hp_shown = enemy;
        p.hp = p.hp_shown ? a.points : 0;
        p.hp_max = a.max_points;
        p.colour = player_colour(id, false, enemy);
        p.party_icon = party_icon(party, target, id);
        p.target_key = true;
        p.targeted = target.is(id, kKindPlayer);
        p.player = true;
        p.school = a.school;
        p.buff_flags = name_buff_flags(state, a.buffs);
        p.speaking = speakers && speakers->speaking(state, id);
        anchor_store.push_back(name_plate_anchor(state, a));
    }
    for (const auto& [key, a] : state.creature_map) {
        if (a.label.empty() || a.hidden != 0) continue;
        const std::uint16_t kind = a.actor_kind;
        const std::uint32_t id = kind == kKindSummon ? key & ~kSummonKeyBit : key;
        hud::PlateSource& p = next(out, used);
        p.kind = kind;
        p.id = id;
        p.name = a.label;
        p.colour = kind == kKindNpc       ? hud::kPlateNpcColour
                   : kind == kKindMonster ? monster_name_colour(state, a.level)
                                          : hud::kPlateEnemyColour;
        p.targeted = target.is(id, kind);
        const bool hit_lately = a.last_hit && state.combat.clock - *a.last_hit < kPlateHitShowSeconds;
        p.hp_shown = kind == kKindMonster && (p.targeted || hit_lately);
        p.hp = a.points;
        p.hp_max = a.max_points;
        p.target_key = true;
        anchor_store.push_back(name_plate_anchor(state, a));
    }
    const auto pet_plate = [&](const GameState::PetRecord& pet, std::uint32_t owner) {
        if (!pet.actor.model || pet.name.empty()) return;
        hud::PlateSource& p = next(out, used);
        p.kind = hud::kPlatePet;
        p.id = owner;
        p.name = pet.name;
        if (owner == state.own_id) p.club_line = own.label;
        else if (const auto it = state.player_map.find(owner); it != state.player_map.end()) p.club_line = it->second.label;
        p.colour = hud::kPlatePartyColour;
        anchor_store.push_back(name_plate_anchor(state, pet.actor));
    };
    if (state.own_pet) pet_plate(*state.own_pet, state.own_id);
    for (const auto& [owner, pet] : state.pets) pet_plate(pet, owner);
    const rules::ItemTable* items = state.logic ? &state.logic->items : nullptr;
    for (const auto& [id, g] : state.inventory.ground_items) {
        const rules::ItemData* item = items ? rules::find_item_data(*items, g.item_id) : nullptr;
        if (!item) continue;
        hud::PlateSource& p = next(out, used);
        p.kind = hud::kPlateItem;
        p.id = id;
        p.pickup_key = id;
        p.name = item->name;
        // The rank's colour key, built on the stack: a plate per drop per frame.
        char key[24] = "dwItemRank";
        constexpr std::size_t prefix = 10;
        const auto written = std::to_chars(key + prefix, key + sizeof key, item->rank).ptr;
        const auto colour = state.logic->tooltip_colors.find(std::string_view(key, static_cast<std::size_t>(written - key)));
        p.colour = colour.value_or(0xFFFFFFFF);
        p.drop = true;
        anchor_store.push_back(g.position);
    }
    for (const auto& [id, m] : state.inventory.ground_money) {
        hud::PlateSource& p = next(out, used);
        p.kind = hud::kPlateMoney;
        p.id = id;
        p.pickup_key = id | hud::kMoneyPickupBit;
        std::string& amount = held_text(set);
        amount = ui::format_grouped_number(static_cast<std::int64_t>(m.amount));
        p.name = amount;
        p.colour = hud::kPlateMoneyColour;
        p.drop = true;
        anchor_store.push_back(m.position);
    }
    out.resize(used);

    const math::Mat4 m = render::camera_view_projection(game_camera_inputs(state), width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::vector<std::pair<float, std::size_t>>& order = set.order;
    order.clear();
    for (std::size_t i = 0; i < used; ++i) {
        hud::PlateSource& p = out[i];
        const math::Vec3 a = anchor_store[i];
        const math::Vec4 clip = math::transform({a.x, a.y, a.z, 1.0f}, m);
        const float dx = a.x - own.position.x, dz = a.z - own.position.z;
        const float far = -(dx * dx + dz * dz);
        order.emplace_back(std::isnan(far) ? 0.0f : far, i);
        if (clip.w <= 0.001f) continue;
        p.sx = (clip.x / clip.w * 0.5f + 0.5f) * w;
        p.sy = (0.5f - clip.y / clip.w * 0.5f) * h;
        p.visible = hud::plate_on_screen(p.sx, p.sy, w, h);
    }
    // Farthest first; equal distances keep the collection order (the index
    // breaks ties, so no stable sort's buffer is taken every frame).
    std::sort(order.begin(), order.end());
    // Plain copies: a plate holds views, not texts.
    static_assert(std::is_trivially_copyable_v<hud::PlateSource>);
    std::vector<hud::PlateSource>& sorted = set.sorted;
    sorted.resize(used);
    for (std::size_t i = 0; i < used; ++i) sorted[i] = out[order[i].second];
    std::swap(sorted, out);
}

}  // namespace vanto::game
