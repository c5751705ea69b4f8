#pragma once
// The pointer and touch input on the 3-D world: choosing a target, using the
// selected skill on it or on a ground point, attacking, talking to NPCs,
// walking to a clicked or held point and picking up what lies on the ground,
// with Space as the loot key. Windows and the HUD get the input first; when
// one of them took the pointer the world reacts only where said.
#include <array>
#include <cstdint>
#include <optional>

#include "game/input_state.hpp"
#include "land/ground.hpp"
#include "math/math.hpp"
#include "net/session.hpp"
#include "render/camera.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {

struct FieldPlayer;
struct GameState;

// Scan code of the loot key.
inline constexpr std::size_t kLootKey = 0x39;  // Space
// A held left button walks again after this long.
inline constexpr float kHoldMoveInterval = 0.3f;
// A touch that travelled farther (|dx| + |dy|) between press and release is no tap.
inline constexpr std::int32_t kTapSlop = 18;
// Items are picked up from this far beyond the own body radius.
inline constexpr std::uint16_t kPickupReach = 21;
// NPCs are talked to from their radius + the own radius + this, with a little slack.
inline constexpr std::uint16_t kTalkReach = 30;
inline constexpr float kTalkSlack = 2.0f;

// An actor's picking box: the model's box times its size at the actor's
// position, corners ordered; none without a loaded model.
struct ActorBox {
    math::Vec3 lo;
    math::Vec3 hi;
};
std::optional<ActorBox> actor_box(const FieldPlayer& a);
// Slab test: the entry distance along the ray (at least 0), or none.
std::optional<float> ray_entry(const land::PickRay& ray, const ActorBox& b);
// How far along the camera ray an actor may be picked: the near reach, the
// far one of the unlimited view or the view distance the player set, each
// with a little slack.
inline constexpr float kPickReachNear = 1080.0f;
inline constexpr float kPickReachFar = 2180.0f;
inline constexpr float kPickReachSlack = 20.0f;
float pick_reach(const GameState& state);
// The screen test of a box the ray missed: the picture of its corners on a
// width x height view and the gap from the point (x, y) to it (0 inside).
// Within `tolerance` the score is the distance to the picture's centre plus
// kPickScoreGapWeight times the gap; none beyond it, and none for a box
// partly behind the camera.
inline constexpr float kPickScoreGapWeight = 1000.0f;
inline constexpr float kPickMinW = 0.001f;
std::optional<float> screen_pick_score(const ActorBox& box, const math::Mat4& view_projection, float width,
                                       float height, float x, float y, float tolerance);

// The camera as the world scene draws it: the own character followed, the
// eye kept above the walkable ground under it (land::query_ground_height).
render::CameraInputs game_camera_inputs(const GameState& state);
// The ray of the game camera through a screen point of a width x height view.
land::PickRay camera_pick_ray(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height);

// What the skill about to be used asks of a pick.
struct PickFilter {
    bool by_side = false;  // the skill was found: only actors it may act on
    std::uint32_t side = 0;
    bool include_own = true;
};

// Selects the actor (flags 1 only when it exists and lives), or clears the
// selection without one.
void set_current_target(GameState& state, std::optional<ActorRef> pick);
// Picks up an item, or money when the id has the top bit; walks to it first
// when it lies out of reach. Nothing for one already asked for.
void pick_up_ground_item(GameState& state, net::NetSession& session, std::uint32_t id);
// What the own character was about to do ends: the attack goes idle, the
// queued cast and the pick-up walk are dropped, and on the touch layout the
// walk stops. Run before a talk, when a conversation opens and when a card
// opens the workshop.
void reset_own_pending_action(GameState& state, net::NetSession& session);
// Talks to an NPC (or a monster of an interaction class), walking up to it first.
void talk_to_actor(GameState& state, net::NetSession& session, std::uint32_t id, std::uint16_t kind);
// The loot key: the nearest item or money within reach is walked to and
// picked up. Nothing while the own character is busy; drops already asked
// for, and Destiny Boxes while their pickup is off, are passed over; money
// wins only when strictly nearer than the nearest item.
inline constexpr float kLootReach = 83.33333f;  // the f32 nearest to 250/3
inline constexpr std::uint32_t kLootDestinyBoxType = 26;
void loot_nearest_item(GameState& state, net::NetSession& session);

