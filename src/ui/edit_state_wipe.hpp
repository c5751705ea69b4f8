#pragma once
// The typing buffer's release for a secret (a PIN): kept apart from
// edit_state.hpp so that the few callers that type secrets include it.
#include "ui/edit_state.hpp"

namespace vanto::ui {

// As edit_state_clear, but the whole storage of the characters and of the
// composition is overwritten before it is released.
void edit_state_wipe(EditState& edit);

}  // namespace vanto::ui
