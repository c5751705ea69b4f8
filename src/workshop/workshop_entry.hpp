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

#include "data/game_text.hpp"
#include "game/stage_feature.hpp"
#include "game/movement.hpp"
#include "inven/inven.hpp"
#include "net/session.hpp"
#include "net/item_record.hpp"
#include "platform/clock.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::workshop {

enum class WorkshopMode : std::uint8_t { ItemRebuild = 0, AttachCostume = 1, ItemEnchant = 2, RemoveCostume = 3, Closed = 255 };

// The window titles of the modes.
std::string_view workshop_title(WorkshopMode mode);

// One bag item by its cell, item id and serial. It is still there when the
// first bag row at its cell holds the same item id and serial; a later row at
// the same cell is never looked at.
struct WorkshopItemRef {
    std::uint64_t serial = 0;
    std::uint32_t item_id = 0;
    std::uint16_t cell_x = 0, cell_y = 0;
    friend bool operator==(const WorkshopItemRef&, const WorkshopItemRef&) = default;
};
WorkshopItemRef item_ref(const net::ItemRecord& item);
// The first bag row at the reference's cell when it still holds the item.
const net::ItemRecord* find_still_there(const game::GameState& state, const WorkshopItemRef& ref);

struct WorkshopSlot {
    bool present = false;
    net::ItemRecord item;
    std::uint32_t item_id = 0;
    std::uint16_t x = 0, y = 0;
    WorkshopItemRef ref() const { return {item.serial, item_id, x, y}; }
};

// The server's limits of one random-option type for the gear.
struct OptionGoal {
    std::uint16_t option_type = 0;
    std::int16_t low = 0, high = 0;
    friend bool operator==(const OptionGoal&, const OptionGoal&) = default;
};
// The stored goals answer: the goals and the item and sequence it named.
struct OptionGoals {
    std::vector<OptionGoal> goals;
    WorkshopItemRef item;
    std::uint32_t seq = 0;
};

inline constexpr std::uint8_t kNoPickerSlot = 0xFF;

// The workshop's record beside what the bag answers keep of it
// (inven::WorkshopAnswers): the gear, the locks, the options snapshot, the
// request in flight and the status line live there. Names: docs/workshop.md.
struct WorkshopState {
    WorkshopMode mode = WorkshopMode::Closed;
    std::uint8_t opened_by_card = 0;  // 1 a bag card, 0 an NPC, 0xFF a rebuild card awaiting its answer
    std::uint8_t eraser_variant = 0;  // tab 3: 1 takes the costume off (type 23), 0 washes the look off
    std::uint32_t npc_id = 0;         // 0 for a card
    WorkshopSlot first, rebuild_card;  // the material; the Seal Card
    std::uint8_t picker_slot = kNoPickerSlot;
    std::uint64_t list_page = 0;
    std::optional<std::int64_t> rebuild_fee;
    bool gold_confirmed = false;
    bool rando_card_accepted = false;
    bool rebuilt_once = false;  // later rebuilds need no confirmation
    std::optional<net::ItemRecord> rebuilt_item;
    std::optional<std::uint32_t> confirm_kind;  // the dialog: 2 the tab's action, 6 restore
    // The stat guide and the option goals.
    std::optional<WorkshopItemRef> goals_item;
    std::optional<OptionGoals> goals;
    std::optional<platform::SteadyClock::time_point> goals_requested_at;
    std::uint32_t goals_request_seq = 0;
    std::uint64_t guide_page = 0;
    bool guide_open = false;
    bool guide_press_hit = false;
    std::uint64_t guide_press_button = 0;  // 0 Stat guide, 1 close, 2 Previous, 3 Next
    // The forge's: the grade before the enchant (its start, outcome, kind and
    // new grade are the answers' enchant fields) and the necklace being put on.
    std::uint8_t grade_before = 0;
    WorkshopItemRef necklace;
    std::optional<platform::SteadyClock::time_point> necklace_equip_started_at;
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

// The action kinds of 3917 and of start_workshop_action.
inline constexpr std::uint32_t kRebuildAfterCard = 1, kWorkshopAction = 2, kRebuildClosed = 5, kRestorePrevious = 6;

// The request in flight (inven::WorkshopAnswers::request_kind while request_at is set).
enum class WorkshopActionState : std::uint8_t {
    RandoCardSent = 0,
    GearSent = 1,
    SealCardSent = 2,
    FeeKnown = 3,
    GoldSent = 4,
    PickupSent = 5,
    ActionSent = 6,
    ResultReceived = 7,
    RebuildSent = 8,
};

// What the workshop owns: its record, what the bag answers keep of it, and
// the reset steps later parts of the workshop add (each clears what it keeps).
class Workshop {
public:
    WorkshopState& state() { return state_; }
    const WorkshopState& state() const { return state_; }
    inven::WorkshopAnswers& answers() { return answers_; }
    const inven::WorkshopAnswers& answers() const { return answers_; }
    void add_reset_step(std::function<void(WorkshopState&)> step) { resets_.push_back(std::move(step)); }

