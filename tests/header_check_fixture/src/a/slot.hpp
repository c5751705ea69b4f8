#pragma once

namespace fixture {
struct Slot {
  int index = 0;
};
}  // namespace fixture
