#include "workshop/refiner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "net/item_record.hpp"
#include "platform/key_codes.hpp"
#include "rules/constants.hpp"
#include "rules/items.hpp"
#include "ui/field_art.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"
#include "workshop/inline_text.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_requests.hpp"
#include "workshop/workshop_window.hpp"

namespace vanto::workshop {

namespace refiner_detail {

using Clock = platform::SteadyClock;

constexpr float kPortraitWidth = 690;
constexpr float kButtonHeight = 43;

bool contains(const ui::UiRect& r, float x, float y) { return ui::rect_takes_point(r, x, y); }

float seconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<float>(to - from).count();
}

float smoothstep(float s) { return s * s * (3 - 2 * s); }

const rules::GameConstants& constants_of(const game::GameState& state) {
    static const rules::GameConstants kDefaults{};
    return state.logic ? state.logic->constants : kDefaults;
}

}  // namespace refiner_detail

// ---------------------------------------------------------------- layout

ForgeLayout forge_layout(std::uint32_t width, std::uint32_t height) {
    using namespace refiner_detail;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const bool portrait = W < H && W < kPortraitWidth;
    const float ww = std::min(W - 16, 1000.0f), wh = std::min(H - 14, portrait ? 860.0f : 600.0f);
    const float x0 = (W - ww) / 2, y0 = (H - wh) / 2;
    ForgeLayout l;
    l.window = ui::xywh(x0, y0, ww, wh);
    const float lx = x0 + 12, lw = portrait ? ww - 24 : 0.56f * ww - 18;
    const float ph = portrait ? std::min(std::max(0.26f * wh, 130.0f), 215.0f) : std::min(std::max(wh - 297, 110.0f), 290.0f);
    l.preview = ui::xywh(lx, y0 + 49, lw, ph);
    l.protection_row = ui::xywh(lx, l.preview.bottom + 7, lw, 39);
    l.info_box = ui::xywh(lx, l.protection_row.bottom + 7, lw, 132);
    const float bt = l.info_box.bottom + 8, bw = 0.56f * lw - 4;
    l.enchant_button = ui::xywh(lx, bt, bw, kButtonHeight);
    l.back_button = ui::xywh(lx + bw + 8, bt, lw - bw - 8, kButtonHeight);
    l.close_button = ui::xywh(x0 + ww - 46, y0 + 3, 41, 41);
    float px = 0, pw = 0, pt = 0;
    if (portrait) {
        px = lx;
        pw = lw;
        pt = bt + kButtonHeight + 9;
    } else {
        px = lx + lw + 12;
        pw = x0 + ww - (lx + lw) - 24;
        pt = y0 + 49;
    }
    l.bag_panel = ui::xywh(px, pt, pw, std::max(y0 + wh - pt - 12, 1.0f));
    l.grid_columns = pw >= 315 ? 6 : pw >= 220 ? 5 : 4;
    const float cols = static_cast<float>(l.grid_columns);
    l.cell_size = std::min((pw - 16) / cols, 65.0f);
    l.grid_rows = static_cast<std::uint64_t>(std::max(1.0f, std::floor((l.bag_panel.height - 104) / l.cell_size)));
    l.grid = ui::xywh(px + (pw - cols * l.cell_size) / 2, pt + 79, cols * l.cell_size,
                      static_cast<float>(l.grid_rows) * l.cell_size);
    return l;
}

ui::UiRect forge_cell_rect(const ForgeLayout& l, std::size_t i) {
    const auto column = static_cast<float>(i % l.grid_columns), row = static_cast<float>(i / l.grid_columns);
    return ui::xywh(l.grid.left + 2 + column * l.cell_size, l.grid.top + 2 + row * l.cell_size, l.cell_size - 4,
                    l.cell_size - 4);
}

std::optional<std::size_t> forge_cell_at(std::size_t first, std::size_t end, std::int32_t x, std::int32_t y,
                                         const ForgeLayout& l) {
    using namespace refiner_detail;
    for (std::size_t i = first; i < end; ++i)
        if (contains(forge_cell_rect(l, i), static_cast<float>(x), static_cast<float>(y))) return i;
    return std::nullopt;
}

ui::UiRect forge_tab_rect(const ForgeLayout& l, std::size_t k) {
    const float pitch = (l.bag_panel.width - 16) / 3;
    const float left = l.bag_panel.left + 8 + static_cast<float>(k) * pitch;
    return ui::ltrb(left, l.bag_panel.top + 36, left + pitch - 3, l.bag_panel.top + 71);
}

ui::UiRect forge_previous_rect(const ForgeLayout& l) {
    return ui::ltrb(l.bag_panel.left + 8, l.grid.bottom + 2, l.bag_panel.left + 39, l.grid.bottom + 26);
}

ui::UiRect forge_next_rect(const ForgeLayout& l) {
    return ui::ltrb(l.bag_panel.right - 39, l.grid.bottom + 2, l.bag_panel.right - 8, l.grid.bottom + 26);
}

ForgePage forge_page(const ForgeLayout& l, std::size_t count, std::uint64_t list_page) {
    ForgePage p;
    p.per_page = std::max<std::uint64_t>(l.grid_columns * l.grid_rows, 1);
    p.last = count == 0 ? 0 : (count - 1) / p.per_page;
    p.page = std::min(list_page, p.last);
    return p;
}

