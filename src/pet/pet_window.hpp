#pragma once
// The pet window: the summoned pet's name, kind, satiety and two skill slots,
// a skill chooser for a slot, the preview box with its turn arrows, and the
// return button. Opened by the L key or the HUD pet button while a pet is
// out; the preview figure lives while the window is open.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/status_state.hpp"
#include "net/session.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::ui {
class FontCell;
}

namespace vanto::pet {

inline constexpr std::size_t kPetWindowKey = 0x26;  // L
inline constexpr std::size_t kEscapeKey = 0x01;
inline constexpr float kPetTurnStep = 0.45f;  // radians per arrow press
inline constexpr std::uint32_t kPetSkillChangeA = 4035;
inline constexpr std::uint32_t kPetSkillChangeB = 4040;
inline constexpr std::size_t kPetSkillChangeSize = 16;
// The picture the preview box shows (the stage's previews render it).
inline constexpr std::string_view kPetPreviewImage = "@pet-preview";
inline constexpr std::string_view kPetArrowLeftControl = "KN_PET_ARROW_TURN_LEFT_DEFAULT";
inline constexpr std::string_view kPetArrowRightControl = "KN_PET_ARROW_TURN_RIGHT_DEFAULT";

struct PetWindowState {
    bool open = false;
    float yaw = 0;
    bool chooser_open = false;
    std::uint8_t chooser_slot = 0;
    std::uint64_t first_row = 0;
    // The turning model of the preview box.
    game::PreviewFigure preview;
};

struct PetWindowLayout {
    ui::UiRect frame, close, preview, info, left_arrow, right_arrow, ret;
    std::array<ui::UiRect, 2> slots{};
    std::array<ui::UiRect, 2> accessories{};
    bool stacked = false;
};

PetWindowLayout pet_window_layout(std::uint32_t w, std::uint32_t h);

// -1 then the learned skills, in order: the chooser's rows.
std::vector<std::int32_t> ids_with_sentinel(const std::vector<std::uint32_t>& learned);
// The chooser's visible rows in an info box of this height.
std::size_t chooser_rows(float info_height);

// Sends 4035 / 4040 after the refusals (notices).
void request_pet_skill_change(game::GameState& state, net::NetSession& session, std::uint8_t slot,
                              std::int32_t skill);

// The window's pointer and keys, and the HUD pet button's press (`button`:
// where the HUD draws it, none while it draws none); true while the window is
// open, and while it is closed when the cursor is over the button.
bool handle_pet_window_actions(game::GameState& state, net::NetSession& session, PetWindowState& window,
                               const ui::FrameInput& input, std::uint32_t w, std::uint32_t h,
                               std::optional<ui::UiRect> button = std::nullopt);

// The window's action step on a frame input the caller makes, as the frame's
// input pass runs it (the HUD's pet button where the HUD draws it): the
// developer preview opens the window with the window's own key this way.
// Offered by the pets feature.
class PetWindowActions {
public:
    virtual ~PetWindowActions() = default;
    virtual bool run_pet_window_actions(game::GameState& state, net::NetSession& session, const ui::FrameInput& input,
                                        std::uint32_t w, std::uint32_t h) = 0;
};

// The window's pictures come from the interface configuration's controls;
// without one (or a control) the buttons are flat text buttons.
void draw_pet_window(ui::UiDrawList& list, const game::GameState& state, const PetWindowState& window,
                     ui::FontCell& fonts, const ui::UiConfig* config, std::uint32_t w, std::uint32_t h);

}  // namespace vanto::pet
