#pragma once
// Where the text field that takes typed text stands on the game screen, for
// the input method's window and for bringing the on-screen keyboard back:
// the chat line first, then the other windows' fields in a fixed order.
#include <cstdint>
#include <optional>

#include "chat/chat_layout.hpp"
#include "ui/draw_list.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::hud {
struct HudView;
}

namespace vanto::chat {

// The field in interface pixels; none while no field takes text.
std::optional<ui::UiRect> focused_text_field_rect(const game::GameState& state, const ChatScreen& screen,
                                                  const hud::HudView& view);

// The stage's answer, which the chat offers.
class FocusedTextField {
public:
    virtual ~FocusedTextField() = default;
    virtual std::optional<ui::UiRect> focused_text_field_rect(std::uint32_t width, std::uint32_t height) const = 0;
};

}  // namespace vanto::chat
