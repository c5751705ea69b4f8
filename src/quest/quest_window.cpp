#include "quest/quest_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "quest/quest_texts.hpp"
#include "rules/quest_data.hpp"
#include "ui/field_art.hpp"
#include "ui/font.hpp"
#include "ui/number_format.hpp"
#include "ui/pointer_tests.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::quest {

namespace {

using ui::xywh;

constexpr std::uint32_t kWindowGold = 0xffd5b479;
constexpr std::uint32_t kWindowInk = 0xfff2eee4;
constexpr std::uint32_t kWindowGreen = 0xff9ce07a;
constexpr std::uint32_t kWindowRed = 0xffe86a5a;
constexpr std::uint32_t kWindowBlue = 0xff8fd8f0;
constexpr std::uint32_t kWindowGrey = 0xffa8acac;
constexpr std::uint32_t kWindowStory = 0xffe9e4d8;
constexpr float kDragThreshold = 8.0f;
constexpr float kWheelFactor = -0.4f;


bool contains(const ui::UiRect& r, ui::UiPoint p) { return ui::rect_contains_inclusive(r, p); }

const rules::QuestDefinition* definition_of(const game::QuestBook& book, std::uint32_t id) {
    const auto it = book.definitions.definitions.find(id);
    return it == book.definitions.definitions.end() ? nullptr : &it->second;
}

bool may_give_up(const game::QuestBook& book, std::uint32_t id) {
    const rules::QuestDefinition* d = definition_of(book, id);
    return d && rules::quest_may_give_up(*d);
}

}  // namespace

void open_quest_window(QuestWindowState& w, const game::QuestBook& book) {
    w.open = true;
    w.tab = 0;
    w.confirm_give_up = false;
    w.detail_scroll = 0;
    if (w.selected && book.in_progress.contains(*w.selected)) return;
    if (book.tracked) {
        w.selected = book.tracked;
    } else if (!book.in_progress.empty()) {
        w.selected = book.in_progress.begin()->first;
    } else {
        w.selected.reset();
    }
}

std::vector<std::uint32_t> list_quest_ids(const QuestWindowState& w, const game::QuestBook& book) {
    std::vector<std::uint32_t> ids;
    if (w.tab == 0) {
        for (const auto& [id, p] : book.in_progress) ids.push_back(id);
    } else {
        for (auto it = book.finished.rbegin(); it != book.finished.rend(); ++it) ids.push_back(it->first);
    }
    return ids;
}

