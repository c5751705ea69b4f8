// The straight-move test and the path search over the navigation mesh (land/navi).
#include <algorithm>
#include <bit>
#include <cmath>

#include "land/navi.hpp"
#include "platform/panic.hpp"

namespace vanto::land {

namespace {

// Vertical distance, in units, within which a point counts as standing on its cell.
constexpr float kNavStandHeight = 5.0f;
// Pairs closer than this pass the straight-move test whatever lies between.
constexpr float kNavNudgeMinLength = 1.0f;
// Planes whose b is at or below this give waypoints the previous waypoint's height.
constexpr float kNavWaypointMinB = 0.0001f;
// A waypoint pulled back inside its cell sits this far from the centre to the crossing.
constexpr float kNavWaypointPullBack = 0.98f;

NavXZ xz(const math::Vec3& v) { return {v.x, v.z}; }

std::uint64_t walk_budget(const NavigationMesh& mesh) { return std::max<std::uint64_t>(mesh.cells.size(), 16); }

// Positive on the inside (right-hand side) of the edge.
float side(const NavEdgeFrame& edge, NavXZ p) { return (p.x - edge.ax) * edge.nz - (p.z - edge.az) * edge.nx; }

// The queries below read the records `index_navigation_mesh` builds.
void require_indexes(const NavigationMesh& mesh) {
    if (mesh.search_cells.size() != mesh.cells.size() || mesh.edge_frames.size() != mesh.cells.size()) {
        panic("navigation mesh used before index_navigation_mesh");
    }
}

const std::array<NavEdgeFrame, 3>& frames_of(const NavigationMesh& mesh, std::uint64_t cell) {
    return mesh.edge_frames[cell];
}

// Which edge F -> T leaves the cell through, and where along F -> T (u), or
// how it relates to the cell otherwise: the one rule of classify_segment_in_cell,
// kept inline so a walk that needs no crossing point does not work it out.
struct CellExit {
    SegmentKind kind = SegmentKind::NoRelation;
    int edge = 0;
    float u = 0;
};

[[gnu::always_inline]] inline CellExit cell_exit(const NavigationMesh& mesh, std::uint64_t cell, NavXZ f, NavXZ t) {
    const float dx = t.x - f.x, dz = t.z - f.z;
    const auto& frames = frames_of(mesh, cell);
    int interior = 0;
    for (int j = 0; j < 3; ++j) {
        const NavEdgeFrame& edge = frames[j];
        const float st = side(edge, t);
        if (st > 0 || std::isnan(st)) {
            ++interior;
            continue;
        }
        const float sf = side(edge, f);
        if (sf < 0 || std::isnan(sf)) continue;
        const float denom = dx * edge.ez - dz * edge.ex;
        if (denom == 0) continue;
        const float fz = f.z - edge.az, fx = f.x - edge.ax;
        const float v = (fz * dx - fx * dz) / denom;
        if (v >= 0 && v <= 1) return {SegmentKind::ExitsCell, j, (edge.ex * fz - edge.ez * fx) / denom};
    }
    return {interior == 3 ? SegmentKind::EndsInCell : SegmentKind::NoRelation, 0, 0};
}

// Follows F -> T from `start`: true when the line reaches the end inside `target` or
// leaves the cells it crosses without meeting a wall (no relation to a cell counts as
// open ground); false at a wall, an end in another cell or an exhausted budget. The
// links are read from the search records (the same links, in a smaller record).
bool walk_sees(const NavigationMesh& mesh, std::uint64_t start, NavXZ from, NavXZ to, std::uint64_t target) {
    std::uint64_t budget = walk_budget(mesh);
    std::uint64_t cur = start;
    for (;;) {
        const CellExit exit = cell_exit(mesh, cur, from, to);
        switch (exit.kind) {
            case SegmentKind::NoRelation:
                return true;
            case SegmentKind::EndsInCell:
                return cur == target;
            case SegmentKind::ExitsCell: {
                const std::uint32_t next = mesh.search_cells[cur].neighbours[exit.edge];
                if (next == kNoNavNeighbour) return false;
                cur = next;
                if (--budget == 0) return false;
                break;
            }
        }
    }
}

// Whether `p` stands on its cell: inside it and within the standing height of its plane.
struct Standing {
    std::uint64_t cell = 0;
    float height = 0;
    bool on = false;
};

Standing standing(const NavigationMesh& mesh, float x, float y, float z) {
    Standing s;
    auto cell = find_nav_cell(mesh, x, y, z);
    if (!cell) return s;
    s.cell = *cell;
    s.height = cell_plane_height(mesh.cells[*cell], x, z);
    s.on = point_in_nav_cell(mesh, *cell, x, z) && std::fabs(s.height - y) <= kNavStandHeight;
    return s;
}

// The search of one `find_path` call over the caller's scratch.
class Search {
public:
    Search(const NavigationMesh& mesh, NavPathScratch& s, math::Vec3 start) : mesh_(mesh), s_(s), start_(start) {
        if (s_.cells.size() != mesh.cells.size()) {
            s_.cells.assign(mesh.cells.size(), {});
            s_.generation = 0;
        }
        if (++s_.generation == NavPathScratch::kGenerationLimit) {
            for (auto& c : s_.cells) c.stamp = 0;
            s_.generation = 1;
        }
        s_.heap.clear();
    }

