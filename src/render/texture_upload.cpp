#include "render/texture_upload.hpp"

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "platform/log.hpp"
#include "render/scene_renderer.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace upload_detail {

constexpr std::string_view kTarget = "VantoClient::render::scene";

// No texture files: only the built-in images load.
class NoTextureFiles final : public TextureFiles {
public:
    std::optional<TextureFileHit> find_texture_file(std::string_view) const override { return std::nullopt; }
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path&) const override { return std::nullopt; }
};

SceneTextureCache& cache_of(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue) {
    if (!r.texture_cache) {
        log::warn(kTarget, "texture cache: no texture files attached, only built-in images load");
        attach_texture_files(r, device, queue, std::make_shared<NoTextureFiles>(), MtfKeys{},
                             default_texture_cache_options());
    }
    r.texture_cache->uploader.use(device, queue);
    return *r.texture_cache;
}

}  // namespace upload_detail

GpuTextureUploader::GpuTextureUploader(gpu::BindGroupLayout texture_layout, gpu::Sampler sampler, gpu::Device device,
                                       gpu::Queue queue)
    : layout_(std::move(texture_layout)),
      sampler_(std::move(sampler)),
      device_(std::move(device)),
      queue_(std::move(queue)) {}

void GpuTextureUploader::use(const gpu::Device& device, const gpu::Queue& queue) {
    device_ = device;
    queue_ = queue;
}

std::shared_ptr<const UploadedTexture> GpuTextureUploader::upload_owned(DecodedTexture&& texture) {
    ++uploads_;
    return std::make_shared<SceneTexture>(
        upload_texture_levels(device_, queue_, layout_, sampler_, std::move(texture.levels), texture.alpha_kind));
}

std::shared_ptr<const UploadedTexture> GpuTextureUploader::upload(const DecodedTexture& texture) {
    DecodedTexture copy = texture;
    return upload_owned(std::move(copy));
}

SceneTextureCache::SceneTextureCache(const gpu::BindGroupLayout& texture_layout, const gpu::Sampler& sampler,
                                     gpu::Device device, gpu::Queue queue, std::shared_ptr<const TextureFiles> files,
                                     MtfKeys keys, TextureCacheOptions options)
    : uploader(texture_layout, sampler, std::move(device), std::move(queue)),
      cache(std::move(files), std::move(keys), uploader, std::move(options)) {}

void attach_texture_files(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                          std::shared_ptr<const TextureFiles> files, MtfKeys keys, TextureCacheOptions options) {
    // The old cache (and its workers) goes before the new one starts.
    r.texture_cache.reset();
    r.texture_cache = std::make_unique<SceneTextureCache>(r.texture_layout, r.material_sampler, device, queue,
                                                          std::move(files), std::move(keys), std::move(options));
}

void attach_texture_index(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                          std::shared_ptr<const data::TextureIndex> index, MtfKeys keys) {
    attach_texture_files(r, device, queue, std::make_shared<IndexedTextureFiles>(std::move(index)), std::move(keys),
                         default_texture_cache_options());
}

TextureCache& scene_texture_cache(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue) {
    return upload_detail::cache_of(r, device, queue).cache;
}

void request_texture(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, std::string_view name) {
    upload_detail::cache_of(r, device, queue).cache.request_texture(name);
}

void collect_decoded_textures(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue) {
    if (!r.texture_cache) return;
    auto& state = *r.texture_cache;
    state.uploader.use(device, queue);
    state.cache.set_low_end(r.settings.low_end_gpu);
    state.cache.collect_decoded_textures();
}

void request_frame_textures(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                            std::span<const std::string> names) {
    collect_decoded_textures(r, device, queue);
    auto& cache = upload_detail::cache_of(r, device, queue).cache;
    // Only this frame's own requests may go to the workers.
    cache.set_async_decoding(r.settings.background_decoding);
    for (const auto& name : names)
        if (!name.empty()) cache.request_texture(name);
    cache.set_async_decoding(false);
}

const GpuTexture& texture_for_draw(const SceneRenderer& r, std::string_view name) {
    if (r.texture_cache) {
        if (const auto* t = dynamic_cast<const SceneTexture*>(r.texture_cache->cache.texture_for_draw(name)))
            return t->gpu;
    }
    return r.white_texture;
}

std::uint8_t texture_alpha_kind(const SceneRenderer& r, std::string_view name) {
    return r.texture_cache ? r.texture_cache->cache.alpha_kind(name) : kAlphaOpaque;
}

std::uint64_t texture_requests_pending(const SceneRenderer& r) {
    return r.texture_cache ? r.texture_cache->cache.requests_pending_this_frame() : 0;
}

}  // namespace vanto::render
