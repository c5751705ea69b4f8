// Drives the effect readers with arbitrary bytes: the first byte picks the
// reader (node tree, effect group file, effect-skin array), the rest is the
// body of a serial file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/effect_group.hpp"
#include "data/sfile.hpp"
#include "data/subrec_effect.hpp"
#include "fuzz_support.hpp"
#include "skin/effect_skin.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::uint8_t> data(vanto::data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes + 1, bytes + size);
    switch (bytes[0] % 3) {
    case 0: {
        auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.egp", vanto::fuzz::no_keys());
        if (!opened) return 0;
        std::vector<vanto::data::EffectNode> siblings;
        (void)vanto::data::read_effect_node(*opened, bytes[0] >> 2, siblings, 0);
        break;
    }
    case 1: (void)vanto::data::read_effect_group_file(std::move(data), "fuzz.egp", vanto::fuzz::no_keys()); break;
    default: (void)vanto::skin::read_effect_skin_array(std::move(data), "fuzz.effskin_a", vanto::fuzz::no_keys()); break;
    }
    return 0;
}
