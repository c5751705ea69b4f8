#include "preview/battle_pass_fixture.hpp"

#include <algorithm>
#include <vector>

#include "battlepass/battle_pass_window.hpp"
#include "game/battle_pass.hpp"
#include "game/game_state.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "rules/logic.hpp"

namespace vanto::preview {

std::array<net::BattlePassReward, net::kBattlePassDays> battle_pass_preview_rewards(const rules::ItemTable& items) {
    std::vector<std::uint32_t> usable;
    for (const rules::ItemData& item : items)
        if (!item.name.empty() && !item.icon_sheet.empty()) usable.push_back(item.id);
    std::sort(usable.begin(), usable.end());
    std::array<net::BattlePassReward, net::kBattlePassDays> out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::size_t at = kBattlePassFirstRewardAt + kBattlePassRewardStride * k;
        if (at >= usable.size()) break;
        out[k] = {usable[at], kBattlePassPreviewQuantity};
    }
    return out;
}

std::optional<std::uint32_t> longest_named_item(const rules::ItemTable& items) {
    std::optional<std::uint32_t> best;
    std::size_t best_length = 0;
    for (const rules::ItemData& item : items) {
        const std::size_t n = item.name.size();
        if (n < kLongNameMin || n > kLongNameMax || item.icon_sheet.empty() || n < best_length) continue;
        best = item.id;
        best_length = n;
    }
    return best;
}

net::BattlePassRecord battle_pass_preview_record(const rules::ItemTable& items, std::string_view value) {
    net::BattlePassRecord r;
    r.pass_id = "preview";
    r.title = kBattlePassPreviewTitle;
    r.server_time = kBattlePassPreviewNow;
    r.start_time = kBattlePassPreviewStart;
    r.end_time = kBattlePassPreviewEnd;
    r.rewards = battle_pass_preview_rewards(items);
    if (value == "long" || value == "details")
        if (auto id = longest_named_item(items)) r.rewards[kBattlePassPreviewCard].item_id = *id;
    r.claimed_mask = 3;
    r.unlocked_days = 3;
    r.active = true;
    r.enabled = true;
    // Sent unasked and shown at once, as a server's opening record is.
    r.request_id = 0;
    r.show = true;
    return r;
}

Result<void> preview_battle_pass(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || !state->offline) return {};
    auto* pass = state->services.find<game::BattlePassFeature>();
    if (!pass) {
        log_missing_owner(kBattlePassVariable, "battle pass");
        return {};
    }
    const std::string value = preview_variable(kBattlePassVariable).value_or(std::string());
    const rules::ItemTable none;
    const rules::ItemTable& items = state->logic ? state->logic->items : none;
    game::BattlePassState& bp = pass->pass();
    bp.stored.reset();
    bp.status.clear();
    game::handle_battle_pass_reply(bp, battle_pass_preview_record(items, value), state->clock->now());
    bp.status = kBattlePassPreviewStatus;
    bp.window_open = true;
    bp.card_selection.reset();
    auto* window = state->services.find<battlepass::BattlePassWindowFeature>();
    if (!window) {
        log_missing_owner(kBattlePassVariable, "battle pass window");
        return {};
    }
    battlepass::BattlePassView& view = window->view();
    view.selected_day = kBattlePassPreviewCard;
    view.scroll = 0;
    if (value == "details") view.details_open = true;
    else if (value == "long") view.details_open = false;
    return {};
}

}  // namespace vanto::preview
