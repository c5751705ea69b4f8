#include "quest/quest_tracker.hpp"

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "hud/hud.hpp"
#include "net/session.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/quest_texts.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::quest {

namespace {

constexpr std::uint32_t kTrackerGold = 0xffd5b479;
constexpr std::uint32_t kTrackerInk = 0xfff2eee4;
constexpr std::uint32_t kTrackerGreen = 0xff9ce07a;
constexpr std::uint32_t kTrackerAuto = 0xff8fd8f0;

void put_u32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The status line: the rewards wait, else the first objective not yet done,
// else the first line, else the way on.
std::pair<std::string, std::uint32_t> tracker_status(const game::QuestBook& book, std::uint32_t id) {
    if (book.auto_quest == id && !book.status_text.empty()) return {book.status_text, kTrackerAuto};
    if (quest_claim_state(book, id)) return {"Open to claim the rewards", kTrackerGreen};
    if (const rules::QuestStep* step = current_quest_step(book, id)) {
        std::vector<QuestObjectiveLine> lines = quest_objective_lines(*step, book.in_progress.at(id));
        for (QuestObjectiveLine& l : lines)
            if (!l.done) return {std::move(l.text), kTrackerInk};
        if (!lines.empty()) return {std::move(lines.front().text), kTrackerGreen};
    }
    return {"Talk to the NPC to continue", kTrackerInk};
}

}  // namespace

std::optional<ui::UiRect> quest_tracker_rect(const game::QuestBook& book, bool touch, bool hidden, std::uint32_t w,
                                             std::uint32_t h) {
    if (hidden || !book.tracked || !book.in_progress.contains(*book.tracked)) return std::nullopt;
    hud::HudView view;
    view.touch_layout = touch;
    return hud::default_hud_element_rect(view, hud::kQuestTrackerElement, w, h);
}

ui::UiRect quest_tracker_button(const ui::UiRect& panel) {
    return ui::xywh(panel.right - 50, panel.top + 6, 44, panel.height - 12);
}

bool handle_quest_tracker_input(QuestTrackerState& t, const std::optional<ui::UiRect>& panel, const ui::FrameInput& in,
                                bool& open_window, bool* auto_button) {
    open_window = false;
    if (auto_button) *auto_button = false;
    if (!panel) {
        t.pressed = t.on_button = false;
        return false;
    }
    const ui::UiRect button = quest_tracker_button(*panel);
    const ui::UiPoint cursor{static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    bool taken = false;
    if (ui::button_pressed(in.left)) {
        t.on_button = ui::rect_contains_inclusive(button, cursor);
        t.pressed = t.on_button || ui::rect_contains_inclusive(*panel, cursor);
        taken = t.pressed;
    }
    // A press on the panel keeps the pointer from the world until its release.
    if (t.pressed && ui::button_down(in.left)) taken = true;
    if (t.pressed && ui::button_released(in.left)) {
        t.pressed = false;
        taken = true;
        // A release counts only on the part the press began on.
        if (t.on_button) {
            if (auto_button) *auto_button = ui::rect_contains_inclusive(button, cursor);
        } else {
            open_window = ui::rect_contains_inclusive(*panel, cursor);
        }
        t.on_button = false;
    }
    return taken;
}

void draw_tracked_quest_panel(const QuestTrackerState& t, const game::QuestBook& book, ui::FontCell& fonts,
                              const ui::UiRect& panel, ui::UiDrawList& out) {
    if (!book.tracked || !book.in_progress.contains(*book.tracked)) return;
    const std::uint32_t id = *book.tracked;
    const bool runs = book.auto_quest == id;
    const std::uint32_t accent = runs ? kTrackerAuto : kTrackerGold;
    ui::push_quad_command(out, panel, 0x98101214);
    ui::push_quad_command(out, ui::xywh(panel.left, panel.top, 3, panel.height), accent);
    if (t.pressed && !t.on_button) ui::push_quad_command(out, panel, 0x30ffffff);
    ui::push_sprite_quad(out, "@quest-flat.png", ui::xywh(panel.left + 7, panel.top + 5, 20, 20), ui::UiRect{0, 1, 0, 1, 1, 1},
                         kTrackerGold);
    const std::string title = game::quest_title(book, id);
    const std::size_t running = book.in_progress.size();
    // The title is an argument of the template, never a template itself.
    const std::string shown = running > 1 ? fmt::format("{} (+{})", title, running - 1) : title;
    ui::draw_shadowed_text(out, fonts, 11, panel.left + 30, panel.top + 6, panel.width - 34, kTrackerGold, shown);
    const auto [status, colour] = tracker_status(book, id);
    ui::draw_shadowed_text(out, fonts, 10, panel.left + 12, panel.top + 26, panel.width - 16, colour, status);

    const ui::UiRect button = quest_tracker_button(panel);
    const std::uint32_t fill = runs ? 0xe0204a58 : (t.pressed && t.on_button ? 0xe0463a22 : 0xd01a1e21);
    ui::push_bordered_rect(out, button, fill, accent);
    const float icon = 0.62f * button.height;
    const float mid_x = button.left + button.width / 2, mid_y = button.top + button.height / 2;
    ui::push_sprite_quad(out, "@hud-flat.png", ui::xywh(mid_x - icon / 2, mid_y - 5 - icon / 2, icon, icon),
                         ui::UiRect{0.5f, 0.6f, 0, 1, 0.1f, 1}, runs ? kTrackerAuto : 0xfff0e2c4);
    ui::push_text_centered_x(out, fonts, 8, mid_x, button.bottom - 12, accent, runs ? "ON" : "AUTO");
}

void accept_quest(NpcServiceWindow& w, game::GameState& state, net::NetSession& session, std::size_t index) {
    if (w.npc_bound == 0 || index >= w.quest_offers.size()) return;
    const NpcQuestOffer offer = w.quest_offers[index];
    std::uint8_t body[12];
    put_u32(body, w.npc_id);
    put_u32(body + 4, offer.talk_index);
    put_u32(body + 8, offer.quest_id);
    if (offer.kind == kQuestOfferKind) {
        net::send_field_game_msg(session, kQuestAcceptCode, net::ByteView(body, sizeof body));
        state.npc_service_line = fmt::format("Accepting {}…", game::quest_title(state.quests, offer.quest_id));
    } else {
        net::send_field_game_msg(session, kQuestTalkCode, net::ByteView(body, sizeof body));
        close_npc_service_window(w);
    }
    state.quests.tracked = offer.quest_id;
}

}  // namespace vanto::quest
