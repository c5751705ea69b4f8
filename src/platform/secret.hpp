#pragma once
// Passwords, PINs, keys and session keys must not outlive their use in memory
// that is handed back to the allocator.
#include <cstdint>
#include <span>
#include <string>

namespace vanto::platform {

// Overwrites memory that held a secret, in a way the optimiser keeps.
void wipe(std::span<std::uint8_t> bytes);
// Overwrites the whole of the string's storage (not only its current length,
// which may be shorter than what an earlier value filled) and empties it.
void wipe(std::string& text);

}  // namespace vanto::platform
