#include "workshop/workshop_window.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <charconv>
#include <concepts>
#include <string_view>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "rules/items.hpp"
#include "rules/keyed_text.hpp"
#include "ui/field_art.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"
#include "workshop/goals.hpp"
#include "workshop/inline_text.hpp"
#include "workshop/refiner.hpp"
#include "workshop/option_value.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_requests.hpp"

namespace vanto::workshop {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kText = 0xFFF0F0F0u;
constexpr std::uint32_t kMuted = 0xFF80868Au;
constexpr std::uint32_t kSoft = 0xFFB8BCC0u;
constexpr std::uint32_t kDim = 0x60A8ACACu;
constexpr std::uint32_t kUnavailable = 0x80A8ACACu;
constexpr std::uint32_t kAccent = 0xFFC83A32u;
constexpr std::uint32_t kBoxFill = 0xFF0B0C0Eu;
constexpr std::uint32_t kBoxBorder = 0xFF2A2E32u;
constexpr std::uint32_t kActiveFill = 0xFF1C1517u;
constexpr std::uint32_t kActiveBorder = 0xFF4A4F55u;
constexpr std::uint32_t kAtGoal = 0xFF9EE0CBu;
constexpr std::uint32_t kBelowGoal = 0xFFFFE7A8u;
constexpr std::uint32_t kFeeShort = 0xFFFF827Au;
constexpr std::uint32_t kStatusColour = 0xFFF4CF8Du;
constexpr std::string_view kIconsImage = "@inventory-icons.png";
constexpr std::string_view kCoinImage = "@currency-native-hd.png";
constexpr std::uint32_t kBadgeCell = 15, kGuideButtonCell = 14;
constexpr std::uint32_t kCheckIcon = 23, kLockIcon = 23, kOpenLockIcon = 12;
constexpr std::uint32_t kPlaceholderIcons[] = {18, 15, 12};

ui::UiRect uv_rect(float u0, float u1, float v0, float v1) { return ui::ltrb(u0, v0, u1, v1); }

struct Painter {
    ui::UiDrawList& list;
    const WorkshopDrawEnv& env;
    const WorkshopState& w;
    const inven::WorkshopAnswers& a;
    WorkshopLayout l;

    std::uint32_t sz(std::uint32_t n) const { return n + (env.touch_layout ? 1 : 0); }
    void text(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) {
        if (r.width > 1 && !t.empty()) ui::push_text_top_left(list, env.fonts, r, t, size, colour);
    }
    void text_right(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) {
        if (r.width > 1 && !t.empty()) ui::push_text_right_in_rect(list, env.fonts, size, r, colour, t);
    }
    float measure(std::string_view t, std::uint32_t size) {
        return ui::measure_window_text(env.fonts, ui::game_text_style(env.fonts, size), t).width;
    }
    void icon(std::uint32_t n, const ui::UiRect& r, std::uint32_t colour) {
        ui::push_sprite_quad(list, ui::kFieldActionsSprite, r, ui::field_icon_uv(n), colour);
    }
    const rules::ItemData* data(std::uint32_t id) const { return game::item_data_of(env.state, id); }
    std::uint32_t rank_colour(std::uint32_t id) const {
        const rules::ItemData* d = data(id);
        return inven::item_rank_color(env.state, d ? d->rank : 0);
    }
    void item_icon(std::uint32_t id, const ui::UiRect& box) {
        const rules::ItemData* d = data(id);
        ui::draw_slot_atlas_cell(list, std::min<std::uint32_t>(d ? d->rank : 0, 5) + 1, box, kWhite);
        const ui::UiRect inner = ui::xywh(box.left + 2, box.top + 2, box.width - 4, box.height - 4);
        if (d) inven::push_item_data_icon(list, *d, inner, kWhite);
        else ui::push_quad_command(list, inner, ui::kMissingIconColour);
    }
    std::string_view item_name(std::uint32_t id) const {
        const rules::ItemData* d = data(id);
        return d ? std::string_view(d->name) : std::string_view("Unknown item");
    }
    void button(const ui::UiRect& r, std::string_view label, bool highlighted, std::uint32_t icon_n = 0) {
        ui::draw_workshop_button(list, env.fonts, r, label, icon_n, highlighted);
    }
    void heading(const ui::UiRect& r, std::string_view label) {
        if (l.wide) ui::draw_workshop_heading(list, env.fonts, r, label, sz(10));
    }

