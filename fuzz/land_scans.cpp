// Runs the land-file scans over arbitrary bytes: placed effects, the sound
// list, the music name, the camera list before a gate position taken from the
// first bytes, and the weather block and fog section read at the body start.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "data/sfile.hpp"
#include "land/level.hpp"
#include "land/world.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    const std::span<const std::uint8_t> all(bytes, size);
    (void)land::scan_placed_effects(all);
    (void)land::find_map_sounds(all);
    (void)land::find_music_name(all);
    if (size < 4) return 0;
    std::uint32_t gate = 0;
    std::memcpy(&gate, bytes, 4);
    std::vector<std::uint8_t> file(data::kSerialHeaderSize, 0);
    file.insert(file.end(), bytes + 4, bytes + size);
    auto opened = data::open_serial_file(file, "fuzz.land", keys);
    if (!opened) return 0;
    (void)land::read_camera_animations(*opened, gate % (file.size() + 16));
    opened->position = data::kSerialHeaderSize;
    (void)land::read_weather_block(*opened);
    opened->position = data::kSerialHeaderSize;
    std::optional<land::LandFog> fog;
    std::vector<land::PieceInstance> pieces;
    (void)land::read_fog_section(*opened, 0x112 + (bytes[0] % 4), fog, pieces);
    return 0;
}
