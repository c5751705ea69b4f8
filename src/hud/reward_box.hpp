#pragma once
// The reward box: the window a reward box item opens, where the player picks
// `required` of the offered rewards and claims them. Its state is owned here;
// the items subsystem opens it (`RewardBox::open`) and draws it from the same
// geometry (`reward_box_layout`). While open it owns the screen: the frame's
// input step runs it and then ends on its exclusive path.
//
// Online the claim goes to the server (`send_slot_flags`); offline the box is
// opened here on the bag through the bag interface the items subsystem
// implements.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "net/item_record.hpp"
#include "net/item_wire.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::hud {

inline constexpr std::size_t kRewardChoices = net::kSlotFlagCount;
inline constexpr std::string_view kRewardBoxMoved = "The reward box moved. Use it again from its new slot";
inline constexpr std::string_view kRewardBagFull = "Free up space in your inventory";
inline constexpr std::string_view kRewardSwapHint = "Tap a selected reward to swap it";
inline constexpr std::string_view kRewardBoxOpened = "Reward box opened";
// The window's largest size and the grid's limits.
inline constexpr float kRewardBoxMaxWidth = 920.0f;
inline constexpr float kRewardBoxMaxHeight = 640.0f;
inline constexpr std::uint32_t kRewardBoxMaxRows = 7;

struct RewardEntry {
    std::uint64_t choice = 0;  // the chosen flag it selects; below kRewardChoices
    std::uint32_t item_id = 0;
    std::uint32_t count = 0;
};

struct RewardBoxState {
    std::vector<RewardEntry> entries;
    std::string_view status;  // empty, kRewardSwapHint or kRewardBagFull
    net::ItemRecord box_item;
    std::uint16_t cell_x = 0, cell_y = 0;
    std::uint64_t required = 0;
    std::uint64_t page = 0;
    std::array<std::uint8_t, kRewardChoices> chosen{};
};

struct RewardBoxLayout {
    ui::UiRect window;
    std::uint32_t rows = 1, columns = 1, page_size = 1;
    float cell_width = 0, row_height = 0;
    ui::UiRect close, previous, next, claim;
    // Cell k of a page (k from 0).
    ui::UiRect cell(std::uint32_t k) const;
};
RewardBoxLayout reward_box_layout(std::uint32_t w, std::uint32_t h);

// The bag as the items subsystem keeps it.
class RewardBag {
public:
    virtual ~RewardBag() = default;
    virtual const net::ItemRecord* item_at(std::uint16_t x, std::uint16_t y) const = 0;
    // One item off the stack at the cell (the whole item when it is the last).
    virtual void consume_bag_item(std::uint16_t x, std::uint16_t y) = 0;
    // The bag's free-room search: `n` free cells in the order the rewards
    // take them; none when the bag has not that much room.
    virtual std::optional<std::vector<std::array<std::uint16_t, 2>>> free_cells(std::uint64_t n) const = 0;
    virtual void append(net::ItemRecord item) = 0;
};

// What the box's step is lent.
struct RewardBoxEnv {
    net::NetSession* session = nullptr;
    RewardBag* bag = nullptr;
    std::function<void(std::string_view text, bool alert)> notice;
    bool offline = false;
    platform::SteadyClock::time_point now{};
};

class RewardBox {
public:
    // The items subsystem's opening call, when a reward box item is used.
    void open(RewardBoxState state) { state_ = std::move(state); }
    bool is_open() const { return state_.has_value(); }
    const std::optional<RewardBoxState>& state() const { return state_; }
    // The frame's step: the box takes every input while it is open.
    bool handle_input(const RewardBoxEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h);
    // When the last claim went out online (the items' pending-request timer reads it).
    std::optional<platform::SteadyClock::time_point> request_time;

private:
    // The claim; true when the window closes.
    bool claim(const RewardBoxEnv& env, RewardBoxState& s);
    std::optional<RewardBoxState> state_;
};

}  // namespace vanto::hud
