#pragma once
// What the sample client gives the touch layout's character creation page:
// the texts of its extra table (names and step titles) and the
// school emblems it looks up by their own names.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

using SampleTextRows = std::vector<std::pair<std::string_view, std::vector<std::string_view>>>;

// Rows of the extra text table.
SampleTextRows creation_extra_texts();
// The school emblems, lit and dim, by control id, with the icon cell of
// school 0 given (schools follow in order).
std::vector<std::pair<std::string, int>> creation_school_emblems(int first_school_cell);

}  // namespace vanto::sample
