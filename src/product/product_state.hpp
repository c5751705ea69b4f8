#pragma once
// The product window's state with the crafting task it started, the queries
// the window draws from (the recipes of a tab, bag counts, how many crafts the
// bag allows, a recipe's readiness), the checks made before a crafting request
// with their refusal notices, the server's two answers and the tick's task
// timer and amount clamp.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "product/itemmix.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}

namespace vanto::product {

inline constexpr std::size_t kProductTabs = 13;
inline constexpr std::uint64_t kLastTab = kProductTabs - 1;
inline constexpr std::uint32_t kMaxAmount = 99;
// material_popup's slot of the result item (0..4 are material slots).
inline constexpr std::uint64_t kResultSlot = 5;
// press_state
inline constexpr std::uint8_t kPressPressed = 0;
inline constexpr std::uint8_t kPressDragging = 1;
inline constexpr std::uint8_t kPressIdle = 2;
inline constexpr std::int32_t kNoRegion = -1;
// Scroll areas: the category strip (x), the recipe list and the detail (y).
inline constexpr std::size_t kStripArea = 0;
inline constexpr std::size_t kListArea = 1;
inline constexpr std::size_t kDetailArea = 2;
// recipe_readiness bits.
inline constexpr std::uint32_t kGoldShort = 1u << 0;
inline constexpr std::uint32_t kMaterialShort = 1u << 8;
inline constexpr std::uint32_t kLevelShort = 1u << 16;
inline constexpr std::uint32_t kNoCountableMaterial = 0xFFFFFFFFu;
// Bag rows: the base four and the extra rows, at most this many.
inline constexpr std::uint32_t kProductBagColumns = 6;
inline constexpr std::uint32_t kProductBagBaseRows = 4;
inline constexpr std::uint32_t kProductBagMaxRows = 50;

struct ProductWindowState {
    std::optional<std::uint64_t> material_popup;
    std::optional<std::uint32_t> selected_recipe;
    std::int32_t pressed_region = kNoRegion;
    std::uint64_t pressed_payload = 0;  // a tab index, a recipe id or a material slot
    std::uint64_t drag_area = 0;
    float drag_start = 0;
    float drag_scroll_start = 0;
    std::uint8_t press_state = kPressIdle;
    SharedRecipes recipes;  // none until the window first opens
    std::uint64_t category = 0;
    std::array<float, 2> last_pointer{};
    std::uint32_t amount = 0;
    // The running task, as the server reported it.
    std::uint32_t task_recipe = 0;
    float task_duration = 0;
    // Counted in double: a float stops growing by a 60th of a second after
    // about 524,288 s, and a task longer than six days would never end here.
    double task_elapsed = 0;
    std::array<float, 3> scroll{};
    bool open = false;
    bool task_running = false;
    bool confirm_open = false;
    bool detail_open = false;
};

// The amount as it is sent and shown: 0 reads 1, above 99 reads 99.
std::uint32_t clamp_amount(std::uint32_t amount);

// Reads the recipes on the first call, then opens the window on tab 0.
void load_itemmix(ProductWindowState& w, const game::GameState& state);
// Opening without reading: the reset every opening does.
void open_product_window(ProductWindowState& w, const game::GameState& state);
void close_product_window(ProductWindowState& w);

// Whether the recipe's result item is in the item table.
bool result_known(const game::GameState& state, const ItemMixRecipe& r);
// The recipes of the selected tab whose result item is known, in list order.
std::vector<const ItemMixRecipe*> visible_recipes(const ProductWindowState& w, const game::GameState& state);
// The same without building a list: their number and the first of them.
std::size_t visible_recipe_count(const ProductWindowState& w, const game::GameState& state);
void select_product_category(ProductWindowState& w, const game::GameState& state, std::uint64_t tab);
const ItemMixRecipe* selected_recipe(const ProductWindowState& w);

bool item_stacks(const game::GameState& state, std::uint32_t item);
std::uint32_t bag_item_count(const game::GameState& state, std::uint32_t item);
std::uint32_t craftable_count(const game::GameState& state, const ItemMixRecipe& r);
std::uint32_t recipe_readiness(const game::GameState& state, const ItemMixRecipe& r, std::uint32_t amount);
// The material slots whose item the table knows, in slot order.
std::uint32_t shown_material_count(const game::GameState& state, const ItemMixRecipe& r);
float detail_content_height(const ProductWindowState& w, const game::GameState& state);

// Checks the selected recipe and sends the request, or posts the refusal.
void request_product(ProductWindowState& w, game::GameState& state, net::NetSession& session);
void show_product_feedback(ProductWindowState& w, game::GameState& state, std::uint32_t code, bool running,
                           std::uint32_t recipe, float duration, float elapsed);
void show_product_process_feedback(game::GameState& state, std::uint32_t outcome);

// The tick's steps: the task timer, then the amount clamp.
void tick_product_task(ProductWindowState& w, float dt);
void clamp_product_amount(ProductWindowState& w, const game::GameState& state);

// The notice keys of the answers by code.
std::string_view product_feedback_key(std::uint32_t code);
std::string_view product_process_key(std::uint32_t outcome);

}  // namespace vanto::product
