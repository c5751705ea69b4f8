// Drives the text form of the .x reader and the frame builder with arbitrary
// bytes behind a "txt " header.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sample/sample_x.hpp"
#include "skin/xfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::uint8_t> file = vanto::sample::x_header("txt ");
    file.insert(file.end(), bytes, bytes + size);
    if (auto objects = vanto::skin::parse_x_file(file)) (void)vanto::skin::build_x_meshes(*objects);
    return 0;
}