void list_enchant_candidates(const game::GameState& state, const Workshop& shop, std::uint8_t slot,
                             std::vector<const net::ItemRecord*>& out) {
    workshop_candidates(state, shop, slot, out);
}

// ---------------------------------------------------------------- clock and odds

ForgeClock forge_clock(const Workshop& shop, platform::SteadyClock::time_point now) {
    using namespace refiner_detail;
    const inven::WorkshopAnswers& a = shop.answers();
    ForgeClock c;
    if (!a.enchant_second_at) return c;
    const Clock::time_point started = *a.enchant_second_at;
    c.t = seconds_between(started, now);
    const auto earliest = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(kRevealSeconds));
    const std::optional<Clock::time_point> reveal =
        a.enchant_result_at ? std::optional(std::max(earliest, *a.enchant_result_at)) : std::nullopt;
    c.animating = shop.in_flight() || !reveal || now < *reveal;
    if (reveal && now >= *reveal) {
        c.revealed = a.enchant_result_kind;
        c.r = seconds_between(*reveal, now);
    }
    if (c.animating) c.fly = smoothstep(std::clamp(c.t / kGatherSeconds, 0.0f, 1.0f));
    if (c.revealed && c.r < kPoseSeconds) c.phase = ForgePhase::Result;
    else if (c.animating) c.phase = c.t >= kGatherSeconds ? ForgePhase::Hammering : ForgePhase::Gathering;
    return c;
}

namespace refiner_detail {

const rules::ItemEnchantMaterial* material_data(const game::GameState& state, const Workshop& shop) {
    const WorkshopSlot& m = shop.state().first;
    const rules::ItemData* d = m.present ? game::item_data_of(state, m.item_id) : nullptr;
    return d && d->enchant_material ? &*d->enchant_material : nullptr;
}

}  // namespace refiner_detail

std::optional<EnchantOdds> enchant_odds(const game::GameState& state, const Workshop& shop) {
    using namespace refiner_detail;
    const net::ItemRecord* gear = gear_in_bag(state, shop);
    const WorkshopSlot& m = shop.state().first;
    const rules::ItemData* md = m.present ? game::item_data_of(state, m.item_id) : nullptr;
    if (!gear || !md || !md->enchant_material) return std::nullopt;
    const EnchantCheck check = check_enchant(shop, state, *gear);
    if (!check.ok) return std::nullopt;
    const std::uint8_t g = check.grade;
    if (g <= 3 || md->no_risk != 0) return EnchantOdds{100, 0, 0, 0};
    const rules::GameConstants& c = constants_of(state);
    if (g >= c.enchant_rates.size() || !c.enchant_rates[g].present) return std::nullopt;
    const rules::EnchantRate& rate = c.enchant_rates[g];
    const float s = rate.success;
    const float lost = (100 - s) * rate.reset / 100;
    const std::uint32_t kind = md->enchant_material->enchant_kind;
    const float destroy = c.enchant_terminate_item && (kind == 1 || kind == 2) ? lost * rate.destroy / 100 : 0.0f;
    return EnchantOdds{s, 100 - s - lost, lost - destroy, destroy};
}

const net::ItemRecord* worn_necklace(const game::GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() <= kNecklaceSlot || slots[kNecklaceSlot].empty()) return nullptr;
    const rules::ItemData* d = game::item_data_of(state, slots[kNecklaceSlot].item_id);
    return d && d->item_type == kNecklaceType ? &slots[kNecklaceSlot] : nullptr;
}

// ---------------------------------------------------------------- input

void run_necklace_wait(Workshop& shop, game::GameState& state) {
    using refiner_detail::seconds_between;
    WorkshopState& w = shop.state();
    if (!w.necklace_equip_started_at) return;
    const auto& slots = state.inventory.equip_slots;
    if (slots.size() > kNecklaceSlot && slots[kNecklaceSlot].item_id == w.necklace.item_id &&
        slots[kNecklaceSlot].serial == w.necklace.serial) {
        w.necklace_equip_started_at.reset();
        shop.answers().message.clear();
    } else if (seconds_between(*w.necklace_equip_started_at, state.clock->now()) > kNecklaceWaitSeconds) {
        w.necklace_equip_started_at.reset();
        shop.answers().message = std::string(kNecklaceFailedText);
    }
}