bool handle_quest_window_input(QuestWindowState& w, game::QuestBook& book, net::NetSession& session,
                               const ui::FrameInput& in, std::uint32_t width, std::uint32_t height, bool touch,
                               bool own_dead, QuestWindowOutcome* outcome) {
    if (!w.open) return false;
    if (own_dead || ui::key_pressed(in, platform::kKeyEscape)) {
        w.open = false;
        return touch;
    }
    const hud::QuestWindowLayout l = hud::quest_window_layout(width, height, touch);
    const ui::UiPoint cursor{static_cast<float>(in.cursor[0]), static_cast<float>(in.cursor[1])};
    const bool pressed = ui::button_pressed(in.left);
    const bool released = ui::button_released(in.left);
    // Whether this frame's pointer belongs to the window, decided before the
    // release forgets the press.
    const bool pressed_inside = w.press && contains(l.window, *w.press);

    if (pressed) {
        w.press = cursor;
        w.dragging = false;
        if (contains(l.list, cursor)) {
            w.drag = QuestDragArea::list;
            w.drag_start = w.list_scroll;
        } else if (contains(l.detail, cursor)) {
            w.drag = QuestDragArea::detail;
            w.drag_start = w.detail_scroll;
        } else {
            w.drag = QuestDragArea::none;
        }
        w.drag_press_y = cursor.y;
    }
    if (ui::button_down(in.left) && w.drag != QuestDragArea::none) {
        if (std::abs(cursor.y - w.drag_press_y) > kDragThreshold) w.dragging = true;
        if (w.dragging) {
            float& scroll = w.drag == QuestDragArea::list ? w.list_scroll : w.detail_scroll;
            scroll = std::max(0.0f, w.drag_start + w.drag_press_y - cursor.y);
        }
    }
    if (in.wheel != 0) {
        const float delta = kWheelFactor * static_cast<float>(in.wheel);
        if (contains(l.list, cursor)) w.list_scroll = std::max(0.0f, w.list_scroll + delta);
        else if (contains(l.detail, cursor)) w.detail_scroll = std::max(0.0f, w.detail_scroll + delta);
    }
    std::vector<std::uint32_t> ids = list_quest_ids(w, book);
    const float list_limit = std::max(0.0f, static_cast<float>(ids.size()) * l.row_height - l.list.height);
    w.list_scroll = std::min(w.list_scroll, list_limit);

    // A click: released this frame inside the rectangle that the press began
    // in, without a drag.
    const std::optional<ui::UiPoint> press = w.press;
    const bool was_drag = w.dragging;
    // A drag holds the buttons back; a button of no width is never clicked.
    const ui::ClickRecord click{released, cursor, press};
    const auto clicked = [&](const ui::UiRect& r) { return ui::quest_button_clicked(click, true, was_drag, r); };
    if (released) {
        w.press.reset();
        w.drag = QuestDragArea::none;
        w.dragging = false;
    }
    if (clicked(l.close)) {
        w.open = false;
        return true;
    }
    const auto switch_tab = [&](std::uint8_t tab) {
        w.list_scroll = 0;
        w.detail_scroll = 0;
        w.tab = tab;
        w.confirm_give_up = false;
        w.selected.reset();
        ids = list_quest_ids(w, book);
    };
    if (w.tab == 1 && clicked(l.first_tab)) switch_tab(0);
    else if (w.tab == 0 && clicked(l.second_tab)) switch_tab(1);

    if (!w.selected || std::find(ids.begin(), ids.end(), *w.selected) == ids.end()) {
        if (ids.empty()) w.selected.reset();
        else w.selected = ids.front();
    }

    if (released && !was_drag && cursor.x >= l.list.left && cursor.x <= l.list.right) {
        const bool press_in_list = press && press->x >= l.list.left && press->x <= l.list.right;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const float top = l.list.top + static_cast<float>(i) * l.row_height - w.list_scroll;
            const float bottom = top + l.row_height - 4.0f;
            if (cursor.y < top || cursor.y > bottom) continue;
            if (bottom < l.list.top || top > l.list.bottom) continue;
            if (press && press_in_list && (press->y < top || press->y > bottom)) continue;
            if (press && !press_in_list) continue;
            if (w.selected != ids[i]) w.confirm_give_up = false;
            w.selected = ids[i];
            w.detail_scroll = 0;
            w.confirm_give_up = false;
            break;
        }
    }

    if (w.tab == 0 && w.selected) {
        const std::uint32_t id = *w.selected;
        auto p = book.in_progress.find(id);
        if (p != book.in_progress.end() && (p->second.value_a & kQuestNewMark) != 0) {
            p->second.value_a &= ~kQuestNewMark;
            send_quest_request(session, kQuestViewedCode, id);
        }
        if (clicked(l.actions[0]) && outcome) outcome->auto_button = id;
        if (clicked(l.actions[1])) {
            if (book.tracked == id) book.tracked.reset();
            else book.tracked = id;
        }
        if (clicked(l.actions[2]) && may_give_up(book, id)) {
            if (!w.confirm_give_up) {
                w.confirm_give_up = true;
            } else {
                w.confirm_give_up = false;
                if (outcome) outcome->given_up = id;
                send_quest_request(session, kQuestGiveUpCode, id);
            }
        }
        if (clicked(l.actions[3]) && quest_claim_state(book, id)) send_quest_request(session, kQuestClaimCode, id);
    }
    if (touch) return true;
    return contains(l.window, cursor) || (w.press && contains(l.window, *w.press)) || pressed_inside;
}

