#pragma once
#include <vector>

namespace fixture {
struct Ring {
  std::vector<int> slots;
};
}  // namespace fixture
