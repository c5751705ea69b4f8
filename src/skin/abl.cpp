#include "skin/abl.hpp"

#include <fmt/core.h>

#include "platform/log.hpp"
#include "skin/files.hpp"
#include "skin/subrec_model.hpp"

namespace vanto::skin {

namespace abl_detail {

Result<Placement> read_placement(data::SerialFile& file) {
    VANTO_TRY(v, file.read_u32x9_record());
    Placement p;
    for (std::size_t i = 0; i < 3; ++i) {
        p.offset[i] = v[i];
        p.rotation[i] = v[3 + i];
        p.scale[i] = v[6 + i];
    }
    return p;
}

Result<void> read_placements(data::SerialFile& file, AttachedBoneLink& link) {
    VANTO_TRY(bone, read_placement(file));
    VANTO_TRY(weapon, read_placement(file));
    link.bone_placement = bone;
    link.weapon_placement = weapon;
    return {};
}

Result<std::string> read_text(data::SerialFile& file) { return file.read_string(); }

Result<void> read_link_body(data::SerialFile& file, std::uint32_t version, AttachedBoneLink& link) {
    const SlotCodeMapping mapping = version == 0x201   ? SlotCodeMapping::raw
                                    : version == 0x200 ? SlotCodeMapping::new_codes
                                                       : SlotCodeMapping::old_codes;
    auto slot = [&](unsigned& out) -> Result<void> {
        VANTO_TRY(code, file.read_u32());
        out = map_piece_slot_code(code, mapping);
        return {};
    };
    auto weapon_code = [&]() -> Result<void> {
        VANTO_TRY(code, file.read_u32());
        link.weapon_slot_code = code;
        return {};
    };
    if (version >= 0x200) {
        VANTO_CHECK(slot(link.link_slot));
        VANTO_CHECK(slot(link.piece_slot));
        VANTO_CHECK(weapon_code());
        VANTO_TRY(piece, read_text(file));
        VANTO_TRY(attached, read_text(file));
        VANTO_TRY(third, read_text(file));
        VANTO_TRY(bone, read_text(file));
        link.piece_file = std::move(piece);
        link.attached_file = std::move(attached);
        link.third_name = std::move(third);
        link.bone_name = std::move(bone);
        return read_placements(file, link);
    }
    VANTO_CHECK(file.read_u32());
    VANTO_TRY(attached, read_text(file));
    VANTO_TRY(piece, read_text(file));
    VANTO_TRY(third, read_text(file));
    link.attached_file = std::move(attached);
    link.piece_file = std::move(piece);
    link.third_name = std::move(third);
    if (version == 0x102) {
        VANTO_CHECK(file.read_u32());
        VANTO_CHECK(slot(link.link_slot));
        VANTO_CHECK(slot(link.piece_slot));
        VANTO_TRY(block_version, file.read_u32());
        VANTO_TRY(block_size, file.read_u32());
        if (block_version != 0x100) return file.skip_bytes(block_size);
        VANTO_TRY(bone, read_text(file));
        link.bone_name = std::move(bone);
        VANTO_CHECK(weapon_code());
        return read_placements(file, link);
    }
    VANTO_TRY(bone, read_text(file));
    link.bone_name = std::move(bone);
    VANTO_CHECK(file.read_u32());
    VANTO_CHECK(slot(link.link_slot));
    if (version == 0x100) {
        link.piece_slot = link.link_slot;
    } else {
        VANTO_CHECK(slot(link.piece_slot));
    }
    VANTO_CHECK(weapon_code());
    return read_placements(file, link);
}

Result<void> read_abf_old_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_CHECK(read_chf_piece_slots(file, record));
    VANTO_TRY(skeleton, file.read_string());
    record.skeleton_name = std::move(skeleton);
    VANTO_CHECK(read_chf_mesh_names(file, record));
    VANTO_TRY(scale, file.read_f32());
    record.scale = scale;
    VANTO_TRY(sized, file.read_bool32());
    if (!sized) return {};
    VANTO_TRY(height, file.read_f32());
    VANTO_TRY(radius, file.read_f32());
    record.height = height;
    record.radius = radius;
    VANTO_TRY(count, file.read_u32());
    // The original read only the first 10,000 entries and then took the box out
    // of the entries it skipped; such a file is damaged.
    if (count > kMaxAbfEntries) return fail(fmt::format("{}: abf entry count {}", file.name, count));
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_CHECK(file.skip_bytes(12));
        VANTO_CHECK(file.read_string());
    }
    VANTO_TRY(boxed, file.read_bool32());
    if (boxed) {
        VANTO_TRY(box_max, file.read_vec3());
        VANTO_TRY(box_min, file.read_vec3());
        record.box_max = box_max;
        record.box_min = box_min;
    }
    VANTO_TRY(flagged, file.read_bool32());
    if (!flagged) return {};
    VANTO_TRY(flag, file.read_bool32());
    record.flag = flag;
    return {};
}

