// The summon family: every received type arrives through the session's own
// registry from the loopback peer as a SummonEvent of its kind, with the
// fields at their offsets; one byte below its least size it is dropped and the
// messages after it still arrive.
#include "net/summon_wire.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "net/session.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/summon_messages.hpp"

namespace vanto::net {
namespace summon_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;
namespace sm = test::summon;

class SummonWire : public test::LoginSessionTest {
protected:
    static constexpr std::uint32_t kFence = 0xFE11CE;

    // Sends the messages and a removal of the fence id, and gives the events before the fence.
    std::vector<SummonEvent> exchange(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::login, m);
        peer.send(PeerRole::login, sm::id_only(summon_msg::kRemoved, kFence));
        std::vector<SummonEvent> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s))
                if (auto* x = e.get_if<SummonEvent>()) {
                    if (x->data.id == kFence) fenced = true;
                    else got.push_back(*x);
                }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
};

using K = SummonEventKind;

TEST_F(SummonWire, ResultsAndComingIntoViewCarryTheSummonData) {
    const sm::SummonSpec spec{.id = 31, .class_id = 0x20001, .owner_id = 77, .map_id = 0x10002,
                              .position = {1.5f, 2.0f, -3.0f}, .facing = {0, 0, -1}, .target = {9, 8, 7},
                              .state_bits = 0x112, .points = 240, .fresh = 0};
    sm::SummonSpec fresh = spec;
    fresh.fresh = 5;
    auto got = exchange({sm::result(0, spec), sm::result(6, fresh), sm::in_view(spec), sm::in_view(fresh, 4412)});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, K::result);
    EXPECT_EQ(got[1].kind, K::fresh_result);
    EXPECT_EQ(got[1].result, 6u);
    EXPECT_EQ(got[1].data.fresh, 1);
    for (const SummonEvent& e : got) {
        EXPECT_EQ(e.data.id, 31u);
        EXPECT_EQ(e.data.class_id, 0x20001u);
        EXPECT_EQ(e.data.owner_id, 77u);
        EXPECT_EQ(e.data.map_id, 0x10002u);
        EXPECT_EQ(e.data.position, (std::array<float, 3>{1.5f, 2.0f, -3.0f}));
        EXPECT_EQ(e.data.facing, (std::array<float, 3>{0, 0, -1}));
        EXPECT_EQ(e.data.points, 240u);
    }
    // A result walks nowhere and has no state; coming into view carries both.
    EXPECT_EQ(got[0].data.target, got[0].data.position);
    EXPECT_EQ(got[0].data.state_bits, 0u);
    EXPECT_EQ(got[2].kind, K::in_view);
    EXPECT_EQ(got[2].data.target, (std::array<float, 3>{9, 8, 7}));
    EXPECT_EQ(got[2].data.state_bits, 0x112u);
    EXPECT_EQ(got[2].data.fresh, 0);
    EXPECT_EQ(got[3].kind, K::in_view);
    EXPECT_EQ(got[3].data.fresh, 1);
}

TEST_F(SummonWire, TheSmallMessagesGiveTheirKindAndFields) {
    auto got = exchange({sm::id_only(4404, 1), sm::moves(2, {4, 5, 6}, 0x10), sm::position(3, {7, 8, 9}, 0x04, 1),
                         sm::state(4, 0x80), sm::attack(4413, 5, 2, 900, 3, 0x10007),
                         sm::attack(4414, 6, 0, 77, 1, 0), sm::id_only(4417, 7), sm::id_only(4418, 8),
                         sm::id_only(4419, 9), sm::id_only(4420, 10), sm::id_only(4421, 11), sm::id_only(4422, 12)});
    const K kinds[] = {K::removed,     K::moves,       K::position,    K::state, K::attacks,     K::attacks,
                       K::effect_ends, K::effect_ends, K::dies,        K::dies,  K::attack_ends, K::attack_ends};
    ASSERT_EQ(got.size(), std::size(kinds));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, kinds[i]) << i;
        EXPECT_EQ(got[i].data.id, i + 1) << i;
    }
    EXPECT_EQ(got[1].point, (std::array<float, 3>{4, 5, 6}));
    EXPECT_EQ(got[1].state_bits, 0x10u);
    EXPECT_EQ(got[2].point, (std::array<float, 3>{7, 8, 9}));
    EXPECT_EQ(got[2].state_bits, 0x04u);
    EXPECT_EQ(got[2].resync, 1);
    EXPECT_EQ(got[3].state_bits, 0x80u);
    EXPECT_EQ(got[4].own, 1);
    EXPECT_EQ(got[4].target_kind, 2);
    EXPECT_EQ(got[4].target_id, 900u);
    EXPECT_EQ(got[4].motion, 3u);
    EXPECT_EQ(got[4].skill_id, 0x10007u);
    EXPECT_EQ(got[5].own, 0);
    EXPECT_EQ(got[5].target_id, 77u);
}

TEST_F(SummonWire, EachTypeBelowItsLeastSizeIsDropped) {
    const sm::SummonSpec spec{.id = 40};
    const std::vector<PeerBytes> short_ones = {
        sm::result(0, spec, summon_msg::kResultMin - 1),    sm::in_view(spec, 4411, summon_msg::kInViewMin - 1),
        sm::in_view(spec, 4412, summon_msg::kInViewMin - 1), sm::id_only(4404, 41, 11),
        sm::moves(42, {}, 0, summon_msg::kMovesMin - 1),     sm::position(43, {}, 0, 0, summon_msg::kPositionMin - 1),
        sm::state(44, 0, summon_msg::kStateMin - 1),         sm::attack(4413, 45, 0, 0, 0, 0, summon_msg::kAttackMin - 1),
        sm::attack(4414, 46, 0, 0, 0, 0, summon_msg::kAttackMin - 1),
    };
    std::vector<PeerBytes> messages = short_ones;
    for (std::uint32_t t : {4417u, 4418u, 4419u, 4420u, 4421u, 4422u}) messages.push_back(sm::id_only(t, 47, 11));
    messages.push_back(sm::state(48, 0x08));  // still arrives
    auto got = exchange(messages);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.id, 48u);
}

}  // namespace summon_wire_test
}  // namespace vanto::net
