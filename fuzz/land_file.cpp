// Reads arbitrary bytes as a land file under both type names (the scrambled
// one with the sample keys' constants): header, frames, replace pieces,
// navigation mesh, pieces, cameras, gates, weather, fog, sounds and music.
// Any section may fail; none may overrun.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "land/land_file.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    fuzz::quiet_with_sample_keys();
    static const data::DataKeys keys = sample::sample_data_keys();
    for (std::string_view type : {land::kLandTypePlain, land::kLandTypeScrambled}) {
        std::vector<std::uint8_t> copy(bytes, bytes + size);
        if (copy.size() >= data::kSerialTypeNameSize) {
            std::fill_n(copy.begin(), data::kSerialTypeNameSize, 0);
            std::copy(type.begin(), type.end(), copy.begin());
        }
        (void)land::read_land_file(std::move(copy), "fuzz.wld", keys);
    }
    return 0;
}
