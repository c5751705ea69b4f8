#include "skin/model_file_records.hpp"

#include <algorithm>

#include "platform/byte_order.hpp"
#include "platform/error.hpp"
#include "data/text.hpp"

namespace vanto::skin {

Result<void> read_chf_piece_slots(data::SerialFile& file, CharacterRecord& chf) {
    chf.piece_files.assign(kChfPieceSlots, std::string());
    VANTO_TRY(count, file.read_u32());
    // Every entry takes at least its 4-byte flag, so a false count ends at the
    // file's end; nothing is reserved for it.
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(present, file.read_u32());
        if (present == 0) continue;
        VANTO_TRY(text, file.read_string());
        if (i < kChfPieceSlots) chf.piece_files[i] = std::move(text);
    }
    return {};
}

void add_chf_mesh_name(CharacterRecord& chf, std::string_view name) {
    const auto dot = name.rfind('.');
    std::string stem(dot == std::string_view::npos ? name : name.substr(0, dot));
    stem += ".x";
    chf.animation_names.push_back(std::move(stem));
}

std::vector<FrameEvent> read_animation_effects(std::span<const std::uint8_t> block) {
    std::vector<FrameEvent> out;
    std::size_t ticks_at = 0;
    if (block.size() == 388) {
        ticks_at = 364;
    } else if (block.size() == 428) {
        ticks_at = 404;
    } else {
        return out;
    }
    const std::int32_t stored = platform::load_i32_le(block.data());
    const std::int32_t count = std::clamp(stored, 0, kMaxFrameEvents);
    for (std::int32_t i = 0; i < count; ++i) {
        auto field = block.subspan(4 + static_cast<std::size_t>(i) * 32, 32);
        const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
        FrameEvent e;
        e.name = data::latin1_to_string(std::span(field.begin(), nul));
        const std::size_t t = ticks_at + static_cast<std::size_t>(i) * 2;
        e.tick = platform::load_u16_le(block.data() + t);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace vanto::skin
