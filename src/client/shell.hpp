#pragma once
// What the shell owns because it outlives every screen, and lends to the
// screens it runs: the one clock, the data keys, the network session and the
// game and interface text tables. It sits behind a pointer, so what borrowed
// from it (a file reader keeps the keys it was opened with) stays valid while
// the client record moves.
#include <utility>

#include "data/game_text.hpp"
#include "data/keys.hpp"
#include "lobby/outer_stage.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"
#include "render/mtf.hpp"

namespace vanto::client {

struct Shell {
    platform::Clock clock;
    // The client root's key file, read once at start-up; every reader of an
    // enciphered or scrambled file is handed these.
    data::DataKeys keys;
    // The scrambled-texture constants, worked out once from `keys`.
    render::MtfKeys texture_keys;
    net::NetSession net;
    lobby::GameTexts texts;

    lobby::StageLoan loan() { return {net, texts, clock}; }
    void hold_keys(data::DataKeys read) {
        keys = std::move(read);
        texture_keys = render::mtf_keys_from(keys);
    }
};

}  // namespace vanto::client
