#pragma once
#include "a/ring.hpp"
#include "a/slot.hpp"

// Starts from ring.hpp's parsed file and includes slot.hpp itself: passes.
namespace fixture {
struct Queue {
  Ring ring;
  Slot head;
};
}  // namespace fixture
