#pragma once
// The waiting box: what it waits for, its text and the seconds left.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vanto::lobby {

// The wait kind of the delete countdown; 0 = no waiting box.
inline constexpr std::int32_t kDeleteCountdownKind = 101;

struct WaitBox {
    std::size_t page = 0, text_box = 0;
    std::int32_t kind = 0;  // 0 none, kDeleteCountdownKind the delete countdown
    float time_left = 0.0f;
    std::string text;
};

}  // namespace vanto::lobby
