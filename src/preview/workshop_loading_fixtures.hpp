#pragma once
// VANTO_WORKSHOP_PREVIEW: a workshop card put into the bag as the server
// puts an item there, then used from its cell as the player uses it; except
// for "enchant" the forge's preview scene adds a target item with four
// options ("goals" also opens the stat guide). VANTO_LOADING_PREVIEW: a map
// change to the given map at the own position, as a position update naming
// another map asks for it, so the frame raises the loading screen.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/error.hpp"
#include "rules/items.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kWorkshopVariable = "VANTO_WORKSHOP_PREVIEW";
inline constexpr std::string_view kLoadingVariable = "VANTO_LOADING_PREVIEW";

// The card of the mode: the lowest id of item type 6 with card kind 1 and
// the card flag ("enchant"), else of item type 44.
std::optional<std::uint32_t> workshop_preview_card(const rules::ItemTable& items, bool enchant);

Result<void> preview_workshop(PreviewContext& ctx);

// The map id of VANTO_LOADING_PREVIEW: decimal with an optional "+", at most
// 4294967295; none for anything else.
std::optional<std::uint32_t> loading_preview_map(std::string_view value);

Result<void> preview_loading(PreviewContext& ctx);

}  // namespace vanto::preview
