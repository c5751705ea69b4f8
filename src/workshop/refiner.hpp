#pragma once
// The enchant forge, ITEM ENCHANT of the workshop: its window's rectangles,
// the bag panel's lists and pages, the input while the forge is open, the
// odds the game constants give, the phases of the smith's animation and the
// whole window as one draw list a frame.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"
#include "workshop/workshop_entry.hpp"

namespace vanto::workshop {

struct WorkshopDrawEnv;

struct ForgeLayout {
    ui::UiRect window, preview, protection_row, info_box, enchant_button, back_button, close_button, bag_panel, grid;
    std::uint64_t grid_columns = 4, grid_rows = 1;
    float cell_size = 65;
};
ForgeLayout forge_layout(std::uint32_t width, std::uint32_t height);
// Cell i of the grid (both sides cell_size - 4).
ui::UiRect forge_cell_rect(const ForgeLayout& layout, std::size_t i);
// The first cell in [first, end) that holds the point.
std::optional<std::size_t> forge_cell_at(std::size_t first, std::size_t end, std::int32_t x, std::int32_t y,
                                         const ForgeLayout& layout);
// The bag panel's three list tabs, in order: equipment (slot 1), materials (slot 0), protection (slot 2).
inline constexpr std::array<std::uint8_t, 3> kForgeTabSlots{1, 0, 2};
ui::UiRect forge_tab_rect(const ForgeLayout& layout, std::size_t k);
ui::UiRect forge_previous_rect(const ForgeLayout& layout);
ui::UiRect forge_next_rect(const ForgeLayout& layout);

struct ForgePage {
    std::uint64_t per_page = 1, last = 0, page = 0;
};
ForgePage forge_page(const ForgeLayout& layout, std::size_t count, std::uint64_t list_page);

inline constexpr std::uint32_t kNecklaceType = 43;
inline constexpr std::size_t kNecklaceSlot = 17;
// The bag items one list of the panel offers: necklaces by cell for slot 2,
// the workshop's candidates otherwise (emptied first).
void list_enchant_candidates(const game::GameState& state, const Workshop& shop, std::uint8_t slot,
                             std::vector<const net::ItemRecord*>& out);

// The reveal waits at least this long after the start; the cards fly before
// the smith hammers; the pose and the flash after the reveal.
inline constexpr float kRevealSeconds = 1.9f;
inline constexpr float kGatherSeconds = 0.35f;
inline constexpr float kPoseSeconds = 2.6f;
inline constexpr float kFlashSeconds = 0.8f;
inline constexpr float kSparkSeconds = 0.25f;
inline constexpr float kNecklaceWaitSeconds = 4.0f;
inline constexpr std::string_view kNecklaceFailedText = "Couldn't equip the necklace.";
inline constexpr std::string_view kEnchantUnavailableText = "Enchanting isn't available right now";

enum class ForgePhase : std::uint8_t { Idle, Gathering, Hammering, Result };
// What the clock and the record give this frame.
struct ForgeClock {
    bool animating = false;
    float t = 0;                       // since the start
    std::optional<std::uint8_t> revealed;  // the outcome, once revealed
    float r = 0;                       // since the reveal
    float fly = 0;
    ForgePhase phase = ForgePhase::Idle;
};
ForgeClock forge_clock(const Workshop& shop, platform::SteadyClock::time_point now);

// The chances the game constants give, in percent; none without a chosen
// gear and enchant material or a rate for the grade.
struct EnchantOdds {
    float success = 0, unchanged = 0, reset = 0, destroy = 0;
};
std::optional<EnchantOdds> enchant_odds(const game::GameState& state, const Workshop& shop);
// The worn protection necklace (slot 17, type 43), if any.
const net::ItemRecord* worn_necklace(const game::GameState& state);

// The forge's share of the workshop controller: every path takes the frame.
void update_forge(Workshop& shop, game::GameState& state, net::NetSession& session, const ui::FrameInput& input,
                  std::uint32_t width, std::uint32_t height);
// The necklace being put on: worn, or given up after kNecklaceWaitSeconds.
void run_necklace_wait(Workshop& shop, game::GameState& state);

// Appends the whole forge.
void draw_enchant_forge(ui::UiDrawList& list, const WorkshopDrawEnv& env);

// The offline preview's scene: the lowest-id type-0 item whose option-lock
// capacity is not 0 joins the bag at its first free cell with four random
// options, becomes the gear and the material, four option goals are set and,
// with the goals flag, the stat guide opens. False when not offline, or no
// such item or free cell.
bool setup_enchant_preview(Workshop& shop, game::GameState& state, bool goals_flag);

}  // namespace vanto::workshop