    bool visited(std::uint64_t cell) const { return s_.cells[cell].generation() == s_.generation; }
    int arrival(std::uint64_t cell) const { return visited(cell) ? s_.cells[cell].arrival_edge() : 0; }

    // Opens the goal's cell (no parent) or offers a neighbour a cost through `parent`.
    void open_path_cell(std::uint64_t cell, std::optional<std::uint64_t> parent, float offered) {
        NavPathScratch::CellState& st = s_.cells[cell];
        if (st.generation() == s_.generation) {
            // Closed cells are never reopened. Only open cells are offered a
            // cost, and every open cell has a parent and so its heuristic.
            if (!st.open()) return;
            const float h = heuristic(cell);
            if (st.cost + h > offered + h) {
                st.cost = offered;
                if (int j = edge_to(cell, *parent); j >= 0) st.set_arrival_edge(j);
                const std::size_t at = find_entry(static_cast<std::uint32_t>(cell));
                const float key = st.cost + h;
                keys_are_numbers_ &= !std::isnan(key);
                sift_up(at, {key, static_cast<std::uint32_t>(cell)});
            }
            return;
        }
        st.stamp = s_.generation << 3;
        float h = 0;
        if (parent) {
            h = heuristic(cell);
            // Once popped, the cell offers costs to its neighbours: ask for their
            // records now, while it waits in the open list.
            for (const std::uint32_t next : mesh_.search_cells[cell].neighbours) {
                if (next != kNoNavNeighbour) prefetch(next);
            }
            st.set_open(true);
            st.cost = offered;
            st.set_arrival_edge(edge_to(cell, *parent));
        } else {
            st.set_open(false);
            st.cost = 0;
            st.set_arrival_edge(0);
        }
        push(st.cost + h, static_cast<std::uint32_t>(cell));
    }

    bool heap_empty() const { return s_.heap.empty(); }

    // The root; the hole it leaves runs down to the bottom through the smaller child
    // (the right one on equal keys), and the last entry fills it and rises.
    std::uint32_t pop() {
        auto& h = s_.heap;
        const std::uint32_t top = h[0].cell;
        const NavPathScratch::HeapEntry last = h.back();
        h.pop_back();
        const std::size_t n = h.size();
        if (n == 0) return top;
        // While both children exist the step is chosen without a branch: which
        // child is smaller is a coin toss the predictor loses half the time.
        std::size_t hole = keys_are_numbers_ ? descend<true>(n) : descend<false>(n);
        if (const std::size_t l = 2 * hole + 1; l < n) {  // a lone left child
            h[hole] = h[l];
            hole = l;
        }
        sift_up(hole, last);
        return top;
    }

