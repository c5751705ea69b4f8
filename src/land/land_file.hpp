#pragma once
// A map's land file (data/map/<world name>): the land's frames, the placed
// pieces and skin objects, the navigation mesh, camera animations, gates,
// placed effects, sounds, music, weather and fog. Only the container, the type
// name and the fixed header must be sound; every later section is read on its
// own and a failing one leaves a warning line and the rest of the record.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "land/camani.hpp"
#include "land/level.hpp"
#include "land/navi.hpp"
#include "land/subrec_world.hpp"
#include "land/world.hpp"
#include "platform/error.hpp"

namespace vanto::land {

// The two type names a land file may carry: a plain body, a scrambled body.
inline constexpr std::string_view kLandTypePlain = "LAND.MAN";
inline constexpr std::string_view kLandTypeScrambled = "Land.Man";
// The frames section starts this far plus the header size into the file.
inline constexpr std::uint64_t kLandFramesBase = 272;
inline constexpr std::uint32_t kLandHeaderVersionWeatherSecond = 0x101;
// Land file versions the section readers switch on.
inline constexpr std::uint32_t kLandVersionManagersAfterPieces = 0x115;
// Skin-object entry kinds of the pieces section.
inline constexpr std::uint32_t kSkinObjectKindPlain = 0x102;
inline constexpr std::uint32_t kSkinObjectKindExtended = 0x103;
// A pieces-section entry's two text fields.
inline constexpr std::uint64_t kSkinObjectTagField = 33;
inline constexpr std::uint64_t kSkinObjectNameField = 260;
// The replace-piece entries of a frames section end here at the latest.
inline constexpr std::size_t kMaxReplacePieces = 1000000;
inline constexpr std::size_t kMaxSkinObjects = 1000000;

// The key-file section and names of the body scrambling constants of land
// files and "Default_Crypt" static meshes.
inline constexpr std::string_view kLandKeySub = "land.sub";
inline constexpr std::string_view kLandKeyXor = "land.xor";

// One byte transform for both scrambled forms: b -> (b - sub) xor x.
struct LandScramble {
    std::uint8_t sub = 0;
    std::uint8_t x = 0;
};

// The constants of the key file; the error names `file_name` and says what is missing.
Result<LandScramble> land_scramble_keys(const data::DataKeys& keys, std::string_view file_name);
// Unscrambles bytes in place; `scramble_land_bytes` is its inverse, for writers.
void unscramble_land_bytes(std::span<std::uint8_t> bytes, LandScramble k);
void scramble_land_bytes(std::span<std::uint8_t> bytes, LandScramble k);

// A piece or skin object placed in a land: the file name as stored and its world matrix.
using PiecePlacement = PieceInstance;

struct LandFile {
    std::vector<FrameNode> frames;
    std::vector<PiecePlacement> replace_pieces;
    std::vector<PiecePlacement> pieces;
    std::vector<PiecePlacement> skin_objects;
    std::vector<CameraAnimation> camera_animations;
    std::vector<LandGate> gates;
    std::vector<PlacedEffect> effects;
    std::string bgm_name;
    std::vector<MapSound> sounds;
    std::vector<std::string> warnings;  // in the order the sections were read
    std::optional<NavigationMesh> navigation_mesh;
    std::optional<LandFog> fog;
    std::optional<LandWeather> weather;
    std::uint32_t version = 0;
};

// Reads a whole land file. Logs nothing: section failures come back as
// warnings in the record. Fails only for a file too short for its header, a
// type name other than the two above, a header cut short before byte 288, or a
// scrambled file while the key file lacks the [land] constants.
Result<LandFile> read_land_file(std::vector<std::uint8_t> bytes, std::string_view file_name,
                                const data::DataKeys& keys);

}  // namespace vanto::land
