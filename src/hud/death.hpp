#pragma once
// The death screen: while the own character is dead it counts the time since
// death, lets the character revive at the respawn point or with a rosary,
// times out an unanswered request, revives it automatically inside a running
// battlefield, and offline revives it locally. While the character stays dead
// the frame takes its first exclusive path and draws only this screen over a
// blurred copy of the scene ("@death-scene").
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "net/item_record.hpp"
#include "rules/items.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::hud {

// An unanswered request counts as lost after this long.
inline constexpr float kRevivePendingTimeout = 8.0f;
inline constexpr float kReviveWaitPlain = 4.0f;
inline constexpr float kReviveWaitBattle = 10.0f;
inline constexpr float kZurodivReviveLimit = 15.0f;
inline constexpr float kBattleReviveLimit = 10.0f;
// The rosary: its equipment slot, the item kind code and the usage byte that
// makes it unusable.
inline constexpr std::size_t kRosarySlot = 17;
inline constexpr std::uint32_t kRosaryKind = 11;
inline constexpr std::uint8_t kItemNotUsable = 2;
// A battlefield phase from which the battle runs.
inline constexpr std::uint8_t kBattleRunningPhase = 2;

inline constexpr std::string_view kReviveTimedOut = "Couldn't revive. Try again";
inline constexpr std::string_view kFallenTitle = "You have fallen";
inline constexpr std::string_view kRespawningTitle = "Respawning\u2026";
inline constexpr std::string_view kRevivingStatus = "Reviving\u2026";
inline constexpr std::string_view kReviveAtRespawnLabel = "Revive at respawn point";
inline constexpr std::string_view kUseRosaryLabel = "Use Rosary";
inline constexpr std::string_view kNoRosaryLabel = "Rosary not equipped";
inline constexpr std::string_view kReviveTimerFallback = "Revive in %d seconds";
inline constexpr std::string_view kDeathSceneSprite = "@death-scene";

// The death state kept in the game state, lent field by field.
struct DeathFields {
    float& since_death;
    float& cooldown;
    std::uint32_t& pending;
    float& pending_age;
    std::string& result;
    float& auto_timer;
    bool& plain_request;
};

// What the battlefield owner reports while the character is on a battlefield.
struct BattlefieldStatus {
    std::uint8_t school_wars = 0;
    std::uint8_t capture_flag = 0;
    std::uint8_t zurodiv = 0;
    std::uint8_t school_wars_phase = 0;
    std::uint8_t capture_flag_phase = 0;
    std::uint8_t zurodiv_phase = 0;
    std::uint32_t character_number = 0;  // the character's database number
};
// The battlefield owner registers it; unregistered (or none reported) there is no battlefield.
using BattlefieldProvider = std::function<std::optional<BattlefieldStatus>()>;

bool battlefield_running(const std::optional<BattlefieldStatus>& b);
// The automatic-revive limit; none outside a running battlefield.
std::optional<float> auto_revive_limit(const std::optional<BattlefieldStatus>& b);
// The battlefield respawn request of the first battle that runs; whether one went out.
bool request_battlefield_respawn(net::NetSession& session, const std::optional<BattlefieldStatus>& b);

// The rosary test: slot 17 holds an item of kind 11 whose usage byte is not 2.
bool rosary_worn(std::span<const net::ItemRecord> equipment, const rules::ItemTable& items);

struct DeathEnv {
    DeathFields fields;
    bool offline = false;
    std::optional<BattlefieldStatus> battlefield{};
    bool rosary = false;
    net::NetSession* session = nullptr;
    std::function<void()> cancel_gestures{};  // the first frame of a death
    std::function<void()> revive_locally{};   // offline: full pools at the own position
};

// The wait before the buttons work and what is left of it.
float revive_wait_seconds(const std::optional<BattlefieldStatus>& b);
float revive_remaining(const DeathEnv& env);

struct DeathButtons {
    float panel_width = 0;
    ui::UiRect respawn;  // A
    ui::UiRect rosary;   // B
};
DeathButtons death_buttons(std::uint32_t w, std::uint32_t h);

// One frame of the logic; the input is read through the active pointer.
void run_death_logic(DeathEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);

// What the drawing reads besides the logic's record.
struct DeathLook {
    ui::FontCell* fonts = nullptr;
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
};
void draw_death_screen(ui::UiDrawList& list, const DeathEnv& env, const DeathLook& look, std::uint32_t w,
                       std::uint32_t h);

}  // namespace vanto::hud
