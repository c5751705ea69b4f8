#pragma once
// Vehicles: the model a mounted player rides, built from the vehicle item it
// wears (or the one the server names), the vehicle parts and colours the
// server sent and a vehicle file (.vcf) of the client's skin-object folder. A
// vehicle item whose wear file is no vehicle file is worn as a piece of the
// rider's own model instead.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/items.hpp"
#include "skin/abl.hpp"
#include "skin/library.hpp"
#include "skin/model_file_records.hpp"

namespace vanto::game {

struct FieldPlayer;

// Vehicle file versions read: 0x100 to 0x103 plain, 0x200 scrambled after
// its version field.
inline constexpr std::uint32_t kFirstVehicleVersion = 0x100;
inline constexpr std::uint32_t kLastPlainVehicleVersion = 0x103;
inline constexpr std::uint32_t kScrambledVehicleVersion = 0x200;
inline constexpr std::uint32_t kMaxVehiclePieces = 256;
inline constexpr std::uint32_t kMaxVehicleAnimations = 4096;
inline constexpr std::uint32_t kMaxVehicleBoneScales = 4096;
// Equipment entry of the look that holds the vehicle item.
inline constexpr std::size_t kVehicleEquipEntry = 13;
// 255 / 31 in single precision: a 5-bit colour channel to 8 bits.
inline constexpr float kColourChannelScale = 8.225806f;
// Vehicle kind overrides from this value on are ignored.
inline constexpr std::uint32_t kVehicleKindOverrideLimit = 4;

// What a vehicle file describes: the model's record (file name, skin name,
// the 26 piece files, the animations, scale, height, radius, box and flag),
// the seat text and the seat transform.
struct VehicleDef {
    skin::CharacterRecord record;
    std::string text;
    skin::Placement transform;
};

// Reads a whole vehicle file; `name` is the wear file name as the item
// stores it and prefixes every message.
Result<VehicleDef> read_vehicle_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                     const data::DataKeys& keys);

// An X1R5G5B5 colour as 0xFFRRGGBB (bit 15 ignored).
std::uint32_t vehicle_colour(std::uint16_t x1r5g5b5);

// Replaces the record's vehicle model (and its seat, kind and parts index)
// and its vehicle-as-piece flag from its look, mounted flag, vehicle item
// override, parts and colours. Failures are logged and leave no vehicle.
void build_vehicle_model(FieldPlayer& record, skin::ModelLibrary& library, const rules::ItemTable& items);

}  // namespace vanto::game
