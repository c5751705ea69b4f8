// Drives the serial reader with arbitrary bytes: the first body byte picks a
// sequence of reads, the rest is the file. Any read may fail; none may overrun.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t script = bytes[0];
    std::vector<std::uint8_t> data(bytes + 1, bytes + size);
    auto opened = vanto::data::open_serial_file(std::move(data), "fuzz.bin", vanto::fuzz::no_keys());
    if (!opened) return 0;
    auto& f = *opened;
    // Each step runs one read chosen by three bits of a rolling script value; the
    // loop ends at the first error, as the game's loaders do.
    std::uint32_t op = script;
    for (int step = 0; step < 64; ++step) {
        bool ok = true;
        switch (op % 12) {
        case 0: ok = f.read_u32().has_value(); break;
        case 1: ok = f.read_string().has_value(); break;
        case 2: ok = f.read_counted_string().has_value(); break;
        case 3: ok = f.read_native_id().has_value(); break;
        case 4: ok = f.read_matrix4().has_value(); break;
        case 5: ok = f.read_npc_talk().has_value(); break;
        case 6: ok = f.skip_sized_block_list().has_value(); break;
        case 7: ok = f.read_skill_text_block().has_value(); break;
        case 8: ok = f.skip_counted_array(8).has_value(); break;
        case 9: ok = f.read_u32x9_record().has_value(); break;
        case 10: {
            auto n = f.read_u32();
            ok = n && f.collect_counted_strings(*n).has_value();
            break;
        }
        default: {
            auto n = f.read_u16();
            ok = n && f.read_bytes(*n).has_value();
            break;
        }
        }
        if (!ok) break;
        op = op * 7 + 3;
    }
    return 0;
}
