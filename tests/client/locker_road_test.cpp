// The account locker in a running program: a click on Mirel opens her
// service window and a click on "Locker" asks the field server for all five
// tabs of her locker, in order, and for nothing else of the locker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/mirel_road.hpp"
#include "commerce/locker.hpp"
#include "net/wire.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_npc.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace {

class LockerRoad : public MirelRoad {
protected:
    commerce::LockerFeature* locker = nullptr;

    void enter() {
        ASSERT_NO_FATAL_FAILURE(enter_at(1024, 768));
        locker = st->services.find<commerce::LockerFeature>();
        ASSERT_NE(locker, nullptr);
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
        EXPECT_EQ(net::get_u32(asked[tab], 12), kMirelId) << "the locker id is the NPC's";
    }
    EXPECT_TRUE(locker->state().open());
    EXPECT_EQ(npc->window().window_open, 0) << "the service window gives way to the locker";
    for (const std::uint32_t type : {3345u, 3346u, 3458u, 3460u, 4896u})
        EXPECT_TRUE(field_of(type).empty()) << type;
    EXPECT_TRUE(peer.received_of(test::PeerRole::game, 3333).empty());
}

}  // namespace
}  // namespace vanto::client
