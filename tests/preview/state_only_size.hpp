#pragma once

namespace vanto::test {

// The size of a preview run whose checks read only the game state and the
// printed lines, never a pixel, a place on the screen nor the interface's
// layout: the same 4:3 view as 640x480 (the same camera, the same creatures
// in sight) at a sixteenth of the pixels, which the software renderer's
// time follows.
inline constexpr const char* kStateOnlySize = "160x120";

}  // namespace vanto::test
