// The combat family: every received type arrives through the session's own
// registry from the loopback peer as its event, whole or cut short (fields
// the message lacks read 0), and the two short forms below their size are
// dropped.
#include "net/combat_wire.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "net/session.hpp"
#include "support/login_session.hpp"
#include "support/combat_messages.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"

namespace vanto::net {
namespace combat_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;
namespace cm = test::combat;

// What any of the five records says, flattened for one table.
struct Seen {
    int variant = -1;
    std::uint32_t kind = 0, id = 0;
    std::int32_t damage = 0;
    std::uint32_t flags = 0, points = 0, attacker = 0, motion = 0;
    std::uint8_t own = 0;
    bool operator==(const Seen&) const = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{variant " << s.variant << " kind " << s.kind << " id " << s.id << " damage " << s.damage << " flags "
        << s.flags << " points " << s.points << " attacker " << s.attacker << " motion " << s.motion << " own "
        << int(s.own) << "}";
}

std::optional<Seen> seen(const Event& e) {
    if (auto* d = e.get_if<DamageEvent>()) return Seen{119, d->target_kind, d->target_id, d->damage, d->hit_flags, 0, 0, 0, d->own_skill_result};
    if (auto* m = e.get_if<MissEvent>()) return Seen{120, m->target_kind, m->target_id, 0, 0, 0, 0, 0, m->own_skill_result};
    if (auto* p = e.get_if<PlayerAttackEvent>()) return Seen{121, p->target_kind, p->target_id, 0, 0, 0, p->attacker_id, p->motion_index, 0};
    if (auto* c = e.get_if<CreatureAttackEvent>()) return Seen{122, c->target_kind, c->target_id, 0, 0, 0, c->attacker_id, c->motion_index, 0};
    if (auto* w = e.get_if<DamageWithPointsEvent>()) return Seen{123, w->target_kind, w->target_id, w->damage, w->hit_flags, w->points, 0, 0, 0};
    return std::nullopt;
}

class CombatWire : public test::LoginSessionTest {
protected:

    // Sends the messages, then one marker the family does not decode as a
    // fence, and gives what the combat records said, in order.
    std::vector<Seen> exchange(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::login, m);
        peer.send(PeerRole::login, cm::attack(3037, 0xFE11CE, 0, 0, 0));
        std::vector<Seen> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s))
                if (auto x = seen(e)) {
                    if (x->attacker == 0xFE11CE) fenced = true;
                    else got.push_back(*x);
                }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
};

TEST_F(CombatWire, EveryTypeGivesItsRecordWholeAndCutShort) {
    struct Case {
        PeerBytes message;
        Seen want;
    };
    const Case cases[] = {
        {cm::damage(3043, 2, 500, 37, 0x05), {119, 2, 500, 37, 0x05, 0, 0, 0, 1}},
        {cm::damage(3043, 2, 500, 37, 0x05, 20), {119, 2, 500, 37, 0, 0, 0, 0, 1}},
        {cm::damage(3043, 2, 500, 37, 0x05, 8), {119, 0, 0, 0, 0, 0, 0, 0, 1}},
        {cm::damage(3044, 1, 501, -4, 0x01), {119, 1, 501, -4, 0x01, 0, 0, 0, 0}},
        {cm::damage(3044, 1, 501, -4, 0x01, 18), {119, 1, 0, 0, 0, 0, 0, 0, 0}},
        {cm::damage(4416, 6, 502, 9, 0x04), {119, 6, 502, 9, 0x04, 0, 0, 0, 0}},
        {cm::miss(3041, 0, 77), {120, 0, 77, 0, 0, 0, 0, 0, 1}},
        {cm::miss(3041, 0, 77, 12), {120, 0, 0, 0, 0, 0, 0, 0, 1}},
        {cm::miss(3042, 2, 503), {120, 2, 503, 0, 0, 0, 0, 0, 0}},
        {cm::miss(3505, 0, 77), {120, 0, 77, 0, 0, 0, 0, 0, 0}},
        {cm::miss(3505, 0, 77, 16), {120, 0, 0, 0, 0, 0, 0, 0, 0}},
        {cm::miss(4415, 2, 504), {120, 2, 504, 0, 0, 0, 0, 0, 0}},
        {cm::attack(3037, 9, 2, 505, 2), {121, 2, 505, 0, 0, 0, 9, 2, 0}},
        {cm::attack(3037, 9, 2, 505, 2, 20), {121, 2, 505, 0, 0, 0, 9, 0, 0}},
        {cm::attack(3504, 506, 0, 77, 1), {122, 0, 77, 0, 0, 0, 506, 1, 0}},
        {cm::attack(3504, 506, 0, 77, 1, 12), {122, 0, 0, 0, 0, 0, 506, 0, 0}},
        {cm::damage_with_points(2, 507, 12, 88, 0x01), {123, 2, 507, 12, 0x01, 88, 0, 0, 0}},
        {cm::damage_with_points(2, 507, 12, 88, 0x01, 28), {123, 2, 507, 12, 0, 88, 0, 0, 0}},
    };
    std::vector<PeerBytes> messages;
    std::vector<Seen> want;
    for (const Case& c : cases) {
        messages.push_back(c.message);
        want.push_back(c.want);
    }
    EXPECT_EQ(exchange(messages), want);
}

// The two short forms read every field they carry: below their size the
// message is dropped, and the messages after it still arrive.
TEST_F(CombatWire, ShortFormsBelowTheirSizeAreDropped) {
    auto got = exchange({cm::miss(4415, 2, 504, combat_msg::kMissShortMin - 1),
                         cm::damage(4416, 2, 504, 3, 0, combat_msg::kDamageShortMin - 1),
                         cm::damage(4416, 2, 504, 3, 0, combat_msg::kDamageShortMin)});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Seen{119, 2, 504, 3, 0, 0, 0, 0, 0}));
}

}  // namespace combat_wire_test
}  // namespace vanto::net