    // Runs the hole down while both children exist, each step chosen
    // without a branch (which child is smaller is a coin toss the predictor
    // loses half the time); returns where it stopped. Keys are sums of
    // distances and the heuristic, never negative nor -0: while none is NaN,
    // their bits compare as integers in the same order as the floats, and
    // the integer compare is the shorter step of the chain.
    template <bool AsIntegers>
    std::size_t descend(std::size_t n) {
        NavPathScratch::HeapEntry* h = s_.heap.data();
        std::size_t hole = 0;
        for (std::size_t l = 1; l + 1 < n; l = 2 * hole + 1) {
            bool right;
            if constexpr (AsIntegers) {
                right = !(std::bit_cast<std::int32_t>(h[l].key) < std::bit_cast<std::int32_t>(h[l + 1].key));
            } else {
                right = !(h[l].key < h[l + 1].key);
            }
            const std::size_t child = l + static_cast<std::size_t>(right);
            h[hole] = h[child];
            hole = child;
        }
        return hole;
    }

    void close(std::uint64_t cell) { s_.cells[cell].set_open(false); }
    void prefetch(std::uint32_t cell) const {
        __builtin_prefetch(&s_.cells[cell]);
        __builtin_prefetch(&mesh_.search_cells[cell]);
    }
    float cost(std::uint64_t cell) const { return s_.cells[cell].cost; }

private:
    // The largest of the start's distances from the cell's centre along x, y
    // and z; a NaN difference never wins.
    float heuristic(std::uint64_t cell) const {
        const math::Vec3& c = mesh_.search_cells[cell].centre;
        float h = 0;
        for (float d : {std::fabs(start_.x - c.x), std::fabs(start_.y - c.y), std::fabs(start_.z - c.z)}) {
            if (d > h) h = d;
        }
        return h;
    }

    // The first edge whose link names `parent`, or -1.
    int edge_to(std::uint64_t cell, std::uint64_t parent) const {
        const auto& neighbours = mesh_.search_cells[cell].neighbours;
        for (int j = 0; j < 3; ++j) {
            if (neighbours[j] == parent) return j;
        }
        return -1;
    }

    // The open-list index of the cell's entry: each cell enters the list once,
    // so the first match is the only one. Re-keying is rare next to the heap's
    // moves, which then need not tell every moved cell where it went. The scan
    // runs from the end: a cell offered a better cost was mostly opened a
    // short while before, and new entries start at the bottom.
    std::size_t find_entry(std::uint32_t cell) const {
        const NavPathScratch::HeapEntry* p = s_.heap.data();
        std::size_t i = s_.heap.size();
        for (; i >= 4; i -= 4) {
            const unsigned hit = static_cast<unsigned>(p[i - 4].cell == cell) | static_cast<unsigned>(p[i - 3].cell == cell) << 1 |
                                 static_cast<unsigned>(p[i - 2].cell == cell) << 2 |
                                 static_cast<unsigned>(p[i - 1].cell == cell) << 3;
            if (hit != 0) return i - 4 + static_cast<std::size_t>(std::countr_zero(hit));
        }
        for (; i > 0; --i) {
            if (p[i - 1].cell == cell) return i - 1;
        }
        panic("navigation search: an open cell is missing from the open list");
    }

    void push(float key, std::uint32_t cell) {
        keys_are_numbers_ &= !std::isnan(key);
        s_.heap.emplace_back();
        sift_up(s_.heap.size() - 1, {key, cell});
    }

    // Places `e` at `i` (a hole) and lets it rise while strictly smaller than
    // its parent; equal keys stay below. The entry comes in registers: read
    // back from the list just after its two halves were written, it would
    // wait for the stores.
    void sift_up(std::size_t i, const NavPathScratch::HeapEntry e) {
        auto& h = s_.heap;
        while (i > 0) {
            const std::size_t p = (i - 1) / 2;
            if (!(e.key < h[p].key)) break;
            h[i] = h[p];
            i = p;
        }
        h[i] = e;
    }

