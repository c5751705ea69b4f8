#pragma once
// The account panel's interface texts of the sample client's second
// language: lines of the interface text file, English<TAB>translation.
#include <string_view>

namespace vanto::sample {

std::string_view account_panel_ui_texts();

}  // namespace vanto::sample
