#pragma once
// What the shell owns because it outlives every screen, and lends to the
// screens it runs: the one clock. It sits behind a pointer, so what borrowed
// from it stays valid while the client record moves.
#include "platform/clock.hpp"

namespace vanto::client {

struct Shell {
    platform::Clock clock;
};

}  // namespace vanto::client
