// Drives the model file readers with arbitrary bytes: the first byte picks the
// record (character file body, mesh names, bounds and piece slots; piece
// record and its effect body; named matrix; bone tracks, packed and matrix
// keys; a clip's effects; the animation-effect block), the rest is the body
// of a serial file. Any read may fail; none may overrun.
#include <cstdlib>
#include <vector>

#include "data/sfile.hpp"
#include "skin/subrec_model.hpp"
#include "fuzz_support.hpp"
#include "skin/model_file_records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    if (size < 2) return 0;
    const std::uint8_t pick = bytes[0];
    std::vector<std::uint8_t> data(data::kSerialHeaderSize, 0);
    data.insert(data.end(), bytes + 1, bytes + size);
    if (pick % 13 == 12) {
        (void)skin::read_animation_effects({bytes + 1, size - 1});
        return 0;
    }
    auto opened = data::open_serial_file(std::move(data), "fuzz.chf", keys);
    if (!opened) return 0;
    auto& f = *opened;
    skin::CharacterRecord chf;
    skin::PieceFile piece;
    switch (pick % 13) {
        case 0: (void)skin::read_chf_body(f, chf, false); break;
        case 1: (void)skin::read_chf_body(f, chf, true); break;
        case 2: (void)skin::read_chf_mesh_names(f, chf); break;
        case 3: (void)skin::read_chf_bounds(f, chf); break;
        case 4: (void)skin::read_chf_piece_slots(f, chf); break;
        case 5: (void)skin::read_piece_record(f, piece); break;
        case 6: (void)skin::read_cps_body(f, piece); break;
        case 7: (void)skin::read_named_matrix(f); break;
        case 8: (void)skin::read_bone_tracks(f); break;
        case 9: (void)skin::read_packed_keys(f); break;
        case 10: (void)skin::read_matrix_keys(f); break;
        default: {
            std::vector<skin::FrameEvent> effects;
            const std::uint32_t version = 0x100u + (pick >> 4);
            (void)skin::read_animation_single_effects(f, version, effects);
            break;
        }
    }
    return 0;
}
