#pragma once
// The player's quest book: every quest definition, the own progress of the
// quests in progress and finished, the tracked quest, and what the server's
// quest messages do to them. Filled at every entry into the game stage; after
// that only the quest messages and the quest windows change it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "net/quest_wire.hpp"
#include "rules/quest_data.hpp"

namespace vanto::game {

// The two small records the automatic quest routing also holds.
struct QuestRouteFlags {
    bool first = false;
    bool second = false;
    std::uint64_t value = 0;
};
struct QuestRouteMark {
    std::uint16_t value = 0;
    bool flag = false;
};

struct QuestBook {
    std::string status_text;
    rules::QuestDefinitions definitions;  // by quest id, with the load counts
    std::map<std::uint32_t, net::QuestProgress> in_progress;
    std::map<std::uint32_t, net::QuestProgress> finished;
    std::optional<std::uint32_t> tracked;
    std::optional<std::uint32_t> auto_quest;
    std::int32_t auto_quest_objective = -1;  // -1: auto quest chooses its next objective again
    std::shared_ptr<QuestRouteFlags> route_flags = std::make_shared<QuestRouteFlags>();
    std::shared_ptr<QuestRouteMark> route_mark = std::make_shared<QuestRouteMark>();
};

// One progress list of the join record: one progress record per entry.
using QuestProgressList = std::span<const std::vector<std::uint8_t>>;

// Reads both lists into the book (a later record of one id replaces the
// earlier); a bad in-progress record is logged "quest progress: <error>" and
// left out, a bad finished one is left out silently. Then the smallest id in
// progress becomes the tracked quest.
void read_quest_progress(QuestBook& book, QuestProgressList in_progress, QuestProgressList finished);

// The book at game entry: every quest the root's quest list names, translated
// by the quest string table, and the join record's progress.
QuestBook load_quest_book(const std::filesystem::path& root, const data::DataKeys& keys,
                          QuestProgressList in_progress, QuestProgressList finished);

// The quest's trimmed title, or "Quest <low 16 bits>" for a quest not defined
// or whose title is only white space.
std::string quest_title(const QuestBook& book, std::uint32_t quest_id);

// What a quest event reaches outside the book: the HUD notices, the item
// names and the open NPC dialogue.
class QuestEventOutlet {
public:
    virtual ~QuestEventOutlet() = default;
    // Shows `text` and keeps `argument` (or the text when the argument is
    // empty) with `key` in the notice history; alert marks a refusal or failure.
    virtual void push_notice_pair(std::string_view key, std::string_view argument, std::string_view text,
                                  bool alert) = 0;
    // The item's name, empty when it is not known.
    virtual std::string item_name_of(std::uint32_t item_id) = 0;
    // Rebuilds the quest entries of the NPC dialogue when one is open.
    virtual void rebuild_npc_quest_options() = 0;
};

// Applies one quest event to the book and shows its notice.
void handle_quest_event(QuestBook& book, const net::QuestEvent& event, QuestEventOutlet& outlet);

}  // namespace vanto::game
