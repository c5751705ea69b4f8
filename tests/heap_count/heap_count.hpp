// Heap-call counting for the benchmarks and the heap guard tests. Linking it
// replaces every allocation function the process can reach (all operator new
// forms, malloc, calloc, realloc and the aligned C forms), and each call is
// filed under the thread that made it (the main thread or any other) and under
// who asked: the GPU driver's own libraries or everything else (our code, the
// C++ runtime, the other libraries we call).
//
// Under AddressSanitizer the C forms stay the sanitizer's: they are counted
// through its allocation hook instead, without telling who asked (filed as
// our own), and the operator new forms forward to its malloc. So a sanitizer
// build counts the same calls, and still finds what it finds.
#pragma once

#include <cstdint>

namespace vanto::heap_count {

struct HeapCalls {
    std::uint64_t main_own = 0;      // main thread, outside the driver
    std::uint64_t main_driver = 0;   // main thread, asked for by the driver
    std::uint64_t other_own = 0;     // other threads, outside the driver
    std::uint64_t other_driver = 0;  // other threads, asked for by the driver
    std::uint64_t frees = 0;         // every thread, every release form

    std::uint64_t own() const { return main_own + other_own; }
    std::uint64_t driver() const { return main_driver + other_driver; }
    std::uint64_t total() const { return own() + driver(); }
};

HeapCalls operator-(const HeapCalls& a, const HeapCalls& b);

// The counters as they stand now.
HeapCalls heap_calls();

// Whether the C allocation forms (malloc and friends) are filed by who asked
// in this build; false under AddressSanitizer, where they are all our own.
bool counts_c_allocations();

// Notes the address ranges of the GPU driver's libraries loaded so far (Mesa,
// LLVM, libGL/EGL and their dispatchers), so calls made from their code are
// filed as the driver's. Call it after the GPU device exists; the driver's
// libraries are loaded lazily. Returns how many libraries were noted.
int note_driver_libraries();

// Counts heap calls between construction and `stop()`.
class HeapCallScope {
public:
    HeapCallScope() : start_(heap_calls()) {}
    HeapCalls stop() const { return heap_calls() - start_; }

private:
    HeapCalls start_;
};

// While on, the main thread's own heap calls are recorded with their call
// stacks (the first kHeapTraceEntries of them); `print_heap_trace` writes the
// raw return addresses to stderr, for `addr2line -f -C -e <program>`. For
// finding where a frame allocates, not for measuring.
inline constexpr int kHeapTraceEntries = 256;
void trace_heap_calls(bool on);
void print_heap_trace();
// How many calls the last trace recorded (at most kHeapTraceEntries).
int heap_trace_count();

// While on, the bytes of the heap blocks made since it was turned on are
// counted (each block's usable size, every thread, every form), with the
// most they came to: how far a road grows the heap. Turning it on or off
// starts both at 0.
void count_heap_bytes(bool on);
std::int64_t heap_bytes_live();
std::int64_t heap_bytes_peak();

}  // namespace vanto::heap_count
