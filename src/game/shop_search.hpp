#pragma once
// The NPC shop's search box as the focused text field's locator asks for it
// (the shop's owner offers it; the chat's locator tries it last).
#include <cstdint>
#include <optional>

#include "ui/draw_list.hpp"

namespace vanto::game {

struct GameState;

class ShopSearchField {
public:
    virtual ~ShopSearchField() = default;
    // The box while the open shop's search holds the typed text, on a w x h screen (none otherwise).
    virtual std::optional<ui::UiRect> search_field_rect(const GameState& state, std::uint32_t width,
                                                        std::uint32_t height) const = 0;
};

}  // namespace vanto::game
