// Feeds arbitrary bytes through text decoding and the INI parser, then reads
// back every stored value, which must be valid to look up.
#include <cstddef>
#include <cstdint>
#include <span>

#include "data/ini.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto ini = vanto::data::parse_ini_bytes(std::span(data, size));
    for (const auto& [section, keys] : ini.sections) {
        for (const auto& [key, values] : keys) {
            if (values.empty()) __builtin_trap();
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (!vanto::data::ini_get(ini, section, key, i)) __builtin_trap();
            }
            (void)vanto::data::ini_get_int(ini, section, key);
        }
    }
    return 0;
}