    bool available(std::size_t slot) const {
        if (w.mode == WorkshopMode::ItemRebuild) return slot == 0 || w.rando_card_accepted;
        return slot == 1;
    }
    std::string_view slot_name(std::size_t slot) const {
        if (slot == 1) return "Equipment";
        if (slot == 2) return "Seal Card";
        if (w.mode == WorkshopMode::ItemRebuild) return "Rando Card";
        if (w.mode == WorkshopMode::AttachCostume) return "Costume";
        return w.eraser_variant ? "Costume Remover" : "Costume Eraser";
    }
    // The item a slot holds, if any.
    const net::ItemRecord* slot_item(std::size_t slot) const {
        if (slot == 0) return w.first.present ? find_still_there(env.state, w.first.ref()) : nullptr;
        if (slot == 1) return gear_in_bag(env.state, env.shop);
        return w.rebuild_card.present ? find_still_there(env.state, w.rebuild_card.ref()) : nullptr;
    }
    std::size_t option_count(const net::ItemRecord& item) const {
        return static_cast<std::size_t>(
            std::count_if(item.options.begin(), item.options.end(), [](const net::ItemOption& o) { return o.kind != 0; }));
    }
    std::string_view option_name(std::uint8_t kind, Text& fallback) const {
        std::string_view t = env.texts ? rules::game_text_str(*env.texts, "ITEM_RANDOM_OPTION", kind, 0) : "";
        while (!t.empty() && (t.back() == ' ' || t.back() == '+' || t.back() == ':')) t.remove_suffix(1);
        if (!t.empty()) return t;
        fallback = cat("Option ", static_cast<unsigned>(kind));
        return fallback;
    }
    std::string value_text(std::uint8_t kind, std::int16_t value) const {
        return format_option_value(random_option_display_value(env.texts, kind, value));
    }

