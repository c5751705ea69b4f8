#pragma once
// Pieces shared by the scene frame tests: a texture source whose slots the
// test sets, trace renderers, and mesh records built in memory.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu.hpp"
#include "render/scene_frame.hpp"
#include "render/scene_renderer.hpp"
#include "render/texture_files.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::render::frame_test {

// Slots set by the test: loaded (with a texture and alpha kind), missing, or
// none. Requests are recorded.
class FakeTextures final : public SceneTextureSource {
public:
    void collect_decoded(platform::gpu::Device&, platform::gpu::Queue&, bool) override { ++collects; }
    void set_async_decoding(bool on) override { async_calls.push_back(on); }
    void request(platform::gpu::Device&, platform::gpu::Queue&, std::string_view name) override {
        requests.emplace_back(name);
    }
    // Any letter case, as the renderer's cache.
    TextureLookup lookup(std::string_view name) const override {
        auto it = slots.find(lower_ascii(name));
        if (it == slots.end()) return {};
        return it->second;
    }
    void load(const std::string& name, const GpuTexture& texture, std::uint8_t alpha_kind = kAlphaOpaque) {
        slots[name] = TextureLookup{TextureState::loaded, &texture, alpha_kind};
    }
    void miss(const std::string& name) { slots[name] = TextureLookup{TextureState::missing, nullptr, 0}; }

    std::map<std::string, TextureLookup> slots;
    std::vector<std::string> requests;
    std::vector<bool> async_calls;
    int collects = 0;
};

// A renderer on a trace device with an output texture labelled "out".
struct TraceScene {
    platform::gpu::Device device = platform::gpu::create_trace_device();
    platform::gpu::Queue queue = device.queue();
    SceneRenderer renderer;
    platform::gpu::Texture output;
    platform::gpu::TextureView output_view;
    std::shared_ptr<FakeTextures> textures = std::make_shared<FakeTextures>();
    TraceScene(std::uint32_t width = 16, std::uint32_t height = 16);
    void frame(std::span<const skin::MeshDrawRecord> meshes, const SceneExtras* extras = nullptr,
               const effect::EffectBatchList* effects = nullptr, std::uint32_t width = 16, std::uint32_t height = 16);
    // The trace lines from the frame's submit on.
    std::vector<std::string> submitted() const;
};

// A processor-skinned mesh of `vertices` vertices with one subset over `index_count` indices.
skin::MeshDrawRecord cpu_mesh(std::uint32_t vertices, std::uint32_t index_count, skin::MeshSubset subset = {});
// A GPU-skinned mesh of `vertices` vertices with one subset over all its indices.
skin::MeshDrawRecord gpu_mesh(std::uint32_t vertices, skin::MeshSubset subset = {});

std::size_t count_prefix(const std::vector<std::string>& lines, std::string_view prefix);

}  // namespace vanto::render::frame_test
