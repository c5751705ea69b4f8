#pragma once
// One kill of the kill feed and the feed itself, as the game state keeps them:
// oldest first, at most ten; the world update ages the entries and drops them
// at seven seconds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::hud {

struct KillFeedEntry {
    std::string killer_name{};
    std::string victim_name{};
    std::uint32_t killer_id = 0;
    std::uint32_t victim_id = 0;
    float age = 0;
    std::uint8_t killer_class = 0;  // 0..15; larger draws no portrait
    std::uint8_t victim_class = 0;
    std::uint8_t killer_school = 0;  // 0..2; larger draws no school icon
    std::uint8_t victim_school = 0;
};
using KillFeed = std::vector<KillFeedEntry>;

inline constexpr std::size_t kKillFeedCapacity = 10;
inline constexpr float kKillFeedLifetime = 7.0f;

// Appends the entry; the oldest goes when the feed held ten already.
void push_kill_feed(KillFeed& feed, KillFeedEntry entry);

}  // namespace vanto::hud
