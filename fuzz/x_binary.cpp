// Drives the binary and MSZIP forms of the .x reader and the frame builder: the
// first byte picks the header ("bin " with 4- or 8-byte floats, or "bzip"), the
// rest is the body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sample/sample_x.hpp"
#include "skin/xfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t pick = bytes[0] % 3;
    std::vector<std::uint8_t> file =
        vanto::sample::x_header(pick == 2 ? "bzip" : "bin ", pick == 1 ? "0064" : "0032");
    file.insert(file.end(), bytes + 1, bytes + size);
    if (auto objects = vanto::skin::parse_x_file(file)) (void)vanto::skin::build_x_meshes(*objects);
    return 0;
}
