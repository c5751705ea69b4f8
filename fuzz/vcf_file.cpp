// Reads arbitrary bytes as a vehicle file: the plain versions with their
// extra block, bone scales, box and seat tail, and the scrambled version with
// its sizes, box, text and seat transform. Any read may fail; none may
// overrun, and no count may allocate beyond what the bytes hold.
#include <cstdint>
#include <vector>

#include "game/vehicle.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    (void)game::read_vehicle_file(std::vector<std::uint8_t>(bytes, bytes + size), "fuzz.vcf", keys);
    return 0;
}
