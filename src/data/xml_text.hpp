#pragma once
// The game's XML text files are hand-edited: stray '&' and comments that never
// close are common. They are mended before parsing so one slip does not lose
// a whole file of texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace vanto::data {

// How far past an '&' the ';' of an entity reference may stand.
inline constexpr std::size_t kMaxEntityReferenceLength = 11;

// Removes every comment ("<!--" to the next "-->", or to the end when it never
// closes) and turns every '&' that does not start an entity reference into
// "&amp;". Never fails.
std::string sanitize_xml_text(std::string_view text);

}  // namespace vanto::data
