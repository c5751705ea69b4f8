#pragma once
// The modal that asks whether to accept a trade request, a party invitation
// placed in it, or a duel challenge; Accept or Decline answers it.
#include <cstdint>

#include "social/social_state.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

inline constexpr float kRequestPanelHeight = 230.0f;
inline constexpr std::uint32_t kRequestDimColour = 0xA0000000;
inline constexpr std::uint32_t kWindowFill = 0xFF070708;

struct RequestModalLayout {
    ui::UiRect panel;
    ui::UiRect accept;
    ui::UiRect decline;
};
RequestModalLayout request_modal_layout(std::uint32_t width, std::uint32_t height);

// Shown while a request waits and no duel setup is shown.
bool request_modal_shown(const game::GameState& state);
// Escape declines; a release on Accept or Decline answers.
void update_request_modal(SocialContext& c, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height);
void draw_request_modal(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts, std::uint32_t width,
                        std::uint32_t height);

}  // namespace vanto::social
