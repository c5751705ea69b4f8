#pragma once
// Zavidid's Box's step: the tick every frame, then, while the window is
// open, Escape, the wheel, the list's drag and the clicks turned into state
// changes and requests. A click acts on the release, only when the press fell
// on the same control (and the same result or row) and did not become a drag.
#include <cstdint>

#include "pandora/pandora_replies.hpp"
#include "pandora/pandora_state.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::pandora {

// A press in the list that travels further than this scrolls it.
inline constexpr float kDragSlack = 6.0f;

struct PandoraInputEnv {
    net::NetSession& session;
    const PandoraNotices& notices;
    bool touch = false;
};

// Returns whether the window took the pointer this frame. `input` holds the
// pointer (its position and left button), the wheel and the keys.
bool update_pandora_window(PandoraState& s, const PandoraInputEnv& env, const ui::FrameInput& input,
                           std::uint32_t width, std::uint32_t height, float dt);

}  // namespace vanto::pandora
