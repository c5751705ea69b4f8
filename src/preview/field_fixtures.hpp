#pragma once
// The developer preview's field-HUD fixtures: a selected target
// (VANTO_TARGET), items lying around the own character (VANTO_DROPS), a
// filled kill feed (VANTO_KILLFEED), the own character dead on the death
// screen (VANTO_DEATH_PREVIEW) and a skill being aimed (VANTO_AIM). The
// drops arrive as the server's drop messages; the kill feed, the death and
// the aim, which only the game itself writes, are written here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hud/kill_feed_entry.hpp"
#include "platform/error.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kTargetVariable = "VANTO_TARGET";
inline constexpr std::string_view kDropsVariable = "VANTO_DROPS";
inline constexpr std::string_view kKillFeedVariable = "VANTO_KILLFEED";
inline constexpr std::string_view kDeathPreviewVariable = "VANTO_DEATH_PREVIEW";
inline constexpr std::string_view kAimVariable = "VANTO_AIM";

inline constexpr std::uint32_t kFirstDropId = 9000;
// Drop i lies at angle kDropAngleStep i + kFirstDropAngle, this far away.
inline constexpr float kFirstDropAngle = -1.5f;
inline constexpr float kDropAngleStep = 0.9f;
inline constexpr float kDropDistance = 22.0f;
// "ready": this long dead, past the revive wait of 4 s.
inline constexpr float kReadyDeathSeconds = 4.1f;
// The aimed press: the finger's offset and how long it is held; the overlay's
// clock moves on by this much each loop frame.
inline constexpr float kAimDragX = 0.45f, kAimDragY = -0.55f, kAimHeldSeconds = 1.3f;
inline constexpr float kAimClockStep = 0.016f;
// The fixed names of the kill feed's entries (three of 10 bytes, one of 6).
inline constexpr std::string_view kKillerA = "Varkmotten", kVictimB = "Lysaberrow", kKillerC = "Quinsolder",
                                  kVictimD = "Emberl";

// The three entries VANTO_KILLFEED appends, oldest first.
std::array<hud::KillFeedEntry, 3> preview_kill_feed(std::string_view own_name, std::uint32_t own_id);

Result<void> target_fixture(PreviewContext& ctx);
Result<void> drops_fixture(PreviewContext& ctx);
Result<void> kill_feed_fixture(PreviewContext& ctx);
Result<void> death_fixture(PreviewContext& ctx);
Result<void> aim_fixture(PreviewContext& ctx);

}  // namespace vanto::preview