void update_forge(Workshop& shop, game::GameState& state, net::NetSession& session, const ui::FrameInput& raw,
                  std::uint32_t width, std::uint32_t height) {
    using namespace refiner_detail;
    WorkshopState& w = shop.state();
    const auto now = state.clock->now();
    // Busy: a request or a necklace on its way, or the animation before its reveal.
    if (shop.in_flight() || w.necklace_equip_started_at) return;
    if (shop.answers().enchant_second_at && forge_clock(shop, now).animating) return;
    const ForgeLayout l = forge_layout(width, height);
    const ui::FrameInput in = hud::select_active_pointer(raw);
    const bool click = ui::button_released(in.left);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const bool hit_close = click && (contains(l.close_button, x, y) || contains(l.back_button, x, y));
    if (ui::key_pressed(in, platform::kKeyEscape) || hit_close) {
        if (w.confirm_kind) w.confirm_kind.reset();
        else shop.close(state);
        return;
    }
    if (click && contains(l.enchant_button, x, y)) {
        if (w.confirm_kind) {
            w.confirm_kind.reset();
            start_workshop_action(shop, state, session, kWorkshopAction);
        } else if (const net::ItemRecord* gear = gear_in_bag(state, shop);
                   gear && check_enchant(shop, state, *gear).ok) {
            w.confirm_kind = kWorkshopAction;
        }
        return;
    }
    if (w.confirm_kind) return;
    if (click) {
        for (std::size_t k = 0; k < kForgeTabSlots.size(); ++k)
            if (contains(forge_tab_rect(l, k), x, y)) {
                w.picker_slot = kForgeTabSlots[k];
                w.list_page = 0;
                return;
            }
        if (contains(l.protection_row, x, y) || contains(l.preview, x, y)) {
            w.picker_slot = contains(l.protection_row, x, y)             ? 2
                            : x <= l.preview.left + l.preview.width / 2 ? 1
                                                                          : 0;
            w.list_page = 0;
            return;
        }
    }
    const std::uint8_t slot = w.picker_slot == kNoPickerSlot ? 1 : w.picker_slot;
    std::vector<const net::ItemRecord*> candidates;
    list_enchant_candidates(state, shop, slot, candidates);
    const ForgePage p = forge_page(l, candidates.size(), w.list_page);
    const bool wheel = in.wheel != 0 && contains(l.grid, x, y);
    const auto wheel_page = [&] {
        w.list_page = in.wheel < 0 ? std::min(p.page + 1, p.last) : (p.page == 0 ? 0 : p.page - 1);
    };
    if (!click) {
        if (wheel) wheel_page();
        return;
    }
    if (contains(forge_next_rect(l), x, y)) {
        w.list_page = std::min(p.page + 1, p.last);
        return;
    }
    if (wheel) return wheel_page();
    if (contains(forge_previous_rect(l), x, y)) {
        w.list_page = p.page == 0 ? 0 : p.page - 1;
        return;
    }
    const auto cell = forge_cell_at(0, p.per_page, in.cursor[0], in.cursor[1], l);
    if (!cell) return;
    const std::uint64_t index = p.page * p.per_page + *cell;
    if (index >= candidates.size()) return;
    const net::ItemRecord& item = *candidates[index];
    if (slot == 2) {
        float& cooldown = state.tick.gear_cooldowns[inven::kEquipCooldownIndex];
        const float before = cooldown;
        inven::equip_item(state, session, item.cell_x, item.cell_y);
        // The cool-down the equip request starts is the sign that it went out.
        if (before <= 0 && cooldown > 0 && !session.demo) {
            w.necklace = item_ref(item);
            w.necklace_equip_started_at = now;
        }
        return;
    }
    select_workshop_item(shop, state, session, slot, item_ref(item));
    w.picker_slot = 1;
}

// ---------------------------------------------------------------- drawing

namespace refiner_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kText = 0xFFF0F0F0u;
constexpr std::uint32_t kMuted = 0xFF80868Au;
constexpr std::uint32_t kSoft = 0xFFB8BCC0u;
constexpr std::uint32_t kAccent = 0xFFC83A32u;
constexpr std::uint32_t kBoxFill = 0xFF0B0C0Eu;
constexpr std::uint32_t kBoxBorder = 0xFF2A2E32u;
constexpr std::uint32_t kParchment = 0xFFE8D9A8u;
constexpr std::uint32_t kGold = 0xFFFFE7A8u;
constexpr std::uint32_t kPlate = 0x90000000u;
constexpr std::uint32_t kTrack = 0xFF22262Au;
constexpr std::uint32_t kDanger = 0xFFFF7A70u;
constexpr std::uint32_t kOutcomeColours[5] = {0xFF8CF0A8u, 0xFFBCC9D0u, 0xFFF3CA86u, 0xFFFF7A70u, 0xFFF4CF8Du};
constexpr std::uint32_t kOddsColours[4] = {0xFF8CF0A8u, 0xFFBCC9D0u, 0xFFF3CA86u, 0xFFFF7A70u};
constexpr std::string_view kOddsLabels[4] = {"Success", "Unchanged", "Reset", "Destroy"};
constexpr std::string_view kOutcomeHeadlines[5] = {"SUCCESS", "FAILED  \u00b7  grade kept", "FAILED  \u00b7  grade reset",
                                                   "DESTROYED", "PROTECTED  \u00b7  necklace saved the item"};
constexpr std::string_view kNoOddsText = "Chances appear once equipment and material are chosen.";
constexpr std::string_view kIconsImage = "@inventory-icons.png";
constexpr std::string_view kBackgroundImage = "@forge-bg.png";
constexpr std::string_view kAnvilImage = "@forge-anvil.png";
constexpr std::string_view kSmithImage = "@forge-smith.png";
constexpr std::string_view kResultImage = "@forge-result.png";
constexpr std::uint32_t kNextIcon = 5, kPreviousIcon = 6, kHourglassIcon = 12, kEquipmentIcon = 15, kMaterialIcon = 18;
constexpr std::uint32_t kEmptyCell = 0, kHighlightCell = 8, kPressedCell = 10, kButtonCell = 11, kNecklaceRowCell = 15;

std::string_view kind_name(std::uint32_t kind) {
    static constexpr std::string_view kNames[] = {"Attack", "Defense", "Fire", "Ice", "Electric", "Poison", "Wind"};
    return kind >= 1 && kind <= 7 ? kNames[kind - 1] : "Enchant";
}

