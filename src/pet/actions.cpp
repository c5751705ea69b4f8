#include "pet/actions.hpp"

#include <algorithm>
#include <array>
#include <bit>

#include "game/actors.hpp"
#include "game/auto_potion.hpp"
#include "game/characters.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "net/item_record.hpp"
#include "net/wire.hpp"
#include "rules/bag.hpp"
#include "rules/skills.hpp"
#include "skin/actor.hpp"

namespace vanto::pet {

namespace actions_detail {

using game::GameState;
using game::PetCardRef;




// Whether the hold slot holds the item a pending request took into it (the
// food of a feed, the card of an upgrade).
bool item_held(const GameState& state, const PetCardRef& item) {
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() <= game::kHoldSlot) return false;
    const net::ItemRecord& held = slots[game::kHoldSlot];
    return held.item_id == item.item_id && (item.serial == 0 || item.serial == held.serial);
}

// While its owner is dead or busy with another action (a trade, a store, a
// swing, a pending action) the pet neither follows nor loots nor drinks.
bool owner_busy(const GameState& state) {
    return state.own_actor.dead != 0 || state.tick.trade.active != 0 || game::own_character_busy(state);
}

bool pickup_skill(const game::PetSkillSlot& slot) {
    return slot.found && slot.kind >= kFirstPickupSkill && slot.kind <= kLastPickupSkill;
}

float distance2(math::Vec3 a, math::Vec3 b) {
    const math::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

void stop_pet(GameState& state, net::NetSession& session) {
    game::FieldPlayer& pet = state.own_pet->actor;
    pet.path.clear();
    if (!state.offline) send_pet_move(session, state.own_pet->id, pet.position, std::nullopt, kPetStop);
}

void upgrade(GameState& state, net::NetSession& session, platform::SteadyClock::time_point now) {
    game::PetUpgradeRequest& up = state.pet.upgrade;
    if (!up.clock) return;
    if (game::request_expired(up.clock, now, kPetUpgradeTimeoutSeconds)) {
        up.clock.reset();
        state.pet.item_refresh = {true, up.card};
        game::push_notice(state.player_state.notices, std::nullopt, kUpgradeTimeoutText, true);
        return;
    }
    if (up.sent || !item_held(state, up.card)) return;
    const auto entry = std::ranges::find_if(state.inventory.bag, [&](const net::ItemRecord& r) {
        return !r.empty() && up.card_id != 0 && net::item_pet_id(r) == up.card_id;
    });
    if (entry == state.inventory.bag.end() || !state.own_pet || state.own_pet->key != up.card_id) return;
    if (!state.offline) {
        net::MessageBuilder b(kPetUpgradeType, kPetCardRequestSize);
        b.u16(8, entry->cell_x).u16(10, entry->cell_y).u32(12, state.own_pet->pet_type);
        net::send_field(session, b.view());
    }
    up.sent = true;
}

void feed(GameState& state, net::NetSession& session, platform::SteadyClock::time_point now) {
    auto& pending = state.pet.feed;
    if (!pending) return;
    if (game::request_expired(pending->clock, now, kPetFeedTimeoutSeconds)) {
        state.pet.item_refresh = {true, pending->card};
        pending.reset();
        game::push_notice(state.player_state.notices, std::nullopt, kFeedTimeoutText, true);
        return;
    }
    if (pending->sent || !item_held(state, pending->card)) return;
    // The fed card where it lies now (found by its pet card id; the bag may
    // have moved it since the food was used), else the cell the food's use
    // stored; the pet type is the one stored.
    std::uint16_t main = pending->food_main;
    std::uint16_t sub = pending->food_sub;
    if (pending->card_id != 0)
        for (const net::ItemRecord& r : state.inventory.bag) {
            if (r.empty() || net::item_pet_id(r) != pending->card_id) continue;
            const rules::ItemData* d = game::item_data_of(state, r.item_id);
            if (!d || d->item_type != kPetCardItemType) continue;
            main = r.cell_x;
            sub = r.cell_y;
            break;
        }
    if (!state.offline) {
        net::MessageBuilder b(kPetFeedType, kPetCardRequestSize);
        b.u16(8, main).u16(10, sub).u32(12, pending->value);
        net::send_field(session, b.view());
    }
    pending->sent = true;
}

// The held item goes back to its bag cell (3200 with the cell) when the
// hand still holds it and nothing took the cell meanwhile.
void item_refresh(GameState& state, net::NetSession& session) {
    auto& refresh = state.pet.item_refresh;
    if (!refresh.due) return;
    refresh.due = false;
    if (state.offline || !item_held(state, refresh.card)) return;
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.cell_x == refresh.card.main && r.cell_y == refresh.card.sub) return;
    net::MessageBuilder b(kItemQueryType, kItemQuerySize);
    b.u16(8, refresh.card.main).u16(10, refresh.card.sub);
    net::send_field(session, b.view());
}

void pick_up(GameState& state, net::NetSession& session, float dt) {
    game::PetActionState& p = state.pet;
    auto& pickup = p.pickup;
    if (owner_busy(state) || !state.own_pet) {
        // A pet that left, or whose owner is busy, ends what it was doing
        // before anything reads it.
        pickup.active = false;
        for (auto& list : p.pickup_lists) list.clear();
        return;
    }
    if (state.own_pet->satiety <= 0) return;
    game::FieldPlayer& pet = state.own_pet->actor;
    game::Inventory& inv = state.inventory;
    const auto still_there = [&](const game::PetPickupCandidate& c) {
        if (c.kind != game::kKindGroundItem) return true;
        const auto it = inv.ground_items.find(c.ground_id);
        return it != inv.ground_items.end() && state.logic &&
               bag_can_take(inv, state.logic->items, it->second.item_id, 1);
    };
    if (pickup.active) {
        const game::PetPickupCandidate& c = pickup.candidate;
        if (!pickup_skill(p.skill_slots[pickup.list]) || pickup.elapsed > kPetPickupGiveUp || !still_there(c)) {
            stop_pet(state, session);
            pickup.active = false;
            return;
        }
        if (distance2(pet.position, c.position) <= kPetPickupReach2) {
            if (!state.offline) {
                send_pet_move(session, state.own_pet->id, pet.position, std::nullopt, kPetStop);
                send_pet_pick_up(session, c.kind, c.ground_id);
            }
            if (c.kind == game::kKindGroundItem) inv.pending_item_pickups[c.ground_id] = session.clock->now();
            pet.path.clear();
            pickup.active = false;
            return;
        }
        pickup.elapsed += dt;
        return;
    }
    for (std::uint8_t list = 0; list < 2; ++list) {
        const game::PetSkillSlot& slot = p.skill_slots[list];
        if (!pickup_skill(slot)) continue;
        auto& candidates = p.pickup_lists[list];
        while (!candidates.empty() && !pickup.active) {
            const game::PetPickupCandidate c = candidates.back();
            candidates.pop_back();
            if (c.kind == game::kKindGroundItem && (!still_there(c) || inv.pending_item_pickups.contains(c.ground_id)))
                continue;
            if (distance2(pet.position, c.position) <= kPetPickupReach2) {
                pickup = {true, list, c, 0};
                break;
            }
            pet.running = 1;
            game::move_local_character(pet, game::navigation_mesh_of(state), c.position);
            if (pet.path.empty()) continue;
            if (!state.offline) send_pet_move(session, state.own_pet->id, pet.position, pet.path.back(), kPetRun);
            pickup = {true, list, c, 0};
        }
        if (pickup.active) return;
        if (p.pickup_countdowns[list] <= 0 && !state.offline) {
            p.pickup_countdowns[list] = kPetCandidateInterval;
            net::MessageBuilder b(list == 0 ? kPickupCandidatesAType : kPickupCandidatesBType, kPickupCandidatesSize);
            b.u32(8, state.own_pet->id).u32(12, slot.kind - kFirstPickupSkill);
            net::send_field(session, b.view());
        }
    }
}

void time_outs(GameState& state, platform::SteadyClock::time_point now) {
    game::PetActionState& p = state.pet;
    auto& notices = state.player_state.notices;
    if (game::request_expired(p.skill_book_clock, now, kPetSkillBookTimeoutSeconds)) {
        p.skill_book_clock.reset();
        game::push_notice(notices, std::nullopt, kSkillBookTimeoutText, true);
    }
    if (game::request_expired(p.summon_clock, now, kPetSummonTimeoutSeconds)) {
        p.summon_clock.reset();
        game::push_notice(notices, std::nullopt, kSummonTimeoutText, true);
    }
    if (game::request_expired(p.return_clock, now, kPetReturnTimeoutSeconds)) p.return_clock.reset();
}

void resummon(GameState& state, net::NetSession& session) {
    auto& r = state.pet.resummon;
    if (!r.wanted || r.map_loads != state.tick.ride.map_loads || !state.landed || state.own_pet ||
        state.pet.summon_clock || !net::field_open(session))
        return;
    r.wanted = false;
    const auto& card = state.pet.card_in_use;
    if (!card) return;
    for (const net::ItemRecord& e : state.inventory.bag) {
        if (e.empty() || !card->matches(e.item_id, e.serial, e.cell_x, e.cell_y)) continue;
        // The summons' spacing is the player's: a map change soon after a
        // summon must not leave the pet behind.
        state.pet.last_summon.reset();
        if (PetSummoner* summoner = state.services.find<PetSummoner>())
            summoner->request_pet_summon(state, session, {e.serial, e.item_id, e.cell_x, e.cell_y});
        return;
    }
}

void follow(GameState& state, net::NetSession& session, float dt) {
    game::PetActionState& p = state.pet;
    p.follow_elapsed += dt;
    if (!state.own_pet || p.follow_elapsed < kPetFollowInterval) return;
    game::FieldPlayer& pet = state.own_pet->actor;
    const game::FieldPlayer& owner = state.own_actor;
    const math::Vec3 apart = owner.position - pet.position;
    const float d = math::length(apart);
    if (!(d > kPetFollowDistance) || owner_busy(state) || p.pickup.active) return;
    p.follow_elapsed = 0;
    const math::Vec3 goal = owner.position - apart * (kPetFollowGap / d);
    const bool run = d > kPetRunDistance || owner.running != 0;
    pet.running = run ? 1 : 0;
    game::move_local_character(pet, game::navigation_mesh_of(state), goal);
    if (!state.offline && !pet.path.empty())
        send_pet_move(session, state.own_pet->id, pet.position, pet.path.back(), run ? kPetRun : kPetWalk);
}

void motion(GameState& state, net::NetSession& session, float dt) {
    if (!state.own_pet) return;
    game::FieldPlayer& pet = state.own_pet->actor;
    const bool had_path = !pet.path.empty();
    skin::update_actor_motion(pet, state.skin_index, nullptr, dt);
    if (had_path && pet.path.empty() && !state.offline)
        send_pet_move(session, state.own_pet->id, pet.position, std::nullopt, kPetStop);
}
}  // namespace actions_detail