    const NavigationMesh& mesh_;
    NavPathScratch& s_;
    math::Vec3 start_;
    bool keys_are_numbers_ = true;  // no key so far is NaN
};

}  // namespace

SegmentClass classify_segment_in_cell(const NavigationMesh& mesh, std::uint64_t cell, NavXZ f, NavXZ t) {
    const CellExit exit = cell_exit(mesh, cell, f, t);
    SegmentClass out;
    out.kind = exit.kind;
    if (exit.kind != SegmentKind::ExitsCell) {
        out.point = t;
        return out;
    }
    out.link = mesh.cells[cell].links[exit.edge];
    out.edge = static_cast<std::uint8_t>(exit.edge);
    out.point = {f.x + exit.u * (t.x - f.x), f.z + exit.u * (t.z - f.z)};
    return out;
}

bool point_inside_cell_edges(const NavigationMesh& mesh, std::uint64_t cell, NavXZ p) {
    const auto& frames = frames_of(mesh, cell);
    for (int j = 0; j < 3; ++j) {
        if (!(side(frames[j], p) >= 0)) return false;
    }
    return true;
}

bool walk_reaches_cell(const NavigationMesh& mesh, std::uint64_t start, NavXZ from, std::uint64_t target, NavXZ to) {
    std::uint64_t budget = walk_budget(mesh);
    std::uint64_t cur = start;
    for (;;) {
        if (cur == target) return true;
        const SegmentClass cls = classify_segment_in_cell(mesh, cur, from, to);
        if (cls.kind != SegmentKind::ExitsCell || !cls.link.present) return false;
        cur = cls.link.neighbour;
        if (--budget == 0) return false;
    }
}

bool can_walk_straight(const NavigationMesh& mesh, math::Vec3 to, math::Vec3 from) {
    if (mesh.cells.empty()) return true;
    require_indexes(mesh);
    const Standing s1 = standing(mesh, from.x, from.y, from.z);
    if (!s1.on) return true;  // a start off the mesh restricts nothing
    const Standing s2 = standing(mesh, to.x, to.y, to.z);
    if (!s2.on) return false;
    if (walk_sees(mesh, s1.cell, xz(from), xz(to), s2.cell)) return true;

    // The line grazes a corner or runs along a wall: try again a little way in from
    // either end.
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len < kNavNudgeMinLength) return true;
    const float step = std::min(0.25f * len, 1.0f);
    const NavXZ o{dx / len * step, dz / len * step};
    const Standing a = standing(mesh, from.x + o.x, s1.height, from.z + o.z);
    const bool a_on = a.on && std::fabs(a.height - s1.height) <= kNavStandHeight;
    const NavXZ from_in{from.x + o.x, from.z + o.z};
    const Standing b = standing(mesh, to.x - o.x, s2.height, to.z - o.z);
    const bool b_on = b.on && std::fabs(b.height - s2.height) <= kNavStandHeight;
    const NavXZ to_in{to.x - o.x, to.z - o.z};
    if (a_on && walk_reaches_cell(mesh, a.cell, from_in, s2.cell, xz(to))) return true;
    if (!b_on) return false;
    if (walk_reaches_cell(mesh, s1.cell, xz(from), b.cell, to_in)) return true;
    return a_on && walk_reaches_cell(mesh, a.cell, from_in, b.cell, to_in);
}