Result<void> read_abf_200_body(data::SerialFile& file, CharacterRecord& record) {
    VANTO_TRY(skeleton, file.read_string());
    record.skeleton_name = std::move(skeleton);
    VANTO_CHECK(read_chf_piece_slots(file, record));
    VANTO_CHECK(read_chf_mesh_names(file, record));
    VANTO_TRY(scale, file.read_f32());
    VANTO_TRY(height, file.read_f32());
    VANTO_TRY(radius, file.read_f32());
    VANTO_TRY(box_max, file.read_vec3());
    VANTO_TRY(box_min, file.read_vec3());
    VANTO_TRY(flag, file.read_bool32());
    record.scale = scale;
    record.height = height;
    record.radius = radius;
    record.box_max = box_max;
    record.box_min = box_min;
    record.flag = flag;
    return {};
}

}  // namespace abl_detail

Result<AttachedBoneLink> read_abl_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                        const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    VANTO_TRY(version, file.read_u32());
    if (!((version >= 0x100 && version <= 0x102) || version == 0x200 || version == 0x201)) {
        return fail(fmt::format("{}: abl version {}", name, hex_version(version)));
    }
    if (version > kLastPlainAttachedVersion) {
        VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Container, keys));
    }
    AttachedBoneLink link;
    link.file_name = std::string(name);
    VANTO_CHECK(abl_detail::read_link_body(file, version, link));
    return link;
}

Result<CharacterRecord> read_abf_bytes(std::vector<std::uint8_t> bytes, std::string_view name,
                                       const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    VANTO_TRY(version, file.read_u32());
    if (!((version >= 0x100 && version <= 0x102) || version == 0x200)) {
        return fail(fmt::format("{}: abf version {}", name, hex_version(version)));
    }
    if (version > kLastPlainAttachedVersion) {
        VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Container, keys));
    }
    CharacterRecord record;
    record.file_name = std::string(name);
    if (version == 0x200) {
        VANTO_CHECK(abl_detail::read_abf_200_body(file, record));
    } else {
        VANTO_CHECK(abl_detail::read_abf_old_body(file, record));
    }
    return record;
}

std::shared_ptr<const AttachedBoneLink> read_abl_file(ModelLibrary& library, std::string_view name) {
    const ModelKey key(name);
    if (auto it = library.links.find(key.view()); it != library.links.end()) return it->second;
    std::shared_ptr<const AttachedBoneLink> shared;
    if (auto bytes = read_model_file(library.skin_object_folder, name)) {
        if (auto link = read_abl_bytes(std::move(*bytes), name, library.keys)) {
            shared = std::make_shared<const AttachedBoneLink>(std::move(*link));
        } else {
            log::warn(kModelLogTarget, "{}", link.error().message);
        }
    }
    if (!shared) log::warn(kModelLogTarget, "attached bone not loaded: {}", name);
    library.links.emplace(key.str(), shared);
    return shared;
}

Result<std::shared_ptr<const CharacterRecord>> read_abf_record(ModelLibrary& library, std::string_view name) {
    const ModelKey key(name, "abf:");
    if (auto it = library.characters.find(key.view()); it != library.characters.end()) {
        if (it->second) return it->second;
        const auto error = library.character_errors.find(key.view());
        return fail(error != library.character_errors.end() ? error->second : fmt::format("abf not found: {}", name));
    }
    auto remember_failure = [&](std::string message) -> Result<std::shared_ptr<const CharacterRecord>> {
        library.characters[key.str()] = nullptr;
        library.character_errors[key.str()] = message;
        return fail(std::move(message));
    };
    auto bytes = read_model_file(library.skin_object_folder, name);
    if (!bytes) return remember_failure(fmt::format("abf not found: {}", name));
    auto record = read_abf_bytes(std::move(*bytes), name, library.keys);
    if (!record) return remember_failure(record.error().message);
    auto shared = std::make_shared<const CharacterRecord>(std::move(*record));
    library.characters[key.str()] = shared;
    return shared;
}

}  // namespace vanto::skin
