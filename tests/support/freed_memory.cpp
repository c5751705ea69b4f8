#include "support/freed_memory.hpp"

#include <atomic>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocator interface (its header does not come with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace vanto::test {
namespace freed_memory_detail {

std::atomic<bool> scanning{false};
std::atomic<int> hits{0};
std::vector<std::string> patterns;  // set before scanning starts, read by the hook only

#if defined(__SANITIZE_ADDRESS__)
void on_malloc(const volatile void*, std::size_t) {}
void on_free(const volatile void* p) {
    if (!p || !scanning.load()) return;
    const void* block = const_cast<const void*>(p);
    const std::string_view bytes(static_cast<const char*>(block), __sanitizer_get_allocated_size(block));
    for (const std::string& pattern : patterns)
        if (bytes.find(pattern) != std::string_view::npos) {
            ++hits;
            return;
        }
}
bool install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
    return installed;
}
#else
bool install() { return false; }
#endif

}  // namespace freed_memory_detail

bool FreedMemoryScan::available() { return freed_memory_detail::install(); }

FreedMemoryScan::FreedMemoryScan(const std::vector<std::string>& patterns) {
    freed_memory_detail::scanning = false;
    freed_memory_detail::patterns = patterns;
    freed_memory_detail::hits = 0;
    if (freed_memory_detail::install()) freed_memory_detail::scanning = true;
}

FreedMemoryScan::~FreedMemoryScan() { freed_memory_detail::scanning = false; }

int FreedMemoryScan::hits() const { return freed_memory_detail::hits.load(); }

std::string utf32_bytes(std::u32string_view text) {
    std::string out(text.size() * sizeof(char32_t), '\0');
    std::memcpy(out.data(), text.data(), out.size());
    return out;
}

}  // namespace vanto::test