void send_pet_move(net::NetSession& session, std::uint32_t pet_id, math::Vec3 position,
                   std::optional<math::Vec3> goal, std::uint32_t kind) {
    // A following pet reports every half second: the message is written in
    // stack room, so the report makes no heap call in the frame.
    std::array<std::uint8_t, kPetMoveSize> b{};
    const auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const auto f32 = [&](std::size_t at, float v) { u32(at, std::bit_cast<std::uint32_t>(v)); };
    if (goal) {
        u32(0, static_cast<std::uint32_t>(kPetMoveSize));
        u32(4, kPetMoveType);
        u32(8, pet_id);
        f32(12, position.x);
        f32(16, position.y);
        f32(20, position.z);
        f32(24, goal->x);
        f32(28, goal->y);
        f32(32, goal->z);
        u32(36, kind);
        net::send_field(session, net::ByteView(b.data(), kPetMoveSize));
        return;
    }
    static_assert(kPetStandSize <= kPetMoveSize);
    u32(0, static_cast<std::uint32_t>(kPetStandSize));
    u32(4, kPetStandType);
    u32(8, pet_id);
    u32(12, kind);
    f32(16, position.x);
    f32(20, position.y);
    f32(24, position.z);
    net::send_field(session, net::ByteView(b.data(), kPetStandSize));
}

