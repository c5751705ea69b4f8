// The skill results arrive through the session's own registry from the
// loopback peer: every type at its least size gives its record, one byte
// less gives none, fields a short message lacks read 0, and the skill-use
// target list never reads past the message or past 24 entries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "net/combat_wire.hpp"
#include "net/session.hpp"
#include "net/skill_wire.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"
#include "support/skill_messages.hpp"

namespace vanto::net {
namespace skill_results_wire_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerRole;
namespace sm = test::skill_msgs;

constexpr std::uint32_t kFence = 0xFE11CE;

class SkillResultsWire : public test::LoginSessionTest {
protected:
    // The events the session made of `messages`, up to a fence (a level
    // result for skill kFence), in order.
    std::vector<Event> exchange(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::login, m);
        peer.send(PeerRole::login, LoopbackPeer::skill_level_result(kFence, 0, 0));
        std::vector<Event> got;
        bool fenced = false;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s)) {
                if (auto* r = e.get_if<SkillLevelResult>(); r && r->skill_id == kFence) fenced = true;
                else if (e.kind() && e.kind()->variant >= 0) got.push_back(std::move(e));
            }
            return fenced;
        });
        EXPECT_TRUE(fenced);
        return got;
    }
    template <class T>
    T one(const PeerBytes& m) {
        auto got = exchange({m});
        EXPECT_EQ(got.size(), 1u);
        if (got.size() != 1 || !got[0].holds<T>()) {
            ADD_FAILURE() << "not the expected record";
            return T{};
        }
        return *got[0].get_if<T>();
    }
};

TEST_F(SkillResultsWire, EveryTypeDecodesAtItsLeastSizeAndNotOneByteBelow) {
    struct Case {
        PeerBytes message;  // cut to its least size
        int variant;
    };
    const Case cases[] = {
        {sm::skill_fail(3, 8), 45},
        {sm::skill_used(2, 601, 7, 1, {1, 2, 3}, {}, 0, 36), 46},
        {sm::hit_result(2, 601, 0, 77, 1, -5, 32), 132},
        {sm::status_set_short(0, 77, 7, 1, 3, 34), 72},
        {sm::skill_consume(1, 2, 3, 4, 26), 131},
        {sm::motion_end(2, 601, 8), 133},
        {sm::status_clear(2, 601, {1}, 30), 73},
        {sm::status_set(0, 77, 3, 7, 1, 20.0f, {}, 194), 72},
        {sm::skill_slot(4, 7, 8), 81},
        {sm::status_clear_one(77, 3, 1, 17), 73},
        {sm::food_effect(77, 2, 1, 7, 0, 30.0f, {}, 182), 84},
        {sm::system_effects(77, {{7, 2, 0}}, 52), 85},
        {sm::status_remove(5943, 78, 3, 16), 86},
        {sm::status_remove(5946, 78, 1, 16), 86},
        {sm::own_status_remove(5944, 3, 12), 86},
        {sm::own_status_remove(5947, 1, 12), 86},
        {sm::flag_set(77, 4, 9, 18), 134},
        {sm::flag_clear(77, 4, 16), 134},
        {sm::flags_replace(3, {1, 2, 3}, 20), 134},
    };
    for (const Case& c : cases) {
        const std::uint32_t type = get_u32(c.message, 4);
        SCOPED_TRACE(type);
        const auto whole = exchange({c.message});
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_EQ(whole[0].kind()->variant, c.variant);
        if (c.message.size() > kHeaderSize) {
            PeerBytes shorter(c.message.begin(), c.message.end() - 1);
            const auto n = static_cast<std::uint32_t>(shorter.size());
            for (std::size_t i = 0; i < 4; ++i) shorter[i] = static_cast<std::uint8_t>(n >> (8 * i));
            // The header-only types have nothing below them; the rest drop.
            const bool header_only = type == 3304 || type == 3310 || type == 3325;
            EXPECT_EQ(exchange({shorter}).size(), header_only ? 1u : 0u);
        }
    }
}

