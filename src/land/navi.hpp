#pragma once
// The walkable ground of a map: triangular cells in the XZ plane (y up), each with
// its plane, centre, edge midpoints and links to the cells across its edges, and a
// grid of 64 x 64-unit squares listing the cells whose bounding box covers each one.
// Built once from a land file's navigation-mesh section, then only read: no query
// changes the mesh or allocates (the path search uses the caller's scratch).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "data/sfile.hpp"
#include "math/math.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// Grid squares are 64 units wide: key = floor(coordinate / 64).
inline constexpr float kNavGridScale = 0.015625f;
// Planes with |b| at or below this are vertical or degenerate: their height is the centre's y.
inline constexpr float kNavPlaneMinB = 0.000001f;
// Tolerance of `point_in_nav_cell` on the edge products (not a distance).
inline constexpr float kNavCellTolerance = 0.001f;

// Section limits: fewer than 10,000,000 vertices, at most 10,000,000 cells.
inline constexpr std::uint32_t kNavVertexCountLimit = 10'000'000;  // refused from here on
inline constexpr std::uint32_t kMaxNavCells = 10'000'000;
inline constexpr std::uint64_t kNavVertexRecordSize = 12;
inline constexpr std::uint64_t kNavCellRecordSize = 188;
// A cell whose bounding box covers more grid squares than this fails the mesh: one
// damaged vertex would otherwise ask for billions of grid entries.
inline constexpr std::uint64_t kMaxNavCellGridSquares = 65536;
// The grid as a whole holds at most kNavGridEntriesPerCell entries a cell on
// average, beyond room for four cells of the largest size. Walkable cells are a
// few steps across and cover one to four squares; sixteen is a 256-unit cell
// everywhere. As the cell count is bounded by the section's bytes (188 a cell),
// the grid stays a small multiple of the file: without this, a 1.2 MB section of
// cells at the per-cell limit asked for a 1.9 GB grid.
inline constexpr std::uint64_t kNavGridEntriesPerCell = 16;
inline constexpr std::uint64_t kNavGridBaseEntries = 4 * kMaxNavCellGridSquares;
constexpr std::uint64_t nav_grid_entry_allowance(std::uint64_t cells) {
    return kNavGridBaseEntries + kNavGridEntriesPerCell * cells;
}

struct NavLink {
    bool present = false;
    std::uint64_t neighbour = 0;  // a cell index; meaningful only when present
};

struct NavCell {
    std::array<NavLink, 3> links;              // link j lies across edge j
    std::array<std::uint64_t, 3> vertices{};  // edge j runs from vertex j to vertex j+1 (mod 3)
    std::uint32_t id = 0;                      // as the file gives it
    std::array<float, 4> plane{};              // a·x + b·y + c·z + d = 0
    math::Vec3 centre;
    std::array<math::Vec3, 3> midpoints;       // midpoint j belongs to edge j
};

struct NavGridKey {
    std::int32_t gx = 0;
    std::int32_t gz = 0;
    friend bool operator==(NavGridKey, NavGridKey) = default;
};

struct NavGridKeyHash {
    std::size_t operator()(NavGridKey k) const noexcept {
        std::uint64_t v = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.gx)) << 32) |
                          static_cast<std::uint32_t>(k.gz);
        v ^= v >> 33;
        v *= 0xFF51AFD7ED558CCDull;
        v ^= v >> 33;
        return static_cast<std::size_t>(v);
    }
};

// What the path search reads of a cell, packed into one small record so a search
// over many cells touches little memory: the centre, the neighbours (or
// kNoNavNeighbour) and the midpoint distances |m_j - m_(j+1)|.
inline constexpr std::uint32_t kNoNavNeighbour = 0xFFFFFFFFu;
struct NavSearchCell {
    math::Vec3 centre;
    std::array<std::uint32_t, 3> neighbours{};
    std::array<float, 3> midpoint_gaps{};
};

// Edge j of a cell as the segment tests use it: start a, direction e = b - a and
// the unit direction n (e itself when the edge has no length), all in XZ.
struct NavEdgeFrame {
    float ax = 0, az = 0, ex = 0, ez = 0, nx = 0, nz = 0;
};

struct NavigationMesh {
    std::vector<math::Vec3> vertices;
    std::vector<NavCell> cells;
    // Cell indices per grid square, ascending, each once.
    std::unordered_map<NavGridKey, std::vector<std::uint32_t>, NavGridKeyHash> grid;
    // One per cell, derived from `cells` and `vertices` by the builder.
    std::vector<NavSearchCell> search_cells;
    std::vector<std::array<NavEdgeFrame, 3>> edge_frames;
    // x0, z0, x1, z1, x2, z2 of each cell's corners, for the point-in-cell test.
    std::vector<std::array<float, 6>> corners_xz;
};

struct NavGroundHit {
    float x = 0, y = 0, z = 0;
    std::uint64_t cell = 0;
    friend bool operator==(const NavGroundHit&, const NavGroundHit&) = default;
};

// A point or direction in the XZ plane.
struct NavXZ {
    float x = 0, z = 0;
    friend bool operator==(NavXZ, NavXZ) = default;
};

struct NavSegment {
    NavXZ start, end;
};

// floor(v / 64) as i32: NaN gives 0, values beyond the i32 range its limits.
std::int32_t nav_grid_coord(float v);
NavGridKey nav_grid_key(float x, float z);

// The height of the cell's plane at (x, z); the centre's y on a near-vertical plane.
float cell_plane_height(const NavCell& cell, float x, float z);

// Whether (x, z) lies inside the cell, either winding, with a small tolerance.
bool point_in_nav_cell(const NavigationMesh& mesh, std::uint64_t cell, float x, float z);

