#include "product/product_state.hpp"

#include <algorithm>
#include <array>

#include "game/auto_potion.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "net/product_wire.hpp"

namespace vanto::product {

namespace product_state_detail {

constexpr std::array<std::string_view, 13> kFeedbackKeys{
    "KYN_PRODUCT_FB_STARTED",          "KYN_PRODUCT_FB_INVALID_ID",          "KYN_PRODUCT_FB_INVALID_COST",
    "KYN_PRODUCT_FB_INVALID_CHAR_LEVEL", "KYN_PRODUCT_FB_RESULT_ITEM_INVALID", "KYN_PRODUCT_FB_RESULT_ITEM_NO_SPACE",
    "KYN_PRODUCT_FB_MATERIAL",         "KYN_PRODUCT_FB_FAIL_COSTUME",        "KYN_PRODUCT_FB_FAIL_DELETE",
    "KYN_PRODUCT_FB_FAIL_INSERT",      "KYN_PRODUCT_FB_TASK_RUNNING",        "KYN_PRODUCT_FB_FEATURE_OFF",
    "KYN_PRODUCT_FB_CANCEL"};
constexpr std::array<std::string_view, 4> kProcessKeys{"KYN_PRODUCT_PROCESS_FB_OK", "KYN_PRODUCT_PROCESS_FB_FAILED",
                                                       "KYN_PRODUCT_PROCESS_FB_FULL_INVEN",
                                                       "KYN_PRODUCT_PROCESS_FB_FAILED_INSERT"};
constexpr std::uint32_t kCodeStarted = 0;
constexpr std::uint32_t kCodeInvalidId = 1;
constexpr std::uint32_t kCodeInvalidCost = 2;
constexpr std::uint32_t kCodeInvalidLevel = 3;
constexpr std::uint32_t kCodeResultInvalid = 4;
constexpr std::uint32_t kCodeNoSpace = 5;
constexpr std::uint32_t kCodeMaterial = 6;
constexpr std::uint32_t kCodeCostume = 7;
constexpr std::uint32_t kCodeTaskRunning = 10;
constexpr std::uint32_t kCodeCancel = 12;

// The notice carries its key; the displays look the text up.
void post(game::GameState& state, std::string_view key, bool alert) {
    game::push_notice(state.player_state.notices, key, key, alert);
}

bool item_known(const game::GameState& state, std::uint32_t item) { return game::item_data_of(state, item) != nullptr; }

bool counts(const game::GameState& state, const MixMaterial& m) {
    return !m.item.is_none() && m.count != 0 && item_known(state, m.item.value);
}

std::int64_t gold_of(const game::GameState& state) {
    return static_cast<std::int64_t>(std::min<std::uint64_t>(state.inventory.money, INT64_MAX));
}

bool gold_short(const game::GameState& state, std::uint32_t n, std::uint32_t cost) {
    return gold_of(state) < static_cast<std::int64_t>(n) * cost;
}

std::uint32_t bag_rows(const game::GameState& state) {
    return std::min<std::uint32_t>(state.inventory.bag_value + kProductBagBaseRows, kProductBagMaxRows);
}

bool holding_item(const game::GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    return slots.size() > game::kHoldSlot && slots[game::kHoldSlot].item_id != net::kNoItem;
}

bool costume_marked(const net::ItemRecord& r) { return r.costume_id != 0 && r.costume_id != net::kNoItem; }

bool room_for_result(const game::GameState& state, const ItemMixRecipe& r, std::uint32_t n) {
    const rules::ItemData* d = game::item_data_of(state, r.result_item.value);
    if (!item_stacks(state, r.result_item.value)) return inven::first_free_bag_cell(state).has_value();
    std::int64_t need = static_cast<std::int64_t>(r.result_count) * n;
    for (const net::ItemRecord& b : state.inventory.bag)
        if (b.item_id == r.result_item.value)
            need = std::max<std::int64_t>(need - std::max<std::int64_t>(d->pile_unit - b.count, 0), 0);
    const std::int64_t cells = static_cast<std::int64_t>(kProductBagColumns * bag_rows(state));
    const std::int64_t free_cells = std::max<std::int64_t>(cells - static_cast<std::int64_t>(state.inventory.bag.size()), 0);
    return need <= free_cells * d->pile_unit;
}

}  // namespace product_state_detail

using namespace product_state_detail;

std::uint32_t clamp_amount(std::uint32_t amount) { return std::clamp<std::uint32_t>(amount, 1, kMaxAmount); }

bool result_known(const game::GameState& state, const ItemMixRecipe& r) { return item_known(state, r.result_item.value); }

namespace {
bool in_tab(std::uint64_t tab, const ItemMixRecipe& r) { return tab == 0 || tab == static_cast<std::uint64_t>(r.category) + 1; }

const ItemMixRecipe* first_visible(const ProductWindowState& w, const game::GameState& state) {
    if (!w.recipes) return nullptr;
    for (const ItemMixRecipe& r : *w.recipes)
        if (in_tab(w.category, r) && result_known(state, r)) return &r;
    return nullptr;
}

void select_first(ProductWindowState& w, const game::GameState& state) {
    const ItemMixRecipe* first = first_visible(w, state);
    w.selected_recipe = first ? std::optional<std::uint32_t>(first->recipe_id) : std::nullopt;
}
}  // namespace

void open_product_window(ProductWindowState& w, const game::GameState& state) {
    w.open = true;
    w.confirm_open = false;
    w.detail_open = false;
    w.material_popup.reset();
    w.category = 0;
    w.scroll[kListArea] = 0;
    w.scroll[kDetailArea] = 0;
    select_first(w, state);
    w.amount = 1;
}

void load_itemmix(ProductWindowState& w, const game::GameState& state) {
    if (!w.recipes) {
        static const data::DataKeys kNoKeys{};
        const data::DataKeys& keys = state.status.marks_source.keys ? *state.status.marks_source.keys : kNoKeys;
        w.recipes = read_itemmix(state.status.marks_source.root, keys);
    }
    open_product_window(w, state);
}

void close_product_window(ProductWindowState& w) {
    w.open = false;
    w.confirm_open = false;
    w.material_popup.reset();
    w.press_state = kPressIdle;
    w.pressed_region = kNoRegion;
}

std::vector<const ItemMixRecipe*> visible_recipes(const ProductWindowState& w, const game::GameState& state) {
    std::vector<const ItemMixRecipe*> out;
    if (!w.recipes) return out;
    for (const ItemMixRecipe& r : *w.recipes)
        if (in_tab(w.category, r) && result_known(state, r)) out.push_back(&r);
    return out;
}

std::size_t visible_recipe_count(const ProductWindowState& w, const game::GameState& state) {
    if (!w.recipes) return 0;
    return static_cast<std::size_t>(std::count_if(w.recipes->begin(), w.recipes->end(), [&](const ItemMixRecipe& r) {
        return in_tab(w.category, r) && result_known(state, r);
    }));
}

void select_product_category(ProductWindowState& w, const game::GameState& state, std::uint64_t tab) {
    w.category = std::min(tab, kLastTab);
    w.scroll[kListArea] = 0;
    w.scroll[kDetailArea] = 0;
    select_first(w, state);
    w.amount = 1;
    w.material_popup.reset();
}

const ItemMixRecipe* selected_recipe(const ProductWindowState& w) {
    if (!w.selected_recipe || !w.recipes) return nullptr;
    return find_recipe(*w.recipes, *w.selected_recipe);
}

bool item_stacks(const game::GameState& state, std::uint32_t item) {
    const rules::ItemData* d = game::item_data_of(state, item);
    return d && d->pile_unit >= 2 && d->stack_kind != 2;
}

std::uint32_t bag_item_count(const game::GameState& state, std::uint32_t item) {
    if (!item_known(state, item)) return 0;
    const bool stacking = item_stacks(state, item);
    std::uint32_t n = 0;
    for (const net::ItemRecord& b : state.inventory.bag) {
        if (b.item_id != item) continue;
        // A single piece counts by its bag rows; a stack of 0 counts as 1.
        n += stacking ? std::max<std::uint32_t>(b.count, 1) : 1;
    }
    return n;
}

std::uint32_t craftable_count(const game::GameState& state, const ItemMixRecipe& r) {
    std::uint32_t best = kNoCountableMaterial;
    for (const MixMaterial& m : r.materials)
        if (counts(state, m)) best = std::min(best, bag_item_count(state, m.item.value) / m.count);
    return best;
}

std::uint32_t recipe_readiness(const game::GameState& state, const ItemMixRecipe& r, std::uint32_t amount) {
    const std::uint32_t n = amount;
    std::uint32_t f = 0;
    if (gold_short(state, n, r.cost)) f |= kGoldShort;
    for (const MixMaterial& m : r.materials) {
        if (m.item.is_none() || !item_known(state, m.item.value)) continue;
        if (bag_item_count(state, m.item.value) < static_cast<std::uint64_t>(n) * m.count) {
            f |= kMaterialShort;
            break;
        }
    }
    if (state.player_state.level < r.required_level) f |= kLevelShort;
    return f;
}

std::uint32_t shown_material_count(const game::GameState& state, const ItemMixRecipe& r) {
    return static_cast<std::uint32_t>(std::count_if(r.materials.begin(), r.materials.end(), [&](const MixMaterial& m) {
        return !m.item.is_none() && item_known(state, m.item.value);
    }));
}

float detail_content_height(const ProductWindowState& w, const game::GameState& state) {
    const ItemMixRecipe* r = selected_recipe(w);
    if (!r) return 264;
    return 202.0f + 62.0f * static_cast<float>(std::max<std::uint32_t>(1, shown_material_count(state, *r)));
}

void request_product(ProductWindowState& w, game::GameState& state, net::NetSession& session) {
    const ItemMixRecipe* r = selected_recipe(w);
    if (!r) return post(state, kFeedbackKeys[kCodeInvalidId], true);
    const std::uint32_t n = clamp_amount(w.amount);
    if (w.task_running) return post(state, kFeedbackKeys[kCodeTaskRunning], true);
    if (holding_item(state)) return post(state, kFeedbackKeys[kCodeResultInvalid], true);
    if (gold_short(state, n, r->cost)) return post(state, kFeedbackKeys[kCodeInvalidCost], true);
    if (state.player_state.level < r->required_level) return post(state, kFeedbackKeys[kCodeInvalidLevel], true);
    if (!result_known(state, *r)) return post(state, kFeedbackKeys[kCodeResultInvalid], true);
    if (!room_for_result(state, *r, n)) return post(state, kFeedbackKeys[kCodeNoSpace], true);
    for (const MixMaterial& m : r->materials) {
        if (m.item.is_none() || !item_known(state, m.item.value)) continue;
        const std::uint64_t need = static_cast<std::uint64_t>(m.count) * n;
        if (!item_stacks(state, m.item.value)) {
            const auto first = std::find_if(state.inventory.bag.begin(), state.inventory.bag.end(),
                                            [&](const net::ItemRecord& b) { return b.item_id == m.item.value; });
            if (first == state.inventory.bag.end()) return post(state, kFeedbackKeys[kCodeMaterial], true);
            if (costume_marked(*first)) return post(state, kFeedbackKeys[kCodeCostume], true);
            // Single pieces are counted too: the server would refuse a short request.
            if (bag_item_count(state, m.item.value) < need) return post(state, kFeedbackKeys[kCodeMaterial], true);
        } else if (bag_item_count(state, m.item.value) < need) {
            return post(state, kFeedbackKeys[kCodeMaterial], true);
        }
    }
    net::send_product_request(session, r->recipe_id, n);
}

void show_product_feedback(ProductWindowState& w, game::GameState& state, std::uint32_t code, bool running,
                           std::uint32_t recipe, float duration, float elapsed) {
    if (code >= kFeedbackKeys.size()) return;
    if (code == kCodeStarted || code == kCodeCancel) {
        w.task_running = running;
        w.task_recipe = recipe;
        w.task_duration = duration;
        w.task_elapsed = elapsed;
    }
    post(state, kFeedbackKeys[code], code != kCodeStarted);
}

void show_product_process_feedback(game::GameState& state, std::uint32_t outcome) {
    if (outcome >= kProcessKeys.size()) return;
    post(state, kProcessKeys[outcome], outcome != 0);
}

void tick_product_task(ProductWindowState& w, float dt) {
    if (!w.task_running) return;
    w.task_elapsed += dt;
    if (w.task_elapsed >= w.task_duration) {
        w.task_running = false;
        w.task_duration = 0;
        w.task_elapsed = 0;
    }
}

void clamp_product_amount(ProductWindowState& w, const game::GameState& state) {
    const ItemMixRecipe* r = selected_recipe(w);
    if (!r) return;
    const std::uint32_t c = craftable_count(state, *r);
    if (c != 0 && c < clamp_amount(w.amount)) w.amount = c;
}

std::string_view product_feedback_key(std::uint32_t code) {
    return code < kFeedbackKeys.size() ? kFeedbackKeys[code] : std::string_view();
}
std::string_view product_process_key(std::uint32_t outcome) {
    return outcome < kProcessKeys.size() ? kProcessKeys[outcome] : std::string_view();
}

}  // namespace vanto::product
