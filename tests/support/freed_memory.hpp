#pragma once
// Watches the blocks the program frees for a secret's bytes: a password that
// is still in a block when it goes back to the allocator can turn up in later
// allocations. Needs the address sanitizer's allocator hooks; without them
// `available()` is false and tests skip.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::test {

class FreedMemoryScan {
public:
    static bool available();
    // Starts counting freed blocks that hold any of the byte patterns. The
    // caller's own copies of the patterns must outlive the scan (declare them
    // before it), or their release would count.
    explicit FreedMemoryScan(const std::vector<std::string>& patterns);
    ~FreedMemoryScan();
    FreedMemoryScan(const FreedMemoryScan&) = delete;
    FreedMemoryScan& operator=(const FreedMemoryScan&) = delete;
    // Freed blocks that held a pattern since the start.
    int hits() const;
};

// A text's bytes as UTF-32 code units, the form typed characters are kept in.
std::string utf32_bytes(std::u32string_view text);

}  // namespace vanto::test
