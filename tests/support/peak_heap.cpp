#include "support/peak_heap.hpp"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator interface (its header does not come with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace vanto::test {
namespace peak_heap_detail {

// Bytes allocated less bytes freed since the hooks went in; blocks from before
// then make it dip below zero when they are freed, which only lowers the start.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

#if defined(__SANITIZE_ADDRESS__)
void on_malloc(const volatile void*, std::size_t size) {
    const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void on_free(const volatile void* p) {
    if (p) live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}
bool install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    return installed;
}
#else
bool install() { return false; }
#endif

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