void send_quest_request(net::NetSession& session, std::uint32_t code, std::uint32_t quest_id) {
    const std::uint8_t body[4] = {static_cast<std::uint8_t>(quest_id), static_cast<std::uint8_t>(quest_id >> 8),
                                  static_cast<std::uint8_t>(quest_id >> 16), static_cast<std::uint8_t>(quest_id >> 24)};
    net::send_field_game_msg(session, code, net::ByteView(body, sizeof body));
}

std::vector<QuestDetailLine> quest_detail_lines(const QuestWindowView& view, std::uint32_t id, std::uint32_t size) {
    std::vector<QuestDetailLine> out;
    const auto line = [&](std::string text, std::uint32_t colour = kWindowInk, float gap = 0, std::uint8_t mark = 2) {
        out.push_back({std::move(text), colour, size, gap, mark});
    };
    const game::QuestBook& book = view.book;
    out.push_back({game::quest_title(book, id), kWindowGold, size + 2, 0, 2});
    const rules::QuestDefinition* d = definition_of(book, id);
    if (!d) return out;
    const auto progress = book.in_progress.find(id);
    if (progress != book.in_progress.end()) {
        const net::QuestProgress& p = progress->second;
        const bool valid = p.current_step < d->steps.size();
        if (valid) {
            line(fmt::format("Step {}/{} {}", p.current_step + 1, std::max<std::size_t>(d->steps.size(), 1),
                             d->steps[p.current_step].title),
                 kWindowBlue, 2);
        }
        if (const std::uint32_t limit = rules::quest_time_limit_minutes(*d); limit != 0) {
            const double left = std::max(0.0, static_cast<double>(limit) * 60.0 - static_cast<double>(p.seconds_run));
            const auto whole = static_cast<std::uint64_t>(left);
            line(fmt::format("Time left: {:02}:{:02}", whole / 60, whole % 60), left < 60.0 ? kWindowRed : kWindowInk, 2);
        }
        if (rules::quest_no_death(*d)) line("You must not die during this quest.", kWindowRed, 2);
        if (valid) {
            const rules::QuestStep& step = d->steps[p.current_step];
            line("Objectives", kWindowGold, 8);
            for (QuestObjectiveLine& o : quest_objective_lines(step, p)) {
                line(std::move(o.text), o.done ? kWindowGreen : kWindowInk, 0, o.done ? 1 : 0);
            }
            if (!step.description.empty()) line(step.description, kWindowStory, 6);
        }
        line("Steps", kWindowGold, 8);
        for (std::size_t i = 0; i < d->steps.size(); ++i) {
            std::string name = d->steps[i].title.empty() ? fmt::format("Step {}", i + 1) : d->steps[i].title;
            if (i < p.current_step) line(std::move(name), kWindowGreen, 0, 1);
            else if (i == p.current_step) line(std::move(name), kWindowInk, 0, 0);
            else line(std::move(name), kWindowGrey, 0, 0);
        }
    } else if (const auto f = book.finished.find(id); f != book.finished.end()) {
        if (f->second.completed) line("Completed", kWindowGreen, 2);
        else line("Failed", kWindowRed, 2);
    }
    if (!d->description.empty()) {
        line("Story", kWindowGold, 8);
        line(d->description, kWindowStory);
    }
    line("Rewards", kWindowGold, 8);
    const std::size_t before = out.size();
    if (const std::int64_t exp = rules::quest_reward_exp(*d); exp > 0) line(fmt::format("EXP: {}", ui::format_grouped_number(exp)));
    if (const std::uint32_t gold = rules::quest_reward_gold(*d); gold != 0) line(fmt::format("Gold: {}", ui::format_grouped_number(gold)));
    if (const std::uint32_t n = rules::quest_skill_points(*d); n != 0) line(fmt::format("Skill points: {}", n));
    if (const std::uint32_t n = rules::quest_stat_points(*d); n != 0) line(fmt::format("Stat points: {}", n));
    for (std::uint32_t item : rules::quest_reward_items(*d)) {
        const rules::ItemData* data = view.items ? rules::find_item_data(*view.items, item) : nullptr;
        line(fmt::format("Item: {}", data && !data->name.empty() ? data->name : std::string("Reward item")));
    }
    for (std::uint32_t skill : rules::quest_reward_skills(*d)) {
        const rules::SkillData* data = view.skills ? rules::find_skill_data(*view.skills, skill) : nullptr;
        line(fmt::format("Skill: {}", data && !data->name.empty() ? data->name : std::string("Reward skill")));
    }
    if (out.size() == before) line("None", kWindowGrey);
    return out;
}

