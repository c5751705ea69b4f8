#pragma once
// The quest window ("QUESTS"): the player's journal of quests in progress and
// finished ones, the selected quest's steps, objectives, time limit, story and
// rewards, and the actions on a quest in progress (track, give up in two
// taps, claim the rewards). Immediate-mode: only this record lives between
// frames; the quest book is the quest messages' own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/quest_book.hpp"
#include "hud/key_input.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::quest {

// The quest requests of the window (game messages 2892 + code, u32 quest id).
inline constexpr std::uint32_t kQuestViewedCode = 668;
inline constexpr std::uint32_t kQuestGiveUpCode = 651;
inline constexpr std::uint32_t kQuestClaimCode = 674;
// Bit 0 of the progress record's flags word (value_a): the quest is new.
inline constexpr std::uint32_t kQuestNewMark = 0x01;
// The quest key: T, as the key bindings leave it.
inline constexpr std::uint8_t kQuestKey = 0x14;

enum class QuestDragArea : std::uint8_t { none, list, detail };

struct QuestWindowState {
    bool open = false;
    std::uint8_t tab = 0;  // 0 in progress, 1 completed
    bool confirm_give_up = false;
    std::optional<std::uint32_t> selected;
    float list_scroll = 0;
    float detail_scroll = 0;
    std::optional<ui::UiPoint> press;
    QuestDragArea drag = QuestDragArea::none;
    float drag_press_y = 0;
    float drag_start = 0;
    bool dragging = false;
};

// What the window reads besides the quest book.
struct QuestWindowView {
    const game::QuestBook& book;
    const rules::ItemTable* items = nullptr;
    const rules::SkillTable* skills = nullptr;
};

// Opens the window on the quest to show: the selection while it is still in
// progress, else the tracked quest, else the lowest quest in progress.
void open_quest_window(QuestWindowState& w, const game::QuestBook& book);

// The current tab's quest ids in display order (in progress ascending,
// finished descending).
std::vector<std::uint32_t> list_quest_ids(const QuestWindowState& w, const game::QuestBook& book);

// What a frame's clicks ask of automatic questing: its button was clicked
// on a quest, or a quest was given up.
struct QuestWindowOutcome {
    std::optional<std::uint32_t> auto_button;
    std::optional<std::uint32_t> given_up;
};

// One frame of the window's pointer input (the quest key is the frame step's).
// Sends 668, 651 and 674 on the field connection. True when the window took
// the pointer.
bool handle_quest_window_input(QuestWindowState& w, game::QuestBook& book, net::NetSession& session,
                               const ui::FrameInput& in, std::uint32_t width, std::uint32_t height, bool touch,
                               bool own_dead, QuestWindowOutcome* outcome = nullptr);

// A 12-byte quest request (game message 2892 + code) with the quest id.
void send_quest_request(net::NetSession& session, std::uint32_t code, std::uint32_t quest_id);

// The window's commands, nothing while it is closed.
void draw_quest_window(const QuestWindowState& w, const QuestWindowView& view, ui::FontCell& fonts,
                       std::uint32_t width, std::uint32_t height, bool touch, ui::UiDrawList& out);

// One line of the detail area, before wrapping.
struct QuestDetailLine {
    std::string text;
    std::uint32_t colour = 0xfff2eee4;
    std::uint32_t size = 0;
    float gap = 0;
    std::uint8_t mark = 2;  // 0 not done, 1 done, 2 none
    bool operator==(const QuestDetailLine&) const = default;
};
// The selected quest's detail lines at the window's text size.
std::vector<QuestDetailLine> quest_detail_lines(const QuestWindowView& view, std::uint32_t quest_id,
                                                std::uint32_t text_size);

}  // namespace vanto::quest
