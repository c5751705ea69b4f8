#include "game/quest_book.hpp"

#include <fmt/format.h>

#include <bit>

#include "data/text.hpp"
#include "platform/log.hpp"

namespace vanto::game {

namespace quest_book_detail {

struct Notice {
    std::string_view key;
    std::string_view text;  // with at most one "%s" for the argument
};

// The template with its first "%s" replaced by the argument.
std::string fill(std::string_view text, std::string_view argument) {
    const std::size_t at = text.find("%s");
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    out += argument;
    out += text.substr(at + 2);
    return out;
}

void post(QuestEventOutlet& outlet, Notice notice, std::string_view argument, bool alert) {
    outlet.push_notice_pair(notice.key, argument, fill(notice.text, argument), alert);
}

Notice start_answer_notice(std::uint32_t result) {
    switch (result) {
        case 2: return {"EMQUEST_START_FB_ALREADY", "This quest is already in progress."};
        case 3: return {"EMQUEST_START_FB_DONAGAIN", "This quest cannot be taken again."};
        case 4: return {"EMQUEST_START_FB_DONREPEAT", "This quest cannot be repeated."};
        case 5: return {"EMQUEST_START_FB_CONDITION", "You don't meet the conditions of this quest."};
        case 6: return {"EMQUEST_START_FB_NEEDMONEY", "You don't have enough gold for this quest."};
        default: return {"EMQUEST_START_FB_FAIL", "The quest could not be started."};
    }
}

struct RewardNotice {
    Notice notice;
    bool alert;
};
RewardNotice reward_notice(std::uint32_t result) {
    switch (result) {
        case 1: return {{"EMQUEST_COMPLETE_FB_OK", "Rewards received: %s"}, false};
        case 2: return {{"EMQUEST_COMPLETE_FB_NOINVEN", "Make room in your inventory to receive the rewards of %s"}, true};
        default: return {{"EMQUEST_COMPLETE_FB_FAIL", "The rewards of %s could not be given."}, true};
    }
}

constexpr Notice kObjectiveDone{"QUEST_STEP_OBJ_COMPLETE", "Complete '%s'"};

// The step the quest stands on: in progress, defined, and its step inside
// the definition's list.
const rules::QuestStep* current_step(const QuestBook& book, std::uint32_t quest_id) {
    auto progress = book.in_progress.find(quest_id);
    if (progress == book.in_progress.end()) return nullptr;
    auto definition = book.definitions.definitions.find(quest_id);
    if (definition == book.definitions.definitions.end()) return nullptr;
    const auto& steps = definition->second.steps;
    if (progress->second.current_step >= steps.size()) return nullptr;
    return &steps[progress->second.current_step];
}

const std::string& objective_text(const rules::QuestStep& step, net::QuestEventKind kind) {
    switch (kind) {
        case net::QuestEventKind::talk_done: return step.talk_text;
        case net::QuestEventKind::monsters: return step.kill_text;
        case net::QuestEventKind::items: return step.items_text;
        default: return step.reach_text;
    }
}

void track_lowest(QuestBook& book) {
    if (book.in_progress.empty())
        book.tracked.reset();
    else
        book.tracked = book.in_progress.begin()->first;
}

void objective(QuestBook& book, const net::QuestEvent& e, QuestEventOutlet& outlet) {
    using K = net::QuestEventKind;
    std::optional<std::string> text;
    auto progress = book.in_progress.find(e.first);
    const bool on_step = progress != book.in_progress.end() && progress->second.current_step == e.second;
    if (const rules::QuestStep* step = current_step(book, e.first); step && on_step) {
        text = objective_text(*step, e.kind);
    }
    if (on_step) {
        auto& state = progress->second.step;
        switch (e.kind) {
            case K::talk_done: state.talk_done = true; break;
            case K::monsters:
                state.monsters_done = e.flag;
                if (e.third != 0) state.kill_count = e.fourth;
                break;
            case K::items: state.items_done = e.flag; break;
            default: state.place_reached = e.flag; break;
        }
    }
    if (e.kind == K::talk_done) {
        if (text) post(outlet, kObjectiveDone, *text, false);
        book.auto_quest_objective = -1;
    } else if (e.flag && text) {
        post(outlet, kObjectiveDone, *text, false);
        book.auto_quest_objective = -1;
    }
}

}  // namespace quest_book_detail

void read_quest_progress(QuestBook& book, QuestProgressList in_progress, QuestProgressList finished) {
    for (const auto& record : in_progress) {
        auto progress = net::read_quest_progress(record);
        if (!progress) {
            log::warn(rules::kQuestLog, "quest progress: {}", progress.error().full());
            continue;
        }
        book.in_progress.insert_or_assign(progress->quest_id, *progress);
    }
    for (const auto& record : finished) {
        if (auto progress = net::read_quest_progress(record)) book.finished.insert_or_assign(progress->quest_id, *progress);
    }
    quest_book_detail::track_lowest(book);
}

QuestBook load_quest_book(const std::filesystem::path& root, const data::DataKeys& keys,
                          QuestProgressList in_progress, QuestProgressList finished) {
    QuestBook book;
    book.definitions = rules::load_quest_definitions(root, keys);
    read_quest_progress(book, in_progress, finished);
    return book;
}

std::string quest_title(const QuestBook& book, std::uint32_t quest_id) {
    auto it = book.definitions.definitions.find(quest_id);
    if (it != book.definitions.definitions.end()) {
        const std::string_view title = data::trim_white_space(it->second.title);
        if (!title.empty()) return std::string(title);
    }
    return fmt::format("Quest {}", quest_id & 0xFFFFu);
}

void handle_quest_event(QuestBook& book, const net::QuestEvent& e, QuestEventOutlet& outlet) {
    using namespace quest_book_detail;
    using K = net::QuestEventKind;
    switch (e.kind) {
        case K::start_answer:
            if (e.first != 0) post(outlet, start_answer_notice(e.first), "", true);
            break;
        case K::started: {
            const std::uint32_t id = e.progress.quest_id;
            book.in_progress.insert_or_assign(id, e.progress);
            // The tracker stays on a quest that is still in progress.
            if (!book.tracked || !book.in_progress.contains(*book.tracked)) book.tracked = id;
            post(outlet, {"QUEST_START", "'%s' quest has started!"}, quest_title(book, id), false);
            break;
        }
        case K::new_step: {
            auto it = book.in_progress.find(e.first);
            if (it == book.in_progress.end()) break;
            it->second.value_a = e.third;
            it->second.current_step = e.second;
            it->second.step = e.step;
            book.auto_quest_objective = -1;
            const rules::QuestStep* step = current_step(book, e.first);
            post(outlet, {"QUEST_STEP", "Topic '%s'"}, step ? std::string_view(step->title) : std::string_view(),
                 false);
            break;
        }
        case K::removed:
            book.in_progress.erase(e.first);
            if (book.auto_quest == e.first) {
                book.auto_quest.reset();
                book.auto_quest_objective = -1;
            }
            if (book.tracked == e.first) track_lowest(book);
            break;
        case K::ended: {
            const std::uint32_t id = e.progress.quest_id;
            book.finished.insert_or_assign(id, e.progress);
            if (e.progress.completed)
                post(outlet, {"QUEST_COMPLETE", "You had successfully completed the '%s' quest!"}, quest_title(book, id),
                     false);
            else
                post(outlet, {"QUEST_FAIL", "Doing '%s' quest failed!"}, quest_title(book, id), true);
            break;
        }
        case K::finished_removed:
            book.finished.erase(e.first);
            break;
        case K::talk_done:
        case K::monsters:
        case K::items:
        case K::place:
            objective(book, e, outlet);
            break;
        case K::seconds_run:
            if (auto it = book.in_progress.find(e.first); it != book.in_progress.end()) {
                it->second.seconds_run = std::bit_cast<float>(e.second);
            }
            break;
        case K::time_over:
            post(outlet, {"QUEST_TIMEOVER", "Time is up: %s"}, quest_title(book, e.first), true);
            break;
        case K::died:
            post(outlet, {"QUEST_NONDIE", "You died during %s"}, quest_title(book, e.first), true);
            break;
        case K::left_area:
            post(outlet, {"QUEST_LEAVEMAP", "You left the quest area: %s"}, quest_title(book, e.first), true);
            break;
        case K::level_reached:
            if (auto it = book.in_progress.find(e.first); it != book.in_progress.end()) {
                it->second.step.level_reached = true;
            }
            break;
        case K::reward: {
            const RewardNotice r = reward_notice(e.second);
            post(outlet, r.notice, quest_title(book, e.first), r.alert);
            break;
        }
        case K::item_picked:
            post(outlet, {"PICKUP_QUESTITEM", "Quest item: %s"}, outlet.item_name_of(e.first), false);
            break;
    }
    outlet.rebuild_npc_quest_options();
}

}  // namespace vanto::game
