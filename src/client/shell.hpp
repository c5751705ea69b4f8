#pragma once
// What the shell owns because it outlives every screen, and lends to the
// screens it runs: the one clock, the network session and the game and
// interface text tables. It sits behind a pointer, so what borrowed from it
// stays valid while the client record moves. (The data keys are installed
// process-wide by the bootstrap, as the file readers below the shell read them.)
#include "data/game_text.hpp"
#include "lobby/outer_stage.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"

namespace vanto::client {

struct Shell {
    platform::Clock clock;
    net::NetSession net;
    lobby::GameTexts texts;

    lobby::StageLoan loan() { return {net, texts, clock}; }
};

}  // namespace vanto::client
