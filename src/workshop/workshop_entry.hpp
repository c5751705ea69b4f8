#pragma once
// The workshop's entry points: the "Item rebuild" service of an NPC and the
// cards used from the bag. Each resets the workshop's record, chooses its
// mode and puts the card that opened it in its slot; the workshop window
// takes over from there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/feature.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "platform/clock.hpp"

namespace vanto::workshop {

enum class WorkshopMode : std::uint8_t { ItemRebuild = 0, AttachCostume = 1, ItemEnchant = 2, RemoveCostume = 3, Closed = 255 };

// The window titles of the modes.
std::string_view workshop_title(WorkshopMode mode);

struct WorkshopSlot {
    bool present = false;
    net::ItemRecord item;
    std::uint32_t item_id = 0;
    std::uint16_t x = 0, y = 0;
};

struct WorkshopState {
    WorkshopMode mode = WorkshopMode::Closed;
    std::uint8_t opened_by_card = 0;  // 1 a bag card, 0 an NPC, 0xFF a rebuild card awaiting its answer
    std::uint8_t eraser_variant = 0;  // a costume eraser (type 23) opened it
    std::uint32_t npc_id = 0;         // 0 for a card
    WorkshopSlot first, second, rebuild_card;
    std::optional<platform::SteadyClock::time_point> request_since;
    // Set instead of sending when there is no server.
    bool demo_card_placed = false;
    bool demo_answer_due = false;
};

// Card item types the bag hands over.
inline constexpr std::uint32_t kEnchantCardType = 6;
inline constexpr std::uint32_t kCostumeRemoverType = 13;
inline constexpr std::uint32_t kCostumeEraserType = 23;
inline constexpr std::uint32_t kRebuildCardType = 44;
inline constexpr std::uint32_t kRebuildSlotCardType = 84;
inline constexpr std::uint8_t kCostumeAttachableFlag = 0x10;
// The rebuild card's request: u16 bag x, u16 bag y.
inline constexpr std::uint32_t kRebuildCardRequest = 3496;

// What the workshop owns: its record and the reset steps later parts of the
// workshop add (each clears what it keeps).
class Workshop {
public:
    WorkshopState& state() { return state_; }
    const WorkshopState& state() const { return state_; }
    void add_reset_step(std::function<void(WorkshopState&)> step) { resets_.push_back(std::move(step)); }

    // Opens ITEM REBUILD on the NPC (0 for a card), closing the NPC service
    // window and ending the own pending action.
    void reset_workshop_state(game::GameState& state, net::NetSession& session, std::uint32_t npc_id);
    // A card used from the bag at (x, y); silent when the bag may not be used,
    // the workshop is open or the cell is empty.
    void begin_workshop_card(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                             std::uint32_t item_type);

private:
    void clear(std::uint32_t npc_id);

    WorkshopState state_;
    std::vector<std::function<void(WorkshopState&)>> resets_;
};

// The workshop as a feature of the game stage: it offers the bag's card
// entry (inven::TravelItemUse) and the Workshop itself, answers the HUD's
// workshop mode, and registers "Item rebuild" in the NPC menu's table.
class WorkshopFeature final : public game::StageFeature, public inven::TravelItemUse {
public:
    std::string_view name() const override { return "workshop"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void use_travel_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                         std::uint32_t item_type) override {
        workshop_.begin_workshop_card(state, session, x, y, item_type);
    }
    Workshop& workshop() { return workshop_; }

private:
    Workshop workshop_;
};

}  // namespace vanto::workshop
