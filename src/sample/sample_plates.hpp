#pragma once
// The sample client's name-plate pieces: the school, party, club-mark and
// buff icon controls on the shared icon sheet, and the game constants the plate
// colours read (the experience-rate table with a 0 entry, the player-kill
// grades, the default name colour and the item rank colours).
#include <string>

namespace vanto::sample {

// The interface controls, as CONTROL elements of an interface file.
std::string sample_plate_controls();
// Lines of default.charclass.
std::string sample_plate_constants();

}  // namespace vanto::sample