    // Opens ITEM REBUILD on the NPC (0 for a card), closing the NPC service
    // window and ending the own pending action.
    void reset_workshop_state(game::GameState& state, net::NetSession& session, std::uint32_t npc_id);
    // A card used from the bag at (x, y); silent when the bag may not be used,
    // the workshop is open or the cell is empty.
    void begin_workshop_card(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                             std::uint32_t item_type);
    // The closed values: every selection, list, clock, flag and text gone; the
    // 3496 mark ends with them.
    void close(game::GameState& state);

    // The request in flight, if any.
    bool in_flight() const { return answers_.request_at.has_value(); }
    WorkshopActionState action_state() const { return static_cast<WorkshopActionState>(answers_.request_kind); }
    void start_request(WorkshopActionState kind, platform::SteadyClock::time_point now);
    void end_request() { answers_.request_at.reset(); }
    // The chosen gear (the answers keep its cell, id and serial).
    std::optional<WorkshopItemRef> gear() const;
    void set_gear(const std::optional<WorkshopItemRef>& gear);
    // The Seal Card chosen (or none) with the lock count its item data gives.
    void set_seal_card(game::GameState& state, const std::optional<WorkshopSlot>& card);

private:
    void clear(std::uint32_t npc_id);

    WorkshopState state_;
    inven::WorkshopAnswers answers_;
    std::vector<std::function<void(WorkshopState&)>> resets_;
};

// The workshop as a feature of the game stage: it offers the bag's card
// entry (inven::TravelItemUse), the Workshop, what the bag answers keep of it
// and the shown option values; registers its rows, the frame's workshop steps,
// its exclusive path and gate entry, and "Item rebuild" in the NPC menu. The
// common window close, a lost connection and leaving close it.
class WorkshopFeature final : public game::StageFeature,
                              public inven::TravelItemUse,
                              public game::GameWindows,
                              public game::RandomOptionValues {
public:
    explicit WorkshopFeature(ui::FontCell* fonts = nullptr, const data::GameTextTable* texts = nullptr)
        : fonts_(fonts), texts_(texts) {}
    std::string_view name() const override { return "workshop"; }
    void attach(game::StageHost& host) override;
    void link(game::StageHost& host) override;
    void connection_lost(game::GameState& state) override { workshop_.close(state); }
    void leaving(game::GameState& state) override { workshop_.close(state); }
    void use_travel_item(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                         std::uint32_t item_type) override {
        workshop_.begin_workshop_card(state, session, x, y, item_type);
    }
    void close_game_windows(game::GameState& state) override { workshop_.close(state); }
    void reset_death_screen(game::GameState&) override {}
    float random_option_display_value(std::uint8_t kind, std::int16_t value) const override;
    bool random_option_is_percent(std::uint8_t kind) const override;
    Workshop& workshop() { return workshop_; }

private:
    Workshop workshop_;
    std::vector<const net::ItemRecord*> candidates_;  // the window's list, kept between frames
    ui::FontCell* fonts_ = nullptr;
    const data::GameTextTable* texts_ = nullptr;
};

}  // namespace vanto::workshop
