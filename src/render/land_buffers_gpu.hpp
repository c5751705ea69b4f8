#pragma once
// The GPU buffers of a map's land and detail meshes with their draw groups.
#include <cstdint>
#include <optional>
#include <vector>

#include "land/land_records.hpp"
#include "platform/error.hpp"
#include "platform/gpu.hpp"
#include "render/land_buffers.hpp"
#include "render/land_draw.hpp"

namespace vanto::render {

class TextureCache;

// One mesh set on the GPU: land groups for the land mesh, detail groups for
// the detail mesh (the other list stays empty), one piece list per group.
struct LandBuffers {
    std::vector<LandDrawGroup> land_groups;
    std::vector<DetailDrawGroup> detail_groups;
    std::vector<std::vector<LandPiece>> piece_lists;
    platform::gpu::Buffer vertex_buffer;  // "land vb" (land vertices) or "detail vb" (scene vertices)
    platform::gpu::Buffer index_buffer;   // "land ib" or "detail ib": u32 indices
    std::uint32_t triangle_count = 0;

    LandDrawSet draw_set() const;
};

// Builds the land buffers; every named texture is requested on the way.
Result<LandBuffers> build_land_buffers(platform::gpu::Device& device, const TextureRequest& request,
                                       const land::LandMesh& mesh);

// Builds the detail buffers, or none when the mesh has no indices.
Result<std::optional<LandBuffers>> build_detail_buffers(platform::gpu::Device& device, const TextureRequest& request,
                                                        const land::DetailMesh& mesh);

// The same with the textures requested from the renderer's texture cache.
// These builders run before a frame makes its own requests, so the cache
// decodes them at once.
Result<LandBuffers> build_land_buffers(platform::gpu::Device& device, TextureCache& textures,
                                       const land::LandMesh& mesh);
Result<std::optional<LandBuffers>> build_detail_buffers(platform::gpu::Device& device, TextureCache& textures,
                                                        const land::DetailMesh& mesh);

}  // namespace vanto::render
