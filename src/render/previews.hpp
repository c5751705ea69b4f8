#pragma once
// Live 3-D pictures inside the interface: model previews (the character,
// inspect, style, pet and wear windows) rendered by a scene renderer of their
// own into off-screen targets, and the death screen's target that the frame
// draws the 3-D scene into. Each is registered in the interface renderer's
// texture map under its image name ("@character-preview", "@death-scene").
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gpu.hpp"
#include "render/scene_renderer.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "math/math.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render {

// An off-screen colour target "offscreen" of the interface's target format.
struct PreviewTarget {
    platform::gpu::Texture texture;
    platform::gpu::TextureView view;
    std::uint32_t width = 0, height = 0;
    // The multisampled colour and depth this figure is drawn through, kept
    // with it: the previews share one scene renderer, whose single pair would
    // be made anew for each figure of another size, every frame.
    std::optional<FrameTargets> frame_targets;
};

// The preview state kept with a window's interface renderer.
struct PreviewImages {
    std::optional<SceneRenderer> scene_renderer;  // made by the first preview, kept
    // By lower-cased name; looked up by any spelling without a lowered copy.
    std::unordered_map<std::string, PreviewTarget, LowerAsciiHash, LowerAsciiEqual> targets;
    std::optional<PreviewTarget> death_scene;
    // Where the previews' textures come from; none: the preview renderer's own cache.
    std::shared_ptr<SceneTextureSource> textures;
};

inline constexpr std::string_view kDeathSceneImage = "@death-scene";
// The clear colour of a preview: dark blue-grey (21, 25, 27).
inline constexpr platform::gpu::Color kPreviewClear{21.0 / 255.0, 25.0 / 255.0, 27.0 / 255.0, 1.0};

// Renders the models into the preview target of `name` (made or re-made at
// this size) with the previews' own scene renderer (glow off, a fixed
// ambient-only light, no fog, shadow, land or effects) and registers it.
void render_preview_image(PreviewImages& previews, UiRenderer& ui, platform::gpu::Device& device,
                          platform::gpu::Queue& queue, std::uint32_t width, std::uint32_t height,
                          std::span<const skin::MeshDrawRecord> meshes, const math::Mat4& view_projection,
                          math::Vec3 eye, std::string_view name);

// The death screen's target at this size, registered as "@death-scene"; the
// caller draws the frame's 3-D scene into it.
PreviewTarget render_death_scene_image(PreviewImages& previews, UiRenderer& ui, platform::gpu::Device& device,
                                       std::uint32_t width, std::uint32_t height);

}  // namespace vanto::render