void send_pet_pick_up(net::NetSession& session, std::uint16_t kind, std::uint32_t ground_id) {
    net::MessageBuilder b(kPetPickUpType, kPetPickUpSize);
    b.u32(8, kind).u32(12, ground_id).u8(16, 1);
    net::send_field(session, b.view());
}

void send_item_query(game::GameState& state, net::NetSession& session, const game::PetCardRef& card) {
    if (state.offline) return;
    for (const net::ItemRecord& r : state.inventory.bag)
        if (r.item_id == card.item_id) return;
    net::MessageBuilder b(kItemQueryType, kItemQuerySize);
    b.u16(8, card.main).u16(10, card.sub);
    net::send_field(session, b.view());
}

bool bag_can_take(const game::Inventory& inventory, const rules::ItemTable& items, std::uint32_t item_id,
                  std::uint16_t count) {
    const rules::ItemData* d = rules::find_item_data(items, item_id);
    if (d && (d->stackable & 1u) && d->max_stack > 1)
        for (const net::ItemRecord& r : inventory.bag)
            if (r.item_id == item_id && std::uint32_t{r.count} + count <= d->max_stack) return true;
    return inventory.bag.size() < rules::bag_capacity(inventory.bag_value);
}

std::uint32_t bag_key_of(const net::ItemRecord& entry) {
    return std::uint32_t{entry.cell_x} | std::uint32_t{entry.cell_y} << 16;
}

