#include "land/navi.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/byte_order.hpp"

namespace vanto::land {

namespace {

using platform::load_f32_le;
math::Vec3 load_vec3(const std::uint8_t* p) { return {load_f32_le(p), load_f32_le(p + 4), load_f32_le(p + 8)}; }

const math::Vec3& corner(const NavigationMesh& mesh, const NavCell& cell, int j) {
    return mesh.vertices[cell.vertices[j]];
}

// The grid squares a cell's XZ bounding box covers; empty (x0 > x1) when NaN
// coordinates give it none.
struct GridSpan {
    std::int64_t x0 = 1, x1 = 0, z0 = 1, z1 = 0;
    std::uint64_t squares() const {
        if (x0 > x1 || z0 > z1) return 0;
        // A box over the whole i32 range on both axes is 2^64 squares: saturated, not wrapped to 0.
        const auto w = static_cast<std::uint64_t>(x1 - x0 + 1), h = static_cast<std::uint64_t>(z1 - z0 + 1);
        return w > std::numeric_limits<std::uint64_t>::max() / h ? std::numeric_limits<std::uint64_t>::max() : w * h;
    }
};

GridSpan grid_span(const NavigationMesh& mesh, const NavCell& c) {
    float min_x = corner(mesh, c, 0).x, max_x = min_x, min_z = corner(mesh, c, 0).z, max_z = min_z;
    for (int j = 1; j < 3; ++j) {
        const math::Vec3& v = corner(mesh, c, j);
        if (v.x < min_x) min_x = v.x;
        if (v.x > max_x) max_x = v.x;
        if (v.z < min_z) min_z = v.z;
        if (v.z > max_z) max_z = v.z;
    }
    return {nav_grid_coord(min_x), nav_grid_coord(max_x), nav_grid_coord(min_z), nav_grid_coord(max_z)};
}

std::string grid_too_large(std::uint64_t entries, std::size_t cells) {
    return fmt::format("navi grid of {} entries passes the {} allowed for {} cells", entries,
                       nav_grid_entry_allowance(cells), cells);
}

// Enters every cell in the grid squares its XZ bounding box covers, once the
// whole grid is known to fit.
Result<void> build_grid(NavigationMesh& mesh) {
    std::uint64_t entries = 0;
    for (const NavCell& c : mesh.cells) {
        const std::uint64_t squares = grid_span(mesh, c).squares();
        if (squares > kMaxNavCellGridSquares) return fail(fmt::format("navi cell {} covers {} grid squares", c.id, squares));
        entries += squares;
    }
    if (entries > nav_grid_entry_allowance(mesh.cells.size())) return fail(grid_too_large(entries, mesh.cells.size()));
    for (std::size_t i = 0; i < mesh.cells.size(); ++i) {
        const GridSpan g = grid_span(mesh, mesh.cells[i]);
        if (g.squares() == 0) continue;
        for (std::int64_t gx = g.x0; gx <= g.x1; ++gx) {
            for (std::int64_t gz = g.z0; gz <= g.z1; ++gz) {
                mesh.grid[NavGridKey{static_cast<std::int32_t>(gx), static_cast<std::int32_t>(gz)}].push_back(
                    static_cast<std::uint32_t>(i));
            }
        }
    }
    return {};
}

}  // namespace

std::int32_t nav_grid_coord(float v) {
    const float f = std::floor(v * kNavGridScale);
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (f < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(f);
}

NavGridKey nav_grid_key(float x, float z) { return {nav_grid_coord(x), nav_grid_coord(z)}; }

float cell_plane_height(const NavCell& cell, float x, float z) {
    const auto& p = cell.plane;
    if (std::fabs(p[1]) > kNavPlaneMinB) return -(p[0] * x + p[2] * z + p[3]) / p[1];
    return cell.centre.y;
}

bool point_in_nav_cell(const NavigationMesh& mesh, std::uint64_t cell, float px, float pz) {
    float x0, z0, x1, z1, x2, z2;
    if (mesh.corners_xz.size() == mesh.cells.size()) {
        const auto& k = mesh.corners_xz[cell];
        x0 = k[0], z0 = k[1], x1 = k[2], z1 = k[3], x2 = k[4], z2 = k[5];
    } else {
        const NavCell& c = mesh.cells[cell];
        const math::Vec3 &v0 = corner(mesh, c, 0), &v1 = corner(mesh, c, 1), &v2 = corner(mesh, c, 2);
        x0 = v0.x, z0 = v0.z, x1 = v1.x, z1 = v1.z, x2 = v2.x, z2 = v2.z;
    }
    const float e0 = (pz - z0) * (x1 - x0) - (px - x0) * (z1 - z0);
    const float e1 = (pz - z1) * (x2 - x1) - (px - x1) * (z2 - z1);
    const float e2 = (pz - z2) * (x0 - x2) - (px - x2) * (z0 - z2);
    // Both windings count; NaN fails both comparisons.
    return (e0 >= -kNavCellTolerance && e1 >= -kNavCellTolerance && e2 >= -kNavCellTolerance) ||
           (e0 <= kNavCellTolerance && e1 <= kNavCellTolerance && e2 <= kNavCellTolerance);
}

std::optional<std::uint64_t> find_nav_cell(const NavigationMesh& mesh, float x, float y, float z) {
    if (auto it = mesh.grid.find(nav_grid_key(x, z)); it != mesh.grid.end()) {
        std::optional<std::uint64_t> kept;
        float best = 0;
        for (std::uint32_t i : it->second) {
            if (!point_in_nav_cell(mesh, i, x, z)) continue;
            const float d = std::fabs(cell_plane_height(mesh.cells[i], x, z) - y);
            if (!kept || d < best) {
                kept = i;
                best = d;
            }
        }
        if (kept) return kept;
    }
    // Off the listed cells: the nearest centre over the whole mesh, height counting half.
    if (mesh.cells.empty()) return std::nullopt;
    if (mesh.cells.size() == 1) return 0;
    std::uint64_t kept = 0;
    float best = 0;
    for (std::size_t i = 0; i < mesh.cells.size(); ++i) {
        const math::Vec3& c = mesh.cells[i].centre;
        const float dx = c.x - x, dz = c.z - z, dy = c.y - y;
        const float d = dx * dx + dz * dz + 0.25f * (dy * dy);
        if (i == 0 || d < best) {
            kept = i;
            best = d;
        }
    }
    return kept;
}

std::optional<NavGroundHit> navmesh_ground_height(const NavigationMesh& mesh, float x, float y, float z) {
    auto found = find_nav_cell(mesh, x, y, z);
    if (!found) return std::nullopt;
    const NavCell& c = mesh.cells[*found];
    if (point_in_nav_cell(mesh, *found, x, z)) return NavGroundHit{x, cell_plane_height(c, x, z), z, *found};

    // The nearest point of the boundary, edges A->B, B->C, C->A; ties keep the earlier.
    float qx = c.centre.x, qz = c.centre.z;
    float best = std::numeric_limits<float>::max();
    for (int j = 0; j < 3; ++j) {
        const math::Vec3& s = corner(mesh, c, j);
        const math::Vec3& e = corner(mesh, c, (j + 1) % 3);
        const float dx = e.x - s.x, dz = e.z - s.z;
        const float len = dx * dx + dz * dz;
        float t = 0;
        if (len > 0) t = std::clamp(((x - s.x) * dx + (z - s.z) * dz) / len, 0.0f, 1.0f);
        const float px = s.x + t * dx, pz = s.z + t * dz;
        const float d = (px - x) * (px - x) + (pz - z) * (pz - z);
        if (d < best) {
            best = d;
            qx = px * 0.999f + c.centre.x * 0.001f;
            qz = pz * 0.999f + c.centre.z * 0.001f;
        }
    }
    return NavGroundHit{qx, cell_plane_height(c, qx, qz), qz, *found};
}

std::optional<float> query_ground_height(const NavigationMesh& mesh, float x, float y, float z) {
    const auto it = mesh.grid.find(nav_grid_key(x, z));
    if (it == mesh.grid.end()) return std::nullopt;
    const float limit = y + kGroundQueryHeadroom;
    std::optional<float> best;
    for (std::uint32_t i : it->second) {
        if (!point_in_nav_cell(mesh, i, x, z)) continue;
        const float h = cell_plane_height(mesh.cells[i], x, z);
        // A NaN height or limit fails the comparison and never counts.
        if (!(h <= limit)) continue;
        if (!best || h > *best) best = h;
    }
    return best;
}

NavSegment nav_cell_edge(const NavigationMesh& mesh, std::uint64_t cell, int edge) {
    const NavCell& c = mesh.cells[cell];
    const math::Vec3& a = corner(mesh, c, edge);
    const math::Vec3& b = corner(mesh, c, (edge + 1) % 3);
    return {{a.x, a.z}, {b.x, b.z}};
}

Result<void> index_navigation_mesh(NavigationMesh& mesh) {
    mesh.grid.clear();
    mesh.search_cells.clear();
    mesh.edge_frames.clear();
    mesh.corners_xz.clear();
    VANTO_CHECK(build_grid(mesh));
    mesh.corners_xz.reserve(mesh.cells.size());
    for (const NavCell& c : mesh.cells) {
        const math::Vec3 &v0 = corner(mesh, c, 0), &v1 = corner(mesh, c, 1), &v2 = corner(mesh, c, 2);
        mesh.corners_xz.push_back({v0.x, v0.z, v1.x, v1.z, v2.x, v2.z});
    }
    mesh.search_cells.reserve(mesh.cells.size());
    for (const NavCell& c : mesh.cells) {
        NavSearchCell sc;
        sc.centre = c.centre;
        for (int j = 0; j < 3; ++j) {
            sc.neighbours[j] = c.links[j].present ? static_cast<std::uint32_t>(c.links[j].neighbour) : kNoNavNeighbour;
            const math::Vec3 d = c.midpoints[j] - c.midpoints[(j + 1) % 3];
            sc.midpoint_gaps[j] = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        }
        mesh.search_cells.push_back(sc);
    }
    mesh.edge_frames.reserve(mesh.cells.size());
    for (std::size_t i = 0; i < mesh.cells.size(); ++i) {
        std::array<NavEdgeFrame, 3> frames;
        for (int j = 0; j < 3; ++j) {
            const NavSegment seg = nav_cell_edge(mesh, i, j);
            NavEdgeFrame& f = frames[j];
            f.ax = seg.start.x;
            f.az = seg.start.z;
            f.ex = seg.end.x - seg.start.x;
            f.ez = seg.end.z - seg.start.z;
            const float len2 = f.ex * f.ex + f.ez * f.ez;
            if (len2 > 0) {
                const float len = std::sqrt(len2);
                f.nx = f.ex / len;
                f.nz = f.ez / len;
            } else {
                f.nx = f.ex;
                f.nz = f.ez;
            }
        }
        mesh.edge_frames.push_back(frames);
    }
    return {};
}

Result<std::optional<NavigationMesh>> read_navigation_mesh_section(data::SerialFile& file) {
    VANTO_TRY(present, file.read_u32());
    if (present == 0) return std::optional<NavigationMesh>{};

    NavigationMesh mesh;
    VANTO_TRY(vertex_count, file.read_u32());
    if (vertex_count >= kNavVertexCountLimit) return fail(fmt::format("navi vertex count {}", vertex_count));
    // The counts are checked against the bytes left before anything is reserved.
    VANTO_TRY(vertex_bytes, file.read_bytes(vertex_count * kNavVertexRecordSize));
    mesh.vertices.reserve(vertex_count);
    for (std::uint32_t i = 0; i < vertex_count; ++i) {
        mesh.vertices.push_back(load_vec3(vertex_bytes.data() + i * kNavVertexRecordSize));
    }

    VANTO_TRY(cell_count, file.read_u32());
    if (cell_count > kMaxNavCells) return fail(fmt::format("navi cell count {}", cell_count));
    const std::uint64_t cells_at = file.position;
    VANTO_TRY(cell_bytes, file.read_bytes(cell_count * kNavCellRecordSize));
    // The grid the cells will need, counted as they are read so that a section
    // asking for too large a grid fails at the cell that passes the allowance.
    const std::uint64_t grid_allowed = nav_grid_entry_allowance(cell_count);
    std::uint64_t grid_entries = 0;
    mesh.cells.reserve(cell_count);
    std::unordered_map<std::uint32_t, std::uint64_t> by_id;
    by_id.reserve(cell_count);
    for (std::uint32_t i = 0; i < cell_count; ++i) {
        const std::uint8_t* r = cell_bytes.data() + i * kNavCellRecordSize;
        NavCell c;
        c.id = platform::load_u32_le(r);
        for (int j = 0; j < 3; ++j) {
            const std::uint32_t v = platform::load_u32_le(r + 4 + 4 * j);
            if (v >= vertex_count) return fail(fmt::format("navi cell {} vertex out of range", c.id));
            c.vertices[j] = v;
        }
        c.plane = {load_f32_le(r + 100), load_f32_le(r + 104), load_f32_le(r + 108), load_f32_le(r + 124)};
        c.centre = load_vec3(r + 128);
        for (int j = 0; j < 3; ++j) c.midpoints[j] = load_vec3(r + 140 + 12 * j);
        grid_entries += std::min(grid_span(mesh, c).squares(), kMaxNavCellGridSquares + 1);
        if (grid_entries > grid_allowed)
            return fail(fmt::format("{}: {} (cell {} at byte {})", file.name, grid_too_large(grid_entries, cell_count),
                                    c.id, cells_at + std::uint64_t{i} * kNavCellRecordSize));
        // A later cell with the same id takes the id over.
        by_id.insert_or_assign(c.id, mesh.cells.size());
        mesh.cells.push_back(c);
    }

    // One cursor over the links; a read that does not fit gives zero (no link)
    // from there on and `settle` gives its error.
    auto links = file.cursor();
    for (NavCell& c : mesh.cells) {
        for (NavLink& link : c.links) {
            if (links.u32() == 0) continue;
            const std::uint32_t neighbour_id = links.u32();
            if (!links.ok()) break;
            // A link to an id no cell carries is a wall.
            if (auto it = by_id.find(neighbour_id); it != by_id.end()) link = NavLink{true, it->second};
        }
    }
    VANTO_CHECK(file.settle(links));
    VANTO_CHECK(index_navigation_mesh(mesh));
    return std::optional<NavigationMesh>(std::move(mesh));
}

}  // namespace vanto::land
