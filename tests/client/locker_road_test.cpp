// The account locker in a running program: a click on Mirel opens her
// service window and a click on "Locker" asks the field server for all five
// tabs of her locker, in order, and for nothing else of the locker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/frame_road.hpp"
#include "commerce/locker.hpp"
#include "net/wire.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_npc.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

constexpr std::uint32_t kLockerRoadMirelId = 0x702;

class LockerRoad : public FrameRoad {
protected:
    game::GameState* st = nullptr;
    quest::QuestFeature* npc = nullptr;
    commerce::LockerFeature* locker = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1024, 768));
        st = &state();
        npc = st->services.find<quest::QuestFeature>();
        locker = st->services.find<commerce::LockerFeature>();
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(locker, nullptr);
    }
    const game::FieldPlayer& mirel_at(float dx) {
        const math::Vec3 own = st->own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kLockerRoadMirelId, .map_id = peer.script.map_id,
                                                .class_id = sample::kSampleMirelClass,
                                                .position = {own.x + dx, own.y, own.z}}));
        EXPECT_TRUE(redraw_until([&] {
            const auto it = st->creature_map.find(kLockerRoadMirelId);
            return it != st->creature_map.end() && it->second.model.has_value();
        }));
        return st->creature_map.at(kLockerRoadMirelId);
    }
    void click_actor(const game::FieldPlayer& a) {
        const auto shown = window_point_of(a);
        ASSERT_TRUE(shown.has_value());
        click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    }
    void click_service(std::uint64_t service) {
        const quest::NpcServiceWindow& w = npc->window();
        const auto it = std::find_if(w.services.begin(), w.services.end(),
                                     [service](const quest::NpcService& s) { return s.service == service; });
        ASSERT_NE(it, w.services.end());
        const auto size = interface_size();
        const quest::NpcTalkLayout l = quest::npc_talk_layout(size[0], size[1]);
        const auto j = static_cast<std::uint64_t>(it - w.services.begin());
        const std::uint64_t m = std::min<std::uint64_t>(l.rows, w.services.size());
        ASSERT_LT(j, m);
        click_at(l.left + 40, l.bottom - 48 - static_cast<float>(m - j) * 44 + 22);
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) {
        peer.step();
        return peer.received_of(test::PeerRole::field, type);
    }
};

TEST_F(LockerRoad, LockerAtMirelAsksForTheFiveTabsOfHerLocker) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& mirel = mirel_at(30);
    ASSERT_NO_FATAL_FAILURE(click_actor(mirel));
    ASSERT_TRUE(redraw_until([&] { return npc->window().window_open != 0; }));
    ASSERT_NO_FATAL_FAILURE(click_service(quest::kServiceLocker));
    ASSERT_TRUE(redraw_until([&] { return field_of(3333).size() >= 5; }));
    redraw();
    const auto asked = field_of(3333);
    ASSERT_EQ(asked.size(), 5u) << "one request per tab, once";
    for (std::uint32_t tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        ASSERT_EQ(asked[tab].size(), 16u);
        EXPECT_EQ(net::get_u32(asked[tab], 8), tab);
        EXPECT_EQ(net::get_u32(asked[tab], 12), kLockerRoadMirelId) << "the locker id is the NPC's";
    }
    EXPECT_TRUE(locker->state().open());
    EXPECT_EQ(npc->window().window_open, 0) << "the service window gives way to the locker";
    for (const std::uint32_t type : {3345u, 3346u, 3458u, 3460u, 4896u})
        EXPECT_TRUE(field_of(type).empty()) << type;
    EXPECT_TRUE(peer.received_of(test::PeerRole::game, 3333).empty());
}

}  // namespace
}  // namespace vanto::client
