#pragma once
// The club's text box that holds the typed text, as the focused text field's
// locator asks for it (the club offers it; the locator tries it after the
// personal store).
#include <cstdint>
#include <optional>

#include "ui/draw_list.hpp"

namespace vanto::game {

struct GameState;

class ClubTextField {
public:
    virtual ~ClubTextField() = default;
    // The box of the club window or dialog whose field has the focus, on a
    // w x h screen; none while no club field has it.
    virtual std::optional<ui::UiRect> club_text_field_rect(const GameState& state, std::uint32_t width,
                                                           std::uint32_t height) const = 0;
};

}  // namespace vanto::game
