#include "game/vehicle.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "data/fsys.hpp"
#include "data/sfile.hpp"
#include "game/game_state.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "skin/char.hpp"
#include "skin/files.hpp"

namespace vanto::game {

namespace vehicle_detail {

// An animation entry's name up to its first '.', with ".x" appended.
std::string animation_name(std::string_view entry) {
    const auto dot = entry.find('.');
    std::string out(entry.substr(0, dot));
    out += ".x";
    return out;
}

Result<void> read_pieces(data::SerialFile& file, std::string_view name, skin::CharacterRecord& record) {
    VANTO_TRY(count, file.read_u32());
    if (count > kMaxVehiclePieces) return fail(fmt::format("{}: excessive piece count", name));
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(present, file.read_u32());
        std::string piece;
        if (present != 0) {
            VANTO_TRY(text, file.read_string());
            piece = std::move(text);
        }
        // Pieces past the last slot are read and dropped.
        if (i < record.piece_files.size()) record.piece_files[i] = std::move(piece);
    }
    return {};
}

Result<void> read_animations(data::SerialFile& file, std::string_view name, skin::CharacterRecord& record) {
    VANTO_TRY(count, file.read_u32());
    if (count > kMaxVehicleAnimations) return fail(fmt::format("{}: excessive animation count", name));
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(entry, file.read_string());
        record.animation_names.push_back(animation_name(entry));
    }
    return {};
}

std::array<float, 3> array_of(const data::SerialVec3& v) { return {v[0], v[1], v[2]}; }

// Version 0x200's sizes, box, flag, text and transform.
Result<void> read_scrambled_tail(data::SerialFile& file, VehicleDef& def) {
    VANTO_TRY(height, file.read_f32());
    VANTO_TRY(radius, file.read_f32());
    VANTO_TRY(box_max, file.read_vec3());
    VANTO_TRY(box_min, file.read_vec3());
    VANTO_TRY(flag, file.read_u32());
    VANTO_TRY(text, file.read_string());
    std::array<float, 9> t{};
    VANTO_CHECK(file.read_f32s(t));
    def.record.height = height;
    def.record.radius = radius;
    def.record.box_max = box_max;
    def.record.box_min = box_min;
    def.record.flag = flag != 0;
    def.text = std::move(text);
    def.transform.offset = {t[0], t[1], t[2]};
    def.transform.rotation = {t[3], t[4], t[5]};
    // A mirrored scale would turn the seat inside out: only its size counts.
    def.transform.scale = {std::fabs(t[6]), std::fabs(t[7]), std::fabs(t[8])};
    return {};
}

// The extra block of versions 0x100 to 0x103: sizes, bone scales (read and
// dropped), an optional box and an optional seat tail.
Result<void> read_plain_tail(data::SerialFile& file, std::string_view name, VehicleDef& def) {
    VANTO_TRY(extra, file.read_u32());
    if (extra == 0) return {};
    VANTO_TRY(height, file.read_f32());
    VANTO_TRY(radius, file.read_f32());
    def.record.height = height;
    def.record.radius = radius;
    VANTO_TRY(bone_scales, file.read_u32());
    if (bone_scales > kMaxVehicleBoneScales) return fail(fmt::format("{}: excessive bone scales", name));
    for (std::uint32_t i = 0; i < bone_scales; ++i) {
        VANTO_CHECK(file.read_vec3());
        VANTO_CHECK(file.read_string());
    }
    VANTO_TRY(box, file.read_u32());
    if (box != 0) {
        VANTO_TRY(box_max, file.read_vec3());
        VANTO_TRY(box_min, file.read_vec3());
        def.record.box_max = box_max;
        def.record.box_min = box_min;
    }
    VANTO_TRY(tail, file.read_u32());
    if (tail == 0) return {};
    VANTO_TRY(flag, file.read_u32());
    def.record.flag = flag != 0;
    VANTO_CHECK(file.read_u32());
    VANTO_TRY(offset, file.read_vec3());
    VANTO_TRY(rotation, file.read_vec3());
    VANTO_TRY(text, file.read_string());
    def.transform.offset = array_of(offset);
    def.transform.rotation = array_of(rotation);
    def.text = std::move(text);
    return {};
}

