#pragma once
// The post chain: the 3-D scene is drawn into the off-screen "post scene"
// target (possibly smaller than the surface), then a bright pass and two blur
// passes at a quarter of that size make the bloom, and a composite pass scales
// the scene onto the frame's target while sharpening, adding the bloom,
// grading and darkening the corners. The fixed objects are built once per
// window; the targets follow the 3-D size. Log target VantoClient::render.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/gpu.hpp"

namespace vanto::render {

// Bits and bytes of the post flags word.
inline constexpr std::uint32_t kPostEffectsOn = 1u << 0;
inline constexpr std::uint32_t kPostBloomShift = 8;
inline constexpr std::uint32_t kPostVividShift = 16;
inline constexpr std::uint32_t kPostSharpenShift = 24;

inline constexpr float kPostBloomStrength = 0.42f;
inline constexpr float kPostBloomThreshold = 0.68f;
inline constexpr std::array<float, 3> kPostSharpenLevels{0.0f, 0.45f, 0.85f};

// The shader's parameter block, 48 bytes.
struct PostParams {
    std::array<float, 4> a{};  // sharpen, bloom, saturation, contrast
    std::array<float, 4> b{};  // vignette, display encoding (1 or 0), bright threshold, warmth
    std::array<float, 4> c{};  // texel width and height of the pass's source, 0, 0
};
static_assert(sizeof(PostParams) == 48);

struct PostTargets {
    platform::gpu::Texture scene;
    platform::gpu::TextureView scene_view;
    platform::gpu::Texture bloom_a;
    platform::gpu::TextureView bloom_a_view;
    platform::gpu::Texture bloom_b;
    platform::gpu::TextureView bloom_b_view;
    // The passes' bind groups over these views, made with them: a frame only
    // records passes (a group a frame would be a heap call each).
    platform::gpu::BindGroup scene_src;    // "post scene", scene texel size
    platform::gpu::BindGroup bloom_a_src;  // "post bloom a", bloom texel size
    platform::gpu::BindGroup bloom_b_src;  // "post bloom b", bloom texel size
    platform::gpu::BindGroup bloom_a_group;  // the composite's bloom: "post bloom a"
};

struct PostChain {
    std::uint32_t width = 0;  // size of "post scene"; meaningless without targets
    std::uint32_t height = 0;
    std::optional<PostTargets> targets;
    platform::gpu::BindGroupLayout src_layout;    // "post src", group 0
    platform::gpu::BindGroupLayout bloom_layout;  // "post bloom", group 1
    platform::gpu::Sampler sampler;
    platform::gpu::Texture black;
    platform::gpu::TextureView black_view;
    platform::gpu::BindGroup black_group;  // group 1 of the passes without a bloom source
    // The passes' descriptor, kept so a frame's passes allocate nothing.
    platform::gpu::RenderPassDescriptor pass_descriptor;
    platform::gpu::RenderPipeline bright;
    platform::gpu::RenderPipeline blur_h;
    platform::gpu::RenderPipeline blur_v;
    platform::gpu::RenderPipeline composite;
    platform::gpu::Buffer params_a;  // texel size of "post scene"
    platform::gpu::Buffer params_b;  // texel size of the bloom targets
    platform::gpu::TextureFormat surface_format = platform::gpu::TextureFormat::rgba8unorm;
};

// The drawing target the caller draws the frame's 3-D scene into.
struct PostSceneTarget {
    platform::gpu::Texture texture;
    platform::gpu::TextureView view;
};

// Builds the fixed objects of the chain, without targets.
PostChain create_post_chain(platform::gpu::Device& device, platform::gpu::Queue& queue,
                            platform::gpu::TextureFormat surface_format);

// The size of the bloom targets for a 3-D size: a quarter, rounded up.
std::pair<std::uint32_t, std::uint32_t> bloom_target_size(std::uint32_t width, std::uint32_t height);

// Keeps targets of the 3-D size (a zero side counts as 1), re-creating them
// and their bind groups only when the size changed, and returns "post scene".
PostSceneTarget resize_post_targets(PostChain& chain, platform::gpu::Device& device, std::uint32_t width,
                                    std::uint32_t height);

// The parameter block for a flags word, with the texel size of a
// `source_width` x `source_height` source.
PostParams post_params(std::uint32_t flags, bool srgb_surface, std::uint32_t source_width,
                       std::uint32_t source_height);
// Whether the flags ask for the bloom passes (effects and bloom both on).
bool post_bloom_wanted(std::uint32_t flags);

// Composites "post scene" onto `output` (bloom passes first when the flags
// ask for them) and submits. Does nothing while the chain has no targets.
void encode_post_passes(PostChain& chain, platform::gpu::Device& device, platform::gpu::Queue& queue,
                        const platform::gpu::TextureView& output, std::uint32_t flags);

// One full-screen pass labelled "post": the target cleared to opaque black,
// the pipeline, bind groups 0 and 1, one triangle. `rp` is refilled (its
// storage kept).
void encode_fullscreen_pass(platform::gpu::CommandEncoder& encoder, platform::gpu::RenderPassDescriptor& rp,
                            const platform::gpu::TextureView& target,
                            const platform::gpu::RenderPipeline& pipeline, const platform::gpu::BindGroup& group0,
                            const platform::gpu::BindGroup& group1);

// An "offscreen" colour target in the surface's format: render attachment,
// sampled texture and copy source (screenshots read it back).
PostSceneTarget create_offscreen_target(platform::gpu::Device& device, platform::gpu::TextureFormat format,
                                        std::uint32_t width, std::uint32_t height);

}  // namespace vanto::render
