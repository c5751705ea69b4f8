// Drives the static-mesh reader with arbitrary bytes: the first byte picks the
// entry (a bare static-mesh block, or one inside a world-file node), the rest is
// the body of a serial file. Any read may fail; none may overrun, and every mesh
// that is read must keep its invariants and answer a height query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "land/subrec_world.hpp"
#include "land/wld.hpp"
#include "platform/log.hpp"

namespace vanto::fuzz_wld_file {

namespace {

void check(const vanto::land::LandMesh& m) {
    const std::size_t n = m.positions.size();
    if (m.normals.size() != n || m.colours.size() != n || m.uvs.size() != n) std::abort();
    if (m.indices.size() % 3 != 0) std::abort();
    for (auto i : m.indices) {
        if (i >= n) std::abort();
    }
    std::uint64_t next = 0;
    for (const auto& g : m.material_groups) {
        if (g.first_index != next || g.index_count == 0) std::abort();
        next += g.index_count;
    }
    if (next != m.indices.size()) std::abort();
    for (const auto& node : m.octree_nodes) {
        if (std::uint64_t{node.first_index} + node.index_count > m.indices.size()) std::abort();
    }
    (void)vanto::land::land_mesh_height(m, 0.5f, 0.5f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        vanto::log::install(vanto::log::Filter{vanto::log::Level::off, {}}, vanto::log::ColourStyle::never);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    std::vector<std::uint8_t> data(vanto::data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes + 1, bytes + size);
    auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.wld", vanto::fuzz::no_keys());
    if (!opened) return 0;
    auto& f = *opened;
    if (bytes[0] % 2 == 0) {
        if (auto mesh = vanto::land::read_wld_file(f)) check(*mesh);
    } else {
        vanto::land::WldNode node;
        if (vanto::land::read_wld_node(f, node) && node.static_mesh) check(*node.static_mesh);
    }
    return 0;
}

}  // namespace vanto::fuzz_wld_file
