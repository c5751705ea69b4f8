#include "skin/clip.hpp"

namespace vanto::skin {

math::Quat unpack_key_rotation(std::uint32_t xy, std::uint32_t zw) {
    const auto centred = [](std::uint32_t half) { return (static_cast<float>(half) - 32767.0f) / 32768.0f; };
    return {centred(xy >> 16), centred(xy & 0xFFFF), centred(zw >> 16), static_cast<float>(zw & 0xFFFF) / 65535.0f};
}

}  // namespace vanto::skin