// The cell under (x, y, z): among the grid square's cells containing the point the
// one whose plane is nearest y (ties: the lower index), else the cell with the
// nearest centre over the whole mesh. None only for a mesh without cells.
std::optional<std::uint64_t> find_nav_cell(const NavigationMesh& mesh, float x, float y, float z);

// The ground point under a position: on its cell's plane when the position lies in
// the cell, else on the cell's boundary moved 0.1 % toward the centre. None only for
// a mesh without cells.
std::optional<NavGroundHit> navmesh_ground_height(const NavigationMesh& mesh, float x, float y, float z);

// How far above a point the ground under it may lie and still count: a floor
// up to this high is stepped onto, one higher is a ceiling.
inline constexpr float kGroundQueryHeadroom = 40.0f;
// The walkable ground under (x, z) at or below y + 40: the highest plane
// height among the grid square's cells that contain the point (a near-vertical
// cell counts with its centre's y). None off the listed cells, or when every
// floor there lies higher. Aiming, picking and the camera read the ground
// through this one rule so what is drawn and what is hit agree.
std::optional<float> query_ground_height(const NavigationMesh& mesh, float x, float y, float z);

NavSegment nav_cell_edge(const NavigationMesh& mesh, std::uint64_t cell, int edge);

// Builds what the queries need beside the cells: the grid and the per-cell search
// and edge records. Any builder of a mesh calls it once the vertices, cells and
// links are in place; the section reader does. Fails on a cell covering too many
// grid squares, or on a grid past `nav_grid_entry_allowance`.
Result<void> index_navigation_mesh(NavigationMesh& mesh);

// Reads a land file's navigation-mesh section at the file's position: none when its
// present flag is 0, else the mesh with links resolved and the grid built. Any error
// discards the whole mesh.
Result<std::optional<NavigationMesh>> read_navigation_mesh_section(data::SerialFile& file);

// ---- Straight-move test and path search ----

enum class SegmentKind : std::uint8_t { NoRelation = 0, EndsInCell = 1, ExitsCell = 2 };

struct SegmentClass {
    NavLink link;  // ExitsCell: the crossed edge's link (absent for a wall)
    SegmentKind kind = SegmentKind::NoRelation;
    std::uint8_t edge = 0;
    NavXZ point;  // ExitsCell: the crossing; otherwise the segment's end
};

// How F -> T relates to the cell: leaves it (through which edge, where), ends in
// it, or neither. Inside is the right-hand side of each edge (clockwise cells with x
// right and z up).
SegmentClass classify_segment_in_cell(const NavigationMesh& mesh, std::uint64_t cell, NavXZ from, NavXZ to);

// Inside by all three edges, without tolerance.
bool point_inside_cell_edges(const NavigationMesh& mesh, std::uint64_t cell, NavXZ point);

// Follows F -> T from cell to cell through links until the target cell; false at a
// wall, a segment that does not leave the cell, or after max(cell count, 16) steps.
bool walk_reaches_cell(const NavigationMesh& mesh, std::uint64_t start, NavXZ from, std::uint64_t target,
                       NavXZ to);

// Whether a character can walk straight from `from` to `to` (note the order). The
// answer is lenient on purpose: a start that is not on the mesh restricts nothing,
// and any pair closer than 1 unit passes. The server decides what is allowed; skill
// reach and area targets rest on the same rule.
bool can_walk_straight(const NavigationMesh& mesh, math::Vec3 to, math::Vec3 from);

// The path search's per-cell state and open list, kept between searches so a stream
// of searches allocates nothing once it has grown; a generation count clears it.
// One scratch per mesh user; it may move between meshes.
class NavPathScratch {
public:
    // 8 bytes, so the states of a large mesh stay in the processor's caches:
    // the search generation that visited the cell, its open flag and its
    // arrival edge + 1 in one word, and the cost. The heuristic is not kept:
    // it is worked out again from the cell's centre, the same way, when an
    // open cell is offered a cost.
    struct CellState {
        std::uint32_t stamp = 0;  // generation << 3 | open << 2 | (arrival edge + 1)
        float cost = 0;

        std::uint32_t generation() const { return stamp >> 3; }
        int arrival_edge() const { return static_cast<int>(stamp & 3u) - 1; }
        void set_arrival_edge(int j) { stamp = (stamp & ~3u) | static_cast<std::uint32_t>(j + 1); }
        bool open() const { return (stamp >> 2) & 1u; }
        void set_open(bool o) { stamp = (stamp & ~(1u << 2)) | (static_cast<std::uint32_t>(o) << 2); }
    };
    static constexpr std::uint32_t kGenerationLimit = 1u << 29;
    struct Waypoint {
        float x = 0, y = 0, z = 0;
        std::uint64_t cell = 0;
    };

    std::vector<CellState> cells;
    // The open list's entries: the heap's moves touch only these (a cell's
    // state does not follow its entry), and a re-keyed cell is found by
    // scanning them.
    struct HeapEntry {
        float key = 0;
        std::uint32_t cell = 0;
    };
    std::vector<HeapEntry> heap;
    std::vector<Waypoint> raw;
    std::vector<math::Vec3> path;
    std::uint32_t generation = 0;
};

// The corner points from `from` to `to` around walls, ending with the goal snapped to
// the mesh (the start is never included); none when either end has no cell or no
// linked route joins them. The span lives in `scratch` until its next search.
std::optional<std::span<const math::Vec3>> find_path(const NavigationMesh& mesh, math::Vec3 from, math::Vec3 to,
                                                     NavPathScratch& scratch);
// The same with a scratch of its own (allocates per call).
std::optional<std::vector<math::Vec3>> find_path(const NavigationMesh& mesh, math::Vec3 from, math::Vec3 to);

}  // namespace vanto::land
