#pragma once
// The sample client's party window and party display: their images as
// interface controls of their own layout file (most without a rectangle, so
// the built-in places hold; one of width and height 0, one with only a
// height), the button background with its border sizes, and the window's
// texts, with a Turkish no-party text that is not plain ASCII.
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

inline constexpr std::string_view kSamplePartyLayoutFile = "uipartycfg.xml";

// Runs after write_sample_widgets: adds its layout file to the list and its
// texts to gameintext.xml and to the Turkish overlay.
Result<void> write_sample_party(const std::filesystem::path& root);

}  // namespace vanto::sample
