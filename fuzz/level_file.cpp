// Reads arbitrary bytes as a level file (with the sample keys): the header,
// the spawn block, the gate list and the placed-effect scan. Any read may
// fail; none may overrun.
#include <cstdint>
#include <span>

#include "land/level.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    (void)land::load_level_bytes(std::span(bytes, size), "fuzz.lev", keys);
    return 0;
}
