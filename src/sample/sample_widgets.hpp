#pragma once
// The sample client's pieces for the shared window and HUD pieces: the admin
// message's line-box parts and the duel images as interface controls of their
// own layout file, and the game texts the windows look up with fallbacks (the
// party labels and options, the special add-on label, the expiry date with a
// '%' template, and a Turkish overlay whose expiry date has none).
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSampleWidgetsLayoutFile = "uiwidgetcfg.xml";
// The expiry date template of the sample texts.
inline constexpr std::string_view kSampleExpireDate = "20%02d-%02d-%02d %02d:%02d";

// Runs after the interface list and the game-text files are written: adds its
// layout file to the list and its texts to gameintext.xml.
Result<void> write_sample_widgets(const std::filesystem::path& root);

}  // namespace vanto::sample