    void frame();
    void header();
    void tiles();
    void candidate_list(std::uint8_t slot);
    void result_area();
    void option_lines(const net::ItemRecord& gear);
    void dialog();
    void guide_button();
    void guide();
};

void Painter::frame() {
    ui::push_quad_command(list, l.screen, 0xC0000000u);
    ui::push_quad_command(list, ui::xywh(l.panel.left + 5, l.panel.top + 7, l.panel.width, l.panel.height), 0x6A000000u);
    ui::push_quad_command(list, l.panel, 0xFF070708u);
    ui::draw_frame_panel(list, l.panel, 12, 8);
}

void Painter::header() {
    const ui::UiRect& h = l.header;
    const float s = std::min(h.height - 14, 44.0f);
    const ui::UiRect badge = ui::xywh(h.left + 10, h.top + 7, s, s);
    ui::draw_slot_atlas_cell(list, kBadgeCell, badge, kWhite);
    const bool rebuild = w.mode == WorkshopMode::ItemRebuild;
    const ui::UiRect badge_uv = rebuild ? uv_rect(0.0350877f, 0.2009569f, 0.6068581f, 0.7727273f)
                                        : uv_rect(0.6068581f, 0.7727273f, 0.6068581f, 0.7727273f);
    ui::push_sprite_quad(list, ui::kFieldActionsSprite, ui::xywh(badge.left + 6, badge.top + 6, s - 12, s - 12),
                         badge_uv, kText);
    const float x = badge.right + 22;
    const float reserve = 156 + std::clamp(0.22f * h.width, 130.0f, 220.0f);
    const bool wide_header = h.width >= 676;
    const float text_right = rebuild && wide_header ? l.close_button.left - reserve : l.close_button.left - 12;
    text(ui::xywh(x, h.top + 6, text_right - x, 22), workshop_title(w.mode), sz(17), kText);
    std::string_view help;
    if (rebuild) {
        if (wide_header)
            help = env.touch_layout ? "Rando Card rerolls the random options  \u00b7  Seal Cards lock options"
                                    : "Rando Card rerolls the options  \u00b7  Seal Cards lock options  \u00b7  Enter rolls";
    } else if (w.mode == WorkshopMode::AttachCostume) {
        help = "The gear keeps its stats and takes the costume's look";
    } else {
        help = w.eraser_variant ? "The Costume Remover takes the costume off; it goes back to your bag"
                                : "The Costume Eraser washes the costume look off; the gear keeps its stats";
    }
    // The help lines are literals: referred to by the list, never copied.
    const ui::UiRect help_box = ui::xywh(x, h.bottom - 22, text_right - x, 18);
    if (help_box.width > 1) ui::push_kept_text_top_left(list, env.fonts, help_box, help, sz(10), kMuted);
    if (rebuild) {
        const ui::UiRect gold = wide_header
                                    ? ui::xywh(l.close_button.left - reserve, h.top + 4, reserve - 150, l.close_button.height)
                                    : ui::xywh(h.left + 156, h.bottom - 44, 200, 40);
        ui::push_sprite_quad(list, kCoinImage, ui::xywh(gold.left, gold.top + (gold.height - 20) / 2, 20, 20),
                             uv_rect(0, 1, 0, 1), kWhite);
        ui::push_text_vcentered(list, env.fonts, sz(12), ui::xywh(gold.left + 26, gold.top, 160, gold.height), kText,
                                ui::format_grouped_number(static_cast<std::int64_t>(env.state.inventory.money)));
    }
    const ui::UiRect& c = l.close_button;
    const float side = std::floor(0.8f * c.height);
    ui::push_sprite_quad(list, kIconsImage,
                         ui::xywh(c.left + (c.width - side) / 2, c.top + (c.height - side) / 2, side, side),
                         uv_rect(0, 0.125f, 0.3333f, 0.6667f), 0xFFE0E0E0u);
}

void Painter::tiles() {
    const std::size_t count = w.mode == WorkshopMode::ItemRebuild ? 3 : 2;
    const std::optional<std::uint8_t> shown = shown_list_slot(env.shop, l);
    heading(l.slot_tiles[0], "MATERIALS");
    for (std::size_t k = 0; k < count; ++k) {
        const ui::UiRect& t = l.slot_tiles[k];
        const bool active = shown && *shown == k;
        ui::push_bordered_rect(list, t, active ? kActiveFill : kBoxFill, active ? kActiveBorder : kBoxBorder);
        if (active) ui::push_quad_command(list, ui::xywh(t.left, t.top, 3, t.height), kAccent);
        const float b = std::clamp(t.height - 16, 26.0f, 52.0f);
        const ui::UiRect box = ui::xywh(t.left + 10, t.top + (t.height - b) / 2, b, b);
        const net::ItemRecord* item = slot_item(k);
        const bool avail = available(k);
        if (item) {
            item_icon(item->item_id, box);
        } else {
            ui::draw_slot_atlas_cell(list, 0, box, kWhite);
            const float p = 0.62f * b;
            icon(kPlaceholderIcons[k], ui::xywh(box.left + (b - p) / 2, box.top + (b - p) / 2, p, p),
                 avail ? kMuted : kDim);
        }
        const float x = box.right + 10, width = t.right - 8 - x;
        const float name_y = t.height >= 50 ? t.top + t.height / 2 - 19 : t.top + 4;
        text(ui::xywh(x, name_y, width, 16), slot_name(k), sz(10), kSoft);
        const float value_y = t.height >= 50 ? name_y + 18 : t.bottom - 20;
        if (item) text(ui::xywh(x, value_y, width, 18), item_name(item->item_id), sz(12), rank_colour(item->item_id));
        else if (avail) text(ui::xywh(x, value_y, width, 18), "Tap to choose", sz(12), kMuted);
        else text(ui::xywh(x, value_y, width, 18), k == 0 ? "Use the item from your bag" : "Choose a Rando Card first",
                  sz(12), kUnavailable);
        if (!item || t.height < 74) continue;
        const ui::UiRect third = ui::xywh(x, value_y + 20, width, 16);
        if (k == 2) {
            text(third, cat("Locks up to ", seal_lock_capacity(env.state, env.shop), " option(s)"), sz(10), kMuted);
        } else if (w.mode == WorkshopMode::ItemRebuild && k == 1) {
            text(third, cat(option_count(*item), " random option(s)"), sz(10), kMuted);
        } else if (w.mode == WorkshopMode::ItemRebuild && k == 0) {
            std::uint64_t cards = 0;
            for (const net::ItemRecord& i : env.state.inventory.bag)
                if (!i.empty() && i.item_id == item->item_id) cards += i.count == 0 ? 1 : i.count;
            text(third, cat(cards, " in your bag"), sz(10), kMuted);
        }
    }
}

void Painter::candidate_list(std::uint8_t slot) {
    const ui::UiRect& A = l.list_area;
    std::string_view what = slot == 1 ? "Equipment" : slot == 2 ? "Seal Cards" : "Rando Cards";
    if (slot == 0 && w.mode != WorkshopMode::ItemRebuild) what = slot_name(0);
    heading(A, cat("YOUR BAG  \u00b7  ", what));
    ui::push_bordered_rect(list, A, kBoxFill, kBoxBorder);
    std::vector<const net::ItemRecord*> own;
    std::vector<const net::ItemRecord*>& items = env.candidates ? *env.candidates : own;
    workshop_candidates(env.state, env.shop, slot, items);
    const ListPage p = list_page_of(l, items.size(), w.list_page);
    if (items.empty()) {
        std::string_view empty = slot == 0   ? "No Rando Card in your bag"
                                 : slot == 2 ? "No Seal Card in your bag"
                                 : w.mode == WorkshopMode::RemoveCostume ? "Nothing in your bag wears a costume look"
                                 : w.mode == WorkshopMode::ItemRebuild   ? "No equipment in your bag can be rebuilt"
                                                                         : "No gear in your bag can wear this costume";
        text(ui::xywh(A.left + 20, A.top + 18, A.width - 40, 18), empty, sz(12), kMuted);
    }
    const net::ItemRecord* held = slot_item(slot);
    const std::size_t first = static_cast<std::size_t>(p.page) * p.rows;
    for (std::size_t i = 0; i < p.rows && first + i < items.size(); ++i) {
        const net::ItemRecord& item = *items[first + i];
        const ui::UiRect r = p.row(l, i);
        const bool own = held && held->cell_x == item.cell_x && held->cell_y == item.cell_y;
        ui::push_quad_command(list, r, own ? kActiveFill : (i % 2 == 0 ? 0xFF0F1113u : 0xFF13161Au));
        ui::push_quad_command(list, ui::xywh(r.left, r.bottom - 1, r.width, 1), 0xFF1E2226u);
        const float side = l.row_pitch - 8;
        item_icon(item.item_id, ui::xywh(r.left + 6, r.top + 4, side, side));
        Text right = w.mode == WorkshopMode::ItemRebuild && slot == 1 ? cat(option_count(item), " opt")
                     : item.count > 1                                 ? cat("\u00d7", item.count)
                                                                      : Text();
        const float rw = std::string_view(right).empty() ? 0.0f : measure(right, sz(10)) + 12;
        float right_edge = r.right - 8 - rw;
        if (own) {
            ui::push_quad_command(list, ui::xywh(r.left, r.top, 3, r.height), kAccent);
            icon(kCheckIcon, ui::xywh(right_edge - 20, r.top + (r.height - 16) / 2, 16, 16), kText);
            right_edge -= 24;
        }
        const float nx = r.left + 6 + side + 16;
        text(ui::xywh(nx, r.top + (r.height - 18) / 2, right_edge - nx, 18), item_name(item.item_id), sz(12),
             rank_colour(item.item_id));
        if (rw > 0) text_right(ui::xywh(r.right - 8 - rw, r.top, rw, r.height), right, sz(10), kMuted);
    }
    if (p.last >= 1) {
        button(p.previous, "", p.page > 0, ui::kFieldIconTurnLeft);
        button(p.next, "", p.page < p.last, ui::kFieldIconTurnRight);
    }
    if (slot == 2 && w.rebuild_card.present) button(p.middle, "Remove seal", false);
    else if (!l.wide) button(p.middle, "Done", true);
    else if (p.last >= 1)
        ui::push_text_centered_in_rect(list, env.fonts, sz(10), p.middle, kMuted, cat("Page ", p.page + 1, " / ", p.last + 1));
}

void Painter::option_lines(const net::ItemRecord& gear) {
    const WorkshopItemRef ref = item_ref(gear);
    const bool flashing_time =
        a.result_at && std::chrono::duration<float>(env.now - *a.result_at).count() < kOptionFlashSeconds;
    bool any = false;
    for (std::size_t i = 0; i < kOptionLines; ++i) {
        const net::ItemOption& o = gear.options[i];
        if (o.kind == 0) continue;
        any = true;
        const ui::UiRect r = option_line_rect(l, i);
        const bool locked = a.lock_flags[i];
        const bool flashing = flashing_time && a.changed[i];
        if (locked) {
            ui::push_bordered_rect(list, r, kActiveFill, kActiveBorder);
            ui::push_quad_command(list, ui::xywh(r.left, r.top, 3, r.height), kAccent);
        } else if (flashing) {
            ui::push_bordered_rect(list, r, 0xFF102016u, 0xFF6FCF8Au);
        } else {
            ui::push_bordered_rect(list, r, kBoxFill, kBoxBorder);
        }
        icon(locked ? kLockIcon : kOpenLockIcon, ui::xywh(r.left + 8, r.top + 8, 18, 18), locked ? kAccent : kMuted);
        Text fallback;
        text(ui::xywh(r.left + 34, r.top + 6, r.width - 44, 19), option_name(o.kind, fallback), 12, kText);
        const OptionGoal* goal = goal_of(w, ref, o.kind);
        const bool at_goal = goal && o.value >= goal->high;
        const std::uint32_t colour = at_goal ? kAtGoal : kBelowGoal;
        const std::string current = value_text(o.kind, o.value);
        std::string_view badge;
        if (goal && o.value > goal->high) badge = "ABOVE LIMIT";
        else if (goal && o.value == goal->high) badge = "MAX ROLL";
        else if (locked) badge = "LOCKED";
        if (r.width >= 310 && !badge.empty()) text_right(ui::xywh(r.right - 120, r.top + 6, 110, 19), badge, sz(10), colour);
        const std::string maximum = goal ? value_text(o.kind, goal->high) : std::string();
        if (r.height >= 54) {
            const ui::UiRect second = ui::xywh(r.left + 34, r.top + 28, r.width - 44, 18);
            text(second, cat("Current ", current), sz(10), kSoft);
            text_right(second, goal ? std::string_view(cat("Maximum ", maximum)) : "Max: loading", sz(10), colour);
            if (goal) {
                const ui::UiRect bar = ui::xywh(r.left + 12, r.bottom - 11, r.width - 24, 3);
                ui::push_quad_command(list, bar, 0xFF22262Au);
                const float span = static_cast<float>(goal->high - goal->low);
                const float f = span <= 0 ? 1.0f
                                          : std::clamp(static_cast<float>(o.value - goal->low) / span, 0.0f, 1.0f);
                if (f > 0) ui::push_quad_command(list, ui::xywh(bar.left, bar.top, bar.width * f, 3), colour);
            }
        } else {
            text_right(ui::xywh(r.left + 34, r.top + 6, r.width - 44, 19),
                       cat(current, " \u2192 ", goal ? std::string_view(maximum) : std::string_view("?")), sz(10),
                       colour);
        }
    }
    if (!any)
        text(ui::xywh(l.result_area.left + 10, option_line_rect(l, 0).top, l.result_area.width - 20, 18),
             "This item has no random options yet", sz(12), kMuted);
}

void Painter::result_area() {
    const ui::UiRect& R = l.result_area;
    heading(R, w.mode == WorkshopMode::ItemRebuild ? "CURRENT \u2192 MAXIMUM" : "RESULT");
    ui::push_bordered_rect(list, R, kBoxFill, kBoxBorder);
    const float hh = result_header_height(l);
    const net::ItemRecord* gear = gear_in_bag(env.state, env.shop);
    if (!gear) {
        const ui::UiRect dim = ui::xywh(R.left + 12, R.top + 6 + (hh - 34) / 2, 34, 34);
        ui::push_sprite_quad(list, ui::kFieldActionsSprite, dim, uv_rect(0.035088f, 0.200957f, 0.606858f, 0.772727f), kDim);
        std::string_view hint =
            w.mode == WorkshopMode::ItemRebuild
                ? (w.rando_card_accepted ? "Choose the equipment to rebuild"
                                         : "Choose a Rando Card, then the equipment to rebuild")
            : w.mode == WorkshopMode::AttachCostume ? "Choose the gear that takes this costume's look"
            : w.eraser_variant                      ? "Choose the item to take the costume off"
                                                    : "Choose the item to wash the costume look off";
        text(ui::xywh(dim.right + 12, dim.top + 8, R.right - dim.right - 24, 18), hint, sz(12), kMuted);
    } else {
        const float side = hh - 16;
        const ui::UiRect gi = ui::xywh(R.left + 8, R.top + 8, side, side);
        item_icon(gear->item_id, gi);
        float x = gi.right + 12;
        if (w.mode == WorkshopMode::AttachCostume && w.first.present) {
            draw_link_icon(list, gi.right + 10 + 9, gi.top + side / 2);
            const ui::UiRect ci = ui::xywh(gi.right + 38, gi.top, side, side);
            item_icon(w.first.item_id, ci);
            x = ci.right + 12;
        }
        text(ui::xywh(x, gi.top + 4, R.right - x - 10, 20), item_name(gear->item_id), sz(12), rank_colour(gear->item_id));
        const ui::UiRect line = ui::xywh(x, gi.top + 28, R.right - x - 10, 18);
        if (w.mode == WorkshopMode::ItemRebuild) {
            const std::size_t n = option_count(*gear);
            if (!w.rebuild_card.present)
                text(line, cat(n, " option(s)  \u00b7  add a Seal Card to lock options"), sz(12), kMuted);
            else
                text(line,
                     cat(n, " option(s)  \u00b7  ", std::count(a.lock_flags.begin(), a.lock_flags.end(), true), " / ",
                         seal_lock_capacity(env.state, env.shop), " locked"),
                     sz(12), kMuted);
        } else if (w.mode == WorkshopMode::AttachCostume) {
            text(line, "The costume is used up when it is attached", sz(12), kMuted);
        } else if (gear->costume_id == net::kNoItem) {
            text(line, "No costume look", sz(12), kMuted);
        } else {
            const rules::ItemData* cd = data(gear->costume_id);
            const std::string_view name = cd ? std::string_view(cd->name) : std::string_view("costume");
            text(line,
                 w.eraser_variant ? std::string_view(cat("Costume: ", name, "  \u00b7  comes back to your bag"))
                                  : std::string_view(cat("Look: ", name, "  \u00b7  one Costume Eraser is used")),
                 sz(12), kMuted);
        }
        if (w.mode == WorkshopMode::ItemRebuild) option_lines(*gear);
    }
    const float status_y = R.bottom - l.button_height - 52;
    if (!env.shop.in_flight() && !a.message.empty())
        text(ui::xywh(R.left + 10, status_y, R.width - 20, 18), a.message, sz(12), kStatusColour);
    if (w.mode == WorkshopMode::ItemRebuild && w.rebuild_fee) {
        const bool short_of_gold = static_cast<std::uint64_t>(std::max<std::int64_t>(*w.rebuild_fee, 0)) >
                                   env.state.inventory.money;
        const float fy = status_y + 22;
        ui::push_sprite_quad(list, kCoinImage, ui::xywh(R.left + 10, fy, 18, 18), uv_rect(0, 1, 0, 1), kWhite);
        text(ui::xywh(R.left + 34, fy, R.width - 44, 18),
             cat("Rebuild fee  ", ui::format_grouped_number(*w.rebuild_fee)), sz(12),
             short_of_gold ? kFeeShort : kText);
    }
    if (env.shop.in_flight()) {
        const float py = status_y;
        text(ui::xywh(R.left + 10, py, R.width - 20, 18), "The forge is working\u2026", sz(12), kText);
        const ui::UiRect bar = ui::xywh(R.left + 10, py + 24, R.width - 20, 4);
        ui::push_quad_command(list, bar, 0xFF22262Au);
        const float t = a.request_at ? std::chrono::duration<float>(env.now - *a.request_at).count() : 0.0f;
        const float f = std::clamp(t / kWorkshopRequestSeconds, 0.0f, 1.0f);
        if (f > 0) ui::push_quad_command(list, ui::xywh(bar.left, bar.top, bar.width * f, 4), kAccent);
    }
    if (w.mode == WorkshopMode::ItemRebuild)
        button(restore_button_rect(l), "Restore previous", w.rebuilt_item.has_value() && !env.shop.in_flight());
    const std::string_view action = w.mode == WorkshopMode::ItemRebuild
                                        ? (env.touch_layout ? "Rebuild" : "Rebuild  (Enter)")
                                    : w.mode == WorkshopMode::AttachCostume ? "Attach costume"
                                                                            : "Remove costume";
    button(action_button_rect(l), action, gear != nullptr && !env.shop.in_flight());
}

void Painter::dialog() {
    const ConfirmDialogLayout d = confirm_dialog_layout(l);
    ui::push_quad_command(list, l.screen, 0xA0000000u);
    ui::push_quad_command(list, d.box, 0xFF070708u);
    ui::draw_frame_panel(list, d.box, 8, 8);
    const bool restore = *w.confirm_kind == kRestorePrevious;
    std::string_view title = restore                                  ? "Restore previous options"
                             : w.mode == WorkshopMode::ItemRebuild    ? "Rebuild options"
                             : w.mode == WorkshopMode::AttachCostume  ? "Attach costume"
                                                                      : "Remove costume";
    text(ui::xywh(d.box.left + 16, d.box.top + 11, d.box.width - 32, 20), title, sz(14), kText);
    std::string_view question =
        restore ? "Restore the previous options? This costs another Rando Card and the quoted gold."
        : w.mode == WorkshopMode::ItemRebuild
            ? "Roll new options? This costs a Rando Card and gold. Locked options keep their values. Some gear can be destroyed."
        : w.mode == WorkshopMode::AttachCostume ? "Attach this costume? The costume item will be consumed."
        : w.eraser_variant
            ? "Take the costume off this item? It goes back to your bag and one Costume Remover is used."
            : "Wash the costume look off this item? One Costume Eraser will be used and the costume is gone.";
    const std::vector<std::string> lines =
        ui::wrap_text_lines(env.fonts, ui::game_text_style(env.fonts, sz(12)), question, d.box.width - 40);
    float y = d.box.top + 54;
    for (const std::string& line : lines) {
        text(ui::xywh(d.box.left + 20, y, d.box.width - 40, 20), line, sz(12), kText);
        y += 21;
    }
    button(d.cancel_button, "Cancel", false);
    button(d.confirm_button, "Confirm", true);
}

void Painter::guide_button() {
    const ui::UiRect b = stat_guide_button_rect(env.width, env.height);
    ui::draw_slot_atlas_cell(list, kGuideButtonCell, b, kWhite);
    ui::push_text_centered_in_rect(list, env.fonts, 11, b, kText, "Stat guide");
}

void Painter::guide() {
    const GuideLayout g = guide_layout(env.width, env.height);
    ui::push_quad_command(list, l.screen, 0xDB070B0Eu);
    ui::push_quad_command(list, g.panel, 0xFF070708u);
    ui::draw_frame_panel(list, g.panel, 12, 8);
    const ui::UiRect& P = g.panel;
    text(ui::xywh(P.left + 16, P.top + 11, P.width - 80, 26), "REROLL STAT GUIDE", 16, kText);
    text(ui::xywh(P.left + 16, P.top + 48, P.width - 32, 16),
         "Compare your rolls with the server limits for this equipment.", 10, kMuted);
    ui::push_sprite_quad(list, kIconsImage,
                         ui::xywh(g.close.left + (g.close.width - 35) / 2, g.close.top + (g.close.height - 35) / 2, 35, 35),
                         uv_rect(0, 0.125f, 0.3333f, 0.6667f), 0xFFE0E0E0u);
    const net::ItemRecord* gear = gear_in_bag(env.state, env.shop);
    const ui::UiRect body = ui::xywh(P.left + 16, P.top + 78, P.width - 32, 18);
    const WorkshopItemRef ref = gear ? item_ref(*gear) : WorkshopItemRef{};
    if (!gear) text(body, "Select equipment to fetch its goals.", 12, kMuted);
    else if (!w.goals || w.goals->item != ref) text(body, "Waiting for server ranges\u2026", 12, kMuted);
    else if (w.goals->goals.empty()) text(body, "No eligible reroll options for this item.", 12, kMuted);
    else {
        const std::uint64_t pages = guide_pages(env.shop, g);
        const std::uint64_t page = std::min(w.guide_page, pages == 0 ? 0 : pages - 1);
        const std::size_t first = static_cast<std::size_t>(page) * g.rows;
        for (std::size_t i = 0; i < g.rows && first + i < w.goals->goals.size(); ++i) {
            const OptionGoal& goal = w.goals->goals[first + i];
            const ui::UiRect r = ui::xywh(P.left + 16, P.top + 78 + static_cast<float>(i) * 76, P.width - 32, 72);
            ui::push_bordered_rect(list, r, i % 2 == 0 ? kBoxFill : 0xFF101215u, kBoxBorder);
            const auto kind = static_cast<std::uint8_t>(goal.option_type);
            Text fallback;
            text(ui::xywh(r.left + 12, r.top + 7, r.width - 24, 19), option_name(kind, fallback), 12, kText);
            const auto on_item = std::find_if(gear->options.begin(), gear->options.end(),
                                              [&](const net::ItemOption& o) { return o.kind == kind; });
            const std::string current = on_item != gear->options.end() ? value_text(kind, on_item->value) : std::string();
            text(ui::xywh(r.left + 12, r.top + 30, r.width - 24, 16),
                 on_item != gear->options.end() ? std::string_view(cat("Current ", current))
                                                : std::string_view("Not on item"),
                 10, kSoft);
            const Text range = cat("Range ", value_text(kind, goal.low), " to ", value_text(kind, goal.high));
            if (r.width >= 440 - 24) text_right(ui::xywh(r.left + 12, r.top + 30, r.width - 24, 16), range, 10, kBelowGoal);
            else text(ui::xywh(r.left + 12, r.top + 49, r.width - 24, 16), range, 10, kBelowGoal);
        }
    }
    text(ui::xywh(P.left + 16, P.bottom - 82, P.width - 32, 16), "Locks keep rolls. Maximum stats roll independently.",
         10, kMuted);
    button(g.previous, "Previous", false);
    button(g.next, "Next", false);
}

}  // namespace

