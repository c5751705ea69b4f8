#pragma once
// What the own character's automation keeps between frames: the automatic
// hunt, the standalone automatic potion's cooldowns, the shortcut request
// waiting for the server, the bag item held on the pointer, and the own pet's
// requests, following and pick-up. The game state holds one of each; the
// steps that change them live in auto_hunt, auto_potion and the pet folder.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/input_state.hpp"
#include "game/tick_state.hpp"
#include "math/math.hpp"

namespace vanto::game {

// One monster the hunt gave up on, and for how much longer.
struct HuntSkip {
    std::uint32_t id = 0;
    float seconds = 0;
};

struct AutoHuntState {
    bool on = false;
    math::Vec3 centre;
    float think_timer = 0;
    float pause_timer = 0;
    std::array<float, 3> potion_cooldowns{};  // HP, MP, SP
    float loot_timer = 0;
    float dismount_timer = 0;
    std::uint32_t kills = 0;
    float running_time = 0;
    struct Target {
        bool set = false;
        ActorRef actor;
    } target;
    // Whether the fight gets anywhere: the target's points and where the own
    // character stood when they were last seen to change.
    struct Progress {
        bool set = false;
        ActorRef actor;
        std::uint32_t hit_points = 0;
        math::Vec3 position;
        float stuck = 0;
    } progress;
    std::vector<HuntSkip> skipped;
    // Which exit of a safe area the next walk out tries (nearest edge first).
    std::uint32_t exit_attempt = 0;
    // The hunt hunts only this monster class while the filter is on.
    bool class_filter = false;
    std::uint32_t class_id = 0;
    // The hunt's HUD button animation.
    std::uint32_t button_state = 2;  // 0 a press began on AUTO, 1 elsewhere, 2 none
    float button_timer = 0;
    // The hunt's settings window is open, and on it the hunt-radius popup:
    // while both are, the camera and the listener pull back over the hunt area.
    bool window_open = false;
    bool radius_popup_open = false;
    // The window's own state: the tab (0 skills, 1 buffs), the slot picker and
    // the hovered slot, and the last Auto Make message (cleared by any change).
    std::uint8_t tab = 0;
    bool picker_open = false;
    std::size_t picker_slot = 0;
    bool slot_hovered = false;
    std::size_t hovered_slot = 0;
    std::optional<std::string> make_message;
};

// The standalone automatic potion: one cooldown per bar and one shared.
struct AutoPotionCooldowns {
    std::array<float, 3> bars{};
    float shared = 0;
};

// A quick-slot assignment waiting for the server.
inline constexpr std::uint32_t kShortcutNone = 2;
struct PendingShortcut {
    std::uint32_t state = kShortcutNone;  // 0 clearing, 1 assigning, 2 none
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::uint16_t slot = 0;
    std::uint8_t awaiting = 0;  // the item is on its way to the hold slot
    float timer = 0;
};

// The bag item the player picked up in the bag window.
struct HeldBagItem {
    bool held = false;
    std::uint16_t column = 0;
    std::uint16_t row = 0;
    std::uint32_t item_id = 0xFFFFFFFFu;
};

// ---- The own pet ----

// The pet card a request is about: serial 0 matches any card of the item.
struct PetCardRef {
    std::uint64_t serial = 0;
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::uint16_t main = 0;
    std::uint16_t sub = 0;
};

// One bag item: by its handle when it has one, else by its cell.
struct BagItemRef {
    std::uint64_t handle = 0;
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::uint16_t cell_x = 0;
    std::uint16_t cell_y = 0;
    bool matches(std::uint32_t id, std::uint64_t serial, std::uint16_t x, std::uint16_t y) const {
        return id == item_id && (handle != 0 ? serial == handle : (x == cell_x && y == cell_y));
    }
};

struct PetUpgradeRequest {
    RequestClock clock;
    PetCardRef card;  // the Dual Skill Card: its cell in main and sub
    std::uint32_t card_id = 0;  // the summoned pet's card
    bool sent = false;
};

struct PetFeedRequest {
    RequestClock clock;
    PetCardRef card;
    // The fed pet card's cell when the food was used, and its pet card id
    // (0: none yet), which finds the card again should it have moved.
    std::uint16_t food_main = 0;
    std::uint16_t food_sub = 0;
    std::uint32_t bag_key = 0;
    std::uint32_t card_id = 0;
    std::uint32_t value = 0;
    bool sent = false;
    std::string pet_name{};  // for the answer's notice
};

// Something lying on the ground that the pet may pick up.
struct PetPickupCandidate {
    std::uint32_t ground_id = 0;
    math::Vec3 position;
    std::uint16_t kind = 3;  // 3 item, 4 money
};

struct PetSkillSlot {
    bool found = false;
    std::uint32_t kind = 0;
};

struct PetActionState {
    PetUpgradeRequest upgrade;
    std::optional<PetFeedRequest> feed;
    RequestClock skill_book_clock;
    std::uint32_t skill_book_skill = 0;
    std::uint16_t skill_book_cell_x = 0;
    std::uint16_t skill_book_cell_y = 0;
    RequestClock summon_clock;
    BagItemRef summon_card;  // the card of the pending summon
    RequestClock last_summon;  // summons are at least 3 s apart
    RequestClock return_clock;
    // The card whose pet is out.
    std::optional<BagItemRef> card_in_use;
    struct ItemRefresh {
        bool due = false;
        PetCardRef card;
    } item_refresh;
    struct Resummon {
        bool wanted = false;
        std::uint32_t map_loads = 0;  // the map-load count it waits for (the card is the card in use)
    } resummon;
    float follow_elapsed = 0;
    struct Pickup {
        bool active = false;
        std::uint8_t list = 0;  // 0 skill slot A, 1 slot B
        PetPickupCandidate candidate;
        float elapsed = 0;
    } pickup;
    std::array<std::vector<PetPickupCandidate>, 2> pickup_lists;
    std::array<float, 2> pickup_countdowns{};
    std::array<PetSkillSlot, 2> skill_slots{};
    float potion_cooldown = 0;
    std::map<std::uint32_t, float> potion_item_cooldowns;
};

}  // namespace vanto::game