// The in-game step's world input (its right-button part, the loot key, then
// the left button and touch).
void run_world_input(GameState& state, net::NetSession& session, const ui::FrameInput& input, std::int32_t width,
                     std::int32_t height, bool interface_took_pointer);

// -- Neighbours behind narrow interfaces, each offered by its owner on the
// stage's services (state.services) and kept alive while offered.

// Screen picking (the skills feature's). None offered: the built-in pickers
// below answer.
class WorldPicker {
public:
    virtual ~WorldPicker() = default;
    virtual std::optional<ActorRef> pick_actor_at(const GameState& state, std::int32_t x, std::int32_t y,
                                                  std::int32_t width, std::int32_t height,
                                                  const PickFilter& filter) const = 0;
    // pick_ground_drop_at in the skills' screen picking; money with the top bit.
    virtual std::optional<std::uint32_t> pick_ground_item_at(const GameState& state, std::int32_t x, std::int32_t y,
                                                             std::int32_t width, std::int32_t height) const = 0;
};
std::optional<ActorRef> pick_actor_at(const GameState& state, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, const PickFilter& filter);
std::optional<std::uint32_t> pick_ground_item_at(const GameState& state, std::int32_t x, std::int32_t y,
                                                 std::int32_t width, std::int32_t height);

// The built-in actor pick: the camera ray against the actors' model boxes
// (nearest entry first), else the boxes' screen rectangles within a tolerance.
std::optional<ActorRef> pick_actor_by_boxes(const GameState& state, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height, const PickFilter& filter);
// The built-in ground pick: the item or heap drawn nearest the point, within
// 22 pixels (items win ties).
std::optional<std::uint32_t> pick_ground_drop_near(const GameState& state, std::int32_t x, std::int32_t y,
                                                   std::int32_t width, std::int32_t height);
inline constexpr float kDropPickRadius2 = 484.0f;  // 22 pixels
inline constexpr float kActorPickTolerance = 18.0f;  // pixels at 720 lines

// Using the selected skill (the skills feature's). None offered: nothing is
// used and nothing cools down.
class SkillUse {
public:
    virtual ~SkillUse() = default;
    // The target and an optional ground position; true when the request went out.
    virtual bool try_use_skill(GameState& state, net::NetSession& session, ActorRef target,
                               std::optional<math::Vec3> position) = 0;
    virtual bool selected_skill_cooling_down(const GameState& state) const = 0;
    // A tap on the touch layout (the touch skill controls).
    virtual void press_touch_skill(GameState& state, net::NetSession& session, std::array<std::int32_t, 2> at) = 0;
};

// The NPC talk (the quests feature's run_npc_talk_action): continues the talk
// with the interaction target.
class NpcTalk {
public:
    virtual ~NpcTalk() = default;
    virtual void run_npc_talk_action(GameState& state, net::NetSession& session) = 0;
};

// Windows that hold the player (the HUD's): the modal windows that stop the
// loot key.
class HudBlockers {
public:
    virtual ~HudBlockers() = default;
    virtual bool exclusive_window_open(const GameState& state) const = 0;
};
// What asks the player for an answer: a trade, party or duel request's
// prompt, or a trade's confirmation that the server has yet to give. While
// one shows, no talk starts, no potion is drunk, the quick-slot keys rest and
// the automatic hunt decides nothing. Each owner joins with what it shows
// (a signal several owners answer); none joined: nothing is showing.
class RequestPrompts {
public:
    virtual ~RequestPrompts() = default;
    virtual bool request_prompt_showing(const GameState& state) const = 0;
};
// The NPC shop's walk to a shop NPC, which a new talk drops (the shops').
class ShopApproach {
public:
    virtual ~ShopApproach() = default;
    virtual void drop_shop_approach(GameState& state) = 0;
};
// The HUD blockers' answer (none offered: nothing is open).
bool exclusive_window_open(const GameState& state);
// Whether any joined owner shows a request prompt.
bool request_dialog_open(const GameState& state);
// The stage's skill use; false while none is offered.
bool try_use_skill(GameState& state, net::NetSession& session, ActorRef target, std::optional<math::Vec3> position);

}  // namespace vanto::game
