// Drives the world frame readers with arbitrary bytes: the first byte picks the
// reader, the rest is the body of a serial file. Any read may fail; none may
// overrun, recurse without bound or leak.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "land/subrec_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> data(vanto::data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes + 1, bytes + size);
    auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.wld", vanto::fuzz::no_keys());
    if (!opened) return 0;
    auto& f = *opened;
    std::vector<vanto::land::FrameNode> frames;
    switch (bytes[0] % 3) {
    case 0: (void)vanto::land::read_frame_tree(f, 0); break;
    case 1: (void)vanto::land::read_animation_manager_list(f, frames); break;
    default: (void)vanto::land::skip_node_extras(f, frames); break;
    }
    return 0;
}