std::optional<std::span<const math::Vec3>> find_path(const NavigationMesh& mesh, math::Vec3 from, math::Vec3 to,
                                                     NavPathScratch& scratch) {
    scratch.path.clear();
    scratch.raw.clear();
    const auto start = navmesh_ground_height(mesh, from.x, from.y, from.z);
    const auto goal = navmesh_ground_height(mesh, to.x, to.y, to.z);
    if (!start || !goal) return std::nullopt;
    require_indexes(mesh);
    const math::Vec3 s{start->x, start->y, start->z}, t{goal->x, goal->y, goal->z};
    const std::uint64_t g = start->cell, w = goal->cell;
    if (g == w || walk_sees(mesh, g, xz(s), xz(t), w)) {
        scratch.path.push_back(t);
        return std::span<const math::Vec3>(scratch.path);
    }

    // A* over cells from the goal's cell back to the start's.
    Search search(mesh, scratch, s);
    search.open_path_cell(w, std::nullopt, 0);
    bool reached = false;
    while (!search.heap_empty()) {
        const std::uint64_t c = search.pop();
        const int m = search.arrival(c);
        if (m == -1) {
            // Reached through a link that does not lead back: this cell is no way on,
            // but another route may be.
            if (c == g) return std::nullopt;
            search.close(c);
            continue;
        }
        if (c == g) {
            reached = true;
            break;
        }
        if (!search.visited(c)) continue;
        search.close(c);
        // Across the arrival edge at cost 0, then the other two edges at the
        // distance from the arrival edge's midpoint to theirs. The arrival
        // edge of any cell but the goal's leads back to the cell it was
        // reached from, popped and closed before it: that offer changes
        // nothing and is left out.
        const NavSearchCell& cell = mesh.search_cells[c];
        const float base = search.cost(c);
        const int m1 = (m + 1) % 3, m2 = (m + 2) % 3;
        if (c == w) {
            if (const std::uint32_t next = cell.neighbours[m]; next != kNoNavNeighbour) search.open_path_cell(next, c, 0.0f);
        }
        if (const std::uint32_t next = cell.neighbours[m1]; next != kNoNavNeighbour)
            search.open_path_cell(next, c, base + cell.midpoint_gaps[m]);
        if (const std::uint32_t next = cell.neighbours[m2]; next != kNoNavNeighbour)
            search.open_path_cell(next, c, base + cell.midpoint_gaps[m2]);
    }
    if (!reached) return std::nullopt;

    // Edge midpoints from the start's cell back along the arrival edges.
    auto& raw = scratch.raw;
    raw.push_back({s.x, s.y, s.z, g});
    std::uint64_t d = g;
    std::uint64_t made = 0;
    float previous_y = 0;
    while (d != w && made < mesh.cells.size()) {
        const NavCell& cell = mesh.cells[d];
        const int k = std::clamp<int>(search.arrival(d), 0, 2);
        NavXZ p{cell.midpoints[k].x, cell.midpoints[k].z};
        if (!point_inside_cell_edges(mesh, d, p)) {
            // Rounding put the midpoint just outside its own edge: pull it back in.
            const NavXZ centre{cell.centre.x, cell.centre.z};
            const SegmentClass cls = classify_segment_in_cell(mesh, d, centre, p);
            if (cls.kind == SegmentKind::NoRelation) {
                p = centre;
            } else if (cls.kind == SegmentKind::ExitsCell) {
                const NavXZ q{centre.x + kNavWaypointPullBack * (cls.point.x - centre.x),
                              centre.z + kNavWaypointPullBack * (cls.point.z - centre.z)};
                p = point_inside_cell_edges(mesh, d, q) ? q : centre;
            }
        }
        const float y = cell.plane[1] > kNavWaypointMinB ? cell_plane_height(cell, p.x, p.z) : previous_y;
        previous_y = y;
        raw.push_back({p.x, y, p.z, d});
        ++made;
        if (!cell.links[k].present) break;
        d = cell.links[k].neighbour;
    }
    raw.push_back({t.x, t.y, t.z, w});

    // Drop every waypoint that can be seen past.
    const std::size_t n = raw.size() - 1;
    std::size_t i = 0;
    while (i + 1 <= n) {
        std::size_t seen = i + 1;
        for (std::size_t j = i + 2; j <= n; ++j) {
            if (!walk_sees(mesh, raw[i].cell, {raw[i].x, raw[i].z}, {raw[j].x, raw[j].z}, raw[j].cell)) break;
            seen = j;
        }
        scratch.path.push_back({raw[seen].x, raw[seen].y, raw[seen].z});
        i = seen;
    }
    return std::span<const math::Vec3>(scratch.path);
}

std::optional<std::vector<math::Vec3>> find_path(const NavigationMesh& mesh, math::Vec3 from, math::Vec3 to) {
    NavPathScratch scratch;
    auto path = find_path(mesh, from, to, scratch);
    if (!path) return std::nullopt;
    return std::vector<math::Vec3>(path->begin(), path->end());
}

}  // namespace vanto::land
