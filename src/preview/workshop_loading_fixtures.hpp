#pragma once
// VANTO_WORKSHOP_PREVIEW: a workshop card put into the bag as the server
// puts an item there, then used from its cell as the player uses it; except
// for "enchant" the forge's preview scene adds a target item with four
// options ("goals" also opens the stat guide).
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

}  // namespace vanto::preview
