#pragma once
// The bytes the program holds on the heap right now, for tests that bound the
// memory a hostile input can make the program keep. Under the address
// sanitizer its allocator's own count, else the C library's (mallinfo2).
#include <algorithm>
#include <cstddef>

namespace vanto::test {

std::size_t heap_in_use();

// The highest heap use seen by `note` since construction, above the use then.
class HeapGrowth {
public:
    HeapGrowth() : base_(heap_in_use()), peak_(base_) {}
    void note() { peak_ = std::max(peak_, heap_in_use()); }
    std::size_t peak_growth() const { return peak_ - base_; }

private:
    std::size_t base_;
    std::size_t peak_;
};

}  // namespace vanto::test
