// The status family: every received type arrives through the session's own
// registry from the loopback peer as its record, and the character-info
// answer reads its short and long layouts and refuses a profile cut short.
#include "net/status_wire.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/session.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/status_messages.hpp"

namespace vanto::net {
namespace status_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;
namespace sm = test::status;

class StatusWire : public test::LoginSessionTest {
protected:

    // Sends the messages and a fence (a skill-points record of 0xFE11CE);
    // gives the events before the fence.
    std::vector<Event> exchange(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::login, m);
        peer.send(PeerRole::login, sm::skill_points(0xFE11CE));
        std::vector<Event> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s)) {
                if (auto* f = e.get_if<SkillPointsSet>(); f && f->points == 0xFE11CE) fenced = true;
                else if (e.scope() == EventScope::game) got.push_back(std::move(e));
            }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
};

TEST_F(StatusWire, EveryTypeGivesItsRecord) {
    struct Case {
        PeerBytes message;
        std::function<void(Event&)> check;
    };
    const std::vector<Case> cases = {
        {sm::badge_answer(2, "Hero"), [](Event& e) {
             auto* r = e.get_if<BadgeChanged>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->result, 2u);
             EXPECT_EQ(r->text, "Hero");
         }},
        {sm::attributes_applied({1, 2, 3, 4, 5, 65535}, 70000), [](Event& e) {
             auto* r = e.get_if<AttributesApplied>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->increments, (std::array<std::uint16_t, 6>{1, 2, 3, 4, 5, 65535}));
             EXPECT_EQ(r->remaining, 70000u);
         }},
        // Any length: a field the message lacks reads 0.
        {sm::attributes_applied({1, 2, 3, 4, 5, 6}, 9, 16), [](Event& e) {
             auto* r = e.get_if<AttributesApplied>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->increments, (std::array<std::uint16_t, 6>{1, 2, 0, 0, 0, 0}));
             EXPECT_EQ(r->remaining, 0u);
         }},
        {sm::attribute_applied(6, 3, 2), [](Event& e) {
             auto* r = e.get_if<AttributeApplied>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->slot, 6u);
             EXPECT_EQ(r->increment, 3u);
             EXPECT_EQ(r->remaining, 2u);
         }},
        {sm::revive_item_result(3), [](Event& e) { EXPECT_EQ(e.get_if<ReviveItemResult>()->result, 3u); }},
        {sm::revive_refused(), [](Event& e) { EXPECT_TRUE(e.holds<ReviveRefused>()); }},
        {sm::probe_answer(), [](Event& e) { EXPECT_TRUE(e.holds<ProbeAnswer>()); }},
        {sm::server_time(0x1122334455667788ull),
         [](Event& e) { EXPECT_EQ(e.get_if<ServerTime>()->unix_seconds, 0x1122334455667788ull); }},
        {sm::bonus_time_values({1, 2, 3, 4, 5, 6, 7, 8}, 2.5f), [](Event& e) {
             auto* r = e.get_if<BonusTimeValues>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->bytes, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
             EXPECT_EQ(r->value, 2.5f);
         }},
        {sm::stat_points(513), [](Event& e) { EXPECT_EQ(e.get_if<StatPointsSet>()->points, 513u); }},
        {sm::hostile_club_added(44, 0, 1, "Red Fangs"), [](Event& e) {
             auto* r = e.get_if<HostileClubAdded>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->club_id, 44u);
             EXPECT_EQ(r->first, 0u);
             EXPECT_EQ(r->second, 1u);
             EXPECT_EQ(r->text, "Red Fangs");
         }},
        {sm::hostile_club_removed(45), [](Event& e) { EXPECT_EQ(e.get_if<HostileClubRemoved>()->club_id, 45u); }},
        {sm::brightness(95), [](Event& e) { EXPECT_EQ(e.get_if<BrightnessSet>()->value, 95u); }},
        {sm::living(7), [](Event& e) { EXPECT_EQ(e.get_if<LivingSet>()->value, 7u); }},
        {sm::free_pk_other_schools(1), [](Event& e) { EXPECT_EQ(e.get_if<FreePkOtherSchools>()->on, 1u); }},
        {sm::free_pk(3, 1), [](Event& e) {
             auto* r = e.get_if<FreePkSet>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->value, 3u);
             EXPECT_EQ(r->clear, 1u);
             EXPECT_EQ(r->follow_up, nullptr);
         }},
        {sm::skill_learn_result(0x10002, 3), [](Event& e) {
             auto* r = e.get_if<SkillLearnResult>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->skill_id, 0x10002u);
             EXPECT_EQ(r->result, 3u);
         }},
        {sm::kill_streak(77, 5, 1.5f, 9), [](Event& e) {
             auto* r = e.get_if<KillStreak>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->player_id, 77u);
             EXPECT_EQ(r->count, 5u);
             EXPECT_EQ(r->value, 1.5f);
             EXPECT_EQ(r->byte, 9u);
         }},
        {sm::workshop_item_reply(1, 2, 3, 4, 5, "Blade"), [](Event& e) {
             auto* r = e.get_if<WorkshopItemReply>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->value_a, 1u);
             EXPECT_EQ(r->value_b, 2u);
             EXPECT_EQ(r->small_a, 3u);
             EXPECT_EQ(r->small_b, 4u);
             EXPECT_EQ(r->id, 5u);
             EXPECT_EQ(r->text, "Blade");
         }},
        {sm::respawn_point_result(1, 0x00010002, 3), [](Event& e) {
             auto* r = e.get_if<RespawnPointResult>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->flags, 1u);
             EXPECT_EQ(r->map_id, 0x00010002u);
             EXPECT_EQ(r->gate_id, 3u);
         }},
        {sm::respawn_mark(1, 9, 4), [](Event& e) { EXPECT_EQ(e.get_if<RespawnMarkSet>()->gate_id, 4u); }},
        {sm::recall_mark(1, 9, 1.5f, 2.5f, -3.5f), [](Event& e) {
             auto* r = e.get_if<RecallMarkSet>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->map_id, 9u);
             EXPECT_EQ(r->position, (std::array<float, 3>{1.5f, 2.5f, -3.5f}));
         }},
        {sm::exp_loss(0x100000000ull), [](Event& e) { EXPECT_EQ(e.get_if<ExpLoss>()->exp, 0x100000000ull); }},
        {sm::level_up(4, 31, 5), [](Event& e) {
             auto* r = e.get_if<LevelUp>();
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->skill_points, 4u);
             EXPECT_EQ(r->level, 31u);
             EXPECT_EQ(r->stat_points, 5u);
         }},
    };
    std::vector<PeerBytes> messages;
    for (const Case& c : cases) messages.push_back(c.message);
    std::vector<Event> got = exchange(messages);
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        cases[i].check(got[i]);
    }
}

