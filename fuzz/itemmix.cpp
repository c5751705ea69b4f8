// Reads arbitrary bytes as the body of an item-mix file: the first byte picks
// the file version (plain 0xFF, encode type 1 at 0x1FF, type 16 at 0x200 with
// the sample keys) written into the header before the rest. The list must come
// out sorted by result item with its materials sorted and its ids unique;
// then the window's queries and layout run over it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "game/game_state.hpp"
#include "product/itemmix.hpp"
#include "product/product_state.hpp"
#include "product/product_window.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    if (size == 0) return 0;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    constexpr std::uint32_t kVersions[] = {0xFF, 0x1FF, 0x200};
    const std::uint32_t version = kVersions[bytes[0] % 3];
    std::vector<std::uint8_t> file(data::kSerialTypeNameSize, 0);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(version >> (8 * i)));
    file.insert(file.end(), bytes + 1, bytes + size);
    const product::RecipeList list = product::read_itemmix_bytes(std::move(file), keys);
    if (list.size() > product::kMaxItemMixRecords) __builtin_trap();
    std::set<std::uint32_t> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const product::ItemMixRecipe& r = list[i];
        if (!ids.insert(r.recipe_id).second) __builtin_trap();
        if (i > 0) {
            const auto key = [](const product::ItemMixRecipe& x) {
                return (static_cast<std::uint32_t>(x.result_item.main()) << 16) | x.result_item.sub();
            };
            if (key(list[i - 1]) > key(r)) __builtin_trap();
        }
        for (std::size_t k = 1; k < r.materials.size(); ++k)
            if (r.materials[k - 1].item.value > r.materials[k].item.value) __builtin_trap();
    }
    game::GameState state;
    product::ProductWindowState w;
    w.recipes = std::make_shared<const product::RecipeList>(list);
    for (std::uint64_t tab = 0; tab < product::kProductTabs; ++tab) {
        product::select_product_category(w, state, tab);
        for (const product::ItemMixRecipe* r : product::visible_recipes(w, state)) (void)product::craftable_count(state, *r);
    }
    for (const product::ItemMixRecipe& r : list) (void)product::craftable_count(state, r);
    w.selected_recipe = list.empty() ? std::nullopt : std::optional<std::uint32_t>(list.front().recipe_id);
    const float width = 320.0f + static_cast<float>(bytes[0]) * 8.0f;
    const product::ProductLayout l = product::product_layout(width, 720, w);
    for (std::size_t area = 0; area < 3; ++area)
        if (!(product::product_scroll_limit(l, w, state, area) >= 0.0f)) __builtin_trap();
    return 0;
}
