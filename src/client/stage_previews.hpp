#pragma once
// The game stage's pictures drawn off screen: every preview model the game
// state holds (character, inspect, style-card and wear windows) is framed at
// the size its window's box has on this screen, turned by an angle that grows
// with the shell's clock (the character window's by its drag, framed by its
// close view; the inspect window's by its drag; the wear preview's by the
// angle its panel's turn buttons and drag set, the style card's by its
// window's drag, the pet window's by its arrows) and rendered into its window's picture, which the interface
// draws by name; and the death screen's picture of the world
// ("@death-scene"), into which the frame draws the scene while the own
// character lies dead.
//
// The sizes are worked out by the windows' own layout rules in logical units
// and turned into pixels by the interface scale; each rule is a function of
// its own here, so a window that adds a figure (the pet's) sizes it the same
// way.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "client/graphics_state.hpp"
#include "game/status_state.hpp"
#include "platform/clock.hpp"
#include "render/preview_camera.hpp"
#include "render/previews.hpp"
#include "skin/mesh_draw.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::client {

// How fast the figures without a turn of their own turn.
inline constexpr float kPreviewTurnPerSecond = 0.5f;  // radians

inline constexpr std::array<std::string_view, 5> kStagePreviewNames{"@character-preview", "@inspect-preview",
                                                                    "@style-preview", "@wear-preview",
                                                                    "@pet-preview"};
inline constexpr std::size_t kCharacterPreviewFigure = 0;
inline constexpr std::size_t kInspectPreviewFigure = 1;
inline constexpr std::size_t kStylePreviewFigure = 2;
inline constexpr std::size_t kWearPreviewFigure = 3;
inline constexpr std::size_t kPetPreviewFigure = 4;

// The screen the figures' boxes are laid out on: the window divided by the
// interface scale when that enlarges (logical units), and the scale that
// turns a box into pixels.
struct PreviewScreen {
    std::uint32_t width = 0, height = 0;
    float scale = 1;
    bool touch_layout = false;
};
PreviewScreen preview_screen(std::uint32_t window_width, std::uint32_t window_height, float scale, bool touch_layout);

// A figure's box in logical units.
struct PreviewBox {
    float width = 0, height = 0;
};
// The box in pixels: each side times the scale (even a scale of 1 or less),
// rounded, at least 1, held within u32.
struct PreviewPixels {
    std::uint32_t width = 0, height = 0;
    bool operator==(const PreviewPixels&) const = default;
};
PreviewPixels preview_pixels(const PreviewBox& box, float scale);

// What the character window's box depends on besides the screen.
struct CharacterPreviewWindow {
    bool open = false;
    bool bag_page = false;     // the Bag page shown beside it
    bool keep_window = false;  // kept a window of its own on narrow screens
    bool stats_page = false;   // the narrow layout's stats tab
    std::uint32_t inventory_width = 0;  // the bag's side width this frame, 0: none
};
// The character window's figure box; none while the window is not shown as
// a window of its own (the bag alone on a narrow portrait screen) or shows
// its stats page in the narrow layout.
std::optional<PreviewBox> character_preview_size(const CharacterPreviewWindow& window, const PreviewScreen& screen);

// The inspect window's figure box, given the open window holds a profile that
// is not private: none while the narrow layout shows its second page or the
// page is scrolled more than 60 past the box.
inline constexpr float kInspectBoxScrollSlack = 60.0f;
std::optional<PreviewBox> inspect_preview_size(bool second_page, float scroll, const PreviewScreen& screen);

// The style card window's preview column; none when the layout has none.
std::optional<PreviewBox> style_preview_size(const ui::WindowColumnsLayout& layout);

// The wear preview panel's figure box (the world map's panel layout).
PreviewBox wear_preview_size(const PreviewScreen& screen);

// The pet window's figure box.
PreviewBox pet_preview_size(const PreviewScreen& screen);

// One picture drawn in the last frame: its name and size in pixels.
struct DrawnPreview {
    std::string_view name;
    PreviewPixels size;
};

class StagePreviews {
public:
    // Draws the figure of every open window whose model is present, sized for
    // `screen`; a figure whose render data was dropped (a new model) is
    // measured again.
    void draw(GraphicsState& gpu, game::GameState& state, platform::SteadyClock::time_point now,
              const PreviewScreen& screen);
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
    // The pictures the last draw made, in their order.
    std::span<const DrawnPreview> last_drawn() const { return {drawn_.data(), drawn_count_}; }

private:
    void render_figure(GraphicsState& gpu, std::size_t figure, game::PreviewFigure& f, PreviewPixels size,
                       bool whole_model, bool head);

    render::PreviewImages images_;
    std::array<render::PreviewBounds, kStagePreviewNames.size()> bounds_{};
    render::PreviewCamera camera_;
    skin::MeshRecordStore store_;
    std::optional<platform::SteadyClock::time_point> epoch_;
    float yaw_ = 0;
    std::array<float, kStagePreviewNames.size()> figure_yaws_{};
    std::array<DrawnPreview, kStagePreviewNames.size() + 1> drawn_{};
    std::size_t drawn_count_ = 0;
};

}  // namespace vanto::client
