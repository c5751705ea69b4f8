#include "workshop/workshop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "net/inven_wire.hpp"
#include "net/buff_wire.hpp"
#include "net/session.hpp"
#include "game/purchase.hpp"
#include "platform/key_codes.hpp"
#include "rules/items.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop_requests.hpp"

namespace vanto::workshop {

namespace {

constexpr std::uint32_t kRandoCardItemType = 44;
constexpr std::uint32_t kSealCardItemType = 84;
constexpr std::uint32_t kNeverCostumeType = 77;
constexpr std::uint8_t kRebuildFlag = 0x01;
constexpr std::uint32_t kNoCostume = net::kNoItem;
constexpr float kWideContent = 640.0f;
constexpr float kStatGuideButtonWidth = 132.0f;
constexpr float kWideHeader = 676.0f;

ui::UiRect rect_ltrb(float l, float t, float r, float b) { return ui::ltrb(l, t, r, b); }

bool contains(const ui::UiRect& r, float x, float y) {
    return r.width > 0 && r.height > 0 && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

const rules::ItemData* data_of(const game::GameState& state, std::uint32_t id) { return game::item_data_of(state, id); }

// The hand slot is empty: no equipment entry 21 or an empty record there.
bool hand_empty(const game::GameState& state) { return hand_slot_item(state) == nullptr; }


void open_dialog(WorkshopState& w, std::uint32_t kind) { w.confirm_kind = kind; }

}  // namespace

// ---------------------------------------------------------------- layout

WorkshopLayout workshop_layout(std::uint32_t width, std::uint32_t height, bool touch, bool two_slots) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    WorkshopLayout l;
    const float D = W >= 900 ? 12.0f : 6.0f;
    float E = H >= 430 ? 60.0f : 48.0f;
    const float Pw = std::max(W - 2 * D, 1.0f), Ph = std::max(H - 2 * D, 1.0f);
    float C = 0, B = 0, I = 0;
    if (W >= 700) {
        C = D + E;
        B = D + 4;
        I = std::min(E - 8, 52.0f);
    } else if (two_slots) {
        B = 10;
        C = E + 6;
        I = std::min(E - 8, 52.0f);
    } else {
        B = 10;
        E = 96;
        C = 102;
        I = 44;
    }
    l.screen = rect_ltrb(0, 0, W, H);
    l.panel = rect_ltrb(D, D, D + Pw, D + Ph);
    l.header = rect_ltrb(D, D, D + Pw, C);
    l.close_button = rect_ltrb(D + Pw - 56, B, D + Pw - 4, B + I);
    const float Zx = D + 10, Cw = Pw - 20, Ct = C + 10, Ch = std::max(D + Ph - 10 - Ct, 1.0f);
    l.wide = Cw >= kWideContent;
    l.row_pitch = touch ? 50.0f : 44.0f;
    l.button_height = touch ? 46.0f : 40.0f;
    if (l.wide) {
        const float T = Ct + 22, Th = Ch + Ct - T;
        const float tw = std::clamp(0.25f * Cw, 180.0f, 320.0f), th = std::clamp((Th - 20) / 3, 40.0f, 96.0f);
        for (std::size_t k = 0; k < (two_slots ? 2u : 3u); ++k) {
            const float top = T + static_cast<float>(k) * (th + 10);
            l.slot_tiles[k] = rect_ltrb(Zx, top, Zx + tw, top + th);
        }
        const float A = std::clamp(0.31f * Cw, 210.0f, 420.0f);
        l.list_area = rect_ltrb(Zx + tw + 10, T, Zx + tw + 10 + A, T + Th);
        const float rl = l.list_area.right + 10;
        l.result_area = rect_ltrb(rl, T, std::max(Zx + Cw, rl + 1), T + Th);
    } else {
        const std::size_t n = two_slots ? 2 : 3;
        const float th = touch ? 66.0f : 58.0f;
        const float tw = (Cw - 6.0f * static_cast<float>(n - 1)) / static_cast<float>(n);
        for (std::size_t k = 0; k < n; ++k) {
            const float left = Zx + static_cast<float>(k) * (tw + 6);
            l.slot_tiles[k] = rect_ltrb(left, Ct, left + tw, Ct + th);
        }
        const float top = Ct + th + 10;
        l.list_area = rect_ltrb(Zx, top, Zx + Cw, std::max(Ct + Ch, top + 1));
        l.result_area = l.list_area;
    }
    return l;
}

ConfirmDialogLayout confirm_dialog_layout(const WorkshopLayout& l) {
    const float dw = std::min(l.panel.width - 40, 520.0f), dh = std::min(l.panel.height - 40, 210.0f);
    ConfirmDialogLayout d;
    d.box = ui::xywh((l.screen.width - dw) / 2, (l.screen.height - dh) / 2, dw, dh);
    const float bw = (dw - 48) / 2, top = d.box.bottom - l.button_height - 14;
    d.confirm_button = ui::xywh(d.box.left + 32 + bw, top, bw, l.button_height);
    d.cancel_button = ui::xywh(d.box.left + 16, top, bw, l.button_height);
    return d;
}

float result_header_height(const WorkshopLayout& l) { return l.result_area.height >= 300 ? 78.0f : 56.0f; }

ui::UiRect option_line_rect(const WorkshopLayout& l, std::size_t i) {
    const ui::UiRect& r = l.result_area;
    const float y0 = r.top + 6 + result_header_height(l) + 12;
    const float yb = r.bottom - l.button_height - 56;
    std::size_t columns = 1;
    if (r.width >= 470 || (r.width >= 250 && yb - y0 < 144)) columns = 2;
    const std::size_t rows = kOptionLines / columns;
    const float cols = static_cast<float>(columns);
    const float lw = (r.width - 12 - 8 * (cols - 1)) / cols;
    const float lh = std::clamp((yb - y0) / static_cast<float>(rows), 22.0f, 76.0f) - 6;
    const float x = r.left + 6 + static_cast<float>(i % columns) * (lw + 8);
    const float y = y0 + static_cast<float>(i / columns) * (lh + 6);
    return ui::xywh(x, y, lw, lh);
}

ui::UiRect restore_button_rect(const WorkshopLayout& l) {
    const ui::UiRect& r = l.result_area;
    const float half = (r.width - 20) / 2;
    return ui::xywh(r.left + 6, r.bottom - 6 - l.button_height, half, l.button_height);
}

ui::UiRect action_button_rect(const WorkshopLayout& l) {
    const ui::UiRect& r = l.result_area;
    const float half = (r.width - 20) / 2;
    return ui::xywh(r.left + 12 + half, r.bottom - 6 - l.button_height, half, l.button_height);
}

// ---------------------------------------------------------------- candidates

const net::ItemRecord* gear_in_bag(const game::GameState& state, const Workshop& shop) {
    const auto g = shop.gear();
    return g ? find_still_there(state, *g) : nullptr;
}

std::vector<const net::ItemRecord*> workshop_candidates(const game::GameState& state, const Workshop& shop,
                                                        std::uint8_t slot) {
    std::vector<const net::ItemRecord*> out;
    workshop_candidates(state, shop, slot, out);
    return out;
}

void workshop_candidates(const game::GameState& state, const Workshop& shop, std::uint8_t slot,
                         std::vector<const net::ItemRecord*>& out) {
    const WorkshopMode tab = shop.state().mode;
    out.clear();
    for (const net::ItemRecord& item : state.inventory.bag) {
        if (item.empty()) continue;
        const rules::ItemData* d = data_of(state, item.item_id);
        if (!d) continue;
        bool take = false;
        if (tab == WorkshopMode::ItemRebuild) {
            if (slot == 0) take = d->item_type == kRandoCardItemType;
            else if (slot == 1) take = d->item_type == 0 && (d->rebuild_flags & kRebuildFlag) != 0;
            else take = d->item_type == kSealCardItemType;
        } else if (slot == 1 && tab == WorkshopMode::AttachCostume) {
            take = check_costume_fit(shop, state, item.item_id, item.costume_id);
        } else if (slot == 1 && tab == WorkshopMode::RemoveCostume) {
            take = item.costume_id != kNoCostume && d->item_type != kNeverCostumeType;
        } else if (tab == WorkshopMode::ItemEnchant) {
            if (slot == 0) take = d->item_type == kEnchantCardType;
            else if (slot == 1) take = check_enchant(shop, state, item).ok;
            else take = d->item_type == kNecklaceType;
        }
        if (take) out.push_back(&item);
    }
    // An insertion sort keeps rows at the same cell in bag order without the
    // buffer a stable sort takes from the heap every frame; the bag is mostly
    // in cell order already.
    const auto before = [](const net::ItemRecord* a, const net::ItemRecord* b) {
        return std::tie(a->cell_y, a->cell_x) < std::tie(b->cell_y, b->cell_x);
    };
    for (auto it = out.begin(); it != out.end(); ++it)
        std::rotate(std::upper_bound(out.begin(), it, *it, before), it, it + 1);
}

std::optional<std::uint8_t> shown_list_slot(const Workshop& shop, const WorkshopLayout& l) {
    const WorkshopState& w = shop.state();
    if (w.picker_slot != kNoPickerSlot) return w.picker_slot;
    if (!l.wide) return std::nullopt;
    return w.mode == WorkshopMode::ItemRebuild && !w.rando_card_accepted ? 0 : 1;
}

ListPage list_page_of(const WorkshopLayout& l, std::size_t count, std::uint64_t list_page) {
    ListPage p;
    const ui::UiRect& a = l.list_area;
    const float lb = a.bottom - l.button_height - 6;
    p.rows = static_cast<std::size_t>(std::max(1.0f, std::floor((lb - a.top - 6) / l.row_pitch)));
    p.last = count == 0 ? 0 : (count - 1) / p.rows;
    p.page = std::min(list_page, p.last);
    p.previous = ui::xywh(a.left + 6, lb, l.button_height + 6, l.button_height);
    p.next = ui::xywh(a.right - 12 - l.button_height, lb, l.button_height + 6, l.button_height);
    const float ml = p.previous.right + 8, mr = p.next.left - 8;
    p.middle = ui::xywh(ml, lb, std::max(mr - ml, 1.0f), l.button_height);
    return p;
}

ui::UiRect ListPage::row(const WorkshopLayout& l, std::size_t i) const {
    const ui::UiRect& a = l.list_area;
    return ui::xywh(a.left + 6, a.top + 6 + static_cast<float>(i) * l.row_pitch, std::max(a.width - 12, 0.0f),
                    l.row_pitch - 4);
}

std::optional<std::size_t> candidate_row_at(std::size_t first, std::size_t end, std::int32_t x, std::int32_t y,
                                            const WorkshopLayout& l) {
    const ListPage p = list_page_of(l, 1, 0);
    for (std::size_t i = 0; i < p.rows && first + i < end; ++i)
        if (contains(p.row(l, i), static_cast<float>(x), static_cast<float>(y))) return first + i;
    return std::nullopt;
}

std::uint16_t seal_lock_capacity(const game::GameState& state, const Workshop& shop) {
    const WorkshopSlot& seal = shop.state().rebuild_card;
    if (!seal.present) return 0;
    const bool held = std::any_of(state.inventory.bag.begin(), state.inventory.bag.end(),
                                  [&](const net::ItemRecord& i) { return !i.empty() && i.item_id == seal.item_id; });
    if (!held) return 0;
    const rules::ItemData* d = data_of(state, seal.item_id);
    return d ? d->seal_capacity : 0;
}

// ---------------------------------------------------------------- stat guide

ui::UiRect stat_guide_button_rect(std::uint32_t width, std::uint32_t height) {
    const WorkshopLayout l = workshop_layout(width, height, false, false);
    if (l.header.width < kWideHeader)
        return ui::xywh(l.header.left + 12, l.header.bottom - 44, kStatGuideButtonWidth, 40);
    return ui::xywh(l.close_button.left - 144, l.close_button.top, kStatGuideButtonWidth, l.close_button.height);
}

GuideLayout guide_layout(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float wd = std::min(W - 24, 760.0f), hd = std::min(H - 24, 620.0f);
    const float x0 = (W - wd) / 2, y0 = (H - hd) / 2, x1 = x0 + wd;
    GuideLayout g;
    g.panel = ui::xywh(x0, y0, wd, hd);
    g.close = rect_ltrb(x1 - 54, y0 + 8, x1 - 10, y0 + 52);
    g.previous = rect_ltrb(x0 + 16, y0 + hd - 56, x0 + 140, y0 + hd - 12);
    g.next = rect_ltrb(x1 - 140, y0 + hd - 56, x1 - 16, y0 + hd - 12);
    g.rows = static_cast<std::size_t>(std::max(1.0f, std::floor((hd - 174) / 76)));
    return g;
}

std::uint64_t guide_pages(const Workshop& shop, const GuideLayout& g) {
    const std::size_t count = shop.state().goals ? shop.state().goals->goals.size() : 0;
    return (count + g.rows - 1) / g.rows;
}

namespace {

enum GuideButton : std::uint64_t { kGuideOpen = 0, kGuideClose = 1, kGuidePrevious = 2, kGuideNext = 3 };

// The stat guide's share of the frame; true when it took the frame.
bool run_stat_guide(Workshop& shop, const ui::FrameInput& raw, std::uint32_t width, std::uint32_t height) {
    WorkshopState& w = shop.state();
    const ui::FrameInput in = hud::select_active_pointer(raw);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const GuideLayout g = guide_layout(width, height);
    std::optional<std::uint64_t> under;
    if (w.guide_open) {
        if (contains(g.close, x, y)) under = kGuideClose;
        else if (contains(g.previous, x, y)) under = kGuidePrevious;
        else if (contains(g.next, x, y)) under = kGuideNext;
    } else if (contains(stat_guide_button_rect(width, height), x, y)) {
        under = kGuideOpen;
    }
    // The press is recorded wherever it lands, and a release off the button
    // ends the gesture: a press and a release elsewhere never pair with a
    // later release or press on the button.
    if (ui::button_pressed(in.left)) {
        w.guide_press_hit = under.has_value();
        w.guide_press_button = under.value_or(0);
    }
    if (!w.guide_open && !under) {
        if (ui::button_released(in.left)) w.guide_press_hit = false;
        return false;
    }
    if (ui::button_released(in.left)) {
        if (w.guide_press_hit && under && *under == w.guide_press_button) {
            switch (*under) {
                case kGuideOpen: w.guide_open = true; break;
                case kGuideClose: w.guide_open = false; break;
                case kGuidePrevious: w.guide_page = w.guide_page == 0 ? 0 : w.guide_page - 1; break;
                default: {
                    const std::uint64_t pages = guide_pages(shop, g);
                    w.guide_page = std::min(w.guide_page + 1, pages == 0 ? 0 : pages - 1);
                    break;
                }
            }
        }
        w.guide_press_hit = false;
    }
    if (w.guide_open && ui::key_released(in, platform::kKeyEscape)) w.guide_open = false;
    return true;
}

// The demo mode's costume changes, as the bag events the server would send.
void replace_gear(game::GameState& state, const net::ItemRecord& gear) {
    net::BagItemRefreshEvent e;
    e.x = gear.cell_x;
    e.y = gear.cell_y;
    e.item_id = gear.item_id;
    e.item = gear;
    game::dispatch_game_event(state, net::Event(std::move(e)));
}

std::uint64_t unix_now() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

void demo_attach(Workshop& shop, game::GameState& state, const net::ItemRecord& costume, net::ItemRecord gear) {
    gear.costume_id = costume.item_id;
    const rules::ItemData* d = data_of(state, costume.item_id);
    if (d && d->costume_duration > 0 && d->costume_permanent != 2) {
        const std::uint64_t own = net::item_creation_time(gear);
        const std::uint64_t start = own > 0 ? own : unix_now();
        const auto duration = static_cast<std::uint64_t>(d->costume_duration);
        const std::uint64_t expiry =
            start > std::numeric_limits<std::uint64_t>::max() - duration ? std::numeric_limits<std::uint64_t>::max()
                                                                         : start + duration;
        net::set_item_times(gear, own, expiry);
    }
    net::BagItemRemoveEvent removed;
    removed.x = costume.cell_x;
    removed.y = costume.cell_y;
    game::dispatch_game_event(state, net::Event(std::move(removed)));
    replace_gear(state, gear);
    shop.close(state);
    game::push_notice(state.player_state.notices, std::nullopt, "Costume attached", false);
}

void demo_remove(Workshop& shop, game::GameState& state, const WorkshopSlot& material, net::ItemRecord gear) {
    inven::consume_bag_item(state, material.x, material.y);
    gear.costume_id = kNoCostume;
    net::set_item_times(gear, net::item_creation_time(gear), 0);
    replace_gear(state, gear);
    shop.close(state);
    game::push_notice(state.player_state.notices, std::nullopt, "Costume removed", false);
}

}  // namespace

// ---------------------------------------------------------------- actions

void start_workshop_action(Workshop& shop, game::GameState& state, net::NetSession& session, std::uint32_t kind) {
    WorkshopState& w = shop.state();
    inven::WorkshopAnswers& a = shop.answers();
    if (shop.in_flight() || state.own_actor.dead) return;
    const auto fail = [&](std::string_view text) { a.message = std::string(text); };
    const net::ItemRecord* gear = gear_in_bag(state, shop);
    if (!gear) return fail(kChooseGearText);
    const net::ItemRecord* material = w.first.present ? find_still_there(state, w.first.ref()) : nullptr;
    switch (w.mode) {
        case WorkshopMode::AttachCostume:
            if (!material) return fail("The costume is no longer in your bag");
            if (!check_costume_fit(shop, state, gear->item_id, gear->costume_id) || !hand_empty(state))
                return fail("Choose compatible gear and free the held-item slot");
            break;
        case WorkshopMode::RemoveCostume:
            if (!material)
                return fail(w.eraser_variant ? "The Costume Remover is no longer in your bag"
                                             : "The Costume Eraser is no longer in your bag");
            if (gear->costume_id == kNoCostume) return fail("This item has no costume look to remove");
            if (!hand_empty(state)) return fail("Free the held-item slot first");
            break;
        case WorkshopMode::ItemRebuild: {
            if (session.demo) return fail("Rebuilding isn't available right now");
            const bool card_held =
                w.first.present && std::any_of(state.inventory.bag.begin(), state.inventory.bag.end(),
                                               [&](const net::ItemRecord& i) { return i.item_id == w.first.item_id; });
            if (!card_held || !w.rando_card_accepted) return fail("Choose a Rando Card");
            if (!w.gold_confirmed || !w.rebuild_fee || *w.rebuild_fee > workshop_gold(state)) return fail(kNotEnoughGoldText);
            if (kind == kRestorePrevious && !w.rebuilt_item) return;
            if (kind == kWorkshopAction) {
                const auto locked = static_cast<std::size_t>(std::count_if(
                    a.lock_flags.begin(), a.lock_flags.end(), [&, i = std::size_t{0}](bool f) mutable {
                        return f && gear->options[i++].kind != 0;
                    }));
                if (locked > seal_lock_capacity(state, shop))
                    return fail("Choose an available Seal Card or remove a lock");
            }
            a.locked_kinds.clear();
            if (kind == kWorkshopAction)
                for (std::size_t i = 0; i < kOptionLines; ++i)
                    if (a.lock_flags[i] && gear->options[i].kind != 0) a.locked_kinds.push_back(gear->options[i].kind);
            a.snapshot = gear->options;
            a.snapshot_taken = true;
            w.rebuilt_once = true;
            send_rebuild(session, w.npc_id, kind, a.locked_kinds);
            shop.start_request(WorkshopActionState::RebuildSent, state.clock->now());
            return;
        }
        case WorkshopMode::ItemEnchant: {
            if (session.demo) return fail(kEnchantUnavailableText);
            const rules::ItemData* md = material ? data_of(state, material->item_id) : nullptr;
            const EnchantCheck check = check_enchant(shop, state, *gear);
            if (!material || !check.ok || !md || !md->enchant_material || !hand_empty(state))
                return fail("Choose compatible equipment and free the held-item slot");
            net::send_u16_pair_message(session, game::kBagHoldType, w.first.x, w.first.y);
            const auto now = state.clock->now();
            shop.start_request(WorkshopActionState::PickupSent, now);
            a.enchant_second_at = now;
            a.enchant_result_at.reset();
            a.enchant_stat_index = md->enchant_material->enchant_kind;
            a.enchant_new_grade.reset();
            w.grade_before = check.grade;
            a.message.clear();
            return;
        }
        default: return;
    }
    if (session.demo) {
        if (w.mode == WorkshopMode::AttachCostume) demo_attach(shop, state, *material, *gear);
        else demo_remove(shop, state, w.first, *gear);
        return;
    }
    net::send_u16_pair_message(session, game::kBagHoldType, w.first.x, w.first.y);
    shop.start_request(WorkshopActionState::PickupSent, state.clock->now());
}

// ---------------------------------------------------------------- controller

namespace {

// Tab 0 needs the accepted card for its gear and seal tiles.
bool tile_answers(const WorkshopState& w, std::size_t k) {
    if (w.mode == WorkshopMode::ItemRebuild) return k == 0 || w.rando_card_accepted;
    return k == 1;
}

void toggle_lock(Workshop& shop, const game::GameState& state, const net::ItemRecord& gear, std::size_t i) {
    inven::WorkshopAnswers& a = shop.answers();
    if (gear.options[i].kind == 0) return;
    if (!a.lock_flags[i]) {
        const auto others = static_cast<std::size_t>(std::count(a.lock_flags.begin(), a.lock_flags.end(), true));
        if (others >= seal_lock_capacity(state, shop)) return;
    }
    a.lock_flags[i] = !a.lock_flags[i];
    a.locked_kinds.clear();
}

void remove_seal(Workshop& shop, game::GameState& state, net::NetSession& session) {
    shop.set_seal_card(state, std::nullopt);
    shop.answers().lock_flags.fill(false);
    shop.state().picker_slot = kNoPickerSlot;
    if (!session.demo) send_seal_card(shop, state, session, net::kNoItem);
}

}  // namespace

bool update_workshop(Workshop& shop, game::GameState& state, net::NetSession& session, const ui::FrameInput& raw,
                     std::uint32_t width, std::uint32_t height, bool touch) {
    WorkshopState& w = shop.state();
    if (w.mode == WorkshopMode::Closed) return false;
    if (w.mode == WorkshopMode::ItemEnchant) {
        update_forge(shop, state, session, raw, width, height);
        return true;
    }
    if (w.mode == WorkshopMode::ItemRebuild && run_stat_guide(shop, raw, width, height)) return true;
    const WorkshopLayout l = workshop_layout(width, height, touch, w.mode != WorkshopMode::ItemRebuild);
    const ui::FrameInput in = hud::select_active_pointer(raw);
    const bool click = ui::button_released(in.left);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);

