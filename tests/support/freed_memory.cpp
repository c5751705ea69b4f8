#include "support/freed_memory.hpp"

#include <atomic>
#include <cstring>
#include <mutex>

#include "support/allocator_hooks.hpp"

namespace vanto::test {
namespace freed_memory_detail {

std::atomic<bool> scanning{false};
std::atomic<int> hits{0};
std::vector<std::string> patterns;  // set before scanning starts, read by the hook only

void on_malloc(const volatile void*, std::size_t) {}
void on_free(const volatile void* p) {
    if (!p || !scanning.load()) return;
    const void* block = const_cast<const void*>(p);
    const std::string_view bytes(static_cast<const char*>(block), allocated_size(block));
    for (const std::string& pattern : patterns)
        if (bytes.find(pattern) != std::string_view::npos) {
            ++hits;
            return;
        }
}
bool install() {
    static const bool installed = install_allocator_hooks(on_malloc, on_free);
    return installed;
}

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