// The gear's grade of an enchant kind (attack without a material's kind).
std::uint8_t grade_of(const net::ItemRecord& item, std::uint32_t kind) {
    if (kind == 2) return item.defense_grade;
    if (kind >= 3 && kind <= 7) return net::item_resist_grades(item)[kind - 3];
    return item.attack_grade;
}

ui::UiRect cell_uv(std::uint32_t column, std::uint32_t row, float w, float h) {
    return ui::ltrb(static_cast<float>(column) * w, static_cast<float>(row) * h, static_cast<float>(column + 1) * w,
                    static_cast<float>(row + 1) * h);
}

struct ForgePainter {
    ui::UiDrawList& list;
    const WorkshopDrawEnv& env;
    const WorkshopState& w;
    const inven::WorkshopAnswers& a;
    ForgeLayout l;
    ForgeClock clock{};
    bool ready = false;
    bool outstanding = false;
    const net::ItemRecord* gear = nullptr;
    const net::ItemRecord* material = nullptr;  // still in its cell
    const rules::ItemEnchantMaterial* kind = nullptr;
    EnchantCheck check{};
    std::optional<EnchantOdds> odds{};
    const net::ItemRecord* necklace = nullptr;

    const rules::ItemData* data(std::uint32_t id) const { return game::item_data_of(env.state, id); }
    void text(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) {
        if (r.width > 1 && !t.empty()) ui::push_text_top_left(list, env.fonts, r, t, size, colour);
    }
    // A literal: the list refers to it, however long.
    void literal(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) {
        if (r.width > 1 && !t.empty()) ui::push_kept_text_top_left(list, env.fonts, r, t, size, colour);
    }
    void label(const ui::UiRect& r, std::string_view t, std::uint32_t size, std::uint32_t colour) {
        ui::draw_workshop_label(list, env.fonts, r, t, size, colour);
    }
    float measure(std::string_view t, std::uint32_t size) {
        return ui::measure_window_text(env.fonts, ui::game_text_style(env.fonts, size), t).width;
    }
    void field_icon(std::uint32_t n, const ui::UiRect& r, std::uint32_t colour) {
        ui::push_sprite_quad(list, ui::kFieldActionsSprite, r, ui::field_icon_uv(n), colour);
    }
    void slot_frame(const rules::ItemData* d, const ui::UiRect& r) {
        ui::draw_slot_atlas_cell(list, d ? std::min<std::uint32_t>(d->rank, 5) + 1 : kEmptyCell, r, kWhite);
    }

    void frame();
    void scene();
    void card(std::size_t index);
    void protection();
    void info();
    void status(const ui::UiRect& box);
    void odds_columns(const ui::UiRect& box);
    void buttons();
    void bag();
};

void ForgePainter::frame() {
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(env.width), static_cast<float>(env.height)),
                          0xB0000000u);
    const ui::UiRect& win = l.window;
    ui::push_quad_command(list, ui::xywh(win.left + 5, win.top + 7, win.width, win.height), 0x6A000000u);
    ui::push_quad_command(list, win, 0xFF070708u);
    ui::draw_frame_panel(list, win, 44, 8);
    text(ui::xywh(win.left + 16, win.top + 10, win.width - 80, 24), "ITEM ENCHANT", 17, kWhite);
    const ui::UiRect& c = l.close_button;
    const float side = std::floor(0.8f * c.height);
    ui::push_sprite_quad(list, kIconsImage,
                         ui::xywh(c.left + (c.width - side) / 2, c.top + (c.height - side) / 2, side, side),
                         ui::ltrb(0, 1.0f / 3, 0.125f, 2.0f / 3), 0xFFE0E0E0u);
    ui::push_bordered_rect(list, l.preview, kBoxFill, kBoxBorder);
    const ui::UiRect& p = l.preview;
    ui::push_sprite_quad(list, kBackgroundImage, ui::xywh(p.left + 1, p.top + 1, p.width - 2, p.height - 2),
                         ui::ltrb(0, 0, 1, 1), kWhite);
}

