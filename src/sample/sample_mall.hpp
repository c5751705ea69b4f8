#pragma once
// The sample client's item mall texts: the window's title, categories,
// currency names, buttons and result texts (the take answer for an entry
// no longer in the bank left out, so the built-in one shows).
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> mall_in_texts();

}  // namespace vanto::sample
