#pragma once
// The own character's standing as the field server reports it: points,
// level, experience, brightness and living points, PK settings, hostile
// clubs, badges, skill learning and the map marks, each with its notice;
// and the small answers around it: revive results while dead, kill-streak
// banners, the field probe's answer, the bonus-time clock, the
// character-info answer and the workshop item reply. The rows are
// registered in the field-event dispatcher's table.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/clock.hpp"
#include "net/event.hpp"
#include "net/status_wire.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::skin {
struct SkinnedModel;
}

namespace vanto::game {

struct BonusTimeRecord;
struct GameState;
class GameEvents;

inline constexpr std::string_view kAttributesUpdated = "Attributes updated";
inline constexpr std::string_view kAttributeAtMaximum = "An attribute reached its maximum";
inline constexpr std::string_view kBadgeActive = "That badge is already active";
inline constexpr std::string_view kBadgeFailed = "Badge could not be changed";
inline constexpr std::string_view kRespawnUpdated = "Respawn point updated";
inline constexpr std::string_view kRespawnRefused = "Couldn't set the respawn point here";
inline constexpr std::string_view kReviveWaitText = "Please wait a moment, then try again";
inline constexpr float kReviveWait = 1.0f;
// An inspect answer that asks to be asked again is retried after this long.
inline constexpr float kInspectRetryDelay = 5.0f;
inline constexpr std::uint32_t kAttributeLimit = 0xFFFF;

// The notice of a skill-learning result.
std::string_view skill_learn_text(std::uint32_t result);
// The death screen's line for a revive-item result other than 1.
std::string_view revive_item_text(std::uint32_t result);
// The banner index and the sound name of a kill-streak count of 2 and more.
struct StreakCue {
    std::size_t banner = 0;
    std::string_view sound;
};
StreakCue kill_streak_cue(std::uint32_t count);

// Neighbours reached through narrow interfaces, each offered by its owner on
// the stage's services; none offered does nothing (or answers false).

// The pets feature: resets the node tree of a new character-window figure.
class FigureNodeReset {
public:
    virtual ~FigureNodeReset() = default;
    virtual void reset_node_tree(skin::SkinnedModel& model) = 0;
};
// The bonus-time gauge's owner: applies one of the event's messages with the
// own level.
class BonusTimeEvents {
public:
    virtual ~BonusTimeEvents() = default;
    virtual void apply_bonus_time_event(GameState& state, const net::BonusTimeNews& news, std::uint16_t level) = 0;
};
// The HUD's death screen: whether any of its revive options applies, and
// whether it is locked.
class DeathScreen {
public:
    virtual ~DeathScreen() = default;
    virtual bool revive_option_applies(const GameState& state) const = 0;
    virtual bool death_screen_locked(const GameState& state) const = 0;
};
// The battlefield owner: the character is in a battle that runs.
class BattlefieldState {
public:
    virtual ~BattlefieldState() = default;
    virtual bool battlefield_running(const GameState& state) const = 0;
};

// A refused revive answer while dead (a rosary answer with code 1 is no
// refusal): the request is no longer pending, the death screen's line says
// why, a refused respawn adds its one-second wait, and inside a running
// battlefield online the next automatic revive is the plain one.
void handle_revive_failure(GameState& state, bool use_rosary, std::uint32_t code);

// The bonus-time rule of a level change.
void apply_level_to_bonus_time(BonusTimeRecord& record, std::uint16_t level);

// The field probe went out now (the in-game frame's probe).
void note_probe_sent(GameState& state, platform::SteadyClock::time_point now);

// Attribute points spent by the own request: six amounts (pow, vit, int,
// dex, -, stm). Refused (false) when they add up to 0 or to more than the
// free points, while a request waits, or when an attribute would pass its
// class maximum (with that notice). Offline the points apply at once; else the request goes out (one
// attribute with `single`: 3279 with `index`, else 3277) and waits for
// its answer (or the tick's time-out).
bool apply_attribute_points(GameState& state, net::NetSession& session, const std::array<std::uint16_t, 6>& amounts,
                            bool single, std::size_t index);

// The rows of every record above.
void register_status_events(GameEvents& events);

}  // namespace vanto::game
