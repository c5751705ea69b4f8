#include "land/maps_list.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "data/fsys.hpp"
#include "platform/log.hpp"

namespace vanto::land {

namespace {

constexpr std::string_view kLandTarget = "VantoClient::land";
constexpr std::size_t kOptionBytes = 10;

Result<bool> read_flag_byte(data::SerialFile& f) {
    auto b = f.read_bytes(1);
    if (!b) return std::unexpected(std::move(b.error()));
    return (*b)[0] != 0;
}

// One record, whatever its in-use byte says; the caller drops unused ones.
Result<MapEntry> read_record(data::SerialFile& f) {
    auto version = f.read_u32();
    if (!version) return std::unexpected(std::move(version.error()));
    const std::size_t flag_bytes = map_record_flag_bytes(*version);
    if (flag_bytes == 0) return fail(fmt::format("SMAPNODE_DATA version 0x{:x}", *version));

    MapEntry e;
    VANTO_TRY(in_use, read_flag_byte(f));
    e.in_use = in_use;
    VANTO_TRY(level, f.read_string());
    e.level_file = std::move(level);
    VANTO_TRY(id, f.read_native_id());
    e.id = id;
    VANTO_TRY(extra, f.read_u32());
    e.extra_value = extra;
    VANTO_TRY(peace, read_flag_byte(f));
    e.peace_zone = peace;
    VANTO_TRY(options, f.read_bytes(kOptionBytes));
    e.option_1 = options[1] != 0;
    e.option_2 = options[2] != 0;
    e.pets_allowed = options[6] != 0;
    e.mounts_allowed = options[8] != 0;
    e.option_9 = options[9] != 0;
    VANTO_TRY(name, f.read_string());
    e.map_name = std::move(name);
    VANTO_TRY(bgm, f.read_string());
    e.bgm_name = std::move(bgm);
    VANTO_TRY(image, f.read_string());
    e.loading_image = std::move(image);
    VANTO_TRY(flags, f.read_bytes(flag_bytes));

    const std::uint32_t v = *version;
    e.instance_map = flags[0] != 0;
    e.destiny_box_drop_allowed = flags[1] != 0;
    e.rule_4 = (v == 0x103 || v >= 0x200) && flags[4] != 0;
    e.personal_store_allowed = v >= 0x200 ? flags[8] != 0 : true;
    if (v >= 0x201) {
        e.rule_10 = flags[10] != 0;
        e.rule_11 = flags[11] != 0;
        e.rule_12 = flags[12] != 0;
        e.rule_13 = flags[13] != 0;
    }
    e.rule_14 = v >= 0x202 && flags[14] != 0;
    e.hp_potions_forbidden = v >= 0x203 && flags[15] != 0;
    return e;
}

}  // namespace

std::string format_map_id(MapId id) { return fmt::format("{}/{}", id.main(), id.sub()); }

std::size_t map_record_flag_bytes(std::uint32_t record_version) {
    switch (record_version) {
        case 0x100: return 2;
        case 0x101: return 3;
        case 0x102: return 4;
        case 0x103: return 5;
        case 0x200: return 10;
        case 0x201: return 14;
        case 0x202: return 15;
        case 0x203: return 16;
        default: return 0;
    }
}

data::EncodeType maps_list_encode_type(std::uint32_t file_version) {
    if (file_version >= kMapsListScrambledVersion) return data::EncodeType::Mapslist;
    if (file_version >= kMapsListOldScrambledVersion) return data::EncodeType::Old;
    return data::EncodeType::None;
}

Result<MapList> parse_maps_list(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), kMapsListFileName, keys));
    const data::EncodeType type = maps_list_encode_type(file.version);
    if (type != data::EncodeType::None) data::switch_encode_type(file, type);

    VANTO_TRY(count, file.read_u32());
    MapList list;
    // Each record takes at least 44 bytes, so the count cannot ask for more room than
    // the file could fill.
    constexpr std::uint64_t kLeastRecordSize = 4 + 1 + 4 + 4 + 4 + 1 + kOptionBytes + 4 + 4 + 4 + 2;
    list.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, file.remaining() / kLeastRecordSize)));
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(entry, read_record(file));
        if (!entry.in_use) continue;
        const MapId id = entry.id;
        list.insert_or_assign(id, std::move(entry));
    }
    return list;
}

MapList load_maps_list(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), kMapsListFileName});
    if (!bytes) {
        log::warn(kLandTarget, "{} not found", kMapsListFileName);
        return {};
    }
    auto list = parse_maps_list(std::move(*bytes), keys);
    if (!list) {
        log::warn(kLandTarget, "{}: {}", kMapsListFileName, list.error().full());
        return {};
    }
    log::info(kLandTarget, "{}: {} maps", kMapsListFileName, list->size());
    return std::move(*list);
}

const MapEntry* find_map_entry(const MapList& list, MapId id) {
    if (auto it = list.find(id); it != list.end()) return &it->second;
    auto base = list.find(MapId::from_parts(id.main(), 0));
    if (base != list.end() && base->second.instance_map) return &base->second;
    return nullptr;
}

}  // namespace vanto::land