bool ends_with_vcf(std::string_view name) {
    constexpr std::string_view kSuffix = ".vcf";
    if (name.size() < kSuffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - kSuffix.size());
    return std::equal(tail.begin(), tail.end(), kSuffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;

const rules::ItemData* known(const rules::ItemTable& items, std::uint32_t id) {
    return id == kNoItem ? nullptr : rules::find_item_data(items, id);
}

std::pair<std::uint32_t, std::uint32_t> kind_and_parts(const rules::ItemData& item) {
    return item.vehicle ? std::pair{item.vehicle->kind, item.vehicle->parts_file_index} : std::pair{0u, 0u};
}

// The record's vehicle file, read and parsed; the error text otherwise.
Result<VehicleDef> load_vehicle_file(const skin::ModelLibrary& library, std::string_view file) {
    if (!library.skin_object_folder) return fail("skinobject directory");
    // The name comes from item data: one plain file name inside the folder.
    if (!platform::is_plain_component(file)) return fail("vehicle file");
    const std::string_view parts[] = {file};
    const auto path = data::resolve_path_ignore_case(*library.skin_object_folder, parts);
    if (!path || !std::filesystem::is_regular_file(*path)) return fail("vehicle file");
    VANTO_TRY(bytes, platform::read_file(*path));
    return read_vehicle_file(std::move(bytes), file, library.keys);
}

void apply_colours(skin::SkinnedModel& model, std::uint32_t kind, const std::array<std::uint16_t, kVehicleColours>& c) {
    const auto set = [&](std::size_t slot, std::size_t which, std::uint16_t colour) {
        skin::PieceSlot& piece = model.pieces[slot];
        if (!piece.filled) return;
        piece.colours[which] = vehicle_colour(colour);
    };
    if (kind == 1) {
        for (std::size_t j = 0; j < kVehicleColours; ++j) set(1 + j / 2, j % 2, c[j]);
    } else if (kind == 2 || kind == 3) {
        for (std::size_t slot = 0; slot < skin::kPieceSlotCount; ++slot) {
            set(slot, 0, c[0]);
            set(slot, 1, c[1]);
        }
    }
}

}  // namespace vehicle_detail

Result<VehicleDef> read_vehicle_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                     const data::DataKeys& keys) {
    using namespace vehicle_detail;
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), name, keys));
    VANTO_TRY(version, file.read_u32());
    const bool scrambled = version == kScrambledVehicleVersion;
    if (!scrambled && (version < kFirstVehicleVersion || version > kLastPlainVehicleVersion))
        return fail(fmt::format("{}: unsupported vehicle version {}", name, skin::hex_version(version)));
    if (scrambled) VANTO_CHECK(data::switch_encode_type(file, data::EncodeType::Container, keys));
    VehicleDef def;
    def.record.file_name = std::string(name);
    if (scrambled) {
        VANTO_TRY(skin_name, file.read_string());
        def.record.skeleton_name = std::move(skin_name);
    }
    VANTO_CHECK(read_pieces(file, name, def.record));
    if (!scrambled) {
        VANTO_TRY(skin_name, file.read_string());
        def.record.skeleton_name = std::move(skin_name);
    }
    VANTO_CHECK(read_animations(file, name, def.record));
    VANTO_TRY(scale, file.read_f32());
    def.record.scale = scale;
    if (scrambled) VANTO_CHECK(read_scrambled_tail(file, def));
    else VANTO_CHECK(read_plain_tail(file, name, def));
    return def;
}

std::uint32_t vehicle_colour(std::uint16_t c) {
    // In single precision 31 x 8.225806 rounds to 255 (it would truncate to 254 in double).
    const auto channel = [](unsigned v) {
        return static_cast<std::uint32_t>(static_cast<float>(v) * kColourChannelScale);
    };
    const std::uint32_t r = channel((c >> 10) & 0x1Fu), g = channel((c >> 5) & 0x1Fu), b = channel(c & 0x1Fu);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void build_vehicle_model(FieldPlayer& p, skin::ModelLibrary& library, const rules::ItemTable& items) {
    using namespace vehicle_detail;
    // 1. The old vehicle goes.
    p.vehicle.reset();
    p.vehicle_seat = {};
    p.vehicle_type = 0;
    p.vehicle_variant = 0;
    p.vehicle_as_piece = 0;
    // 2.
    if (p.mounted != 1 || !p.look) return;
    // 3. The base vehicle item.
    std::uint32_t base = p.look->worn.size() > kVehicleEquipEntry ? p.look->worn[kVehicleEquipEntry].item_id : kNoItem;
    if (p.vehicle_item_override != kNoItem) base = p.vehicle_item_override;
    // 4. The chosen item: the first part's when the table knows it.
    const std::uint32_t first_part = p.vehicle_parts[0].item_id;
    const std::uint32_t chosen_id = known(items, first_part) ? first_part : base;
    const rules::ItemData* chosen = known(items, chosen_id);
    if (!chosen) return;
    // 5. and 6.
    const auto [chosen_kind, parts_index] = kind_and_parts(*chosen);
    const std::size_t class_index =
        p.look->class_flags == 0 ? 0 : std::min<std::size_t>(std::countr_zero(p.look->class_flags), 15);
    const std::string& file = chosen->wear_files[class_index];
    if (file.empty()) return;
    // 7. Not a vehicle file: a piece of the rider's own model.
    if (!ends_with_vcf(file)) {
        if (p.model) p.vehicle_as_piece = skin::load_piece(*p.model, library, file) ? 1 : 0;
        return;
    }
    // 8. The stored kind and parts index.
    const rules::ItemData* base_item = known(items, base);
    auto [kind, stored_parts] = base_item && base_item->vehicle ? kind_and_parts(*base_item)
                                                                : std::pair{chosen_kind, parts_index};
    if (p.vehicle_kind_override < kVehicleKindOverrideLimit) kind = p.vehicle_kind_override;
    // 9. and 10. The file and the model.
    const auto fail_with = [&](const std::string& error) {
        log::warn(kGameLog, "{} vehicle {}: {}", p.label, file, error);
    };
    auto def = load_vehicle_file(library, file);
    if (!def) return fail_with(def.error().full());
    auto record = std::make_shared<const skin::CharacterRecord>(std::move(def->record));
    auto model = skin::load_skinned_model(library, record, file);
    if (!model) return fail_with(model.error().full());
    // 11. The parts.
    if (chosen->no_vehicle_parts == 0) {
        for (const VehiclePart& part : p.vehicle_parts) {
            const rules::ItemData* item = known(items, part.item_id);
            if (!item || parts_index >= item->wear_files.size()) continue;
            const std::string& piece = item->wear_files[parts_index];
            if (!piece.empty()) skin::load_piece(*model, library, piece);
        }
    }
    // 12. The colours follow the chosen item's kind.
    apply_colours(*model, chosen_kind, p.vehicle_colours);
    // 13.
    p.vehicle = std::move(*model);
    p.vehicle_seat = {std::move(def->text), def->transform};
    p.vehicle_type = kind;
    p.vehicle_variant = stored_parts;
}

}  // namespace vanto::game
