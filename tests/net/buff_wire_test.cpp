// The buff HUD's wire: the 12-byte requests and the field server's news.
#include <gtest/gtest.h>

#include <bit>
#include <utility>

#include "net/buff_wire.hpp"
#include "net/registry.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::net {
namespace buff_wire_test {

TEST(BuffWire, RequestsAreTwelveBytes) {
    const NetMessage pair = build_u16_pair_message(3446, 3, 0x0405);
    EXPECT_EQ(pair, (NetMessage{12, 0, 0, 0, 0x76, 0x0D, 0, 0, 3, 0, 5, 4}));
    const NetMessage one = build_u32_message(5945, 1);
    EXPECT_EQ(one, (NetMessage{12, 0, 0, 0, 0x39, 0x17, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(message_type(build_u32_message(5942, 13)), 5942u);
    EXPECT_EQ(get_u32(build_u32_message(5942, 13), 8), 13u);
}

class BuffNews : public ::testing::Test {
protected:
    NetSession s = [] {
        SessionOptions o;
        o.offline = true;
        return make_session(std::move(o));
    }();
    MessageRegistry registry;
    void SetUp() override { register_buff_family(registry); }
    template <class T>
    const T* decode(const NetMessage& m) {
        take_events(s);
        registry.decode(s, m);
        events = take_events(s);
        return events.size() == 1 ? events[0].get_if<T>() : nullptr;
    }
    std::vector<Event> events;
};

TEST_F(BuffNews, EventRatesPowerHourAndPremium) {
    MessageBuilder e(buff_msg::kServerEvents, 30);
    e.f32(8, 1.5f).f32(12, 2.0f).f32(16, 0.0f).u32(20, 2).u16(24, 10).u16(26, 15).u16(28, 5);
    const auto* rates = decode<ServerEventsChanged>(e.take());
    ASSERT_NE(rates, nullptr);
    EXPECT_FLOAT_EQ(rates->exp_rate, 1.5f);
    EXPECT_FLOAT_EQ(rates->item_rate, 2.0f);
    EXPECT_EQ(rates->speed_mask, 2u);
    EXPECT_EQ(rates->attack_speed_bonus, 15u);
    EXPECT_EQ(rates->attack_bonus, 5u);
    MessageBuilder p(buff_msg::kPowerHour, 28);
    p.u8(8, 1).u8(9, 1).u8(10, 1).i32(12, -3).i32(16, 59).f32(20, 2.0f).f32(24, 0.0f);
    const auto* hour = decode<PowerHourChanged>(p.take());
    ASSERT_NE(hour, nullptr);
    EXPECT_EQ(hour->until_start, -3);
    EXPECT_EQ(hour->left, 59);
    MessageBuilder q(buff_msg::kPremium, 20);
    q.u8(8, 1).u64(12, 1797124025);
    const auto* premium = decode<PremiumChanged>(q.take());
    ASSERT_NE(premium, nullptr);
    EXPECT_EQ(premium->expiry, 1797124025);
}

TEST_F(BuffNews, OwnEffectsCarryTheirImpactsOrAreDropped) {
    MessageBuilder m(buff_msg::kOwnEffect, 28 + 16);
    m.u16(8, 15).u16(10, 3).u32(12, 10).f32(16, 10.0f).f32(20, 7.5f).u32(24, 2);
    m.u32(28, 34).f32(32, 1.0f).u32(36, 5).f32(40, 0.25f);
    const auto* effect = decode<OwnEffectSet>(m.take());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->slot, 15u);
    EXPECT_EQ(effect->level, 3u);
    EXPECT_FLOAT_EQ(effect->left, 7.5f);
    ASSERT_EQ(effect->count, 2u);
    EXPECT_EQ(effect->impacts[0] & 0xFFFFFFFFu, 34u);
    EXPECT_EQ(std::bit_cast<float>(static_cast<std::uint32_t>(effect->impacts[1] >> 32)), 0.25f);
    // A count the message cannot hold, or past the limit, drops it.
    MessageBuilder short_one(buff_msg::kOwnEffect, 28 + 8);
    short_one.u32(24, 2);
    EXPECT_TRUE((decode<OwnEffectSet>(short_one.take()) == nullptr && events.empty()));
    MessageBuilder too_many(buff_msg::kOwnEffect, 28 + 8 * 17);
    too_many.u32(24, 17);
    EXPECT_TRUE((decode<OwnEffectSet>(too_many.take()) == nullptr && events.empty()));
    MessageBuilder ended(buff_msg::kOwnEffectEnded, 10);
    ended.u16(8, 15);
    const auto* gone = decode<OwnEffectEnded>(ended.take());
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->slot, 15u);
}

}  // namespace buff_wire_test
}  // namespace vanto::net