    if (ui::key_pressed(in, platform::kKeyEscape) || (click && contains(l.close_button, x, y))) {
        if (shop.in_flight()) return true;
        if (w.confirm_kind) {
            w.confirm_kind.reset();
            return true;
        }
        if (w.mode == WorkshopMode::ItemRebuild && w.rando_card_accepted && !session.demo)
            send_rebuild(session, w.npc_id, kRebuildClosed, {});
        shop.close(state);
        return true;
    }
    if (shop.in_flight()) return true;
    const net::ItemRecord* gear = gear_in_bag(state, shop);
    if (ui::enter_pressed(in)) {
        if (w.confirm_kind) {
            const std::uint32_t kind = *w.confirm_kind;
            w.confirm_kind.reset();
            start_workshop_action(shop, state, session, kind);
        } else if (gear) {
            if (w.mode != WorkshopMode::ItemRebuild || w.rebuilt_once)
                start_workshop_action(shop, state, session, kWorkshopAction);
            else
                open_dialog(w, kWorkshopAction);
        }
        return true;
    }
    if (w.confirm_kind) {
        if (!click) return true;
        const ConfirmDialogLayout d = confirm_dialog_layout(l);
        if (contains(d.confirm_button, x, y)) {
            const std::uint32_t kind = *w.confirm_kind;
            w.confirm_kind.reset();
            start_workshop_action(shop, state, session, kind);
        } else if (contains(d.cancel_button, x, y) || !contains(d.box, x, y)) {
            w.confirm_kind.reset();
        }
        return true;
    }
    if (!click) return true;

