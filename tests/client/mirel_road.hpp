#pragma once
// Roads to Mirel's services: the game entered on the loopback peer, Mirel
// brought into view beside the own character, and the clicks on her and on a
// row of her service window that a player makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "client/frame_road.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "sample/sample_npc.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {

class MirelRoad : public FrameRoad {
protected:
    static constexpr std::uint32_t kMirelId = 0x702;
    game::GameState* st = nullptr;
    quest::QuestFeature* npc = nullptr;

    void enter_at(std::uint32_t width, std::uint32_t height) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, width, height));
        st = &state();
        npc = st->services.find<quest::QuestFeature>();
        ASSERT_NE(npc, nullptr);
    }
    // Mirel in view `dx` units along x from the own character, drawn where she stands.
    const game::FieldPlayer& mirel_at(float dx) {
        const math::Vec3 own = st->own_actor.position;
        peer.send(test::PeerRole::field,
                  test::world::creature_appear({.id = kMirelId, .map_id = peer.script.map_id,
                                                .class_id = sample::kSampleMirelClass, .position = {own.x + dx, own.y, own.z}}));
        EXPECT_TRUE(redraw_until([&] {
            const auto it = st->creature_map.find(kMirelId);
            return it != st->creature_map.end() && std::abs(it->second.position.x - (own.x + dx)) < 0.01f &&
                   it->second.model.has_value();
        }));
        return st->creature_map.at(kMirelId);
    }
    void click_actor(const game::FieldPlayer& a) {
        const auto shown = window_point_of(a);
        ASSERT_TRUE(shown.has_value());
        click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    }
    // Clicks the menu row of `service` on the talk page.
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

}  // namespace vanto::client
