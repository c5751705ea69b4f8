// The remaining-time texts, the target's status and buff icons, and the ring
// of the own skills' status events.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "hud/status_icons.hpp"

namespace vanto::hud {
namespace status_icons_test {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(RemainingTime, WordsDownToSeconds) {
    const std::pair<float, const char*> cases[] = {
        {0.4f, ""},
        {-3.0f, ""},
        {std::numeric_limits<float>::quiet_NaN(), ""},
        {59.9f, "59 Seconds"},
        {5.0f, "05 Seconds"},
        {61.0f, "01 Minutes, 01 Seconds"},
        {3661.0f, "01 Hours, 01 Minutes, 01 Seconds"},
        {90061.0f, "1 Days, 01 Hours, 01 Minutes, 01 Seconds"},
    };
    for (const auto& [s, t] : cases) EXPECT_EQ(format_remaining_time(s), t) << s;
}

TEST(ShortDuration, HoursMinutesAndTenths) {
    const std::pair<float, const char*> cases[] = {{9.94f, "9.9"}, {9.95f, "10"}, {61.0f, "1m"}, {7200.0f, "2h"},
                                                   {59.9f, "60"},  {0.0f, "0.0"}, {-2.0f, "0.0"}, {3599.0f, "59m"}};
    for (const auto& [s, t] : cases) EXPECT_EQ(format_short_duration(s), t) << s;
}

class TargetIconsTest : public ::testing::Test {
protected:
    platform::SteadyClock::time_point t0 = platform::SteadyClock::time_point(seconds(10000));
    SkillTarget target{2, 77};
    rules::SkillTable skills;
    StatusDurations durations;
    SkillEventRing ring;

    void SetUp() override {
        rules::SkillData s;
        s.id = 40;
        s.debuff = 1;
        rules::SkillEffect e;
        e.kind = 5;
        e.values[3] = 2.0f;
        s.effects.push_back(e);
        skills.insert(40, s);
    }

    std::vector<StatusIcon> icons(std::vector<TargetStatus> statuses, std::vector<TargetBuff> buffs,
                                  platform::SteadyClock::time_point now) {
        return target_status_icons({target, statuses, buffs}, skills, durations, ring, now);
    }
};

TEST_F(TargetIconsTest, StatusesShorterThanATenthAreLeftOut) {
    const auto a = icons({{1, 0.05f}, {2, 0.1f}}, {}, t0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].status_kind, 2u);
    EXPECT_EQ(a[0].status, 1u);
    EXPECT_EQ(a[0].debuff, 1u);
}

TEST_F(TargetIconsTest, ARefreshedStatusStartsItsShareAgain) {
    icons({{4, 10.0f}}, {}, t0);
    const auto shrunk = icons({{4, 5.0f}}, {}, t0 + seconds(5));
    EXPECT_FLOAT_EQ(shrunk[0].fraction, 0.5f);
    const auto again = icons({{4, 20.0f}}, {}, t0 + seconds(6));
    EXPECT_FLOAT_EQ(again[0].fraction, 1.0f);
    EXPECT_FLOAT_EQ(icons({{4, 10.0f}}, {}, t0 + seconds(16))[0].fraction, 0.5f);
    // Another target empties the table.
    target = {2, 78};
    EXPECT_FLOAT_EQ(icons({{4, 10.0f}}, {}, t0 + seconds(17))[0].fraction, 1.0f);
}

TEST_F(TargetIconsTest, AStatusAnOwnSkillInflictedShowsTheSkill) {
    const SkillTarget targets[] = {target};
    ring.record(40, 3, 2, targets, t0);
    // First seen 2 s later with 8 s left: the event is younger than (8 - 8) + 4 s.
    const auto a = icons({{2, 8.0f}}, {}, t0 + seconds(2));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].source, 1u);
    EXPECT_EQ(a[0].skill_id, 40u);
    EXPECT_EQ(a[0].level, 3u);
    // Another kind, another target or an older event does not match.
    EXPECT_EQ(icons({{5, 8.0f}}, {}, t0 + seconds(2))[0].source, 0u);
    target = {2, 78};
    EXPECT_EQ(icons({{2, 8.0f}}, {}, t0 + seconds(2))[0].source, 0u);
    // Back on the first target (its table emptied), 5 s after the event.
    target = {2, 77};
    EXPECT_EQ(icons({{2, 8.0f}}, {}, t0 + seconds(5))[0].source, 0u);
}

TEST_F(TargetIconsTest, TheRingKeepsTheNewest256AndForgetsAfter120Seconds) {
    std::vector<SkillTarget> many;
    for (std::uint16_t i = 0; i < 257; ++i) many.push_back({1, i});
    ring.record(40, 1, 1, many, t0);
    ASSERT_EQ(ring.events().size(), 256u);
    EXPECT_EQ(ring.events().front().target.id, 1u);  // the first one went
    const SkillTarget one[] = {{1, 999}};
    ring.record(40, 1, 1, one, t0 + seconds(120));
    EXPECT_EQ(ring.events().size(), 256u);  // 120 s is not older than 120 s
    ring.record(40, 1, 1, one, t0 + seconds(120) + milliseconds(1));
    ASSERT_EQ(ring.events().size(), 2u);
    // Kinds outside 1..8 and empty target lists are ignored.
    ring.record(40, 1, 9, one, t0 + seconds(121));
    ring.record(40, 1, 0, one, t0 + seconds(121));
    ring.record(40, 1, 3, {}, t0 + seconds(121));
    EXPECT_EQ(ring.events().size(), 2u);
}

TEST_F(TargetIconsTest, BuffsFollowTheStatusesWithTheirShare) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<TargetBuff> buffs{
        {14, {{5, 0.0f}}, 40, 10.0f, 4.0f, 3},   // shown: the table has a value at level 3
        {15, {{5, 0.0f}}, 40, 10.0f, 4.0f, 2},   // all values 0 at level 2: left out
        {16, {{5, 1.0f}}, 40, 2.0f, 1.0f, 2},    // under 3 s in all: left out
        {17, {{5, 1.0f}}, 40, 2.0f, inf, 2},     // no timer: shown, full
        {3, {{34, 1.0f}}, 40, 10.0f, 4.0f, 3},   // impact 34 below slot 14: left out
        {18, {{5, 1.0f}}, 41, 10.0f, 4.0f, 3},   // unknown skill
    };
    std::sort(buffs.begin(), buffs.end(), [](const TargetBuff& a, const TargetBuff& b) { return a.slot < b.slot; });
    const auto a = icons({{1, 3.0f}}, buffs, t0);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].status, 1u);
    EXPECT_EQ(a[1].status, 0u);
    EXPECT_FLOAT_EQ(a[1].fraction, 0.4f);
    EXPECT_EQ(a[1].debuff, 1u);
    EXPECT_TRUE(std::isinf(a[2].remaining));
    EXPECT_FLOAT_EQ(a[2].fraction, 1.0f);
}

}  // namespace status_icons_test
}  // namespace vanto::hud
