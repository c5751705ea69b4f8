#include "support/peak_heap.hpp"

#include <atomic>

#include "support/allocator_hooks.hpp"

namespace vanto::test {
namespace peak_heap_detail {

// Bytes allocated less bytes freed since the hooks went in; blocks from before
// then make it dip below zero when they are freed, which only lowers the start.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void on_malloc(const volatile void*, std::size_t size) {
    const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void on_free(const volatile void* p) {
    if (p) live.fetch_sub(static_cast<long long>(allocated_size(p)));
}
bool install() {
    static const bool installed = install_allocator_hooks(on_malloc, on_free);
    return installed;
}

}  // namespace peak_heap_detail

bool PeakHeapScope::available() { return peak_heap_detail::install(); }

PeakHeapScope::PeakHeapScope() {
    peak_heap_detail::install();
    start_ = peak_heap_detail::live.load();
    peak_heap_detail::peak.store(start_);
}

std::size_t PeakHeapScope::peak_growth() const {
    const long long grown = peak_heap_detail::peak.load() - start_;
    return grown > 0 ? static_cast<std::size_t>(grown) : 0;
}

}  // namespace vanto::test