TEST_F(StatusWire, MessagesBelowTheirLeastSizeAreDropped) {
    auto shorter = [](PeerBytes b) {
        b.pop_back();
        b[0] = static_cast<std::uint8_t>(b.size());
        return b;
    };
    const std::vector<PeerBytes> messages = {
        shorter(sm::badge_answer(2, "Hero")), shorter(sm::revive_item_result(2)), shorter(sm::kill_streak(1, 5, 0, 0)),
        shorter(sm::recall_mark(1, 2, 0, 0, 0)), shorter(sm::level_up(1, 2, 3)), shorter(sm::hostile_club_added(1, 0, 0, "x")),
        shorter(sm::workshop_item_reply(1, 2, 3, 4, 5, "x")),
    };
    EXPECT_TRUE(exchange(messages).empty());
}

// The five bonus-time messages: each kind's fields, the tails read only when
// they came (rates from 32 and 24 bytes, 4300's start time from 16), and a
// message one byte under its least size dropped.
TEST_F(StatusWire, BonusTimeMessagesAndTheirTails) {
    using K = BonusTimeKind;
    struct Case {
        PeerBytes message;
        bool dropped = false;
        K kind = K::info;
        std::int64_t start = 0;
        std::uint32_t min = 0, max = 0;
        std::int32_t charge = 0, bonus = 0;
        float exp = 0, item = 0;
        bool active = false;
    };
    const std::int64_t t = 1'700'000'000;
    const std::vector<Case> cases = {
        {sm::bonus_time_info(1, 200, 60, 30, 1.5f, 2.0f), false, K::info, 0, 1, 200, 60, 30, 1.5f, 2.0f},
        {sm::bonus_time_info(1, 200, 60, 30, 1.5f, 2.0f, 31), false, K::info, 0, 1, 200, 60, 30},
        {sm::bonus_time_info(1, 200, -5, 30, 1.5f, 2.0f, 24), false, K::info, 0, 1, 200, -5, 30},
        {sm::bonus_time_info(1, 200, 60, 30, 1.5f, 2.0f, 23), true},
        {sm::bonus_time_ended(), false, K::ended},
        {sm::bonus_time_starts(t, 1.5f, 2.0f), false, K::bonus_starts, t, 0, 0, 0, 0, 1.5f, 2.0f},
        {sm::bonus_time_starts(t, 1.5f, 2.0f, 23), false, K::bonus_starts, t},
        {sm::bonus_time_starts(t, 1.5f, 2.0f, 16), false, K::bonus_starts, t},
        {sm::bonus_time_starts(t, 1.5f, 2.0f, 15), true},
        {sm::bonus_charge_starts(t), false, K::charge_starts, t},
        {sm::bonus_charge_starts(t, 15), false, K::charge_starts, 0},
        {sm::bonus_charge_starts(t, 8), false, K::charge_starts, 0},
        {sm::bonus_time_state(true, t, 60, 30, 5, 90), false, K::state, t, 5, 90, 60, 30, 0, 0, true},
        {sm::bonus_time_state(false, -1, 60, 30, 5, 90), false, K::state, -1, 5, 90, 60, 30, 0, 0, false},
    };
    std::vector<PeerBytes> messages;
    for (const Case& c : cases) messages.push_back(c.message);
    PeerBytes short_state = sm::bonus_time_state(true, t, 60, 30, 5, 90);
    short_state.pop_back();
    short_state[0] = static_cast<std::uint8_t>(short_state.size());
    messages.push_back(short_state);
    std::vector<Event> got = exchange(messages);
    std::size_t at = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        if (c.dropped) continue;
        ASSERT_LT(at, got.size());
        const auto* r = got[at++].get_if<BonusTimeNews>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->start_time, c.start);
        EXPECT_EQ(r->min_level, c.min);
        EXPECT_EQ(r->max_level, c.max);
        EXPECT_EQ(r->charge_seconds, c.charge);
        EXPECT_EQ(r->bonus_seconds, c.bonus);
        EXPECT_EQ(r->exp_rate, c.exp);
        EXPECT_EQ(r->item_rate, c.item);
        EXPECT_EQ(r->active, c.active);
    }
    EXPECT_EQ(at, got.size());
}

