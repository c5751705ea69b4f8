#pragma once
// Measures how far the heap grows while a piece of code runs: every block the
// program allocates or frees, on any thread and through any allocation form
// (operator new, malloc from a C library), through the address sanitizer's
// allocator hooks. Without the sanitizer `available()` is false and tests skip.
#include <cstddef>

namespace vanto::test {

class PeakHeapScope {
public:
    static bool available();
    // Starts measuring from the heap as it stands now.
    PeakHeapScope();
    PeakHeapScope(const PeakHeapScope&) = delete;
    PeakHeapScope& operator=(const PeakHeapScope&) = delete;
    // The most the live heap stood above its size at the start, in bytes.
    std::size_t peak_growth() const;

private:
    long long start_ = 0;
};

}  // namespace vanto::test
