#pragma once
// Culling of land and detail pieces against a cull record and the drawing of
// the visible index ranges, group by group.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/frame_uniforms.hpp"
#include "render/land_buffers.hpp"

namespace vanto::render {

struct IndexRange {
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// Whether a box passes the cull record's frustum (and, in the distance mode,
// distance) test. One box corner per plane: a box outside the frustum near a
// corner may still count as visible.
bool piece_visible(const LandPiece& piece, const ViewCull& cull);

// Fills `ranges` (cleared first) with the visible ranges of one group, merging
// a piece into the previous range when it starts where that range ends. A
// group without pieces, or without a cull record (or in mode none), is drawn
// whole.
void visible_piece_ranges(std::uint32_t first_index, std::uint32_t index_count, std::span<const LandPiece> pieces,
                          const ViewCull* cull, std::vector<IndexRange>& ranges);

// What the group drawing asks of an open scene pass. The GPU side binds the
// renderer's objects; tests record the calls.
class LandPassSink {
public:
    virtual ~LandPassSink() = default;
    // Bind group 0, the set's vertex buffer and its u32 index buffer.
    virtual void bind_mesh_set(bool detail) = 0;
    // The land pipeline of a layer: 0 opaque, 1 alpha.
    virtual void set_land_pipeline(int layer) = 0;
    // Scene pipeline p: 0 opaque, 1 alpha with depth write.
    virtual void set_scene_pipeline(std::uint32_t pass) = 0;
    // Material record `index` for the draws that follow (their first instance).
    virtual void set_material(std::uint32_t index) = 0;
    // Bind group 2: the texture of the key when loaded, else white.
    virtual void set_texture(const std::optional<std::string>& key) = 0;
    virtual void draw_indexed(std::uint32_t first_index, std::uint32_t index_count) = 0;
};

// A mesh set's draw groups as the frame hands them in.
struct LandDrawSet {
    const std::vector<LandDrawGroup>* land_groups = nullptr;
    const std::vector<DetailDrawGroup>* detail_groups = nullptr;
    const std::vector<std::vector<LandPiece>>* piece_lists = nullptr;
    bool has_vertices = false;
};

// The detail material choice of one group.
struct DetailMaterial {
    std::uint32_t material = 0;
    std::uint32_t land_pass = 0;  // 1: drawn with the alpha layer
};

// Draws the land groups of layer 0 (opaque) or 1 (blended). Nothing is drawn
// without a land set, a vertex buffer or material records.
void draw_land_groups(LandPassSink& pass, int layer, const LandDrawSet* land,
                      std::span<const std::uint32_t> land_materials, bool have_material_group, const ViewCull* cull,
                      std::vector<IndexRange>& scratch);

// The same for the detail groups, each with its own pipeline.
void draw_detail_groups(LandPassSink& pass, int layer, const LandDrawSet* detail,
                        std::span<const DetailMaterial> detail_materials, bool have_material_group,
                        const ViewCull* cull, std::vector<IndexRange>& scratch);

}  // namespace vanto::render
