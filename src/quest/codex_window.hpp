#pragma once
// The codex window: the entries of the chosen effect kind with their five
// requirement slots, the bonus of every completed entry and the overall
// progress, and the confirmation before a bag item is registered. The book
// it shows (entries in progress and completed, the fresh-registration marks
// and the completion highlight) is the codex feature's (game/codex.hpp); the
// window keeps only its own view state.
#include <array>
#include <optional>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "game/bag_list.hpp"
#include "game/reply_records.hpp"
#include "net/item_record.hpp"
#include "rules/codex.hpp"
#include "rules/items.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/list_drag.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;

}

namespace vanto::quest {

inline constexpr std::uint8_t kCodexNoHit = 255;
// Effect kinds 0..10 have names; the type list has "All Types" and those.
inline constexpr std::size_t kCodexKinds = 11;
inline constexpr std::size_t kCodexTypeOptions = kCodexKinds + 1;

// What lies under the pointer (kind: 0 close, 1 type selector, 2 type option,
// 3 tab, 4 row, 5 slot, 6 Yes, 7 No or outside the dialog, 8 the window or
// the dialog off its elements, 255 nothing).
struct CodexHit {
    std::uint8_t kind = kCodexNoHit;
    std::uint8_t tab = 0;
    std::uint64_t index = 0;  // the option (2) or the row (4, 5)
    std::uint64_t slot = 0;   // 5
    friend bool operator==(const CodexHit&, const CodexHit&) = default;
};

struct CodexSlotRef {
    std::uint32_t codex_id = 0;
    std::uint64_t slot = 0;
    friend bool operator==(const CodexSlotRef&, const CodexSlotRef&) = default;
};

struct CodexWindowState {
    bool open = false;
    bool selector_open = false;
    std::uint8_t tab = 0;  // narrow touch layout: 0 the list, 1 the effects
    std::uint64_t type_filter = 0;  // 0 every kind, k kind k - 1
    float scroll = 0.0f;
    std::optional<CodexSlotRef> pending;   // the registration waiting for "Yes"
    std::optional<CodexSlotRef> selected;  // touch: the slot last tapped
    CodexHit pressed;
    float cursor_x = -1.0f, cursor_y = -1.0f;
    ui::ListDrag drag;
    float clock = 0.0f;  // drives the pulse of registrable slots
};

// The bag by item id, for the slot states: the drawing asks for every slot of
// every visible row, so it indexes the bag once a frame instead of walking it
// for each slot. Built again in place, it keeps its room between frames.
class CodexBagIndex {
public:
    void build(const game::BagList& bag);
    // The first item of `bag` (the one it was built from), in bag order, that
    // matches the slot: its id, its larger grade byte and its count exactly.
    const net::ItemRecord* match(const game::BagList& bag, const rules::CodexRequirement& slot) const;

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_id_;  // (item id, bag position), sorted
};

struct CodexDrawScratch {
    CodexBagIndex bag;
    ui::UiDrawList rows;  // the list's rows before they are clipped
};

// What the window reads besides its own state: the book, the tables, the bag.
struct CodexView {
    const game::CodexBook& book;
    const rules::CodexTable& table;
    const rules::CodexAmounts* amounts = nullptr;
    const rules::ItemTable* items = nullptr;
    const game::BagList& bag;
    bool touch = false;
    // The bag's index of this frame; none: the bag is walked.
    const CodexBagIndex* bag_index = nullptr;
};
// The view of the stage's state; none without the codex feature.
std::optional<CodexView> codex_view_of(const game::GameState& state);

// The records of the type filter, in table order.
std::vector<const rules::CodexRecord*> codex_entries_of_type(const CodexWindowState& w, const rules::CodexTable& table);

// 0 registered, 1 registrable (the bag holds the item at that grade and count), 2 missing.
std::uint8_t codex_entry_state(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot);
// The item a slot stands for in icons and tooltips.
net::ItemRecord codex_slot_item(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot);
// A slot is drawn, hit and counted when it names an item the item table knows.
bool codex_slot_valid(const CodexView& v, const rules::CodexRecord& record, std::uint64_t slot);
bool codex_entry_completed(const game::CodexBook& book, std::uint32_t codex_id);
// The first bag item matching the slot (id, larger grade byte, count exactly).
const net::ItemRecord* codex_bag_match(const CodexView& v, const rules::CodexRequirement& slot);

// The eleven bonus sums of the completed entries, by effect kind.
std::array<std::uint64_t, kCodexKinds> codex_totals(const CodexView& v);
// The name of an effect kind; "Codex" above 10.
std::string_view codex_kind_name(std::uint32_t kind);

// The dialog of a pending registration and its two buttons.
struct CodexDialogRects {
    ui::UiRect dialog, title, item_box, yes, no;
    float k = 1.0f;
};
CodexDialogRects codex_dialog_rects(const ui::TwoPaneLayout& l, std::uint32_t w, std::uint32_t h);
// A row's rectangle and its five slot rectangles (valid or not).
struct CodexRowRects {
    ui::UiRect row;
    std::array<ui::UiRect, game::kCodexSlots> slots{};
    float slot_size = 0.0f;
};
CodexRowRects codex_row_rects(const ui::TwoPaneLayout& l, std::size_t row, float scroll);
// The open type list's panel.
ui::UiRect codex_type_list_rect(const ui::TwoPaneLayout& l);

CodexHit build_codex_list(const CodexWindowState& w, const CodexView& v, std::uint32_t sw, std::uint32_t sh, float x,
                          float y);

// What the drawing needs besides the state: the fonts, the word table (the
// window's labels) and the item tooltip's texts and controls.
struct CodexLook {
    ui::FontCell& fonts;
    const data::GameTextTable* words = nullptr;
    const data::GameTextTable* sentences = nullptr;
    const ui::UiConfig* config = nullptr;
    // Where the drawing builds the frame's bag index and its list rows, kept
    // by the window's owner so their room serves the next frame; none: the
    // drawing makes its own.
    CodexDrawScratch* scratch = nullptr;
};

// The window's commands for one frame; nothing while it is closed. The state
// is lent to the item tooltip for the length of its composition.
void draw_codex_window(ui::UiDrawList& out, const CodexWindowState& w, game::GameState& state, const CodexLook& look,
                       std::uint32_t sw, std::uint32_t sh);

}  // namespace vanto::quest
