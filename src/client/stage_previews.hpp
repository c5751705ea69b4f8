#pragma once
// The game stage's pictures drawn off screen: every preview model the game
// state holds (character, inspect, style-card and wear windows) is framed
// turned by an angle that grows with the shell's clock (the character
// window's by its drag, framed by its close view; the inspect window's by
// its drag; the wear preview's by
// the angle its panel's turn buttons and drag set, the style card's by its
// window's drag, the pet window's by its arrows) and rendered into its
// window's picture, which the interface draws by name; and the death
// screen's picture of the world ("@death-scene"), into which the frame draws
// the scene while the own character lies dead.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "client/graphics_state.hpp"
#include "game/game_state.hpp"
#include "platform/clock.hpp"
#include "render/preview_camera.hpp"
#include "render/previews.hpp"

namespace vanto::client {

// The pictures' size and how fast the figures turn.
inline constexpr std::uint32_t kPreviewPictureWidth = 256;
inline constexpr std::uint32_t kPreviewPictureHeight = 320;
inline constexpr float kPreviewTurnPerSecond = 0.5f;  // radians

inline constexpr std::array<std::string_view, 5> kStagePreviewNames{"@character-preview", "@inspect-preview",
                                                                    "@style-preview", "@wear-preview",
                                                                    "@pet-preview"};
inline constexpr std::size_t kCharacterPreviewFigure = 0;
inline constexpr std::size_t kInspectPreviewFigure = 1;
inline constexpr std::size_t kStylePreviewFigure = 2;
inline constexpr std::size_t kWearPreviewFigure = 3;
inline constexpr std::size_t kPetPreviewFigure = 4;

class StagePreviews {
public:
    // Draws every figure that has a model; a figure whose render data was
    // dropped (a new model) is measured again.
    void draw(GraphicsState& gpu, game::GameState& state, platform::SteadyClock::time_point now);
    // The death screen's picture at this size (made again when the size
    // changes, registered under its name again when the interface dropped
    // it): the frame draws the world into the view instead of the window, so
    // the picture is the scene of this very frame. None without an interface
    // renderer.
    const platform::gpu::TextureView* death_scene(GraphicsState& gpu, std::uint32_t width, std::uint32_t height);
    const render::PreviewImages& images() const { return images_; }
    // The angle the figures were turned by at the last draw.
    float last_yaw() const { return yaw_; }
    // The angle of each figure at the last draw.
    float last_yaw_of(std::size_t figure) const { return figure_yaws_.at(figure); }

private:
    render::PreviewImages images_;
    std::array<render::PreviewBounds, kStagePreviewNames.size()> bounds_{};
    std::optional<platform::SteadyClock::time_point> epoch_;
    float yaw_ = 0;
    std::array<float, kStagePreviewNames.size()> figure_yaws_{};
};

}  // namespace vanto::client
