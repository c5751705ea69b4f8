#pragma once
// Shared pieces of the scene renderer's GPU tests: one renderer on the
// process's shared device (support/gpu_device.hpp), tiny render targets, uniform records and
// a full-screen quad.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gpu.hpp"
#include "render/scene_renderer.hpp"
#include "render/scene_shaders.hpp"
#include "support/gpu_device.hpp"
#include "support/pixels.hpp"

namespace vanto::render::scene_test {

// The renderer made on the shared device with an RGBA8 colour format, and the
// first validation error its creation raised, if any.
struct SharedRenderer {
    SceneRenderer renderer;
    std::optional<platform::gpu::GpuError> creation_error;
};
SharedRenderer* shared_renderer();

using Pixel = test::Rgba;
using test::pixel_at;

// A Globals record as bytes, with identity matrices and everything else 0.
struct GlobalsRecord {
    std::array<float, kGlobalsSize / 4> f{};
    GlobalsRecord();
    void set(std::string_view field, std::array<float, 4> v, std::uint32_t element = 0);
    std::span<const std::uint8_t> bytes() const;
};

Material white_material(float mode = kModeOpaque);

// A 1 x 1 texture of one RGBA8 colour, uploaded the renderer's way.
GpuTexture solid_texture(platform::gpu::Device& dev, const SceneRenderer& r, std::array<std::uint8_t, 4> rgba);

// Draws one full-screen quad (clockwise, at clip depth 0.5 under an identity
// view-projection) with `pipeline` into a 4 x 4 target of the renderer's
// pass (4 samples with depth, resolved) and returns the RGBA pixels.
struct QuadDraw {
    const platform::gpu::RenderPipeline* pipeline = nullptr;
    bool land_vertices = false;
    std::array<std::uint8_t, 4> vertex_colour{255, 255, 255, 255};  // land vertices
    std::array<float, 2> uv_min{0, 0}, uv_max{1, 1};
    Material material;
    GlobalsRecord globals;
    const platform::gpu::BindGroup* texture = nullptr;  // default: the white texture
    platform::gpu::Color clear{0, 0, 0, 1};
};
std::vector<std::uint8_t> draw_quad(const QuadDraw& draw);

}  // namespace vanto::render::scene_test

// In a GPU test: the shared device `dev` and renderer `r`, or a failure when
// there is no headless device or the renderer's creation raised an error.
#define SCENE_TEST_NEED_RENDERER()                                                          \
    auto* scene_test_shared = ::vanto::render::scene_test::shared_renderer();               \
    ASSERT_NE(scene_test_shared, nullptr) << "no headless GL device";                       \
    ASSERT_FALSE(scene_test_shared->creation_error) << scene_test_shared->creation_error->message; \
    auto& dev = *::vanto::test::gpu_device();                            \
    auto& r = scene_test_shared->renderer;                                                  \
    (void)dev;                                                                              \
    (void)r