void draw_quest_window(const QuestWindowState& w, const QuestWindowView& view, ui::FontCell& fonts,
                       std::uint32_t width, std::uint32_t height, bool touch, ui::UiDrawList& out) {
    if (!w.open) return;
    const game::QuestBook& book = view.book;
    const hud::QuestWindowLayout l = hud::quest_window_layout(width, height, touch);
    const auto text_size = static_cast<std::uint32_t>(l.text_size);
    if (touch) ui::push_quad_command(out, xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), 0x90000000);
    ui::push_sprite_quad(out, "@field-npc.png", l.window, ui::UiRect{0, 1, 0, 1, 1, 1}, 0xffffffff);
    ui::push_bordered_rect(out, l.window, 0x12000000, 0xff514532);

    // The header.
    const float hh = l.header.height;
    const float icon = 0.62f * hh;
    ui::push_sprite_quad(out, "@quest-flat.png", xywh(l.header.left + 22 - icon / 2, l.header.top + (hh - icon) / 2, icon, icon),
                         ui::UiRect{0, 1, 0, 1, 1, 1}, kWindowGold);
    ui::push_text_vcentered(out, fonts, touch ? 15 : 12, xywh(l.header.left + 42, l.header.top, l.header.width - 100, hh),
                            kWindowGold, "QUESTS");
    const float close = 0.6f * l.close.height;
    ui::push_sprite_quad(out, ui::kFieldActionsSprite,
                         xywh(l.close.left + (l.close.width - close) / 2, l.close.top + (l.close.height - close) / 2, close, close),
                         ui::ltrb(0.79825f, 0.03509f, 0.96411f, 0.20096f), kWindowGold);
    ui::push_quad_command(out, xywh(l.window.left, l.header.bottom, l.window.width, 1), 0x60d5b479);

    // The tabs count both lists whatever the tab.
    ui::draw_text_button_box(out, fonts, text_size, l.first_tab, fmt::format("{} ({})", "In progress", book.in_progress.size()),
                             w.tab == 0, false, true);
    ui::draw_text_button_box(out, fonts, text_size, l.second_tab, fmt::format("{} ({})", "Completed", book.finished.size()),
                             w.tab == 1, false, true);

    // The list.
    ui::push_bordered_rect(out, l.list, 0xc0101214, 0xff2e373b);
    const std::vector<std::uint32_t> ids = list_quest_ids(w, book);
    if (ids.empty()) {
        const char* lines[2] = {w.tab == 0 ? "No quests in progress." : "No finished quests yet.",
                                w.tab == 0 ? "Talk to NPCs to find quests." : nullptr};
        for (int k = 0; k < 2 && lines[k]; ++k) {
            ui::push_text_vcentered(out, fonts, text_size, xywh(l.list.left + 8, l.list.top + 20 + 20.0f * k, l.list.width - 16, 18),
                                    kWindowGrey, lines[k]);
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const ui::UiRect row = xywh(l.list.left + 3, l.list.top + 3 + static_cast<float>(i) * l.row_height - w.list_scroll,
                                    l.list.width - 6, l.row_height - 4);
        if (row.top < l.list.top || row.bottom > l.list.bottom) continue;
        const std::uint32_t id = ids[i];
        if (w.selected == id) ui::push_bordered_rect(out, row, 0xf0463a22, kWindowGold);
        else ui::push_quad_command(out, row, 0x80181c1f);
        std::uint32_t title_colour = kWindowInk;
        const char* tag = nullptr;
        std::uint32_t tag_colour = kWindowInk;
        if (w.tab == 0) {
            if (quest_claim_state(book, id)) {
                tag = "Done", title_colour = kWindowGreen, tag_colour = kWindowGreen;
            } else if (book.auto_quest == id) {
                tag = "Auto", title_colour = kWindowBlue, tag_colour = kWindowBlue;
            } else if (book.tracked == id) {
                tag = "Track", tag_colour = kWindowGold;
            }
        } else {
            const auto f = book.finished.find(id);
            title_colour = f != book.finished.end() && f->second.completed ? kWindowInk : kWindowRed;
        }
        const float tag_w = tag ? 44.0f : 0.0f;
        ui::push_text_vcentered(out, fonts, text_size, xywh(row.left + 8, row.top, row.width - 8 - 8 - tag_w, row.height),
                                title_colour, game::quest_title(book, id));
        if (tag) ui::push_text_centered_in_rect(out, fonts, text_size - 1, xywh(row.right - tag_w, row.top, tag_w, row.height), tag_colour, tag);
    }

    // The detail.
    ui::push_bordered_rect(out, l.detail, 0xc0101214, 0xff2e373b);
    if (!w.selected || std::find(ids.begin(), ids.end(), *w.selected) == ids.end()) return;
    const std::uint32_t id = *w.selected;
    float top = l.detail.top + 8 - w.detail_scroll;
    for (const QuestDetailLine& d : quest_detail_lines(view, id, text_size)) {
        top += d.gap;
        const float indent = d.mark != 2 ? 18.0f : 0.0f;
        std::size_t style = 0;
        float line_height = 0;
        {
            auto held = fonts.hold();
            style = ui::get_text_style(*held, "GameText", d.size, ui::kStandardStyleWord);
            line_height = static_cast<float>(ui::measure_text(*held, style, "Ag _-/,").height) + 3.0f;
        }
        const std::vector<std::string> wrapped = ui::wrap_text_lines(fonts, style, d.text, l.detail.width - 20 - indent);
        bool first = true;
        for (const std::string& text : wrapped) {
            const bool inside = top >= l.detail.top + 7 && top + line_height <= l.detail.bottom - 7;
            if (inside) {
                ui::push_text_at(out, fonts, d.size, std::floor(l.detail.left + 10 + indent), std::floor(top), d.colour, text);
                if (first && d.mark != 2) {
                    const ui::UiRect box = xywh(l.detail.left + 11, top + (line_height - 11) / 2, 11, 11);
                    if (d.mark == 1) ui::push_bordered_rect(out, box, 0xff3e7a2c, kWindowGreen);
                    else ui::push_bordered_rect(out, box, 0x60000000, 0xff707070);
                }
            }
            first = false;
            top += line_height;
        }
    }
    if (w.tab != 0) return;
    const bool claimable = quest_claim_state(book, id);
    const bool runs = book.auto_quest == id;
    ui::draw_text_button_box(out, fonts, text_size, l.actions[0], runs ? "Stop auto" : "Auto quest", runs, true, true);
    ui::draw_text_button_box(out, fonts, text_size, l.actions[1], book.tracked == id ? "Tracking" : "Track",
                             book.tracked == id, false, true);
    ui::draw_text_button_box(out, fonts, text_size, l.actions[2], w.confirm_give_up ? "Tap to confirm" : "Give up",
                             w.confirm_give_up, false, may_give_up(book, id));
    ui::draw_text_button_box(out, fonts, text_size, l.actions[3], "Complete", false, claimable, claimable);
}

}  // namespace vanto::quest