void ForgePainter::scene() {
    const ui::UiRect& p = l.preview;
    const float cx = p.left + p.width / 2, h = p.height;
    const float S = std::min((h - 6) * 4 / 3, p.width - 6), gy = p.top + 0.52f * h;
    switch (clock.phase) {
        case ForgePhase::Idle:
        case ForgePhase::Gathering: {
            const float aw = 0.77f * S, ah = aw * 106 / 600;
            ui::push_sprite_quad(list, kAnvilImage, ui::xywh(cx - 0.5f * S + 0.115f * S, p.top + h - 4 - 0.15f * S, aw, ah),
                                 ui::ltrb(0, 0, 1, 1), ready || clock.animating ? kWhite : 0xFFB0B0B0u);
            return;
        }
        case ForgePhase::Hammering: {
            const float u = clock.t - kGatherSeconds;
            const auto frame = static_cast<std::uint32_t>(std::floor(8 * u)) % 4;
            const float k = 0.86f + 0.14f * smoothstep(std::clamp(u / 0.15f, 0.0f, 1.0f));
            const float sw = S * k, sh = 0.75f * S * k;
            const float bottom = frame % 2 == 0 ? p.top + h - 3 : p.top + h - 1;
            ui::push_sprite_quad(list, kSmithImage, ui::xywh(cx - sw / 2, bottom - sh, sw, sh), cell_uv(frame, 0, 0.25f, 0.5f),
                                 kWhite);
            if (u < kSparkSeconds) {
                const auto spark = std::min(static_cast<std::uint32_t>(std::floor(30 * u)), 15u);
                const float side = 0.675f * S;
                ui::push_sprite_quad(list, kResultImage, ui::xywh(cx - side / 2, gy - side / 2, side, side),
                                     cell_uv(spark % 4, spark / 4, 0.25f, 0.25f), 0xFFFFF0D0u);
            }
            return;
        }
        case ForgePhase::Result: {
            const std::uint8_t outcome = std::min<std::uint8_t>(*clock.revealed, 4);
            const float r = clock.r;
            if (r < kFlashSeconds) {
                const auto flash = std::min(static_cast<std::uint32_t>(std::floor(20 * r)), 15u);
                const float F = std::min(0.9375f * S, p.width);
                ui::push_sprite_quad(list, kResultImage, ui::xywh(cx - F / 2, p.top + h - 0.82f * F, F, F),
                                     cell_uv(flash % 4, flash / 4, 0.25f, 0.25f), kOutcomeColours[outcome]);
            }
            std::uint32_t column = 1;
            float k = 1, shake = 0;
            if (outcome == kEnchantSuccess) {
                column = 0;
                k = 1 + std::abs(std::cos(18 * r)) * 0.14f * (1 - smoothstep(std::clamp(r / 0.35f, 0.0f, 1.0f)));
            } else {
                if (outcome == kEnchantKept || outcome == kEnchantProtected)
                    column = a.enchant_new_grade && *a.enchant_new_grade < w.grade_before ? 1 : 2;
                shake = std::sin(55 * r) * 9 * (1 - std::min(r / 0.6f, 1.0f));
            }
            const float sw = S * k, sh = 0.75f * S * k;
            ui::push_sprite_quad(list, kSmithImage, ui::xywh(cx + shake - sw / 2, p.top + h - 3 - sh, sw, sh),
                                 cell_uv(column, 1, 0.25f, 0.5f), kWhite);
            return;
        }
    }
}

void ForgePainter::card(std::size_t index) {
    const ui::UiRect& p = l.preview;
    const float x = p.left, wdt = p.width, h = p.height, cx = x + wdt / 2, gy = p.top + 0.52f * h;
    const float base = std::clamp(0.34f * h, 44.0f, 84.0f);
    const float c = base * (1 - 0.25f * clock.fly);
    const float v = std::max((wdt - std::min(1.02f * h, wdt / 2)) / 2, base + 8);
    const float rest_x = index == 0 ? x + v / 2 : x + wdt - v / 2;
    const float goal_x = index == 0 ? cx - 0.3f * base : cx + 0.3f * base;
    const float mx = rest_x + (goal_x - rest_x) * clock.fly;
    const ui::UiRect box = ui::xywh(mx - c / 2, gy - c / 2, c, c);
    const bool caption = clock.fly < 0.05f;
    ui::push_quad_command(list, ui::xywh(box.left - 6, box.top - 6, box.width + 12, box.height + 12), kPlate);
    // The reference and the item still at its cell.
    std::optional<WorkshopItemRef> ref;
    const net::ItemRecord* there = nullptr;
    if (index == 0) {
        ref = env.shop.gear();
        there = gear;
    } else {
        if (w.first.present) ref = w.first.ref();
        there = material;
    }
    const rules::ItemData* d = ref ? data(ref->item_id) : nullptr;
    slot_frame(d, box);
    const bool shown = index == 0 ? (w.picker_slot == 1 || w.picker_slot == kNoPickerSlot) : w.picker_slot == 0;
    if (!clock.animating && shown) ui::draw_slot_atlas_cell(list, kHighlightCell, box, kWhite);
    if (caption)
        label(ui::xywh(mx - (v - 8) / 2, box.top - 6 - 18, v - 8, 18), index == 0 ? "EQUIPMENT" : "MATERIAL", 10,
              kParchment);
    if (!d) {
        const float s = 0.45f * c;
        field_icon(index == 0 ? kEquipmentIcon : kMaterialIcon, ui::xywh(mx - s / 2, gy - s / 2, s, s), kMuted);
        if (caption) label(ui::xywh(mx - (v - 8) / 2, box.bottom + 8, v - 8, 18), "Tap to choose", 10, kMuted);
        return;
    }
    const std::uint32_t tint = there || outstanding ? kWhite : 0xFF999999u;
    inven::push_item_data_icon(list, *d, ui::xywh(box.left + 4, box.top + 4, c - 8, c - 8), tint);
    if (caption) {
        const ui::UiRect name = ui::xywh(mx - (v - 8) / 2, box.bottom + 8, v - 8, 18);
        ui::push_quad_command(list, ui::xywh(name.left, name.top - 1, name.width, name.height + 2), kPlate);
        const std::uint32_t colour = inven::item_rank_color(env.state, d->rank);
        if (index == 1 && there)
            label(name, cat(std::string_view(d->name), "  \u00d7", std::max<std::uint16_t>(there->count, 1)), 11, colour);
        else
            label(name, d->name, 11, colour);
    }
    if (index == 0 && there) {
        const Text badge = cat("+", static_cast<unsigned>(grade_of(*there, kind ? kind->enchant_kind : 1)));
        const float tw = measure(badge, 13) + 10;
        const ui::UiRect plate = ui::xywh(box.right + 4 - tw, box.top, tw, 20);
        ui::push_quad_command(list, plate, 0xE00B0C0Eu);
        ui::push_quad_command(list, ui::xywh(plate.left, plate.bottom - 2, plate.width, 2), kAccent);
        label(plate, badge, 13, kGold);
    }
}