    for (std::size_t k = 0; k < l.slot_tiles.size(); ++k) {
        if (!contains(l.slot_tiles[k], x, y)) continue;
        if (!tile_answers(w, k)) return true;
        const auto slot = static_cast<std::uint8_t>(k);
        w.picker_slot = !l.wide && w.picker_slot == slot ? kNoPickerSlot : slot;
        w.list_page = 0;
        return true;
    }

    if (const std::optional<std::uint8_t> slot = shown_list_slot(shop, l)) {
        const std::vector<const net::ItemRecord*> list = workshop_candidates(state, shop, *slot);
        const ListPage p = list_page_of(l, list.size(), w.list_page);
        if (in.wheel != 0 && contains(l.list_area, x, y)) {
            w.list_page = in.wheel < 0 ? std::min(p.page + 1, p.last) : (p.page == 0 ? 0 : p.page - 1);
            return true;
        }
        if (contains(p.next, x, y)) {
            w.list_page = std::min(p.page + 1, p.last);
            return true;
        }
        if (contains(p.previous, x, y)) {
            w.list_page = p.page == 0 ? 0 : p.page - 1;
            return true;
        }
        if (contains(p.middle, x, y)) {
            if (*slot == 2 && w.rebuild_card.present) remove_seal(shop, state, session);
            else if (!l.wide) w.picker_slot = kNoPickerSlot;
            return true;
        }
        const std::size_t first = static_cast<std::size_t>(p.page) * p.rows;
        if (const auto row = candidate_row_at(first, list.size(), in.cursor[0], in.cursor[1], l)) {
            select_workshop_item(shop, state, session, *slot, item_ref(*list[*row]));
            return true;
        }
        if (!l.wide) return true;
    }

    if (gear && contains(action_button_rect(l), x, y)) {
        if (w.mode == WorkshopMode::ItemRebuild && w.rebuilt_once) start_workshop_action(shop, state, session, kWorkshopAction);
        else open_dialog(w, kWorkshopAction);
        return true;
    }
    if (w.mode == WorkshopMode::ItemRebuild) {
        if (w.rebuilt_item && contains(restore_button_rect(l), x, y)) {
            open_dialog(w, kRestorePrevious);
            return true;
        }
        if (gear)
            for (std::size_t i = 0; i < kOptionLines; ++i)
                if (contains(option_line_rect(l, i), x, y)) {
                    toggle_lock(shop, state, *gear, i);
                    return true;
                }
    }
    return true;
}

}  // namespace vanto::workshop
