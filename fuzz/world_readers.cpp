// Drives the remaining world-file readers: the first byte picks the rain
// settings or the object octree (over the body of a serial file), or the
// level file data/glogic/level/<name> whose header names the map (read from
// a client root). Any read may fail; none may overrun.
#include <cstdlib>
#include <vector>

#include "data/sfile.hpp"
#include "land/subrec_world.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    if (size == 0) return 0;
    if (bytes[0] % 3 == 2) {
        fuzz::clear_scratch_root();
        fuzz::put_file(std::filesystem::path("data") / "glogic" / "level" / "fuzz.lev", {bytes + 1, size - 1});
        (void)land::read_level_header(fuzz::scratch_root(), "fuzz.lev", keys);
        return 0;
    }
    std::vector<std::uint8_t> body(data::kSerialHeaderSize, 0);
    body.insert(body.end(), bytes + 1, bytes + size);
    auto opened = data::open_serial_file(std::move(body), "fuzz.wld", keys);
    if (!opened) return 0;
    if (bytes[0] % 3 == 0) {
        (void)land::read_rain_settings(*opened);
    } else {
        std::vector<land::FrameNode> frames;
        (void)land::read_object_octree(*opened, frames, 0);
    }
    return 0;
}
