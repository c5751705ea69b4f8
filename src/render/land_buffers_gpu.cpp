#include "render/land_buffers_gpu.hpp"

#include <span>

#include "render/texture_cache.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;

namespace land_buffers_gpu_detail {

template <class T>
std::span<const std::uint8_t> bytes_of(const std::vector<T>& v) {
    return {reinterpret_cast<const std::uint8_t*>(v.data()), v.size() * sizeof(T)};
}

template <class Data>
void upload(gpu::Device& device, const Data& data, const char* vb_label, const char* ib_label, LandBuffers& out) {
    out.vertex_buffer = device.create_buffer_init({vb_label, 0, gpu::BufferUsage::vertex}, bytes_of(data.vertices));
    out.index_buffer = device.create_buffer_init({ib_label, 0, gpu::BufferUsage::index}, bytes_of(data.indices));
    out.triangle_count = data.triangle_count;
}

}  // namespace land_buffers_gpu_detail

LandDrawSet LandBuffers::draw_set() const {
    LandDrawSet s;
    s.land_groups = &land_groups;
    s.detail_groups = &detail_groups;
    s.piece_lists = &piece_lists;
    s.has_vertices = vertex_buffer && vertex_buffer.size() > 0;
    return s;
}

Result<LandBuffers> build_land_buffers(gpu::Device& device, const TextureRequest& request, const land::LandMesh& mesh) {
    auto data = prepare_land_mesh(mesh, request);
    if (!data) return fail(data.error());
    LandBuffers out;
    land_buffers_gpu_detail::upload(device, *data, "land vb", "land ib", out);
    out.land_groups = std::move(data->groups);
    out.piece_lists = std::move(data->piece_lists);
    return out;
}

Result<std::optional<LandBuffers>> build_detail_buffers(gpu::Device& device, const TextureRequest& request,
                                                        const land::DetailMesh& mesh) {
    auto data = prepare_detail_mesh(mesh, request);
    if (!data) return fail(data.error());
    if (!*data) return std::optional<LandBuffers>{};
    LandBuffers out;
    land_buffers_gpu_detail::upload(device, **data, "detail vb", "detail ib", out);
    out.detail_groups = std::move((*data)->groups);
    out.piece_lists = std::move((*data)->piece_lists);
    return std::optional<LandBuffers>{std::move(out)};
}

Result<LandBuffers> build_land_buffers(gpu::Device& device, TextureCache& textures, const land::LandMesh& mesh) {
    return build_land_buffers(device, [&](const std::string& key) { textures.request_texture(key); }, mesh);
}

Result<std::optional<LandBuffers>> build_detail_buffers(gpu::Device& device, TextureCache& textures,
                                                        const land::DetailMesh& mesh) {
    return build_detail_buffers(device, [&](const std::string& key) { textures.request_texture(key); }, mesh);
}

}  // namespace vanto::render
