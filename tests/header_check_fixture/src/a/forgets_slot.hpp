#pragma once
#include "a/ring.hpp"

// Uses Slot, which neither it nor ring.hpp includes: must fail. Starting from
// ring.hpp's parsed file gives it nothing that ring.hpp does not include.
namespace fixture {
struct Stack {
  Ring ring;
  Slot top;
};
}  // namespace fixture
