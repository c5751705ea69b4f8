#pragma once
// The scene renderer's texture cache on the GPU: decoded textures become scene
// textures (texture, view over all levels, bind group with the material
// sampler), a name that is not available draws the renderer's white texture,
// and finished background decodes are uploaded at the start of each frame
// within the frame's budget.
//
// The operations are handed the device and queue like the rest of the
// renderer; the cache also keeps the last ones it was handed, so builders that
// are given the bare cache (the map's land and detail buffers) upload to the
// same device.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/gpu.hpp"
#include "render/mtf.hpp"
#include "render/scene_textures.hpp"
#include "render/texture_cache.hpp"
#include "render/texture_files.hpp"

namespace vanto::data {
struct TextureIndex;
}

namespace vanto::render {

struct SceneRenderer;

// A texture the cache uploaded.
class SceneTexture final : public UploadedTexture {
public:
    explicit SceneTexture(GpuTexture texture) : gpu(std::move(texture)) {}
    GpuTexture gpu;
};

// Uploads through `upload_texture_levels` with the renderer's texture layout
// and material sampler, to the device and queue it was last given.
class GpuTextureUploader final : public TextureUploader {
public:
    GpuTextureUploader(platform::gpu::BindGroupLayout texture_layout, platform::gpu::Sampler sampler,
                       platform::gpu::Device device, platform::gpu::Queue queue);

    std::shared_ptr<const UploadedTexture> upload(const DecodedTexture& texture) override;
    std::shared_ptr<const UploadedTexture> upload_owned(DecodedTexture&& texture) override;

    void use(const platform::gpu::Device& device, const platform::gpu::Queue& queue);
    std::uint64_t upload_count() const { return uploads_; }

private:
    platform::gpu::BindGroupLayout layout_;
    platform::gpu::Sampler sampler_;
    platform::gpu::Device device_;
    platform::gpu::Queue queue_;
    std::uint64_t uploads_ = 0;
};

// The cache state a scene renderer keeps: the uploader the cache uploads
// through, and the cache itself (declared after it, so it goes first).
struct SceneTextureCache {
    SceneTextureCache(const platform::gpu::BindGroupLayout& texture_layout, const platform::gpu::Sampler& sampler,
                      platform::gpu::Device device, platform::gpu::Queue queue,
                      std::shared_ptr<const TextureFiles> files, MtfKeys keys, TextureCacheOptions options);
    GpuTextureUploader uploader;
    TextureCache cache;
};

// Where the renderer's textures come from: the client's texture files, their
// scrambling constants and the machine's options (processor count, clock).
// Belongs to start-up, before the first request; attaching again starts an
// empty cache. A renderer that has none attached when it is first asked for a
// texture gets a cache over no files, which loads only the built-in images.
void attach_texture_files(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                          std::shared_ptr<const TextureFiles> files, MtfKeys keys, TextureCacheOptions options);
// The client's texture index with the key file's scrambling constants, on this machine.
void attach_texture_index(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                          std::shared_ptr<const data::TextureIndex> index, MtfKeys keys);

// The renderer's cache itself, uploading to `device`, for builders that
// request through it (`build_land_buffers`).
TextureCache& scene_texture_cache(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue);

// Makes sure the name has, or will get, a slot: decoded and uploaded at once,
// or, while a frame decodes in the background, queued for the decode workers.
// Never fails; a name that cannot be loaded is remembered as missing.
void request_texture(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                     std::string_view name);

// Uploads finished background decodes until the frame's budget is spent (3 ms
// with the renderer's low-end flag, else 5 ms). First thing of every frame.
void collect_decoded_textures(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue);

// A frame's texture steps, in their order: collect finished decodes, then
// request every name (empty names skipped), in the background when the
// renderer's background-decoding flag is set, else at once.
void request_frame_textures(SceneRenderer& renderer, platform::gpu::Device& device, platform::gpu::Queue& queue,
                            std::span<const std::string> names);

// What a draw binds for a name (any letter case): its uploaded texture, or the
// renderer's white texture while it has none or is missing.
const GpuTexture& texture_for_draw(const SceneRenderer& renderer, std::string_view name);
// The alpha kind a draw uses: the texture's, 0 when it has none or is missing.
std::uint8_t texture_alpha_kind(const SceneRenderer& renderer, std::string_view name);
// Asynchronous requests of the current frame that found no slot yet.
std::uint64_t texture_requests_pending(const SceneRenderer& renderer);

}  // namespace vanto::render