TEST_F(StatusWire, CharacterInfoReadsBothLayoutsAndRefusesAShortProfile) {
    sm::InfoSpec spec;
    spec.character_number = 9;
    spec.id = 501;
    spec.name = "Bertrand the Thirty-Fifth Charact";  // 33 bytes: the short field whole
    spec.items[5] = 0x1234;
    spec.items[20] = 0x4321;
    spec.attributes = {10, 20, 30, 40, 50, 60};
    spec.second_weapon_set = 1;
    spec.private_flag = 0;
    spec.badge = "Champion";
    spec.extra = 0.75f;
    sm::InfoSpec long_spec = spec;
    long_spec.name = "Bertrand the Thirty-Fifth Characte";  // 35 bytes fit only the long field
    sm::InfoSpec later = spec;
    later.result = 1;

    std::vector<Event> got = exchange({sm::character_info(spec, 1884), sm::character_info(long_spec, 1892),
                                       sm::character_info(spec, 1883), sm::character_info(later, 20),
                                       sm::character_info(spec, 1891), sm::character_info(spec, 10)});
    ASSERT_EQ(got.size(), 5u);
    auto* short_form = got[0].get_if<CharacterInfoAnswer>();
    ASSERT_NE(short_form, nullptr);
    ASSERT_NE(short_form->record, nullptr);
    const CharacterInfoRecord& r = *short_form->record;
    EXPECT_EQ(short_form->flag, 2u);
    EXPECT_EQ(r.character_number, 9u);
    EXPECT_EQ(r.id, 501u);
    EXPECT_EQ(r.name, spec.name);
    ASSERT_EQ(r.equipment.size(), 21u);
    EXPECT_EQ(r.equipment[5].item_id, 0x1234u);
    EXPECT_EQ(r.equipment[20].item_id, 0x4321u);
    EXPECT_TRUE(r.equipment[0].empty());
    EXPECT_EQ(r.attributes, (std::array<std::uint16_t, 6>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(r.second_weapon_set, 1u);
    EXPECT_EQ(r.badge_name, "Champion");
    EXPECT_EQ(r.extra, 0.75f);

    auto* long_form = got[1].get_if<CharacterInfoAnswer>();
    ASSERT_NE(long_form, nullptr);
    ASSERT_NE(long_form->record, nullptr);
    EXPECT_EQ(long_form->record->name, long_spec.name);
    EXPECT_EQ(long_form->record->extra, 0.75f);
    EXPECT_EQ(long_form->record->equipment[5].item_id, 0x1234u);

    // 1883 bytes with result 2: nothing. Result 1: no profile.
    auto* ask_later = got[2].get_if<CharacterInfoAnswer>();
    ASSERT_NE(ask_later, nullptr);
    EXPECT_EQ(ask_later->flag, 1u);
    EXPECT_EQ(ask_later->record, nullptr);
    // 1891 bytes: still the short layout.
    auto* still_short = got[3].get_if<CharacterInfoAnswer>();
    ASSERT_NE(still_short, nullptr);
    ASSERT_NE(still_short->record, nullptr);
    EXPECT_EQ(still_short->record->name, spec.name);
    EXPECT_EQ(still_short->record->extra, 0.75f);
    // Below 12 bytes: result 0 without a profile.
    auto* header_only = got[4].get_if<CharacterInfoAnswer>();
    ASSERT_NE(header_only, nullptr);
    EXPECT_EQ(header_only->flag, 0u);
    EXPECT_EQ(header_only->record, nullptr);
}

}  // namespace status_wire_test
}  // namespace vanto::net
