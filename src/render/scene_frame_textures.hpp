#pragma once
// The texture cache as the scene frame sees it: requests by name, the
// collection of finished decodes, and a lookup that tells a name that has no
// slot yet (still decoding, or never requested) from one that is missing and
// one that is loaded.
#include <cstdint>
#include <string_view>

#include "platform/gpu.hpp"
#include "render/scene_textures.hpp"

namespace vanto::render {

enum class TextureState : std::uint8_t {
    none,     // no slot: not decoded yet, or never requested
    missing,  // finished, but the texture could not be loaded
    loaded,
};

struct TextureLookup {
    TextureState state = TextureState::none;
    const GpuTexture* texture = nullptr;  // set when loaded
    std::uint8_t alpha_kind = kAlphaOpaque;
};

class SceneTextureSource {
public:
    virtual ~SceneTextureSource() = default;
    // Uploads finished decodes within the frame's budget (3 ms on a low-end GPU, else 5 ms).
    virtual void collect_decoded(platform::gpu::Device& device, platform::gpu::Queue& queue, bool low_end) = 0;
    virtual void set_async_decoding(bool on) = 0;
    // Makes sure the name has, or will get, a slot. Never fails.
    virtual void request(platform::gpu::Device& device, platform::gpu::Queue& queue, std::string_view name) = 0;
    // The slot of a name in any letter case.
    virtual TextureLookup lookup(std::string_view name) const = 0;
};

}  // namespace vanto::render
