#pragma once
// The address sanitizer's allocator hooks, for helpers that watch every block
// the program allocates or frees. Without the sanitizer nothing is installed.
#include <cstddef>

namespace vanto::test {

using MallocHook = void (*)(const volatile void* block, std::size_t size);
using FreeHook = void (*)(const volatile void* block);

// Installs one pair of hooks, called on every thread; false when this build
// has no sanitizer (or it refuses more hooks).
bool install_allocator_hooks(MallocHook on_malloc, FreeHook on_free);
// The size a live block was allocated with; only called from within a hook.
std::size_t allocated_size(const volatile void* block);

}  // namespace vanto::test
