#pragma once
// What the skill and status visuals keep between frames (filled by their own module).
namespace vanto::skill {

struct VisualState {};

}  // namespace vanto::skill