void run_pet_potion_skill(game::GameState& state, net::NetSession& session, float dt) {
    using namespace actions_detail;
    game::PetActionState& p = state.pet;
    for (float& c : p.pickup_countdowns) game::count_down(c, dt);
    game::count_down(p.potion_cooldown, dt);
    for (auto& [id, left] : p.potion_item_cooldowns) left -= dt;
    std::erase_if(p.potion_item_cooldowns, [](const auto& e) { return !(e.second > 0); });
    if (owner_busy(state) || !state.own_pet || state.own_pet->satiety <= 0) return;
    // What a slot's skill does is its effect kind in the skill table.
    const auto slot_of = [&](std::uint32_t skill_id, bool unlocked) {
        game::PetSkillSlot slot;
        const rules::SkillData* d = unlocked ? rules::find_skill_data(state.player_state.skills, skill_id) : nullptr;
        if (d) slot = {true, d->effect_kind};
        return slot;
    };
    p.skill_slots[0] = slot_of(state.own_pet->skill_a, true);
    p.skill_slots[1] = slot_of(state.own_pet->skill_b, (state.own_pet->slot_b_unlocked & 1u) != 0);
    const bool potion_skill = std::ranges::any_of(
        p.skill_slots, [](const game::PetSkillSlot& s) { return s.found && s.kind == kPotionSkill; });
    if (!potion_skill || p.potion_cooldown > 0) return;
    p.potion_cooldown = kPetPotionInterval;
    if (game::potions_blocked(state)) return;
    const auto& pts = state.player_state.points;
    for (const game::QuickSlot& q : state.quick_item_slots) {
        if (q.set != 1 || p.potion_item_cooldowns.contains(q.item_id)) continue;
        const auto entry = std::ranges::find_if(state.inventory.bag,
                                                [&](const net::ItemRecord& r) { return r.item_id == q.item_id; });
        if (entry == state.inventory.bag.end()) continue;
        const rules::ItemData* d = game::item_data_of(state, q.item_id);
        if (!d || d->item_type != game::kPotionItemType || state.player_state.level < d->required_level ||
            d->potion_flags == game::kPotionExcluded)
            continue;
        bool use = false;
        for (std::uint8_t bar = 0; bar < 3 && !use; ++bar) {
            const std::uint64_t current = pts[2 * bar];
            const std::uint64_t max = pts[2 * bar + 1];
            if (!game::potion_restores(d->potion_kind, bar) || current >= max) continue;
            const std::uint64_t amount =
                (d->potion_flags & game::kPotionPercent) ? max * d->potion_amount / 100 : d->potion_amount;
            const bool low = static_cast<double>(current) / static_cast<double>(max) < kPetPotionLowShare;
            use = (amount > 0 && amount <= max - current) || low;
        }
        if (!use && d->potion_kind <= game::kMaxPotionKind && (game::kPotionCureMask >> d->potion_kind & 1u))
            use = std::ranges::any_of(state.own_actor.statuses, [](const skin::ActorStatus& s) { return s.value > 0; });
        if (!use) continue;
        p.potion_item_cooldowns[q.item_id] =
            std::max(static_cast<float>(d->potion_cooldown), game::kMinPotionCooldown);
        game::use_inventory_item(state, session, {entry->cell_x, entry->cell_y});
        return;
    }
}

void run_pet_actions(game::GameState& state, net::NetSession& session, float dt) {
    using namespace actions_detail;
    const auto now = session.clock->now();
    upgrade(state, session, now);
    feed(state, session, now);
    item_refresh(state, session);
    run_pet_potion_skill(state, session, dt);
    pick_up(state, session, dt);
    time_outs(state, now);
    resummon(state, session);
    follow(state, session, dt);
    motion(state, session, dt);
}


}  // namespace vanto::pet