void draw_link_icon(ui::UiDrawList& list, float cx, float cy) {
    ui::push_sprite_quad(list, ui::kFieldActionsSprite, ui::xywh(cx - 9, cy - 9, 18, 18),
                         uv_rect(0.035088f, 0.227273f, 0.200957f, 0.393142f), kText);
}

void draw_workshop_window(ui::UiDrawList& list, const WorkshopDrawEnv& env) {
    const WorkshopState& w = env.shop.state();
    if (w.mode == WorkshopMode::ItemEnchant) return draw_enchant_forge(list, env);
    if (w.mode != WorkshopMode::ItemRebuild && w.mode != WorkshopMode::AttachCostume &&
        w.mode != WorkshopMode::RemoveCostume)
        return;
    Painter p{list, env, w, env.shop.answers(),
              workshop_layout(env.width, env.height, env.touch_layout, w.mode != WorkshopMode::ItemRebuild)};
    p.frame();
    p.header();
    p.tiles();
    const std::optional<std::uint8_t> shown = shown_list_slot(env.shop, p.l);
    if (shown) p.candidate_list(*shown);
    if (p.l.wide || !shown) p.result_area();
    if (w.confirm_kind) p.dialog();
    if (w.mode == WorkshopMode::ItemRebuild) {
        p.guide_button();
        if (w.guide_open) p.guide();
    }
}

}  // namespace vanto::workshop
