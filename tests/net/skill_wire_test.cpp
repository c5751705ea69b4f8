// The skills family: the learn and raise answer (1300) arrives through the
// session's own registry from the loopback peer; one cut below its 18 bytes
// never reaches the decoder, and a longer one reads its fields the same.
#include "net/skill_wire.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "net/session.hpp"
#include "net/status_wire.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/status_messages.hpp"

namespace vanto::net {
namespace skill_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;

class SkillWire : public test::LoginSessionTest {
protected:
    // The answers the session made of `message`, up to a fence.
    std::vector<SkillLevelResult> exchange(const PeerBytes& message) {
        peer.send(PeerRole::login, message);
        peer.send(PeerRole::login, test::status::skill_points(0xFE11CE));
        std::vector<SkillLevelResult> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s)) {
                if (auto* f = e.get_if<SkillPointsSet>(); f && f->points == 0xFE11CE) fenced = true;
                else if (auto* r = e.get_if<SkillLevelResult>()) got.push_back(*r);
            }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
};

TEST_F(SkillWire, TheLevelResultReadsItsFieldsFromEighteenBytesOn) {
    struct Case {
        std::size_t size;
        bool decoded;
    };
    const PeerMessage whole = PeerMessage(1300, 40).u32(8, 0x00020006).u32(12, 9).u16(16, 4).u32(18, 0xFFFFFFFF);
    for (const Case c : {Case{17, false}, Case{18, true}, Case{40, true}}) {
        SCOPED_TRACE(c.size);
        const auto got = exchange(whole.cut(c.size));
        ASSERT_EQ(got.size(), c.decoded ? 1u : 0u);
        if (!c.decoded) continue;
        EXPECT_EQ(got[0].skill_id, 0x00020006u);
        EXPECT_EQ(got[0].result, 9u);
        EXPECT_EQ(got[0].level, 4u);
    }
    EXPECT_EQ(exchange(LoopbackPeer::skill_level_result(7, 0, 2)).at(0).level, 2u);
}

}  // namespace skill_wire_test
}  // namespace vanto::net
