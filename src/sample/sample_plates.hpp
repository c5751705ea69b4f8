#pragma once
// The sample client's name-plate pieces: the school, party, club-mark and
// buff icon controls with their picture, and the game constants the plate
// colours read (the experience-rate table with a 0 entry, the player-kill
// grades, the default name colour and the item rank colours).
#include <filesystem>
#include <string>

#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSamplePlateSheet = "sample_plates.tga";

// The interface controls, as CONTROL elements of an interface file.
std::string sample_plate_controls();
// Lines of default.charclass.
std::string sample_plate_constants();
// textures/sample_plates.tga.
Result<void> write_sample_plate_textures(const std::filesystem::path& root);

}  // namespace vanto::sample
