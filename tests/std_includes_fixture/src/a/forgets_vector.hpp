#pragma once
#include <string>

// The library's <string> may well bring std::vector along; the header may not count on it.
inline std::string name() { return "x"; }
inline std::vector<int> two() { return {1, 2}; }
