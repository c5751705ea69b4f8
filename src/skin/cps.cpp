#include "skin/cps.hpp"

#include <fmt/core.h>

#include "platform/log.hpp"
#include "skin/files.hpp"
#include "skin/subrec_model.hpp"

namespace vanto::skin {

namespace cps_detail {

SlotCodeMapping slot_mapping(std::uint32_t version) {
    if (version == 0x201) return SlotCodeMapping::raw;
    if ((version >= 0x114 && version <= 0x117) || version == 0x200) return SlotCodeMapping::new_codes;
    return SlotCodeMapping::old_codes;
}

Result<void> read_slot_code(data::SerialFile& file, PieceFile& piece) {
    VANTO_TRY(code, file.read_u32());
    piece.piece_slot = map_piece_slot_code(code, slot_mapping(piece.version));
    return {};
}

Result<void> read_weapon_slot_code(data::SerialFile& file, PieceFile& piece) {
    VANTO_TRY(code, file.read_u32());
    piece.weapon_slot_code = code;
    return {};
}

Result<void> read_texture_entry(data::SerialFile& file, PieceFile& piece) {
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    PieceMaterial m;
    auto values = [&]() -> Result<void> {
        VANTO_TRY(a, file.read_u32());
        VANTO_TRY(b, file.read_u32());
        m.value_a = a;
        m.value_b = b;
        return {};
    };
    auto texture = [&]() -> Result<void> {
        VANTO_TRY(text, file.read_counted_string());
        m.texture = std::move(text);
        return {};
    };
    switch (version) {
    case 0x100:
        VANTO_CHECK(texture());
        VANTO_CHECK(values());
        break;
    case 0x101:
    case 0x200:
        VANTO_CHECK(values());
        VANTO_CHECK(texture());
        break;
    case 0x102:
        VANTO_CHECK(values());
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_CHECK(texture());
        break;
    case 0x104:
        VANTO_CHECK(file.skip_bytes(64));
        VANTO_CHECK(texture());
        break;
    default:
        log::warn(kPieceLogTarget, "{}: SMATERIAL_PIECE version {}", file.name, hex_version(version));
        VANTO_CHECK(file.skip_bytes(size));
        break;
    }
    piece.textures.push_back(std::move(m));
    return {};
}

Result<void> read_texture_list(data::SerialFile& file, PieceFile& piece) {
    VANTO_TRY(count, file.read_u32());
    // Every entry takes at least its 8-byte head, so a false count ends at the
    // file's end; nothing is reserved for it.
    for (std::uint32_t i = 0; i < count; ++i) VANTO_CHECK(read_texture_entry(file, piece));
    return {};
}

// The sized blocks of versions 0x101 and 0x102; a block of tag 0x101 measures
// itself and its size field is not trusted.
Result<void> skip_old_blocks(data::SerialFile& file, std::uint32_t blocks) {
    for (std::uint32_t i = 0; i < blocks; ++i) {
        VANTO_TRY(tag, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        if (tag != 0x101) {
            VANTO_CHECK(file.skip_bytes(size));
            continue;
        }
        VANTO_CHECK(file.skip_bytes(28));
        VANTO_TRY(n, file.read_u32());
        if (n != 0 && n != 0xFFFFFFFFu) VANTO_CHECK(file.skip_bytes(std::uint64_t{n} * 8));
    }
    return {};
}

Result<void> read_old_body(data::SerialFile& file, PieceFile& piece) {
    const std::uint32_t v = piece.version;
    VANTO_TRY(header, file.read_u32());
    piece.header_value = header;
    VANTO_TRY(mesh, file.read_counted_string());
    VANTO_TRY(second, file.read_counted_string());
    piece.mesh_file = std::move(mesh);
    piece.second_name = std::move(second);
    VANTO_CHECK(read_slot_code(file, piece));
    if (v >= 0x106) VANTO_CHECK(read_weapon_slot_code(file, piece));
    VANTO_TRY(container, file.read_counted_string());
    piece.container_name = std::move(container);
    if (v == 0x101 || v == 0x102) {
        VANTO_CHECK(skip_old_blocks(file, v == 0x101 ? kCps101Blocks : kCps102Blocks));
    } else {
        if (v >= 0x104) VANTO_CHECK(read_texture_list(file, piece));
        VANTO_CHECK(read_piece_record(file, piece));
    }
    VANTO_CHECK(read_cps_body(file, piece));
    if (v >= 0x105) {
        VANTO_TRY(tail, file.read_u32());
        piece.tail_value = tail;
    }
    return {};
}

Result<void> read_new_body(data::SerialFile& file, PieceFile& piece) {
    const std::uint32_t v = piece.version;
    const bool with_matrix = v >= 0x112;
    VANTO_TRY(header, file.read_u32());
    piece.header_value = header;
    VANTO_TRY(second, file.read_counted_string());
    VANTO_TRY(mesh, file.read_counted_string());
    VANTO_TRY(container, file.read_counted_string());
    piece.second_name = std::move(second);
    piece.mesh_file = std::move(mesh);
    piece.container_name = std::move(container);
    if (v >= 0x112 && v <= 0x117) VANTO_CHECK(file.read_u32());
    VANTO_CHECK(read_texture_list(file, piece));
    VANTO_CHECK(read_slot_code(file, piece));
    VANTO_CHECK(read_weapon_slot_code(file, piece));
    if (with_matrix) {
        VANTO_TRY(matrix, read_named_matrix(file));
        piece.named_matrix = std::move(matrix);
    }
    if (v == 0x108) {
        VANTO_CHECK(read_cps_body(file, piece));
        VANTO_CHECK(read_piece_record(file, piece));
    } else {
        VANTO_CHECK(read_piece_record(file, piece));
        VANTO_CHECK(read_cps_body(file, piece));
    }
    VANTO_TRY(tail, file.read_u32());
    piece.tail_value = tail;
    if (v == 0x116 || v == 0x117) {
        VANTO_CHECK(file.read_u32());
        VANTO_CHECK(file.read_string());
    }
    return {};
}

}  // namespace cps_detail

Result<PieceFile> read_cps_bytes(std::vector<std::uint8_t> bytes, std::string_view name, const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    VANTO_TRY(version, file.read_u32());
    const bool old_layout = version >= 0x101 && version <= 0x107;
    const bool new_layout = (version >= 0x108 && version <= 0x110) || (version >= 0x112 && version <= 0x117) ||
                            version == 0x200 || version == 0x201;
    if (!old_layout && !new_layout) return fail(fmt::format("{}: cps version {}", name, hex_version(version)));
    if (version > kLastPlainCpsVersion) VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Piece, keys));
    PieceFile piece;
    piece.file_name = std::string(name);
    piece.version = version;
    if (old_layout) {
        VANTO_CHECK(cps_detail::read_old_body(file, piece));
    } else {
        VANTO_CHECK(cps_detail::read_new_body(file, piece));
    }
    return piece;
}

std::shared_ptr<const PieceFile> read_cps_piece_file(ModelLibrary& library, std::string_view name) {
    const ModelKey key(name);
    if (auto it = library.pieces.find(key.view()); it != library.pieces.end()) return it->second;
    std::shared_ptr<const PieceFile> shared;
    if (auto bytes = read_model_file(library.skin_object_folder, name)) {
        if (auto piece = read_cps_bytes(std::move(*bytes), name, library.keys)) {
            shared = std::make_shared<const PieceFile>(std::move(*piece));
        } else {
            log::warn(kModelLogTarget, "{}", piece.error().message);
        }
    }
    if (!shared) log::warn(kModelLogTarget, "piece not loaded: {}", name);
    library.pieces.emplace(key.str(), shared);
    return shared;
}

}  // namespace vanto::skin
