#pragma once
// The GM tools' public face for the other in-game features: the GM tool
// window's record (its open flag and the two display flags of "/dsp") offered
// as the GmTools service, and the account levels that choose what the
// interface offers. The levels decide nothing on their own: the server checks
// every GM request it receives.
#include <cstdint>

namespace vanto::gm {

// From this level the GM commands are offered; from kMasterUserLevel also
// "/item", "/slotbegin" and the item summon.
inline constexpr std::uint32_t kGmUserLevel = 20;
inline constexpr std::uint32_t kMasterUserLevel = 30;

// The GM tool window's record; the window itself completes it.
struct GmWindowState {
    bool window_open = false;
    // Toggled and cleared only by "/dsp".
    std::uint8_t console_flag = 0;
    std::uint8_t fps_flag = 0;
};

// Offered by the GM feature on the stage's services.
class GmTools {
public:
    virtual ~GmTools() = default;
    virtual GmWindowState& window_state() = 0;
    virtual const GmWindowState& window_state() const = 0;
};

}  // namespace vanto::gm
