// Drives the map-list reader with arbitrary bytes as a client root's mapslist.mst,
// through the encode-type switch its file version selects (with the sample
// keys). Any file may give an empty list; none may overrun, and every entry
// must be findable by its own id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz_support.hpp"
#include "land/maps_list.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto& keys = vanto::fuzz::quiet_with_sample_keys();
    vanto::fuzz::clear_scratch_root();
    if (!vanto::fuzz::put_file("data/glogic/mapslist.mst", std::span(bytes, size))) return 0;
    const vanto::land::MapList list = vanto::land::load_maps_list(vanto::fuzz::scratch_root(), keys);
    for (const auto& [id, entry] : list) {
        if (!(entry.id == id) || !entry.in_use) std::abort();
        if (vanto::land::find_map_entry(list, id) != &entry) std::abort();
        const auto* copy = vanto::land::find_map_entry(list, vanto::land::MapId::from_parts(id.main(), 0x7FFF));
        (void)copy;
    }
    return 0;
}
