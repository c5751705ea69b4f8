#pragma once
// What a fixture says when the feature it works through is not on this game
// stage: one warning line naming the fixture and the owner; the fixture then
// does nothing.
#include <string_view>

namespace vanto::preview {

void log_missing_owner(std::string_view fixture, std::string_view owner);

// The variable's raw value (also one that is not valid UTF-8), for the
// fixtures that count the variable's presence alone.
bool variable_present(std::string_view name);

}  // namespace vanto::preview