TEST_F(SkillResultsWire, FieldsReadAtTheirOffsetsAndShortMessagesReadZero) {
    const auto fail = one<SkillFailEvent>(sm::skill_fail(4));
    EXPECT_EQ(fail.code, 4u);
    EXPECT_EQ(one<SkillFailEvent>(sm::skill_fail(4, 8)).code, 0u);

    const auto hit = one<HitResultEvent>(sm::hit_result(6, 0x1234, 0, 77, 0x5, std::numeric_limits<std::int32_t>::min()));
    EXPECT_EQ(hit.target_kind, 6u);
    EXPECT_EQ(hit.target_id, 0x1234u);
    EXPECT_EQ(hit.attacker_kind, 0u);
    EXPECT_EQ(hit.attacker_id, 77u);
    EXPECT_EQ(hit.flags, 0x5u);
    EXPECT_EQ(hit.hp_change, std::numeric_limits<std::int32_t>::min());

    const auto used_points = one<SkillConsumeEvent>(sm::skill_consume(100, 200, 300, 400));
    EXPECT_EQ((std::array{used_points.hp, used_points.mp, used_points.sp, used_points.cp}),
              (std::array<std::uint32_t, 4>{100, 200, 300, 400}));

    const auto motion = one<MotionEndEvent>(sm::motion_end(2, 601, 12));
    EXPECT_EQ(motion.actor_kind, 2u);
    EXPECT_EQ(motion.actor_id, 0u);
    const auto slot = one<SkillSlotEvent>(sm::skill_slot(59, 0x00020006));
    EXPECT_EQ(slot.slot, 59u);
    EXPECT_EQ(slot.skill_id, 0x00020006u);

    const auto brief = one<StatusEffectSetEvent>(sm::status_set_short(2, 601, 7, 3, 5));
    EXPECT_EQ((std::array{brief.actor_kind, brief.actor_id, brief.skill_id}), (std::array<std::uint32_t, 3>{2, 601, 7}));
    EXPECT_EQ(brief.level, 3u);
    EXPECT_EQ(brief.slot, 5u);
    EXPECT_EQ(brief.has_duration, 0u);
    EXPECT_EQ(brief.has_effects, 0u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto full = one<StatusEffectSetEvent>(sm::status_set(0, 77, 3, 7, 2, 20.5f, {{11, 1.5f}, {12, nan}}));
    EXPECT_EQ(full.slot, 3u);
    EXPECT_EQ(full.skill_id, 7u);
    EXPECT_EQ(full.level, 2u);
    EXPECT_EQ(full.has_duration, 1u);
    EXPECT_FLOAT_EQ(full.duration, 20.5f);
    ASSERT_EQ(full.effect_count, 5u);
    EXPECT_EQ(full.effects[0].kind, 11u);
    EXPECT_FLOAT_EQ(full.effects[0].value, 1.5f);
    EXPECT_TRUE(std::isnan(full.effects[1].value));  // the handler leaves it out
    EXPECT_EQ(full.effects[2].kind, 0u);

    const auto cleared = one<StatusEffectsClearEvent>(sm::status_clear(2, 601, {0, 5, 13}));
    ASSERT_EQ(cleared.count, 3u);
    EXPECT_EQ((std::array{cleared.slots[0], cleared.slots[1], cleared.slots[2]}), (std::array<std::uint16_t, 3>{0, 5, 13}));
}

TEST_F(SkillResultsWire, TheSkillUseReadsOnlyTheTargetsItHoldsAndAtMostTwentyFour) {
    struct Case {
        int count;          // written in the message
        std::size_t given;  // targets following
        std::size_t want;
    };
    for (const Case c : {Case{2, 2, 2}, Case{3, 1, 1}, Case{30, 30, 24}, Case{40, 26, 24}, Case{0, 3, 0}}) {
        SCOPED_TRACE(c.count);
        std::vector<sm::Target> targets;
        for (std::size_t i = 0; i < c.given; ++i) targets.push_back({2, static_cast<std::uint16_t>(100 + i)});
        const auto e = one<SkillUsedEvent>(sm::skill_used(2, 601, 0x00010005, 4, {1.5f, 2.5f, 3.5f}, targets, c.count));
        EXPECT_EQ(e.caster_kind, 2u);
        EXPECT_EQ(e.caster_id, 601u);
        EXPECT_EQ(e.skill_id, 0x00010005u);
        EXPECT_EQ(e.level, 4u);
        EXPECT_EQ((std::array{e.point_x, e.point_y, e.point_z}), (std::array{1.5f, 2.5f, 3.5f}));
        ASSERT_EQ(e.count, c.want);
        for (std::size_t i = 0; i < e.count; ++i) {
            EXPECT_EQ(e.targets[i].kind, 2u);
            EXPECT_EQ(e.targets[i].id, 100 + i);
        }
    }
    // A target cut in half is not read.
    const auto cut = one<SkillUsedEvent>(sm::skill_used(2, 601, 7, 0, {}, {{2, 1}, {2, 2}}, 2, 42));
    EXPECT_EQ(cut.count, 1u);
}

TEST_F(SkillResultsWire, SlotsOfOneClearFoodSystemAndRemovalsSayWhichSlot) {
    // 4424: a regular index, an extra one, and the ones past their range.
    const auto regular = one<StatusEffectsClearEvent>(sm::status_clear_one(78, 5, 0));
    EXPECT_EQ(regular.actor_kind, 0u);
    EXPECT_EQ(regular.actor_id, 78u);
    ASSERT_EQ(regular.count, 1u);
    EXPECT_EQ(regular.slots[0], 5u);
    const auto extra = one<StatusEffectsClearEvent>(sm::status_clear_one(78, 3, 1));
    EXPECT_EQ(extra.slots[0], 17u);
    EXPECT_TRUE(exchange({sm::status_clear_one(78, 5, 1)}).empty());
    EXPECT_TRUE(exchange({sm::status_clear_one(78, 14, 0)}).empty());

    // 4490: present only with the mark, a skill and a positive finite duration.
    struct Food {
        std::uint32_t present, skill;
        float duration;
        bool want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Food f : {Food{1, 7, 30.0f, true}, Food{0, 7, 30.0f, false}, Food{1, 0xFFFFFFFFu, 30.0f, false},
                         Food{1, 7, 0.0f, false}, Food{1, 7, inf, false},
                         Food{1, 7, std::numeric_limits<float>::quiet_NaN(), false}}) {
        const auto e = one<FoodEffectEvent>(sm::food_effect(78, 2, f.present, f.skill, 3, f.duration, {{21, 4.0f}}));
        EXPECT_EQ(e.present != 0, f.want) << f.present << " " << f.skill << " " << f.duration;
        EXPECT_EQ(e.player_id, 78u);
        EXPECT_EQ(e.index, 2u);
        EXPECT_EQ(e.effects[0].kind, 21u);
        EXPECT_FLOAT_EQ(e.effects[0].value, 4.0f);
    }

    const auto system = one<SystemEffectsEvent>(sm::system_effects(78, {{7, 2, 1}, {8, 5, 0}}));
    EXPECT_EQ(system.player_id, 78u);
    EXPECT_EQ(system.entries[0].skill_id, 7u);
    EXPECT_EQ(system.entries[0].index, 2u);
    EXPECT_EQ(system.entries[0].level, 1u);
    EXPECT_EQ(system.entries[1].index, 5u);

    struct Removal {
        PeerBytes message;
        std::uint8_t other, extra;
        std::uint32_t player, index;
    };
    for (const Removal& r : {Removal{sm::status_remove(5943, 78, 3), 1, 0, 78, 3},
                             Removal{sm::status_remove(5946, 78, 2), 1, 1, 78, 2},
                             Removal{sm::own_status_remove(5944, 4), 0, 0, 0, 4},
                             Removal{sm::own_status_remove(5947, 1), 0, 1, 0, 1}}) {
        const auto e = one<StatusEffectRemoveEvent>(r.message);
        EXPECT_EQ(e.other_player, r.other);
        EXPECT_EQ(e.extra, r.extra);
        EXPECT_EQ(e.player_id, r.player);
        EXPECT_EQ(e.index, r.index);
    }
}

TEST_F(SkillResultsWire, ActorFlagsAndQuestItemEffectsCarryTheirModes) {
    const auto set = one<ActorFlagsEvent>(sm::flag_set(78, 2, 9));
    EXPECT_EQ(set.mode, ActorFlagsMode::set);
    EXPECT_EQ(set.actor_id, 78u);
    EXPECT_EQ(set.flags, 2u);
    EXPECT_EQ(set.value, 9u);
    const auto clear = one<ActorFlagsEvent>(sm::flag_clear(78, 6));
    EXPECT_EQ(clear.mode, ActorFlagsMode::clear);
    EXPECT_EQ(clear.flags, 6u);
    const auto all = one<ActorFlagsEvent>(sm::flags_replace(7, {4, 5, 6}));
    EXPECT_EQ(all.mode, ActorFlagsMode::replace);
    EXPECT_EQ(all.flags, 7u);
    EXPECT_EQ(all.values, (std::array<std::uint16_t, 3>{4, 5, 6}));
    // The quest-item effect is the skill results' variant 135.
    EXPECT_EQ(event_kind<QuestItemEffectEvent>()->variant, 135);
}

}  // namespace skill_results_wire_test
}  // namespace vanto::net
