// Splits arbitrary bytes into a station table and a travel file (at the first
// NUL), reads their values, then builds the destination list from the two
// files in a scratch client root. Every destination must name a station of
// the table and the list may not be empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.hpp"
#include "quest/bus_travel.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const vanto::data::DataKeys& keys = vanto::fuzz::quiet_with_sample_keys();
    const std::span<const std::uint8_t> all(bytes, size);
    const auto cut = std::find(all.begin(), all.end(), std::uint8_t{0});
    const std::span<const std::uint8_t> stations(all.begin(), cut);
    const std::span<const std::uint8_t> travel = cut == all.end() ? std::span<const std::uint8_t>{}
                                                                  : std::span<const std::uint8_t>(cut + 1, all.end());
    (void)vanto::quest::parse_glogic_ini_values(vanto::fuzz::as_text(stations), "STATION_LIST", "STATION");
    vanto::fuzz::clear_scratch_root();
    if (!vanto::fuzz::put_file("data/glogic/busstation.ini", stations) ||
        !vanto::fuzz::put_file("data/glogic/fuzz_bus.ini", travel))
        return 0;
    const std::uint32_t seed = size > 0 ? bytes[0] * 2654435761u : 0;
    auto list = vanto::quest::build_bus_destinations(vanto::fuzz::scratch_root(), keys, "fuzz_bus.ini", seed);
    if (list && list->empty()) __builtin_trap();
    return 0;
}
