#pragma once
// VANTO_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, whichever
// compiler made it: g++ says so with __SANITIZE_ADDRESS__, clang only through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VANTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VANTO_ADDRESS_SANITIZER
#define VANTO_ADDRESS_SANITIZER 0
#endif

#if VANTO_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace vanto::test {

// Mesa's software driver keeps a few bytes of every window context it made
// past the context's end, and the driver is unloaded before the leak checker
// looks, so no suppression can name it: they are not ours to free. Hold one
// of these while a window's context is made.
struct WindowDriverAllocationsIgnored {
#if VANTO_ADDRESS_SANITIZER
    WindowDriverAllocationsIgnored() { __lsan_disable(); }
    ~WindowDriverAllocationsIgnored() { __lsan_enable(); }
    WindowDriverAllocationsIgnored(const WindowDriverAllocationsIgnored&) = delete;
    WindowDriverAllocationsIgnored& operator=(const WindowDriverAllocationsIgnored&) = delete;
#endif
};

}  // namespace vanto::test
