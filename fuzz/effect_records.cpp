// Drives the effect-skin layer conversion and the emitter record decoder with
// arbitrary records: type, version and material index from the first bytes,
// the rest is the body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "skin/effect_layers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 5) return 0;
    vanto::data::PieceEffect record;
    record.kind = 5u + bytes[0] % 18u;  // 5 to 22: every type the readers know and some around them
    std::uint16_t version = 0;
    std::memcpy(&version, bytes + 1, 2);
    record.version = version;
    const std::uint32_t material = bytes[3];
    record.data.assign(bytes + 4, bytes + size);
    (void)vanto::skin::effect_skin_layers(std::vector{record}, material);
    (void)vanto::skin::read_type6_record(record);
    return 0;
}