void ForgePainter::protection() {
    const ui::UiRect& r = l.protection_row;
    ui::draw_slot_atlas_cell(list, kNecklaceRowCell, r, kWhite);
    if (w.necklace_equip_started_at) {
        const float s = std::min(r.height, 22.0f);
        field_icon(kHourglassIcon, ui::xywh(r.left + 17 - s / 2, r.top + r.height / 2 - s / 2, s, s), kParchment);
        text(ui::xywh(r.left + 33, r.top + (r.height - 15) / 2, r.width - 37, 16), "Equipping Protection Necklace\u2026",
             10, kParchment);
        return;
    }
    if (necklace) {
        if (const rules::ItemData* d = data(necklace->item_id)) {
            inven::push_item_data_icon(list, *d, ui::xywh(r.left + 6, r.top + 5, 29, 29), kWhite);
            text(ui::xywh(r.left + 42, r.top + 3, r.width - 52, 16),
                 cat(std::string_view(d->name), "  \u00d7", std::max<std::uint16_t>(necklace->count, 1)), 11,
                 0xFFAEDCB4u);
        }
        text(ui::xywh(r.left + 42, r.top + 19, r.width - 52, 14), "Protected: a failure cannot destroy the item", 9,
             kMuted);
        return;
    }
    ui::push_quad_command(list, ui::xywh(r.left, r.top + 2, 3, r.height - 4), kAccent);
    text(ui::xywh(r.left + 14, r.top + 3, r.width - 24, 16), "No Protection Necklace", 11, 0xFFFFB0A0u);
    literal(ui::xywh(r.left + 14, r.top + 19, r.width - 24, 14),
            "Tap to equip one  \u00b7  without it a failure may destroy the item", 9, kMuted);
}

void ForgePainter::info() {
    const ui::UiRect& b = l.info_box;
    ui::push_bordered_rect(list, b, kBoxFill, kBoxBorder);
    if (w.confirm_kind) {
        ui::push_quad_command(list, ui::xywh(b.left + 1, b.top + 1, b.width - 2, b.height - 2), 0xFF1A1210u);
        ui::push_quad_command(list, ui::xywh(b.left + 1, b.top + 1, 3, b.height - 2), kAccent);
        text(ui::xywh(b.left + 14, b.top + 8, b.width - 28, 22), "Confirm enchantment", 15, kWhite);
        const bool risk = odds && odds->destroy > 0;
        std::string_view warning = "On failure the grade can drop or reset.";
        if (necklace) warning = "On failure the grade can drop or reset. The necklace keeps the item.";
        else if (risk) warning = "On failure the grade can drop or reset, and the item can be DESTROYED.";
        literal(ui::xywh(b.left + 14, b.top + 34, b.width - 28, 16), warning, 11, risk && !necklace ? kDanger : kText);
    } else {
        status(b);
    }
    odds_columns(b);
}

void ForgePainter::status(const ui::UiRect& b) {
    std::string_view headline;
    std::uint32_t colour = kSoft;
    Text detail, second;
    std::string_view message;
    const std::uint32_t kind_before = a.enchant_stat_index;
    if (clock.revealed) {
        const std::uint8_t outcome = std::min<std::uint8_t>(*clock.revealed, 4);
        headline = kOutcomeHeadlines[outcome];
        colour = kOutcomeColours[outcome];
        const auto before = static_cast<unsigned>(w.grade_before);
        if (outcome == kEnchantDestroyed) {
            detail << kind_name(kind_before) << "  +" << before << "  \u2192  \u2715";
            second << "Item lost";
        } else if (a.enchant_new_grade) {
            detail << kind_name(kind_before) << "  +" << before << "  \u2192  +" << static_cast<unsigned>(*a.enchant_new_grade);
        } else {
            detail << kind_name(kind_before) << "  +" << before << "  \u2192  \u2026";
            second << "Checking\u2026";
        }
        const float fade = std::clamp(1 - clock.r / 0.85f, 0.0f, 1.0f);
        const auto alpha = static_cast<std::uint32_t>(std::floor(70 * fade));
        ui::push_quad_command(list, ui::xywh(b.left + 1, b.top + 1, b.width - 2, 68), (alpha << 24) | (colour & 0xFFFFFFu));
    } else if (outstanding || a.enchant_result_at) {
        headline = "ENCHANTING\u2026";
        colour = kGold;
        detail << kind_name(kind_before) << "  +" << static_cast<unsigned>(w.grade_before) << "  \u2192  +"
               << static_cast<unsigned>(w.grade_before) + 1;
        second << "Working\u2026";
    } else if (!a.message.empty()) {
        headline = "UNAVAILABLE";
        colour = 0xFFFFB0A0u;
        message = a.message;
    } else if (ready && kind) {
        headline = "READY";
        colour = kGold;
        detail << kind_name(kind->enchant_kind) << "  +" << static_cast<unsigned>(check.grade) << "  \u2192  +"
               << static_cast<unsigned>(check.grade) + 1;
        second << "Uses " << check.needed << " material";
    } else {
        headline = "CHOOSE AN ITEM";
        colour = 0xFFB8BCC0u;
        message = "Pick equipment and an enchant material from the bag.";
    }
    ui::push_quad_command(list, ui::xywh(b.left + 1, b.top + 1, 3, 68), colour);
    text(ui::xywh(b.left + 14, b.top + 7, b.width - 28, 16), headline, 12, colour);
    if (!std::string_view(detail).empty())
        text(ui::xywh(b.left + 14, b.top + 24, 0.68f * b.width, 28), detail, 21, kWhite);
    if (!std::string_view(second).empty()) {
        const float xs = std::max(b.left + 34 + measure(headline, 12), b.right - 26 - measure(second, 10));
        text(ui::xywh(xs, b.top + 9, std::max(b.right - 26 - xs, 1.0f), 14), second, 10, kMuted);
    }
    if (!message.empty()) text(ui::xywh(b.left + 14, b.top + 30, b.width - 28, 16), message, 11, 0xFFE0E0E0u);
    if (!clock.revealed && (outstanding || a.enchant_result_at)) {
        const float track = b.width - 28;
        ui::push_quad_command(list, ui::xywh(b.left + 14, b.top + 64, track, 3), kTrack);
        const float p = 0.8f * clock.t - std::floor(0.8f * clock.t);
        ui::push_quad_command(list, ui::xywh(b.left + 14 + p * 0.76f * track, b.top + 64, 0.24f * track, 3), kAccent);
    }
}

