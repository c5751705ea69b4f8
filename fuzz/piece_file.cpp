// Reads arbitrary bytes as a piece file in both forms: the replace-piece form
// (frame tree, manager list, blocks, continuations, optional static mesh) and
// the piece form (versioned header and world-file node). Any read may fail;
// none may overrun.
#include <cstdint>
#include <vector>

#include "land/piece.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    fuzz::quiet_with_sample_keys();
    for (land::PieceForm form : {land::PieceForm::replace_piece, land::PieceForm::piece})
        (void)land::read_piece_bytes(std::vector<std::uint8_t>(bytes, bytes + size), "fuzz.pie", form);
    return 0;
}
