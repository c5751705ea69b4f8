// The actor lookups run many times a frame: counted with replaced allocation
// functions, they allocate nothing beyond the name they return.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/actors.hpp"
#include "game/characters.hpp"
#include "game_fixture.hpp"

namespace {
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;

void* counted(std::size_t n) {
    if (t_counting) ++t_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The replacements pair malloc with free; g++ cannot see that through the
// inlined replaceable functions and would warn at every test's creation.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (t_counting) ++t_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (t_counting) ++t_allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace vanto::game {
namespace {

using namespace test_fixture;

struct Counting {
    Counting() {
        t_allocations = 0;
        t_counting = true;
    }
    std::size_t stop() {
        t_counting = false;
        return t_allocations;
    }
};

TEST(LookupHeap, LookupsAllocateOnlyTheReturnedName) {
    auto s = build_stage(join_on(kListedMap, "Ann"));
    CreatureAppear wolf;
    wolf.class_id = 1;
    for (std::uint32_t id = 1; id <= 64; ++id) s->creature_map[id] = build_creature_actor(*s, wolf);
    s->creature_map[7].label = "A name much longer than any short-string buffer holds";
    s->player_map[300] = spawn_character_model(std::nullopt, {}, {}, 1, 2, "");
    s->inventory.equip_slots[5].item_id = s->logic->items.ids().front();

    Counting lookups;
    std::size_t found = 0;
    for (std::uint32_t id = 0; id <= 70; ++id) {
        found += find_actor(*s, id, kKindMonster) != nullptr;
        found += find_actor(*s, id, kKindSummon) != nullptr;
        found += target_interaction_state(*s, id, kKindMonster, kSideHostile);
        found += target_interaction_state(*s, id, kKindPlayer, kSideFriendly);
    }
    found += equipped_item(*s, 5).item != nullptr;
    found += active_weapon_items(*s).first != nullptr;
    EXPECT_EQ(lookups.stop(), 0u);
    EXPECT_GT(found, 64u);

    Counting names;
    const std::string short_name = entity_display_name(*s, 300, kKindPlayer);  // "player": no heap
    const std::string own = entity_display_name(*s, 77, kKindPlayer);
    const std::string missing = entity_display_name(*s, 999, kKindMonster);
    const std::size_t small = names.stop();
    Counting long_name;
    const std::string named = entity_display_name(*s, 7, kKindMonster);
    EXPECT_LE(long_name.stop(), 1u);  // the returned string alone
    EXPECT_LE(small, 3u);
    EXPECT_EQ(short_name, "player");
    EXPECT_EQ(own, "Ann (you)");
    EXPECT_EQ(missing, "?");
}

}  // namespace
}  // namespace vanto::game