void ForgePainter::odds_columns(const ui::UiRect& b) {
    if (!odds) {
        text(ui::xywh(b.left + 14, b.top + 84, b.width - 28, 14), kNoOddsText, 10, kMuted);
        return;
    }
    const float values[4] = {odds->success, odds->unchanged, odds->reset, odds->destroy};
    const float q = (b.width - 24) / 4;
    for (std::size_t i = 0; i < 4; ++i) {
        const float left = b.left + 12 + static_cast<float>(i) * q;
        const bool some = values[i] > 0;
        text(ui::xywh(left, b.top + 74, q - 6, 13), kOddsLabels[i], 9, some ? kOddsColours[i] : kMuted);
        text(ui::xywh(left, b.top + 89, q - 6, 20), cat(OneDecimal{values[i]}, "%"), 15, some ? kWhite : kMuted);
        const ui::UiRect bar = ui::xywh(left, b.bottom - 14, q - 10, 5);
        ui::push_quad_command(list, bar, kTrack);
        const float fill = std::clamp(values[i] / 100, 0.0f, 1.0f);
        if (fill > 0) ui::push_quad_command(list, ui::xywh(bar.left, bar.top, bar.width * fill, bar.height), kOddsColours[i]);
    }
}

void ForgePainter::buttons() {
    const bool enabled = (ready && !outstanding && !w.necklace_equip_started_at) || w.confirm_kind.has_value();
    const ui::UiRect& e = l.enchant_button;
    ui::draw_slot_atlas_cell(list, enabled ? kPressedCell : kButtonCell, e, enabled ? kWhite : 0xFF808080u);
    if (enabled) ui::push_quad_command(list, ui::xywh(e.left + 3, e.top + 2, e.width - 6, 3), kAccent);
    const std::string_view caption = outstanding && a.enchant_second_at ? "ENCHANTING\u2026"
                                      : w.confirm_kind                  ? "CONFIRM"
                                                                        : "ENCHANT";
    label(e, caption, 14, enabled ? kWhite : kMuted);
    ui::draw_slot_atlas_cell(list, kButtonCell, l.back_button, kWhite);
    label(l.back_button, w.confirm_kind ? "Back" : "Close", 12, kText);
}

