#include "skin/chf.hpp"

#include <fmt/core.h>

#include "skin/files.hpp"
#include "skin/subrec_model.hpp"

namespace vanto::skin {

namespace chf_detail {

// The box block: u32 flag, then box max and box min when it is set.
Result<void> read_box_block(data::SerialFile& file, CharacterRecord& record) { return read_chf_bounds(file, record); }

// bool32 flag-present, then the flag when it is.
Result<void> read_optional_flag(data::SerialFile& file, CharacterRecord& record) {
    VANTO_TRY(present, file.read_bool32());
    if (!present) return {};
    VANTO_TRY(flag, file.read_bool32());
    record.flag = flag;
    return {};
}

Result<void> read_sizes(data::SerialFile& file, CharacterRecord& record) {
    VANTO_TRY(height, file.read_f32());
    VANTO_TRY(radius, file.read_f32());
    record.height = height;
    record.radius = radius;
    return {};
}

Result<void> read_pieces_skeleton_animations(data::SerialFile& file, CharacterRecord& record) {
    VANTO_CHECK(read_chf_piece_slots(file, record));
    VANTO_TRY(skeleton, file.read_string());
    record.skeleton_name = std::move(skeleton);
    return read_chf_mesh_names(file, record);
}

Result<void> read_scale(data::SerialFile& file, CharacterRecord& record) {
    VANTO_TRY(scale, file.read_f32());
    record.scale = scale;
    return {};
}

Result<void> read_oldest_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_CHECK(read_chf_piece_slots(file, record));
    VANTO_TRY(skeleton, file.read_fixed_string(kChfOldSkeletonNameSize));
    record.skeleton_name = std::move(skeleton);
    VANTO_TRY(count, file.read_u32());
    // Each name takes its 128 bytes, so a false count ends at the file's end.
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(animation, file.read_fixed_string(kChfOldAnimationNameSize));
        add_chf_mesh_name(record, animation);
    }
    return read_box_block(file, record);
}

Result<void> read_104_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_CHECK(read_pieces_skeleton_animations(file, record));
    VANTO_CHECK(read_scale(file, record));
    VANTO_TRY(more, file.read_u32());
    if (more == 0) return {};
    VANTO_CHECK(read_sizes(file, record));
    VANTO_TRY(count, file.read_u32());
    VANTO_CHECK(file.skip_bytes(std::uint64_t{count} * 40));
    VANTO_CHECK(read_box_block(file, record));
    return read_optional_flag(file, record);
}

Result<void> read_106_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_CHECK(read_pieces_skeleton_animations(file, record));
    VANTO_CHECK(read_scale(file, record));
    VANTO_CHECK(file.read_u32());
    VANTO_TRY(more, file.read_u32());
    if (more == 0) return {};
    VANTO_CHECK(read_sizes(file, record));
    VANTO_TRY(count, file.read_u32());
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_CHECK(file.skip_bytes(12));
        VANTO_CHECK(file.read_string());
    }
    VANTO_CHECK(read_box_block(file, record));
    return read_optional_flag(file, record);
}

Result<void> read_200_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_TRY(skeleton, file.read_string());
    record.skeleton_name = std::move(skeleton);
    VANTO_CHECK(read_chf_piece_slots(file, record));
    VANTO_CHECK(read_chf_mesh_names(file, record));
    VANTO_CHECK(read_scale(file, record));
    VANTO_CHECK(read_sizes(file, record));
    VANTO_TRY(box_max, file.read_vec3());
    VANTO_TRY(box_min, file.read_vec3());
    record.box_max = box_max;
    record.box_min = box_min;
    VANTO_TRY(flag, file.read_bool32());
    record.flag = flag;
    return {};
}

}  // namespace chf_detail

Result<void> read_chf_version_body(data::SerialFile& file, std::uint32_t version, CharacterRecord& record) {
    switch (version) {
    case 0x100: return chf_detail::read_oldest_body(file, record);
    case 0x101:
    case 0x102: return read_chf_body(file, record, false);
    case 0x103: return read_chf_body(file, record, true);
    case 0x104: return chf_detail::read_104_body(file, record);
    case 0x106:
    case 0x107:
    case 0x108: return chf_detail::read_106_body(file, record);
    case 0x200: return chf_detail::read_200_body(file, record);
    default: return fail(fmt::format("{}: chf version {} not supported", file.name, hex_version(version)));
    }
}

Result<CharacterRecord> read_chf_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                       const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    VANTO_TRY(version, file.read_u32());
    if (version > kLastPlainChfVersion) VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Container, keys));
    CharacterRecord record;
    record.file_name = std::string(name);
    VANTO_CHECK(read_chf_version_body(file, version, record));
    return record;
}

Result<std::shared_ptr<const CharacterRecord>> read_character_record(ModelLibrary& library, std::string_view name) {
    const ModelKey key(name);
    if (auto it = library.characters.find(key.view()); it != library.characters.end()) {
        if (it->second) return it->second;
        const auto error = library.character_errors.find(key.view());
        return fail(error != library.character_errors.end() ? error->second : fmt::format("chf not found: {}", name));
    }
    auto remember_failure = [&](std::string message) -> Result<std::shared_ptr<const CharacterRecord>> {
        library.characters[key.str()] = nullptr;
        library.character_errors[key.str()] = message;
        return fail(std::move(message));
    };
    auto bytes = read_model_file(library.skin_object_folder, name);
    if (!bytes) return remember_failure(fmt::format("chf not found: {}", name));
    auto record = read_chf_bytes(std::move(*bytes), name, library.keys);
    if (!record) return remember_failure(record.error().message);
    auto shared = std::make_shared<const CharacterRecord>(std::move(*record));
    library.characters[key.str()] = shared;
    return shared;
}

}  // namespace vanto::skin
