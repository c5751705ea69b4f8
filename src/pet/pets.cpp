#include "pet/pets.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "data/token.hpp"
#include "effect/play.hpp"
#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/characters.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "game/world_events.hpp"
#include "land/ground.hpp"
#include "net/item_wire.hpp"
#include "net/wire.hpp"
#include "pet/actions.hpp"
#include "platform/log.hpp"
#include "rules/glogic_file.hpp"
#include "skin/actor.hpp"
#include "skin/anim.hpp"

namespace vanto::pet {

namespace pets_detail {

using game::GameState;

constexpr std::uint32_t kFirstLetteredType = 14;
constexpr std::uint32_t kLetters = 26;
constexpr double kChannelScale = 8.225806;
constexpr std::uint32_t kOpaque = 0xFF000000u;

bool finite3(const std::array<float, 3>& v) {
    return std::ranges::all_of(v, [](float f) { return std::isfinite(f); });
}

void alert(GameState& state, std::string_view text) {
    game::push_notice(state.player_state.notices, std::nullopt, text, true);
}
void plain(GameState& state, std::string_view text) {
    game::push_notice(state.player_state.notices, std::nullopt, text, false);
}

// The pet settings file of the type (empty when missing).
data::GlconstText pet_settings(const GameState& state, std::uint32_t pet_type) {
    data::GlconstText text;
    const data::TextureIndex* index = state.status.marks_source.textures;
    if (index)
        rules::read_glogic_file(text, *index, pet_charset_file_name(pet_type), state.skin_index.keys,
                                data::kGlconstBracketDelimiters);
    return text;
}

std::optional<std::string_view> setting(const data::GlconstText& text, std::string_view key) {
    const auto values = data::glconst_get(text, key);
    if (!values || values->empty()) return std::nullopt;
    return std::string_view((*values)[0]);
}

template <class T>
T setting_or(const data::GlconstText& text, std::string_view key, T fallback) {
    const auto v = setting(text, key);
    if (!v) return fallback;
    T out{};
    const auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    return ec == std::errc{} ? out : fallback;
}

bool ascii_true(std::string_view v) {
    if (v == "1") return true;
    constexpr std::string_view kTrue = "true";
    return v.size() == kTrue.size() && std::ranges::equal(v, kTrue, [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

std::uint32_t tint_of(std::uint16_t colour) {
    const auto channel = [&](unsigned shift) {
        const double c = static_cast<double>((colour >> shift) & 0x1Fu) * kChannelScale;
        return static_cast<std::uint32_t>(std::trunc(std::clamp(c, 0.0, 65535.0)));
    };
    return kOpaque + (channel(10) << 16) + (channel(5) << 8) + channel(0);
}

net::ItemRecord* bag_item_of(GameState& state, const game::BagItemRef& ref) {
    for (net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && ref.matches(r.item_id, r.serial, r.cell_x, r.cell_y)) return &r;
    return nullptr;
}

game::BagItemRef ref_of(const net::ItemRecord& r) { return {r.serial, r.item_id, r.cell_x, r.cell_y}; }

void set_icon_item(GameState& state, game::PetRecord& pet) {
    if (!state.logic) return;
    const auto fits = [&](const rules::ItemData& d) {
        return d.pet_card && d.pet_type && *d.pet_type == pet.pet_type && d.pet_card->pet_kind == pet.pet_kind;
    };
    if (const auto& card = state.pet.card_in_use)
        if (const rules::ItemData* d = rules::find_item_data(state.logic->items, card->item_id); d && fits(*d)) {
            pet.icon_item_id = d->pet_card->icon_item_id;
            return;
        }
    std::optional<std::uint32_t> least;
    for (const rules::ItemData& d : state.logic->items)
        if (fits(d) && (!least || d.pet_card->icon_item_id < *least)) least = d.pet_card->icon_item_id;
    pet.icon_item_id = least;
}

void summon_reply(GameState& state, net::PetEvent& e) {
    game::PetActionState& p = state.pet;
    if (e.failure != 0) {
        p.summon_clock.reset();
        if (e.failure == 6)
            if (net::ItemRecord* card = bag_item_of(state, p.summon_card)) net::set_item_pet_id(*card, 0);
        switch (e.failure) {
        case 2: return alert(state, "This pet card cannot be used");
        case 3: return alert(state, "Pet card missing");
        case 4: return alert(state, "Your pet is starving (0%). Use Pet Food to feed its card, then summon it");
        case 5: return alert(state, kNoPetsText);
        case 6: return alert(state, "Pet data could not be loaded");
        default: return alert(state, "Pet summon failed");
        }
    }
    if (e.info.map_id != net::kNoPet && e.info.map_id != state.map_id) return;
    auto record = build_pet_record(state, std::move(e.info));
    if (!record) {
        p.summon_clock.reset();
        return;
    }
    if (p.summon_clock) {
        p.summon_clock.reset();
        if (net::ItemRecord* card = bag_item_of(state, p.summon_card)) {
            if (net::item_pet_id(*card) == 0) net::set_item_pet_id(*card, record->key);
            p.card_in_use = ref_of(*card);
        } else {
            p.card_in_use = p.summon_card;
        }
    }
    if (const auto& card = p.card_in_use)
        record->card_key = std::uint32_t{card->cell_x} | std::uint32_t{card->cell_y} << 16;
    set_icon_item(state, *record);
    p.resummon.wanted = false;
    p.return_clock.reset();
    p.skill_book_clock.reset();
    p.follow_elapsed = 0;
    // The new pet's skills are read afresh, and the window's figure of the
    // pet that was out goes: it showed another look.
    p.skill_slots = {};
    if (PetPreview* preview = state.services.find<PetPreview>())
        if (game::PreviewFigure* figure = preview->pet_preview_figure()) figure->release();
    // The game constants name the summon's effect; none named, none shown.
    if (state.logic && !state.logic->constants.pet_summon_effect.empty())
        effect::spawn_effect(state.effects, state.logic->constants.pet_summon_effect,
                             skin::actor_world_matrix(record->actor), math::Vec3{});
    plain(state, fmt::format("{} summoned", record->name));
    state.own_pet = std::move(record);
}

void remove_own_pet(GameState& state, bool resummon) {
    state.own_pet.reset();
    state.pet.skill_slots = {};
    state.pet.skill_book_clock.reset();
    state.pet.return_clock.reset();
    state.pet.resummon.wanted = resummon;
    state.pet.resummon.map_loads = state.tick.ride.map_loads + 1;
}

game::PetRecord* pet_by_id(GameState& state, std::uint32_t id) {
    if (state.own_pet && state.own_pet->id == id) return &*state.own_pet;
    const auto it = state.pets.find(id);
    return it == state.pets.end() ? nullptr : &it->second;
}

void walk_to(GameState& state, game::FieldPlayer& actor, const std::array<float, 3>& target) {
    if (finite3(target))
        game::move_local_character(actor, game::navigation_mesh_of(state), {target[0], target[1], target[2]});
}

void shown(GameState& state, net::PetEvent& e) {
    const net::PetInfo& i = e.info;
    if ((i.map_id != net::kNoPet && i.map_id != state.map_id) || i.owner_id == state.own_id ||
        (state.own_pet && state.own_pet->id == i.pet_id))
        return;
    const std::uint32_t id = i.pet_id, owner = i.owner_id, kind = i.pet_kind;
    // Another player's pet walks beside its owner, so no more are kept than
    // players in view; a new one past that is not built.
    if (state.pets.size() >= game::kMaxActorsInView && !state.pets.contains(id)) {
        log::debug(kPetLog, "Nearby pet {} owner {} not kept: {} pets are in view", id, owner, game::kMaxActorsInView);
        return;
    }
    auto record = build_pet_record(state, std::move(e.info));
    if (!record) {
        log::warn(kPetLog, "Could not create nearby pet {} owner {} model {}", id, owner, kind);
        return;
    }
    record->actor.running = (e.flags & 0x10u) ? 1 : 0;
    if ((e.flags & 1u) && e.target) walk_to(state, record->actor, *e.target);
    log::debug(kPetLog, "Nearby pet {} owner {} model {}", id, owner, kind);
    state.pets.insert_or_assign(id, std::move(*record));
}

void place(GameState& state, const net::PetEvent& e) {
    game::PetRecord* pet = pet_by_id(state, e.pet_id);
    if (!pet || !finite3(e.position)) return;
    pet->actor.position = {e.position[0], e.position[1], e.position[2]};
    pet->actor.path.clear();
    pet->actor.running = (e.flags & 0x10u) ? 1 : 0;
    if (e.target) walk_to(state, pet->actor, *e.target);
}

void food_result(GameState& state, const net::PetEvent& e) {
    auto pending = std::exchange(state.pet.feed, std::nullopt);
    if (pending) state.pet.item_refresh = {true, pending->card};
    if (e.result != 0 && e.result != 4) return alert(state, "The pet could not eat this food");
    const bool out = state.own_pet && state.own_pet->key == e.card_id;
    if (out) state.own_pet->satiety = e.satiety;
    const std::string name = pending && !pending->pet_name.empty() ? pending->pet_name : "Your pet";
    const double full = std::clamp(e.satiety, 0, kFullSatiety) / 10.0;
    plain(state, out ? fmt::format("{} ate the food · {:.1f}% full", name, full)
                     : fmt::format("{} ate the food · {:.1f}% full. Use its card to summon it", name, full));
}

void upgrade_result(GameState& state, const net::PetEvent& e) {
    game::PetUpgradeRequest& up = state.pet.upgrade;
    if (up.clock) {
        up.clock.reset();
        state.pet.item_refresh = {true, up.card};
    }
    if (e.success && e.code == 0) {
        if (state.own_pet && state.own_pet->key == e.card_id) state.own_pet->slot_b_unlocked |= 1u;
        return plain(state, kSlotBUnlockedText);
    }
    switch (e.code) {
    case 2: return alert(state, "The server could not find the held Dual Skill Card");
    case 3: return alert(state, "The selected pet card is missing or invalid");
    case 4: return alert(state, "This pet already has both skill slots unlocked");
    case 5: return alert(state, "Summon this pet before unlocking its second skill slot");
    default: return alert(state, "The pet upgrade failed. Your card has not been used");
    }
}

void skill_book_result(GameState& state, const net::PetEvent& e) {
    game::PetActionState& p = state.pet;
    std::optional<std::uint32_t> skill;
    if (p.skill_book_clock && p.skill_book_cell_x == e.cell_x && p.skill_book_cell_y == e.cell_y) {
        skill = p.skill_book_skill;
        p.skill_book_clock.reset();
    } else if (e.result == 1) {
        for (const net::ItemRecord& r : state.inventory.bag)
            if (!r.empty() && r.cell_x == e.cell_x && r.cell_y == e.cell_y)
                if (const rules::ItemData* d = game::item_data_of(state, r.item_id); d && d->teaches_pet_skill)
                    skill = d->pet_skill_id;
        if (!skill) return;
    }
    if (e.result != 1) {
        p.skill_book_clock.reset();
        switch (e.result) {
        case 2: return alert(state, "Pet skill book missing");
        case 3: return alert(state, "That item is not a pet skill book");
        case 4: return alert(state, "Your pet already knows this skill");
        default: return alert(state, "Unable to learn the pet skill");
        }
    }
    if (!state.own_pet) return;
    auto& known = state.own_pet->learned_skills;
    if (skill && std::ranges::find(known, *skill) == known.end()) known.push_back(*skill);
    plain(state, "Pet skill learned");
}

std::uint32_t skill_word(std::int32_t skill) { return static_cast<std::uint32_t>(skill); }

}  // namespace pets_detail

std::string pet_charset_file_name(std::uint32_t pet_type) {
    using namespace pets_detail;
    if (pet_type < kFirstLetteredType) return fmt::format("pet_{:02}.charset", pet_type + 1);
    const std::uint32_t n = pet_type - kFirstLetteredType;
    const char first = static_cast<char>('A' + std::min(n / kLetters, kLetters - 1));
    const char second = static_cast<char>('A' + n % kLetters);
    return fmt::format("pet_{}{}.charset", first, second);
}

std::optional<skin::SkinnedModel> load_pet_model(game::GameState& state, const net::PetInfo& info) {
    using namespace pets_detail;
    if (!state.logic) return std::nullopt;
    const std::uint32_t kind = info.costume ? info.costume_kind : info.pet_kind;
    const rules::PetKind* entry = state.logic->pet_kinds.find(kind);
    if (!entry) return std::nullopt;
    auto model = skin::load_chf_character(state.skin_index, entry->model_file);
    if (!model) {
        log::warn(kPetLog, "Pet model {}: {}", entry->model_file, model.error().full());
        return std::nullopt;
    }
    if (!info.costume) {
        const data::GlconstText settings = pet_settings(state, info.pet_type);
        if (const auto styles = data::glconst_get(settings, "strSTYLE_CPS"); styles && info.style < styles->size())
            skin::load_piece(*model, state.skin_index, (*styles)[info.style]);
        const auto changeable = setting(settings, "bCHANGEABLECOLOR");
        if (!changeable || !ascii_true(*changeable)) model->pieces[kPetTintSlot].colours[0] = tint_of(info.colour);
    }
    for (const std::uint32_t accessory : info.accessories)
        if (const rules::ItemData* d = game::item_data_of(state, accessory); d && !d->pet_accessory_file.empty())
            skin::load_piece(*model, state.skin_index, d->pet_accessory_file);
    skin::start_animation_clip(*model, state.skin_index, 0, 0);
    return std::move(*model);
}

std::optional<game::PetRecord> build_pet_record(game::GameState& state, net::PetInfo info) {
    using namespace pets_detail;
    if (info.pet_type > net::kLastPetType || info.pet_id == net::kNoPet || !finite3(info.position) ||
        !finite3(info.facing))
        return std::nullopt;
    auto model = load_pet_model(state, info);
    if (!model && info.costume) {
        info.costume = false;
        model = load_pet_model(state, info);
    }
    if (!model) return std::nullopt;
    game::PetRecord r;
    r.actor = game::spawn_character_model(std::move(model), {info.position[0], info.position[1], info.position[2]},
                                          {info.facing[0], info.facing[1], info.facing[2]},
                                          std::max(info.walk_speed, kLeastPetSpeed),
                                          std::max(info.run_speed, kLeastPetSpeed), info.name);
    r.actor.actor_kind = game::kKindPet;
    r.actor.model_scale =
        info.costume ? std::clamp(info.costume_scale, kLeastCostumeScale, kMostCostumeScale) : 1.0f;
    r.name = std::move(info.name);
    r.id = info.pet_id;
    r.key = info.card_id;
    r.satiety = info.satiety;
    r.skill_a = skill_word(info.active_skills[0]);
    r.skill_b = skill_word(info.active_skills[1]);
    r.slot_b_unlocked = info.slot_b_unlocked ? 1 : 0;
    for (const net::PetLearnedSkill& s : info.learned) r.learned_skills.push_back(skill_word(s.id));
    r.pet_type = info.pet_type;
    r.pet_kind = info.pet_kind;
    r.owner_id = info.owner_id;
    r.accessories = info.accessories;
    r.style = info.style;
    r.colour = info.colour;
    r.costume = info.costume;
    r.costume_kind = info.costume_kind;
    return r;
}

net::PetInfo pet_info_of(const game::PetRecord& pet) {
    net::PetInfo i;
    i.name = pet.name;
    i.accessories = pet.accessories;
    i.costume = pet.costume;
    i.costume_kind = pet.costume_kind;
    i.pet_type = pet.pet_type;
    i.pet_id = pet.id;
    i.owner_id = pet.owner_id;
    i.pet_kind = pet.pet_kind;
    i.style = pet.style;
    i.colour = pet.colour;
    return i;
}

void handle_pet_feedback(game::GameState& state, net::PetEvent& e) {
    using namespace pets_detail;
    using K = net::PetEventKind;
    switch (e.kind) {
    case K::summon_reply: return summon_reply(state, e);
    case K::shown: return shown(state, e);
    case K::removed:
        if ((state.own_pet && state.own_pet->id == e.pet_id) || state.pet.return_clock)
            remove_own_pet(state, e.resummon);
        state.pets.erase(e.pet_id);
        return;
    case K::gone: state.pets.erase(e.pet_id); return;
    case K::place: return place(state, e);
    case K::satiety:
        if (state.own_pet) state.own_pet->satiety = e.satiety;
        return;
    case K::food_result: return food_result(state, e);
    case K::upgrade_result: return upgrade_result(state, e);
    case K::skill_book_result: return skill_book_result(state, e);
    case K::skill_change:
        if (e.result != 1) return alert(state, "Unable to change the pet skill");
        if (state.own_pet) (e.slot == 0 ? state.own_pet->skill_a : state.own_pet->skill_b) = skill_word(e.skill);
        return;
    case K::other_skill: {
        const auto it = state.pets.find(e.pet_id);
        if (it == state.pets.end() || it->second.owner_id != e.owner_id) return;
        (e.slot == 0 ? it->second.skill_a : it->second.skill_b) = skill_word(e.skill);
        if (e.slot == 1 && e.skill != net::kNoPetSkill) it->second.slot_b_unlocked |= 1u;
        return;
    }
    case K::slot_active:
    case K::slot_inactive: {
        if (!state.own_pet) return;
        const bool active = e.kind == K::slot_active;
        state.pet.pickup_lists[e.slot].clear();
        state.pet.pickup_countdowns[e.slot] = 0;
        (e.slot == 0 ? state.own_pet->skill_a : state.own_pet->skill_b) =
            active ? skill_word(e.skill) : skill_word(net::kNoPetSkill);
        if (active && e.slot == 1) state.own_pet->slot_b_unlocked |= 1u;
        return;
    }
    case K::loot_targets: {
        if (!state.own_pet) return;
        auto& list = state.pet.pickup_lists[e.slot];
        list.clear();
        for (const net::PetLootTarget& t : e.targets)
            list.push_back({t.id, {t.position[0], t.position[1], t.position[2]}, t.kind});
        state.pet.pickup_countdowns[e.slot] = 1.0f;
        return;
    }
    }
}

void request_pet_return(game::GameState& state, net::NetSession& session) {
    if (state.pet.return_clock || !state.own_pet) return;
    if (state.offline) {
        net::PetEvent e;
        e.kind = net::PetEventKind::removed;
        e.pet_id = state.own_pet->id;
        return handle_pet_feedback(state, e);
    }
    if (!net::field_open(session)) return;
    net::MessageBuilder b(kReturnRequestType, kReturnRequestSize);
    b.u32(8, state.own_pet->id).u32(12, state.own_pet->key);
    net::send_field(session, b.view());
    state.pet.return_clock = session.clock->now();
}

void request_pet_summon(game::GameState& state, net::NetSession& session, const game::BagItemRef& ref) {
    using namespace pets_detail;
    game::PetActionState& p = state.pet;
    if (game::own_character_busy(state) || p.summon_clock || p.return_clock) return;
    // The card used, by its handle, else by its cell: two cards of one item
    // without handles are two different pets.
    const net::ItemRecord* card = bag_item_of(state, ref);
    if (!card) return;
    if (state.own_pet) {
        const std::uint32_t card_pet = net::item_pet_id(*card);
        if ((card_pet != 0 && card_pet == state.own_pet->key) ||
            (p.card_in_use && p.card_in_use->matches(card->item_id, card->serial, card->cell_x, card->cell_y)))
            return request_pet_return(state, session);
    }
    const auto now = session.clock->now();
    // Less than the spacing's whole seconds since the last summon: nothing.
    if (p.last_summon && (now <= *p.last_summon || now - *p.last_summon < std::chrono::seconds(kSummonSpacingSeconds)))
        return;
    if (state.current_map_listed && !state.current_map.pets_allowed) return alert(state, kNoPetsText);
    const game::BagItemRef used = ref_of(*card);
    if (!state.offline) {
        if (!net::field_open(session)) return;
        net::MessageBuilder b(kSummonRequestType, kSummonRequestSize);
        b.u16(8, card->cell_x).u16(10, card->cell_y);
        net::send_field(session, b.view());
        p.summon_clock = now;
        p.summon_card = used;
        p.last_summon = now;
        return;
    }
    const rules::ItemData* d = game::item_data_of(state, card->item_id);
    if (!d || !d->pet_card) return;
    const std::uint32_t type = d->pet_type.value_or(0);
    const data::GlconstText settings = pet_settings(state, type);
    net::PetEvent e;
    e.kind = net::PetEventKind::summon_reply;
    net::PetInfo& i = e.info;
    if (const rules::PetKind* k = state.logic ? state.logic->pet_kinds.find(d->pet_card->pet_kind) : nullptr)
        i.name = k->name;
    i.style = static_cast<std::uint16_t>(std::clamp<std::int64_t>(setting_or<std::int64_t>(settings, "wStyle", 0), 0, 65535));
    i.colour = static_cast<std::uint16_t>(
        std::clamp<std::int64_t>(setting_or<std::int64_t>(settings, "wColor", kDefaultPetColour), 0, 65535));
    i.walk_speed = setting_or<float>(settings, "fWalkSpeed", kDefaultWalkSpeed);
    i.run_speed = setting_or<float>(settings, "fRunSpeed", kDefaultRunSpeed);
    i.satiety = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        setting_or<std::int64_t>(settings, "nFull", kDefaultFull), std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    i.pet_type = type;
    i.pet_kind = d->pet_card->pet_kind;
    i.pet_id = 1;
    i.card_id = 1;
    i.owner_id = state.own_id;
    i.map_id = state.map_id;
    const math::Vec3 o = state.own_actor.position;
    land::GroundView view;
    view.navigation_mesh = state.map.navigation_mesh ? &*state.map.navigation_mesh : nullptr;
    view.land_mesh = state.map.static_mesh ? &*state.map.static_mesh : nullptr;
    view.own_position = o;
    view.own_cell = state.own_actor.nav_cell;
    const math::Vec3 at = land::ground_height_at(view, {o.x + kOfflineSideX, o.y, o.z + kOfflineSideZ});
    i.position = {at.x, at.y, at.z};
    const math::Vec3 f = state.own_actor.facing;
    i.facing = {f.x, f.y, f.z};
    p.card_in_use = used;
    handle_pet_feedback(state, e);
}

void use_dual_skill_card(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y) {
    using namespace pets_detail;
    game::PetUpgradeRequest& up = state.pet.upgrade;
    if (up.clock) return;
    if (game::own_character_busy(state)) return alert(state, "Finish your current action before upgrading a pet");
    if (!state.own_pet) return alert(state, "Summon the pet you want to unlock first");
    if (state.own_pet->slot_b_unlocked & 1u) return alert(state, "This pet already has both skill slots unlocked");
    auto it = std::ranges::find_if(state.inventory.bag, [&](const net::ItemRecord& r) {
        return !r.empty() && r.cell_x == x && r.cell_y == y;
    });
    if (it == state.inventory.bag.end()) return;
    if (state.offline) {
        if (it->count > 1) --it->count;
        else state.inventory.bag.erase(it);
        state.own_pet->slot_b_unlocked |= 1u;
        return plain(state, kSlotBUnlockedText);
    }
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() > game::kHoldSlot && !slots[game::kHoldSlot].empty())
        return alert(state, "Put the held item back before using the Dual Skill Card");
    const std::uint32_t card_id = state.own_pet->key;
    const auto pet_card = std::ranges::find_if(state.inventory.bag, [&](const net::ItemRecord& r) {
        return !r.empty() && card_id != 0 && net::item_pet_id(r) == card_id;
    });
    if (pet_card == state.inventory.bag.end()) return alert(state, "Keep the summoned pet's card in your inventory");
    up.clock = session.clock->now();
    up.card = {it->serial, it->item_id, it->cell_x, it->cell_y};
    up.card_id = card_id;
    up.sent = false;
    net::send_hold_bag_cell(session, x, y);
    plain(state, "Unlocking the summoned pet's second skill slot\u2026");
}

}  // namespace vanto::pet
