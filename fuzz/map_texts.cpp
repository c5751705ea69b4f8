// libFuzzer target for the world map's text files: minimap descriptions and
// generated-item files, plain and enciphered (the input behind each key
// number's header, deciphered with the sample keys). Whatever they hold, the
// readers must not fault, a minimap they accept must have positive sizes and
// finite values, and generated-item ids must stay in their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/fsys.hpp"
#include "fuzz_support.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map_lists.hpp"

namespace vanto::fuzz_map_texts {

namespace {

const vanto::data::TextureIndex& textures() {
    static const vanto::data::TextureIndex index = [] {
        vanto::data::TextureIndex t;
        t.by_name.emplace("sample_field_map.tga", "textures/sample_field_map.tga");
        t.by_stem.emplace("sample_field_map", "textures/sample_field_map.tga");
        t.by_name.emplace("mini.png", "textures/mini.png");
        t.by_stem.emplace("mini", "textures/mini.png");
        return t;
    }();
    return index;
}

void check(std::span<const std::uint8_t> bytes) {
    if (auto info = vanto::worldmap::parse_minimap_info(bytes, &textures(), &vanto::fuzz::quiet_with_sample_keys())) {
        if (!(info->size_x > 0) || !(info->size_z > 0) || !std::isfinite(info->origin_x) ||
            !std::isfinite(info->origin_z) || info->texture.empty())
            std::abort();
        (void)vanto::worldmap::map_coordinate_text(*info, 1e30f, -1e30f);
    }
    const auto specs = vanto::worldmap::parse_genitem_bytes(bytes, &vanto::fuzz::quiet_with_sample_keys());
    if (specs.specs.contains(0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vanto::fuzz::quiet_with_sample_keys();
    const std::span<const std::uint8_t> input(data, size);
    check(input);
    // The same bytes as an enciphered body under the key the first byte picks.
    if (size > 0) {
        std::vector<std::uint8_t> enciphered{static_cast<std::uint8_t>(1 + data[0] % 8), 0, 0, 0};
        enciphered.insert(enciphered.end(), data + 1, data + size);
        check(enciphered);
    }
    // File names from crow records: the pieces never leave the data folders.
    for (const std::string& piece : vanto::worldmap::genitem_name_pieces(vanto::fuzz::as_text(input)))
        if (piece == ".." || piece.find('/') != std::string::npos || piece.find('\\') != std::string::npos) std::abort();
    return 0;
}

}  // namespace vanto::fuzz_map_texts
