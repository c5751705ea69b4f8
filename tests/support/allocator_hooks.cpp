#include "support/allocator_hooks.hpp"
#include "support/address_sanitizer.hpp"

#if VANTO_ADDRESS_SANITIZER
// The address sanitizer's allocator interface (its header does not come with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace vanto::test {

#if VANTO_ADDRESS_SANITIZER
bool install_allocator_hooks(MallocHook on_malloc, FreeHook on_free) {
    return __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
}
std::size_t allocated_size(const volatile void* block) { return __sanitizer_get_allocated_size(block); }
#else
bool install_allocator_hooks(MallocHook, FreeHook) { return false; }
std::size_t allocated_size(const volatile void*) { return 0; }
#endif

}  // namespace vanto::test
