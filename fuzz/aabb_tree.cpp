// Drives the bounding-box tree reader and the other binary-tree readers of world
// files with arbitrary bytes: the first byte picks the reader, the rest is the
// body of a serial file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "land/subrec_frame.hpp"
#include "land/subrec_world.hpp"

namespace vanto::fuzz_aabb_tree {

namespace {

// Octree nodes as the world subsystem would read them: a u32 size and that many bytes.
class SizedNodeSink : public vanto::land::OctreeNodeSink {
public:
    vanto::Result<void> read_octree_node(vanto::data::SerialFile& file) override {
        auto size = file.read_u32();
        if (!size) return std::unexpected(size.error());
        return file.skip_bytes(*size);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> data(vanto::data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes + 1, bytes + size);
    auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.wld", vanto::fuzz::no_keys());
    if (!opened) return 0;
    auto& f = *opened;
    switch (bytes[0] % 6) {
    case 0: (void)vanto::land::read_aabb_tree(f, 0); break;
    case 1: (void)vanto::land::skip_animation_list(f, 0); break;
    case 2: (void)vanto::land::read_animation_track(f, 0); break;
    case 3: {
        SizedNodeSink sink;
        (void)vanto::land::read_octree(f, sink, 0);
        break;
    }
    case 4: {
        std::vector<vanto::land::PieceInstance> instances;
        (void)vanto::land::read_piece_block(f, instances);
        break;
    }
    default: (void)vanto::land::read_gate_list(f); break;
    }
    return 0;
}

}  // namespace vanto::fuzz_aabb_tree