void ForgePainter::bag() {
    const ui::UiRect& panel = l.bag_panel;
    ui::push_bordered_rect(list, panel, kBoxFill, kBoxBorder);
    text(ui::xywh(panel.left + 10, panel.top + 9, panel.width - 20, 20), "ENCHANT INVENTORY", 13, kWhite);
    const std::uint8_t slot = w.picker_slot == kNoPickerSlot ? 1 : w.picker_slot;
    static constexpr std::string_view kTabLabels[3] = {"Equipment", "Material", "Protection"};
    for (std::size_t k = 0; k < kForgeTabSlots.size(); ++k) {
        const bool on = kForgeTabSlots[k] == slot;
        const ui::UiRect t = forge_tab_rect(l, k);
        ui::draw_slot_atlas_cell(list, on ? kPressedCell : kButtonCell, t, kWhite);
        label(t, kTabLabels[k], 10, on ? kWhite : kSoft);
    }
    std::vector<const net::ItemRecord*> local;
    std::vector<const net::ItemRecord*>& candidates = env.candidates ? *env.candidates : local;
    list_enchant_candidates(env.state, env.shop, slot, candidates);
    const ForgePage p = forge_page(l, candidates.size(), w.list_page);
    const std::optional<WorkshopItemRef> chosen = slot == 0 && w.first.present ? std::optional(w.first.ref())
                                                  : slot == 1                   ? env.shop.gear()
                                                                                : std::nullopt;
    for (std::uint64_t k = 0; k < p.per_page; ++k) {
        const ui::UiRect r = forge_cell_rect(l, k);
        const std::uint64_t index = p.page * p.per_page + k;
        if (index >= candidates.size()) {
            ui::draw_slot_atlas_cell(list, kEmptyCell, r, kWhite);
            continue;
        }
        const net::ItemRecord& item = *candidates[index];
        const rules::ItemData* d = data(item.item_id);
        slot_frame(d, r);
        if (chosen && chosen->cell_x == item.cell_x && chosen->cell_y == item.cell_y && chosen->item_id == item.item_id)
            ui::draw_slot_atlas_cell(list, kHighlightCell, r, kWhite);
        if (d) inven::push_item_data_icon(list, *d, ui::xywh(r.left + 3, r.top + 3, l.cell_size - 10, l.cell_size - 10), kWhite);
        const Text corner = slot == 1 ? cat("+", static_cast<unsigned>(grade_of(item, kind ? kind->enchant_kind : 1)))
                                      : cat("\u00d7", item.count);
        text(ui::xywh(r.left + 4, r.bottom - 16, r.width - 6, 14), corner, 10, kGold);
    }
    const ui::UiRect prev = forge_previous_rect(l), next = forge_next_rect(l);
    for (const auto& [rect, icon] : {std::pair{prev, kPreviousIcon}, std::pair{next, kNextIcon}}) {
        ui::draw_slot_atlas_cell(list, kButtonCell, rect, kWhite);
        field_icon(icon, ui::xywh(rect.left + (rect.width - 18) / 2, rect.top + (rect.height - 18) / 2, 18, 18), kText);
    }
    const ui::UiRect middle = ui::xywh(panel.left + 40, prev.top, panel.width - 80, prev.height);
    if (candidates.empty()) {
        label(middle, "No matching items", 10, kMuted);
    } else {
        label(middle, cat(candidates.size(), " items   \u00b7   ", p.page + 1, "/", p.last + 1), 10, kMuted);
    }
}

}  // namespace refiner_detail

void draw_enchant_forge(ui::UiDrawList& list, const WorkshopDrawEnv& env) {
    using namespace refiner_detail;
    const WorkshopState& w = env.shop.state();
    if (w.mode != WorkshopMode::ItemEnchant) return;
    ForgePainter p{list, env, w, env.shop.answers(), forge_layout(env.width, env.height)};
    p.clock = forge_clock(env.shop, env.now);
    p.outstanding = env.shop.in_flight();
    p.gear = gear_in_bag(env.state, env.shop);
    p.material = w.first.present ? find_still_there(env.state, w.first.ref()) : nullptr;
    p.kind = material_data(env.state, env.shop);
    if (p.gear) p.check = check_enchant(env.shop, env.state, *p.gear);
    p.ready = p.gear && p.check.ok && w.first.present;
    p.odds = enchant_odds(env.state, env.shop);
    p.necklace = worn_necklace(env.state);
    p.frame();
    p.scene();
    if (p.clock.phase != ForgePhase::Hammering && p.clock.phase != ForgePhase::Result) {
        p.card(0);
        p.card(1);
        if (p.clock.phase == ForgePhase::Idle) {
            const ui::UiRect& pv = p.l.preview;
            const float base = std::clamp(0.34f * pv.height, 44.0f, 84.0f);
            const float v = std::max((pv.width - std::min(1.02f * pv.height, pv.width / 2)) / 2, base + 8);
            const float gy = pv.top + 0.52f * pv.height;
            const float eq_right = pv.left + v / 2 + base / 2, mat_left = pv.right - v / 2 - base / 2;
            p.label(ui::xywh(eq_right + 2, gy - 14, 26, 28), "\u00bb", 22, kParchment);
            p.label(ui::xywh(mat_left - 28, gy - 14, 26, 28), "\u00ab", 22, kParchment);
        }
    }
    p.protection();
    p.info();
    p.buttons();
    p.bag();
}

// ---------------------------------------------------------------- preview

bool setup_enchant_preview(Workshop& shop, game::GameState& state, bool goals_flag) {
    if (!state.offline || !state.logic) return false;
    const rules::ItemData* target = nullptr;
    for (const rules::ItemData& d : state.logic->items)
        if (d.item_type == 0 && d.seal_capacity != 0 && (!target || d.id < target->id)) target = &d;
    const auto cell = inven::first_free_bag_cell(state);
    if (!target || !cell) return false;
    net::ItemRecord item;
    item.item_id = target->id;
    item.costume_id = net::kNoItem;
    item.serial = 1234;
    item.count = 1;
    item.options = {{{1, 160}, {2, 7}, {3, 107}, {4, 11}}};
    item.cell_x = cell->first;
    item.cell_y = cell->second;
    state.inventory.bag.push_back(item);
    WorkshopState& w = shop.state();
    w.first = {true, item, item.item_id, item.cell_x, item.cell_y};
    shop.set_gear(item_ref(item));
    OptionGoals goals;
    for (std::uint16_t kind = 1; kind <= 4; ++kind) goals.goals.push_back({kind, 0, 200});
    goals.item = item_ref(item);
    w.goals_item = goals.item;
    w.goals = std::move(goals);
    w.guide_open = goals_flag;
    return true;
}

}  // namespace vanto::workshop
