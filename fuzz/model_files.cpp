// Drives the model file readers with arbitrary bytes: the first byte picks the
// reader (character, piece, link, attached-bone character, clip configuration,
// key container under a plain and a "v2-1" name, mesh container), the rest is
// the file. Any read may fail; none may overrun or allocate without bound.
#include <cstdint>
#include <vector>

#include "fuzz_support.hpp"
#include "sample/sample_client.hpp"
#include "skin/abl.hpp"
#include "skin/anim_files.hpp"
#include "skin/chf.hpp"
#include "skin/cps.hpp"
#include "skin/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    fuzz::quiet_with_sample_keys();
    static const data::DataKeys keys = sample::sample_data_keys();
    static const skin::MxfKeys mxf = *skin::mxf_keys_from(keys);
    if (size < 1) return 0;
    std::vector<std::uint8_t> file(bytes + 1, bytes + size);
    switch (bytes[0] % 8) {
    case 0: (void)skin::read_chf_bytes(std::move(file), "fuzz.chf", keys); break;
    case 1: (void)skin::read_cps_bytes(std::move(file), "fuzz.cps", keys); break;
    case 2: (void)skin::read_abl_bytes(std::move(file), "fuzz.abl", keys); break;
    case 3: (void)skin::read_abf_bytes(std::move(file), "fuzz.abf", keys); break;
    case 4: (void)skin::read_clip_config_bytes(std::move(file), "fuzz.cfg", keys); break;
    case 5: (void)skin::read_clip_keys_bytes(std::move(file), "fuzz.bin", keys); break;
    case 6: (void)skin::read_clip_keys_bytes(std::move(file), "fuzz_v2-1.bin", keys); break;
    default: (void)skin::open_mxf(file, mxf); break;
    }
    return 0;
}
