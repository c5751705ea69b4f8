#pragma once
// Frames nobody sees. A picture drawn without a window is looked at once, at
// its end; the frames that lead to it move the program on (its clock, its
// screens, the loads their draws ask for), but their pixels never leave the
// device, and a software rasteriser spends most of such a run on them.
#include <memory>

namespace vanto::platform::gpu {

class Device;
namespace detail {
struct DeviceObj;
}

// While one is held, the device's render passes rasterise nothing: every
// command is recorded and checked as before, and the uploads, copies, clears,
// resolves and dispatches run, but the draw calls are dropped once checked.
// The frame that is looked at is drawn with none held.
class UnseenDraws {
public:
    explicit UnseenDraws(const Device& device);
    ~UnseenDraws();
    UnseenDraws(const UnseenDraws&) = delete;
    UnseenDraws& operator=(const UnseenDraws&) = delete;

private:
    std::shared_ptr<detail::DeviceObj> dev_;
    bool was_ = false;
};

}  // namespace vanto::platform::gpu
