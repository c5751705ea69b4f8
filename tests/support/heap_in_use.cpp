#include "support/heap_in_use.hpp"
#include "support/address_sanitizer.hpp"

#include <malloc.h>

#if VANTO_ADDRESS_SANITIZER
// The address sanitizer's allocator interface (its header does not come with g++).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vanto::test {

std::size_t heap_in_use() {
#if VANTO_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace vanto::test
