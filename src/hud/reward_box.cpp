#include "hud/reward_box.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/input_gate.hpp"

namespace vanto::hud {

namespace reward_detail {
constexpr float kButton = 44.0f;

std::uint64_t chosen_count(const RewardBoxState& s) {
    return static_cast<std::uint64_t>(std::count_if(s.chosen.begin(), s.chosen.end(), [](std::uint8_t c) { return c != 0; }));
}
std::uint64_t last_page(const RewardBoxState& s, std::uint32_t page_size) {
    if (s.entries.empty()) return s.page;  // an empty list keeps the page as stored
    return (s.entries.size() + page_size - 1) / page_size - 1;
}
}  // namespace reward_detail

ui::UiRect RewardBoxLayout::cell(std::uint32_t k) const {
    const float column = static_cast<float>(k % columns), row = static_cast<float>(k / columns);
    return ui::UiRect::from_xywh(window.left + 12.0f + column * cell_width, window.top + 86.0f + row * row_height,
                                 cell_width - 6.0f, row_height - 6.0f);
}

RewardBoxLayout reward_box_layout(std::uint32_t w, std::uint32_t h) {
    using reward_detail::kButton;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    RewardBoxLayout l;
    const float ww = std::clamp(W - 20.0f, 1.0f, kRewardBoxMaxWidth);
    const float wh = std::clamp(H - 20.0f, 1.0f, kRewardBoxMaxHeight);
    l.window = ui::UiRect::from_xywh((W - ww) / 2.0f, (H - wh) / 2.0f, ww, wh);
    const float grid = wh - 166.0f;
    const float rows = std::max(grid, 0.0f) / 62.0f;
    l.rows = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::floor(rows)), kRewardBoxMaxRows);
    if (l.rows == 0) l.rows = 1;
    l.columns = ww >= 560.0f ? 2 : 1;
    l.page_size = l.rows * l.columns;
    l.cell_width = (ww - 24.0f) / static_cast<float>(l.columns);
    l.row_height = std::clamp(grid / static_cast<float>(l.rows), 28.0f, 70.0f);
    const float left = l.window.left, top = l.window.top;
    l.close = ui::UiRect::from_xywh(left + ww - 53.0f, top + 6.0f, kButton, kButton);
    l.previous = ui::UiRect::from_xywh(left + 12.0f, top + wh - 57.0f, kButton, kButton);
    l.next = ui::UiRect::from_xywh(left + 62.0f, top + wh - 57.0f, kButton, kButton);
    l.claim = ui::UiRect::from_xywh(left + 119.0f, top + wh - 57.0f, std::max(ww - 131.0f, 1.0f), kButton);
    return l;
}

bool RewardBox::claim(const RewardBoxEnv& env, RewardBoxState& s) {
    if (reward_detail::chosen_count(s) != s.required) return false;
    if (!env.offline) {
        if (env.session) net::send_slot_flags(*env.session, s.cell_x, s.cell_y, s.chosen);
        request_time = env.now;
        return true;
    }
    if (!env.bag) return false;
    RewardBag& bag = *env.bag;
    // The room is found before the box goes, so a full bag keeps the box.
    const auto cells = bag.free_cells(s.required);
    if (!cells || cells->size() < s.required) {
        s.status = kRewardBagFull;
        return false;
    }
    bag.consume_bag_item(s.cell_x, s.cell_y);
    std::size_t next = 0;
    for (const RewardEntry& e : s.entries) {
        if (e.choice >= kRewardChoices || s.chosen[e.choice] == 0 || next >= cells->size()) continue;
        net::ItemRecord item{};
        item.item_id = e.item_id;
        item.costume_id = net::kNoItem;
        item.count = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(e.count, 1, 0xFFFF));
        item.cell_x = (*cells)[next][0];
        item.cell_y = (*cells)[next][1];
        ++next;
        bag.append(item);
    }
    if (env.notice) env.notice(kRewardBoxOpened, false);
    return true;
}

bool RewardBox::handle_input(const RewardBoxEnv& env, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    using namespace reward_detail;
    if (!state_) return false;
    // Out of the record for the step; back only while the window stays open.
    RewardBoxState s = std::move(*state_);
    state_.reset();
    const RewardBoxLayout l = reward_box_layout(w, h);
    const bool released = ui::button_released(input.left);
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    if (ui::key_pressed(input, platform::kKeyEscape)) return true;
    if (released && ui::rect_contains_inclusive(l.close, x, y)) return true;
    const net::ItemRecord* box = env.bag ? env.bag->item_at(s.cell_x, s.cell_y) : nullptr;
    if (!box || !(*box == s.box_item)) {
        if (env.notice) env.notice(kRewardBoxMoved, true);
        return true;
    }
    const std::uint64_t last = last_page(s, l.page_size);
    s.page = std::min(s.page, last);
    if (!released) {
        if (input.wheel >= 1 && s.page > 0) --s.page;
        else if (input.wheel < 0 && s.page < last) ++s.page;
        state_ = std::move(s);
        return true;
    }
    if (ui::rect_contains_inclusive(l.previous, x, y)) {
        if (s.page > 0) --s.page;
    } else if (ui::rect_contains_inclusive(l.next, x, y)) {
        if (s.page < last) ++s.page;
    } else if (ui::rect_contains_inclusive(l.claim, x, y)) {
        if (claim(env, s)) return true;
    } else {
        for (std::uint32_t k = 0; k < l.page_size; ++k) {
            if (!ui::rect_contains_inclusive(l.cell(k), x, y)) continue;
            const std::uint64_t index = s.page * l.page_size + k;
            if (index >= s.entries.size()) break;
            const std::uint64_t choice = s.entries[index].choice;
            if (choice >= kRewardChoices) break;  // never chosen, never toggled
            std::uint8_t& flag = s.chosen[choice];
            if (flag != 0) {
                flag = 0;
                s.status = {};
            } else if (chosen_count(s) < s.required) {
                flag = 1;
                s.status = {};
            } else {
                s.status = kRewardSwapHint;
            }
            break;
        }
    }
    state_ = std::move(s);
    return true;
}

}  // namespace vanto::hud
