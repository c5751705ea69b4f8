#include "preview/gm_fixtures.hpp"

#include <fmt/format.h>

#include "chat/chat.hpp"
#include "chat/recent_lines.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "gm/gm.hpp"
#include "quest/auto_quest.hpp"
#include "quest/quest_feature.hpp"
#include "quest/quest_window.hpp"
#include "net/join_wire.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"

namespace vanto::preview {

namespace {
constexpr std::string_view kGmLog = "VantoClient::preview";
}

std::uint32_t gm_visibility_bit(std::string_view value) {
    if (value.find("hidden") != std::string_view::npos) return kHiddenBit;
    if (value.find("half") != std::string_view::npos) return kHalfHiddenBit;
    return 0;
}

Result<void> gm_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kGmVariable);
    if (!state || !value) return {};
    // The account's level as the join record carried it (the made-up one on
    // the page "game"); kept on this side only.
    if (state->own_info) state->own_info->user_level = kPreviewUserLevel;
    if (auto* gm = state->services.find<gm::GmTools>()) {
        gm::GmWindowState& w = gm->window_state();
        w.window_open = *value == "help" || *value == "window";
        w.all_commands = *value == "help";
    } else {
        log::warn(kGmLog, "{}: the GM feature is not on the stage", kGmVariable);
    }
    state->visibility_word |= gm_visibility_bit(*value);
    return {};
}

Result<void> events_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    hud::ServerEvents& e = state->server_events;
    e.exp_rate = 2.0f;
    e.item_rate = 1.5f;
    e.gold_rate = 3.0f;
    e.power_hour.schedule = 1;
    e.power_hour.active = 1;
    e.power_hour.present = 1;
    e.power_hour.left = 45 * 60 + 12;
    e.power_hour.exp_rate = 2.0f;
    e.power_hour.drop_rate = 1.5f;
    e.speed_mask = 7;
    e.move_bonus = 20;
    e.attack_speed_bonus = 15;
    e.attack_bonus = 10;
    return {};
}

Result<void> admin_message_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state) return {};
    auto* chat = state->services.find<chat::ChatFeature>();
    if (!chat) {
        log::warn(kGmLog, "{}: the chat feature is not on the stage", kAdminMessageVariable);
        return {};
    }
    for (std::string_view text : kAdminNotices)
        chat::update_chat_widget(chat->admin_lines(), fmt::format("[{}]{}", kAdminSender, text), *state->clock);
    return {};
}

net::QuestProgress preview_quest_progress(const rules::QuestDefinition& quest, std::size_t s) {
    net::QuestProgress p;
    p.quest_id = quest.id;
    p.current_step = static_cast<std::uint32_t>(s);
    if (s >= quest.steps.size()) return p;
    const rules::QuestStep& step = quest.steps[s];
    p.step.kill_count = step.kill_count >> 1;
    p.step.talk_done = step.talk_npc == 0xFFFFFFFFu;
    p.step.items_done = step.quest_items.empty();
    p.step.monsters_done = step.kill_crow == 0xFFFFFFFFu;
    p.step.place_reached = step.reach_map == 0xFFFFFFFFu;
    p.step.defend_done = step.defend_id == 0xFFFFFFFFu;
    p.step.level_reached = true;
    return p;
}

Result<void> quest_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kQuestVariable);
    if (!state || !value) return {};
    game::QuestBook& book = state->quests;
    std::vector<std::uint32_t> ids;  // the map keeps them ascending
    for (const auto& [id, quest] : book.definitions.definitions)
        if (quest.steps.size() >= 3) ids.push_back(id);
    for (std::size_t p = 0; p < std::min<std::size_t>(ids.size(), 3); ++p) {
        const rules::QuestDefinition& quest = book.definitions.definitions.at(ids[p]);
        book.in_progress[ids[p]] = preview_quest_progress(quest, std::min(p, quest.steps.size() - 1));
    }
    if (ids.size() >= 4) {
        net::QuestProgress done;
        done.quest_id = ids[3];
        done.completed = true;
        book.finished[ids[3]] = done;
    }
    book.tracked = book.in_progress.empty() ? std::nullopt : std::optional<std::uint32_t>(book.in_progress.begin()->first);
    auto* quests = state->services.find<quest::QuestFeature>();
    if (*value == "auto") {
        book.auto_quest = book.tracked;
        book.status_text = std::string(kAutoQuestStatus);
    } else if (*value == "done" || *value == "window") {
        if (!quests) return {};
        quest::open_quest_window(quests->journal(), book);
        if (*value == "done") {
            quests->journal().tab = 1;
            quests->journal().selected.reset();
        }
    } else if (*value == "autorun") {
        if (quests && book.tracked) quest::begin_auto_quest(quests->auto_quest(), *state, *book.tracked);
    } else if (*value == "banner") {
        game::push_notice_line(state->chat, std::string(kBossBanner), true, state->clock->now());
    }
    return {};
}

}  // namespace vanto::preview
