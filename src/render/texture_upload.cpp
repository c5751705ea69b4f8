#include "render/texture_upload.hpp"

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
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

SceneTextureCache& cache_of(SceneRenderer& r) {
    if (!r.texture_cache) {
        log::warn(kTarget, "texture cache: no texture files attached, only built-in images load");
        attach_texture_files(r, std::make_shared<NoTextureFiles>(), MtfKeys{}, default_texture_cache_options());
    }
    return *r.texture_cache;
}

}  // namespace upload_detail

GpuTextureUploader::GpuTextureUploader(gpu::BindGroupLayout texture_layout, gpu::Sampler sampler)
    : layout_(std::move(texture_layout)), sampler_(std::move(sampler)) {}

std::shared_ptr<const UploadedTexture> GpuTextureUploader::upload_owned(DecodedTexture&& texture) {
    if (device_ == nullptr || queue_ == nullptr) panic("texture upload without a device lent to the uploader");
    ++uploads_;
    return std::make_shared<SceneTexture>(
        upload_texture_levels(*device_, *queue_, layout_, sampler_, std::move(texture.levels), texture.alpha_kind));
}

std::shared_ptr<const UploadedTexture> GpuTextureUploader::upload(const DecodedTexture& texture) {
    DecodedTexture copy = texture;
    return upload_owned(std::move(copy));
}

GpuTextureUploader::Lend::Lend(GpuTextureUploader& uploader, gpu::Device& device, gpu::Queue& queue)
    : uploader_(uploader), device_(uploader.device_), queue_(uploader.queue_) {
    uploader.device_ = &device;
    uploader.queue_ = &queue;
}

GpuTextureUploader::Lend::~Lend() {
    uploader_.device_ = device_;
    uploader_.queue_ = queue_;
}

SceneTextureCache::SceneTextureCache(const gpu::BindGroupLayout& texture_layout, const gpu::Sampler& sampler,
                                     std::shared_ptr<const TextureFiles> files, MtfKeys keys,
                                     TextureCacheOptions options)
    : uploader(texture_layout, sampler), cache(std::move(files), std::move(keys), uploader, std::move(options)) {}

void attach_texture_files(SceneRenderer& r, std::shared_ptr<const TextureFiles> files, MtfKeys keys,
                          TextureCacheOptions options) {
    // The old cache (and its workers) goes before the new one starts.
    r.texture_cache.reset();
    r.texture_cache = std::make_unique<SceneTextureCache>(r.texture_layout, r.material_sampler, std::move(files),
                                                          std::move(keys), std::move(options));
}

void attach_texture_index(SceneRenderer& r, std::shared_ptr<const data::TextureIndex> index) {
    attach_texture_files(r, std::make_shared<IndexedTextureFiles>(std::move(index)), mtf_keys_from(data::data_keys()),
                         default_texture_cache_options());
}

void request_texture(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue, std::string_view name) {
    auto& state = upload_detail::cache_of(r);
    GpuTextureUploader::Lend lend(state.uploader, device, queue);
    state.cache.request_texture(name);
}

void collect_decoded_textures(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue) {
    if (!r.texture_cache) return;
    auto& state = *r.texture_cache;
    GpuTextureUploader::Lend lend(state.uploader, device, queue);
    state.cache.set_low_end(r.settings.low_end_gpu);
    state.cache.collect_decoded_textures();
}

void request_frame_textures(SceneRenderer& r, gpu::Device& device, gpu::Queue& queue,
                            std::span<const std::string> names) {
    collect_decoded_textures(r, device, queue);
    auto& state = upload_detail::cache_of(r);
    GpuTextureUploader::Lend lend(state.uploader, device, queue);
    state.cache.set_async_decoding(r.settings.background_decoding);
    try {
        for (const auto& name : names)
            if (!name.empty()) state.cache.request_texture(name);
    } catch (...) {
        state.cache.set_async_decoding(false);
        throw;
    }
    state.cache.set_async_decoding(false);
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
