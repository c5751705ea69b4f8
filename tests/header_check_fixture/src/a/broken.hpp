#pragma once
#include "a/ring.hpp"

namespace fixture {
inline int broken() { return undeclared_name; }
}  // namespace fixture
