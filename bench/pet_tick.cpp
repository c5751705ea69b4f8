// The pet's part of the game tick at 60 frames a second, with 50 other
// players' pets walking beside it (moved as the frame moves every actor):
// - the own pet walking to a drop its fetch skill chose (goal: under 50 µs a
//   frame, no heap call in a steady frame);
// - the own pet following its walking owner, looking every half second and
//   reporting each new goal (the report's message is the one heap call of a
//   look: its bytes are a fresh buffer);
// - the anchor, in the same run: the bare motion of the same 51 actors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "pet/actions.hpp"
#include "rules/logic.hpp"
#include "rules/skills.hpp"
#include "skin/actor.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_pet_tick {
namespace {

using namespace vanto;

constexpr int kNearbyPets = 50;
constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint32_t kFetchSkill = 0x0000004D;
constexpr std::uint32_t kDrop = 0x7001;
constexpr std::uint32_t kLoot = 0x00000002;
const math::Vec3 kDropAt{200, 0, 0};
const math::Vec3 kLootStart{20, 0, 0};

std::unique_ptr<game::GameState> pet_field() {
    auto s = std::make_unique<game::GameState>();
    auto logic = std::make_shared<rules::GameLogicData>();
    rules::ItemData potion;
    potion.id = kLoot;
    logic->items.insert(kLoot, potion);
    s->logic = logic;
    rules::SkillData fetch;
    fetch.id = kFetchSkill;
    fetch.effect_kind = 19;
    s->player_state.skills.insert(kFetchSkill, fetch);
    s->inventory.bag_value = 0;
    s->own_actor.position = {0, 0, 0};
    s->own_actor.speeds = {20, 40};
    game::PetRecord own;
    own.id = 0x4242;
    own.name = "Biscuit";
    own.satiety = 800;
    own.actor.position = kLootStart;
    own.actor.speeds = {20, 40};
    s->own_pet = std::move(own);
    for (int i = 0; i < kNearbyPets; ++i) {
        game::PetRecord p;
        p.id = 0x5000 + static_cast<std::uint32_t>(i);
        p.owner_id = 600 + static_cast<std::uint32_t>(i);
        const float a = static_cast<float>(i) * 0.3f;
        p.actor.position = {80.0f * std::cos(a), 0, 80.0f * std::sin(a)};
        p.actor.speeds = {15, 40};
        p.actor.path.reserve(1);
        p.actor.path.push_back({p.actor.position.x + 5000, 0, p.actor.position.z});
        s->pets.emplace(p.id, std::move(p));
    }
    return s;
}

// The frame's motion of the other players' pets: each walks its path; one at
// its goal turns back (the path keeps its room, so no heap call).
void walk_nearby(game::GameState& s, float dt) {
    for (auto& [id, p] : s.pets) {
        skin::update_actor_motion(p.actor, s.skin_index, nullptr, dt);
        if (p.actor.path.empty()) p.actor.path.push_back({-p.actor.position.x, 0, p.actor.position.z});
    }
}

void BM_PetLootWalk50NearbyPets(benchmark::State& bs) {
    auto s = pet_field();
    net::NetSession session = net::make_session({});
    s->own_pet->skill_a = kFetchSkill;
    s->inventory.ground_items[kDrop] = game::GroundItem{kLoot, kDropAt};
    s->pet.pickup_lists[0] = {{kDrop, kDropAt, game::kKindGroundItem}};
    game::FieldPlayer& pet = s->own_pet->actor;
    pet.path.reserve(4);
    const auto frame = [&] {
        // The walk is held steady: the pet never arrives, never gives up.
        if (pet.position.x > kDropAt.x - 40) pet.position = kLootStart;
        s->pet.pickup.elapsed = 0;
        pet::run_pet_actions(*s, session, kFrame);
        walk_nearby(*s, kFrame);
        benchmark::DoNotOptimize(pet.position);
    };
    for (int i = 0; i < 3; ++i) frame();
    if (!s->pet.pickup.active || pet.path.empty()) bs.SkipWithError("the pet is not walking to the drop");
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame, "frame");
}
BENCHMARK(BM_PetLootWalk50NearbyPets)->Unit(benchmark::kMicrosecond);

void BM_PetFollowWalkingOwner50NearbyPets(benchmark::State& bs) {
    auto s = pet_field();
    net::NetSession session = net::make_session({});
    game::FieldPlayer& owner = s->own_actor;
    game::FieldPlayer& pet = s->own_pet->actor;
    pet.position = {-45, 0, 0};
    pet.path.reserve(4);
    const auto frame = [&] {
        // The owner walks on a circle of 100 units; the pet follows it.
        static float t = 0;
        t += kFrame;
        owner.position = {100.0f * std::cos(t * 0.2f), 0, 100.0f * std::sin(t * 0.2f)};
        pet::run_pet_actions(*s, session, kFrame);
        walk_nearby(*s, kFrame);
        benchmark::DoNotOptimize(pet.position);
    };
    for (int i = 0; i < 60; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    const std::uint64_t frames = bench::run_counted_frames(bs, frame, "frame");
    bs.counters["looks"] = static_cast<double>(frames) * kFrame / pet::kPetFollowInterval;
}
BENCHMARK(BM_PetFollowWalkingOwner50NearbyPets)->Unit(benchmark::kMicrosecond);

// Anchor: the motion of the same 51 actors alone.
void BM_AnchorMotionOf51Actors(benchmark::State& bs) {
    auto s = pet_field();
    game::FieldPlayer& pet = s->own_pet->actor;
    pet.path.push_back(kDropAt);
    const auto frame = [&] {
        if (pet.position.x > kDropAt.x - 40) pet.position = kLootStart;
        skin::update_actor_motion(pet, s->skin_index, nullptr, kFrame);
        walk_nearby(*s, kFrame);
        benchmark::DoNotOptimize(pet.position);
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::run_counted_frames(bs, frame, "frame");
}
BENCHMARK(BM_AnchorMotionOf51Actors)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_pet_tick
