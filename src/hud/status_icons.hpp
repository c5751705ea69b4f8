#pragma once
// The current target's row of status and buff icons, the recognition of the
// statuses an own skill inflicted (through a short ring of the own skills'
// recent status events), and the two remaining-time texts the target panel
// and the buff HUD write.
//
// The event ring belongs to the target panel of one game stage, so an actor
// id that comes back after a re-login matches no event of the earlier session.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "rules/skills.hpp"

namespace vanto::hud {

// ---- Remaining-time texts ----

// "{} Days, {:02} Hours, ..." down to "{:02} Seconds"; empty below one second.
std::string format_remaining_time(float seconds);
// "2h", "1m", "10" from 9.95 s on, else one decimal ("9.9").
std::string format_short_duration(float seconds);

// ---- Status kinds ----

inline constexpr std::uint32_t kFirstStatusKind = 1;
inline constexpr std::uint32_t kLastStatusKind = 8;
struct StatusKindInfo {
    std::uint32_t colour;
    const char* code;
    const char* name;
    const char* banner;  // empty: no banner
    std::uint8_t banner_priority;
};
// Kinds 1..8; any other kind gets the unknown colour and empty texts.
const StatusKindInfo& status_kind_info(std::uint32_t kind);
inline constexpr std::uint32_t kUnknownStatusColour = 0xffc8bfad;

// ---- The own skills' status events ----

// A target as the field names it: kind and id halves.
struct SkillTarget {
    std::uint16_t kind = 0;
    std::uint16_t id = 0;
    friend bool operator==(const SkillTarget&, const SkillTarget&) = default;
};

inline constexpr std::size_t kSkillEventLimit = 256;
inline constexpr double kSkillEventLife = 120.0;  // seconds

struct SkillEvent {
    SkillTarget target;
    std::int32_t skill_id = 0;
    std::uint32_t status_kind = 0;
    std::uint16_t level = 0;
    platform::SteadyClock::time_point at{};
};

// The own skills' recent status events; the skills report to it through the
// stage's services.
class SkillEventRing {
public:
    // An own skill that inflicts `status_kind` reached these targets at `now`:
    // one event each, after the events older than 120 s left; at most the
    // newest 256 are kept. Ignored for a kind outside 1..8 or no target.
    void record(std::uint32_t skill_id, std::uint16_t level, std::uint32_t status_kind,
                std::span<const SkillTarget> targets, platform::SteadyClock::time_point now);
    // Oldest first.
    const std::deque<SkillEvent>& events() const { return events_; }

private:
    std::deque<SkillEvent> events_;
};

// ---- The target's icons ----

struct StatusIcon {
    std::uint32_t source = 0;  // 1: tied to a skill
    std::uint32_t skill_id = 0;
    std::uint32_t status = 0;  // non-zero: a status effect
    std::uint32_t status_kind = 0;
    float remaining = 0;  // infinite: no timer
    float fraction = 0;   // 0..1
    std::uint16_t level = 0;
    std::uint8_t debuff = 0;
};

// One status of the target: its kind and seconds left.
struct TargetStatus {
    std::uint32_t kind = 0;
    float remaining = 0;
};

// One buff of the target, by slot.
struct TargetBuff {
    std::uint16_t slot = 0;
    std::vector<std::pair<std::uint32_t, float>> effects;  // (kind, value)
    std::uint32_t skill_id = 0;
    float total = 0;
    float remaining = 0;
    std::uint16_t level = 0;
};

// What the target panel remembers of the current target's statuses; emptied
// when the target changes.
class StatusDurations {
public:
    struct Entry {
        float longest = 0;
        float last = 0;
        bool matched = false;
        std::uint32_t skill_id = 0;
        std::uint16_t level = 0;
    };
    // Keeps the table for the same target, empties it for another.
    void follow(SkillTarget target);
    std::map<std::uint32_t, Entry>& entries() { return entries_; }

private:
    bool valid_ = false;
    SkillTarget target_;
    std::map<std::uint32_t, Entry> entries_;
};

// Statuses shorter than this are not shown; a status more than the margin
// above its last value was applied again.
inline constexpr float kShortestStatus = 0.1f;
inline constexpr float kReapplyMargin = 0.05f;
// An event counts when it is at most (longest - remaining) + this old.
inline constexpr double kEventMatchSlack = 4.0;
// A buff under this total with a finite timer is not shown.
inline constexpr float kShortestBuff = 3.0f;
inline constexpr float kEndlessBuff = 10000000.0f;
// A buff of slot 13 or less holding this impact kind is not shown.
inline constexpr std::uint32_t kHiddenBuffImpact = 34;

struct TargetIcons {
    SkillTarget target;
    std::span<const TargetStatus> statuses;
    std::span<const TargetBuff> buffs;  // in slot order
};

// The icons of the current target: statuses first, then buffs.
std::vector<StatusIcon> target_status_icons(const TargetIcons& target, const rules::SkillTable& skills,
                                            StatusDurations& durations, const SkillEventRing& events,
                                            platform::SteadyClock::time_point now);

}  // namespace vanto::hud
