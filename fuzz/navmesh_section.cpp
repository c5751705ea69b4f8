// Drives the navigation-mesh section reader with arbitrary bytes (placed after a
// serial-file header, the reader starting at the body), then asks every query of
// whatever mesh comes out: cell lookup, ground height, straight walk and path
// search between points taken from the input. None may overrun or loop.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "land/navi.hpp"

namespace vanto::fuzz_navmesh_section {

namespace {

using vanto::land::NavigationMesh;

void check(const NavigationMesh& m) {
    for (const auto& c : m.cells) {
        for (auto v : c.vertices) {
            if (v >= m.vertices.size()) std::abort();
        }
        for (const auto& l : c.links) {
            if (l.present && l.neighbour >= m.cells.size()) std::abort();
        }
    }
    for (const auto& [key, list] : m.grid) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] >= m.cells.size() || (i > 0 && list[i] <= list[i - 1])) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto& keys = vanto::fuzz::quiet_with_sample_keys();
    std::vector<std::uint8_t> data(vanto::data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes, bytes + size);
    auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.lnd", keys);
    if (!opened) return 0;
    auto mesh = vanto::land::read_navigation_mesh_section(*opened);
    if (!mesh || !*mesh) return 0;
    const NavigationMesh& m = **mesh;
    check(m);

    // Query points: the vertices and centres of the mesh, nudged, plus fixed ones.
    std::vector<vanto::math::Vec3> points{{0, 0, 0}, {64, 1, -64}, {-1e6f, 0, 1e6f}, {NAN, 0, 0}};
    for (std::size_t i = 0; i < m.vertices.size() && i < 8; ++i) points.push_back(m.vertices[i]);
    for (std::size_t i = 0; i < m.cells.size() && i < 8; ++i) {
        const auto& c = m.cells[i].centre;
        points.push_back(c);
        points.push_back({c.x + 3, c.y, c.z - 2});
    }
    vanto::land::NavPathScratch scratch;
    for (const auto& p : points) {
        auto cell = vanto::land::find_nav_cell(m, p.x, p.y, p.z);
        if (cell && *cell >= m.cells.size()) std::abort();
        if (cell.has_value() == m.cells.empty()) std::abort();
        auto hit = vanto::land::navmesh_ground_height(m, p.x, p.y, p.z);
        if (hit && hit->cell >= m.cells.size()) std::abort();
        if (cell) (void)vanto::land::point_in_nav_cell(m, *cell, p.x, p.z);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i * 7 + 3) % points.size()];
        (void)vanto::land::can_walk_straight(m, b, a);
        auto path = vanto::land::find_path(m, a, b, scratch);
        if (path && path->empty()) std::abort();
    }
    return 0;
}

}  // namespace vanto::fuzz_navmesh_section
