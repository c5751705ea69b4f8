#pragma once
// The --screenshot road until the developer preview exists: the client is
// bootstrapped, the outer screens run a few frames, and the current outer
// page is drawn headless with the interface pass and written as a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "client/launch_options.hpp"
#include "platform/error.hpp"

namespace vanto::client {

// Frames the outer screens run before the picture, so page changes settle.
inline constexpr int kPreviewWarmUpFrames = 3;

// Renders and writes the picture; the error carries its causes.
Result<void> render_outer_screenshot(const LaunchOptions& options, const std::filesystem::path& path);

}  // namespace vanto::client
