#pragma once
// The loading screen's pictures of the sample client: the default loading
// pictures, the sample field's own (named in its map-list entry), and the
// bands, the loading mark's sheet, the hint icon and the map-name plate, each
// at the size and cell layout the loading screen cuts it by. Our own art.
#include <filesystem>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

// The sample field's loading picture, as its map-list entry names it.
inline constexpr std::string_view kSampleFieldLoadingPicture = "loading_sample_field.tga";

// Writes the pictures under <root>/textures.
Result<void> write_sample_loading_pictures(const std::filesystem::path& root);

}  // namespace vanto::sample
