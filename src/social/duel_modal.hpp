#pragma once
// The duel challenge modal: the challenger sets the range and the two
// handicap values and sends the challenge; the challenged player sees the
// same conditions and accepts or declines. It takes precedence over the
// request modal and the trade window.
#include <cstdint>
#include <string_view>

#include "data/game_text.hpp"
#include "game/trade_records.hpp"
#include "social/social_state.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

inline constexpr float kDuelModalWidth = 212.0f;
inline constexpr float kDuelModalHeight = 260.0f;
inline constexpr std::string_view kDuelQuestionText = "Do you want to duel with %s?";
inline constexpr std::string_view kDuelCancelledText = "Duel request cancelled";
inline constexpr std::size_t kDuelRangeList = 0;
inline constexpr std::size_t kDuelListRows = 6;

// What the modal draws with (none of it: drawn without images or texts).
struct SocialLook {
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    ui::FontCell* fonts = nullptr;
};

bool duel_modal_shown(const game::GameState& state);
bool duel_challenging(const game::GameState& state, const SocialState& social);
// The conditions the modal shows and edits.
game::DuelOptions& duel_modal_options(game::GameState& state, const SocialState& social);

// Opens the challenging role for the target, with the proposed conditions.
void open_duel_challenge(SocialContext& c, std::uint32_t target, std::string_view name);

struct DuelModalPlace {
    float scale = 1.0f;
    float left = 0.0f;
    float top = 0.0f;
    ui::UiRect at(float x, float y, float w, float h) const {
        return ui::UiRect::from_xywh(left + x * scale, top + y * scale, w * scale, h * scale);
    }
};
DuelModalPlace duel_modal_place(const SocialState& social, bool touch, std::uint32_t width, std::uint32_t height);
// Rectangles of the modal's parts (in screen pixels).
ui::UiRect duel_combo_rect(const DuelModalPlace& p, std::size_t list);
ui::UiRect duel_list_rect(const DuelModalPlace& p, std::size_t list);
ui::UiRect duel_button_rect(const DuelModalPlace& p, std::size_t button);

// One frame's pointer, wheel and keys while the modal is shown.
void update_duel_modal(SocialContext& c, const ui::FrameInput& input, std::uint32_t width, std::uint32_t height);
void draw_duel_modal(ui::UiDrawList& list, const game::GameState& state, const SocialState& social,
                     const SocialLook& look, std::uint32_t width, std::uint32_t height);

}  // namespace vanto::social
