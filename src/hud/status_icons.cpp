#include "hud/status_icons.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>

#include "math/saturate.hpp"

namespace vanto::hud {

namespace status_icons_detail {

constexpr std::array<StatusKindInfo, 8> kKinds{{
    {0xffe8d24a, "PAR", "Paralysis", "PARALYZED", 3},
    {0xfff0a93a, "STN", "Stun", "STUNNED", 5},
    {0xffa8a49c, "PTR", "Petrify", "PETRIFIED", 4},
    {0xfff06a2e, "BRN", "Burn", "", 0},
    {0xff6cc8f0, "FRZ", "Freeze", "FROZEN", 2},
    {0xffc06ae8, "CHS", "Chaos", "CONFUSED", 1},
    {0xff7cd44e, "PSN", "Poison", "", 0},
    {0xff9a5ad0, "CRS", "Curse", "", 0},
}};
constexpr StatusKindInfo kUnknown{kUnknownStatusColour, "", "", "", 0};

double seconds_between(platform::SteadyClock::time_point from, platform::SteadyClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace status_icons_detail

std::string format_remaining_time(float seconds) {
    const float x = std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
    // Whole seconds, held inside what a 64-bit count takes.
    const auto s = static_cast<std::uint64_t>(std::min<double>(std::floor(x), 9.0e15));
    if (s == 0) return {};
    const std::uint64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60, secs = s % 60;
    if (s >= 86400) return fmt::format("{} Days, {:02} Hours, {:02} Minutes, {:02} Seconds", days, hours, minutes, secs);
    if (s >= 3600) return fmt::format("{:02} Hours, {:02} Minutes, {:02} Seconds", s / 3600, minutes, secs);
    if (s >= 60) return fmt::format("{:02} Minutes, {:02} Seconds", s / 60, secs);
    return fmt::format("{:02} Seconds", secs);
}

std::string format_short_duration(float seconds) {
    if (std::isnan(seconds)) seconds = 0.0f;
    // A status's seconds are the server's (any finite float, or endless): the
    // whole hours stop at the largest u64.
    if (seconds >= 3600.0f) return fmt::format("{}h", math::saturate_cast<std::uint64_t>(std::floor(seconds / 3600.0f)));
    if (seconds >= 60.0f) return fmt::format("{}m", static_cast<std::uint64_t>(std::floor(seconds / 60.0f)));
    if (seconds >= 9.95f) return fmt::format("{}", static_cast<std::uint64_t>(std::ceil(seconds)));
    return fmt::format("{:.1f}", std::max(seconds, 0.0f));
}

const StatusKindInfo& status_kind_info(std::uint32_t kind) {
    if (kind < kFirstStatusKind || kind > kLastStatusKind) return status_icons_detail::kUnknown;
    return status_icons_detail::kKinds[kind - kFirstStatusKind];
}

// Events leave by age or by the limit.
void SkillEventRing::record(std::uint32_t skill_id, std::uint16_t level, std::uint32_t status_kind,
                            std::span<const SkillTarget> targets, platform::SteadyClock::time_point now) {
    using namespace status_icons_detail;
    if (status_kind < kFirstStatusKind || status_kind > kLastStatusKind || targets.empty()) return;
    auto& events = events_;
    std::erase_if(events, [&](const SkillEvent& e) { return seconds_between(e.at, now) > kSkillEventLife; });
    for (const SkillTarget& t : targets)
        events.push_back({t, static_cast<std::int32_t>(skill_id), status_kind, level, now});
    while (events.size() > kSkillEventLimit) events.pop_front();
}

void StatusDurations::follow(SkillTarget target) {
    if (valid_ && target == target_) return;
    valid_ = true;
    target_ = target;
    entries_.clear();
}

std::vector<StatusIcon> target_status_icons(const TargetIcons& target, const rules::SkillTable& skills,
                                            StatusDurations& durations, const SkillEventRing& ring,
                                            platform::SteadyClock::time_point now) {
    using namespace status_icons_detail;
    std::vector<StatusIcon> icons;
    durations.follow(target.target);
    auto& table = durations.entries();
    const auto& events = ring.events();
    for (const TargetStatus& s : target.statuses) {
        const float r = s.remaining;
        if (!(r >= kShortestStatus)) continue;
        auto [it, added] = table.try_emplace(s.kind);
        StatusDurations::Entry& e = it->second;
        const bool again = !added && r > e.last + kReapplyMargin;
        if (added || again) {
            e.longest = e.last = r;
        } else {
            e.longest = std::max(e.longest, r);
            e.last = r;
        }
        if (added || again || !e.matched) {
            const double window = static_cast<double>(e.longest - r) + kEventMatchSlack;
            for (auto ev = events.rbegin(); ev != events.rend(); ++ev) {
                if (!(ev->target == target.target) || ev->status_kind != s.kind) continue;
                if (seconds_between(ev->at, now) > window) continue;
                e.matched = true;
                e.skill_id = static_cast<std::uint32_t>(ev->skill_id);
                e.level = ev->level;
                break;
            }
        }
        StatusIcon icon;
        icon.source = e.matched ? 1 : 0;
        icon.skill_id = e.skill_id;
        icon.status = 1;
        icon.status_kind = s.kind;
        icon.remaining = r;
        icon.fraction = e.longest > 0.0f ? std::clamp(r / e.longest, 0.0f, 1.0f) : 0.0f;
        icon.level = e.matched ? e.level : 0;
        icon.debuff = 1;
        icons.push_back(icon);
    }
    for (const TargetBuff& b : target.buffs) {
        const bool hidden = std::any_of(b.effects.begin(), b.effects.end(), [](const auto& e) { return e.first == kHiddenBuffImpact; });
        if (b.slot <= 13 && hidden) continue;
        const rules::SkillData* skill = rules::find_skill_data(skills, b.skill_id);
        if (!skill) continue;
        const std::size_t level = std::min<std::size_t>(b.level, rules::kSkillLevels - 1);
        const bool own_zero = std::all_of(b.effects.begin(), b.effects.end(), [](const auto& e) { return e.second == 0.0f; });
        const bool table_zero = std::all_of(skill->effects.begin(), skill->effects.end(),
                                            [&](const rules::SkillEffect& e) { return e.values[level] == 0.0f; });
        if (own_zero && table_zero) continue;
        const bool timed = std::isfinite(b.remaining) && b.remaining < kEndlessBuff;
        if (timed && b.total < kShortestBuff) continue;
        StatusIcon icon;
        icon.source = 1;
        icon.skill_id = b.skill_id;
        icon.remaining = timed ? b.remaining : std::numeric_limits<float>::infinity();
        icon.fraction = std::isfinite(b.remaining) && b.total > 0.0f ? std::clamp(b.remaining / b.total, 0.0f, 1.0f) : 1.0f;
        icon.level = b.level;
        icon.debuff = skill->debuff == 1 ? 1 : 0;
        icons.push_back(icon);
    }
    return icons;
}

}  // namespace vanto::hud
