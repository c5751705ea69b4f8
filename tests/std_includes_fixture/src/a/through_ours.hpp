#pragma once
// std::vector comes with our own header: no finding.
#include "a/brings_vector.hpp"

inline std::vector<int> three() { return {1, 2, 3}; }
