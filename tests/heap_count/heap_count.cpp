// The counting allocation functions behind heap_count.hpp. They forward to
// the C library's own allocator (the sanitizer's under AddressSanitizer), so
// memory from any of them may be released through any release form, as
// without them.
#include "heap_count.hpp"
#include "support/address_sanitizer.hpp"

#include <execinfo.h>
#include <link.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>

#if VANTO_ADDRESS_SANITIZER
#define VANTO_COUNT_C_ALLOCATIONS 0
#else
#define VANTO_COUNT_C_ALLOCATIONS 1
#endif

#if !VANTO_COUNT_C_ALLOCATIONS
// The sanitizer's own allocation hooks: called for every allocation and
// release its allocator serves, whatever form asked.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

#if VANTO_COUNT_C_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t);
void __libc_free(void*);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
}
#endif

namespace {

// Code ranges of the driver's libraries; a driver maps a handful of objects,
// this leaves room for split code segments.
constexpr int kMaxDriverRanges = 64;

struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

CodeRange g_driver_ranges[kMaxDriverRanges];
std::atomic<int> g_driver_range_count{0};

struct alignas(64) Counter {
    std::atomic<std::uint64_t> n{0};
};

Counter g_main_own, g_main_driver, g_other_own, g_other_driver, g_frees;

// Set on the main thread before main() runs; every other thread keeps false.
__thread bool t_main_thread __attribute__((tls_model("initial-exec"))) = false;

// Under the sanitizer: set while an operator new form or a release forwards
// to the sanitizer, whose hook must not count the same call again. Volatile:
// the compiler takes malloc and free for functions that read no memory of
// ours, and would drop the store around them (every new was counted twice).
__thread volatile bool t_forwarding __attribute__((tls_model("initial-exec"))) = false;

void count_allocation(const void* return_address);
void count_free(const void* p);

// The bytes of the blocks live now and the most they came to since the last
// reset, taken only while on (a block's usable size, at its allocation and
// at its release).
std::atomic<bool> g_count_bytes{false};
std::atomic<std::int64_t> g_live_bytes{0}, g_peak_bytes{0};

std::size_t usable_size(const void* p) {
#if VANTO_COUNT_C_ALLOCATIONS
    return malloc_usable_size(const_cast<void*>(p));
#else
    return __sanitizer_get_allocated_size(p);
#endif
}

void add_bytes(std::int64_t n) {
    const std::int64_t live = g_live_bytes.fetch_add(n, std::memory_order_relaxed) + n;
    std::int64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void* count_bytes_of(void* p) {
    if (p && g_count_bytes.load(std::memory_order_relaxed)) [[unlikely]]
        add_bytes(static_cast<std::int64_t>(usable_size(p)));
    return p;
}

void uncount_bytes_of(const void* p) {
    if (p && g_count_bytes.load(std::memory_order_relaxed)) [[unlikely]]
        g_live_bytes.fetch_sub(static_cast<std::int64_t>(usable_size(p)), std::memory_order_relaxed);
}

#if !VANTO_COUNT_C_ALLOCATIONS
void sanitizer_malloc_hook(const volatile void* p, std::size_t) {
    if (t_forwarding) return;
    count_allocation(nullptr);
    count_bytes_of(const_cast<void*>(p));
}
void sanitizer_free_hook(const volatile void* p) {
    if (t_forwarding) return;
    count_free(const_cast<const void*>(p));
    uncount_bytes_of(const_cast<const void*>(p));
}
#endif

__attribute__((constructor(101))) void mark_main_thread() {
    t_main_thread = true;
#if !VANTO_COUNT_C_ALLOCATIONS
    __sanitizer_install_malloc_and_free_hooks(sanitizer_malloc_hook, sanitizer_free_hook);
#endif
}

bool from_driver(const void* return_address) {
    const auto at = reinterpret_cast<std::uintptr_t>(return_address);
    const int n = g_driver_range_count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
        if (at >= g_driver_ranges[i].begin && at < g_driver_ranges[i].end) return true;
    return false;
}

constexpr int kTraceDepth = 12;
std::atomic<bool> g_tracing{false};
void* g_trace[vanto::heap_count::kHeapTraceEntries][kTraceDepth];
int g_trace_depth[vanto::heap_count::kHeapTraceEntries];
int g_trace_count = 0;
__thread bool t_in_trace __attribute__((tls_model("initial-exec"))) = false;

void record_trace() {
    if (t_in_trace || g_trace_count >= vanto::heap_count::kHeapTraceEntries) return;
    t_in_trace = true;
    g_trace_depth[g_trace_count] = backtrace(g_trace[g_trace_count], kTraceDepth);
    ++g_trace_count;
    t_in_trace = false;
}

void count_allocation(const void* return_address) {
    const bool driver = from_driver(return_address);
    Counter& c = t_main_thread ? (driver ? g_main_driver : g_main_own) : (driver ? g_other_driver : g_other_own);
    c.n.fetch_add(1, std::memory_order_relaxed);
    if (t_main_thread && !driver && g_tracing.load(std::memory_order_relaxed)) [[unlikely]]
        record_trace();
}

void count_free(const void* p) {
    if (p) g_frees.n.fetch_add(1, std::memory_order_relaxed);
}

// Marks a call forwarded to the sanitizer's allocator, for its hook.
struct Forwarding {
    Forwarding() { t_forwarding = true; }
    ~Forwarding() { t_forwarding = false; }
};

void* raw_malloc(std::size_t n) {
#if VANTO_COUNT_C_ALLOCATIONS
    return __libc_malloc(n);
#else
    const Forwarding f;
    return std::malloc(n);
#endif
}

void* raw_aligned(std::size_t align, std::size_t n) {
#if VANTO_COUNT_C_ALLOCATIONS
    return __libc_memalign(align, n);
#else
    const Forwarding f;
    void* p = nullptr;
    return posix_memalign(&p, align, n) == 0 ? p : nullptr;
#endif
}

void raw_free(void* p) {
#if VANTO_COUNT_C_ALLOCATIONS
    __libc_free(p);
#else
    const Forwarding f;
    std::free(p);
#endif
}

void* new_or_throw(std::size_t n, const void* ret) {
    count_allocation(ret);
    if (void* p = raw_malloc(n ? n : 1)) return count_bytes_of(p);
    throw std::bad_alloc();
}

void* new_aligned_or_throw(std::size_t n, std::align_val_t a, const void* ret) {
    count_allocation(ret);
    if (void* p = raw_aligned(static_cast<std::size_t>(a), n ? n : 1)) return count_bytes_of(p);
    throw std::bad_alloc();
}

void* new_nothrow(std::size_t n, const void* ret) noexcept {
    count_allocation(ret);
    return count_bytes_of(raw_malloc(n ? n : 1));
}

void* new_aligned_nothrow(std::size_t n, std::align_val_t a, const void* ret) noexcept {
    count_allocation(ret);
    return count_bytes_of(raw_aligned(static_cast<std::size_t>(a), n ? n : 1));
}

void release(void* p) noexcept {
    count_free(p);
    uncount_bytes_of(p);
    raw_free(p);
}

// Names of the objects that make up the GPU driver: the GL/EGL dispatchers,
// Mesa's loaders and drivers, and the LLVM that compiles its shaders.
constexpr const char* kDriverNameParts[] = {
    "libGL", "libEGL", "libOpenGL", "glapi", "_dri.so", "gallium", "libLLVM", "libdrm", "libgbm", "libepoxy",
};

int note_object(struct dl_phdr_info* info, std::size_t, void* noted) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    bool driver = false;
    for (const char* part : kDriverNameParts) driver = driver || std::strstr(base, part) != nullptr;
    if (!driver) return 0;
    int count = g_driver_range_count.load(std::memory_order_relaxed);
    bool any = false;
    for (int i = 0; i < info->dlpi_phnum && count < kMaxDriverRanges; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        bool known = false;
        for (int k = 0; k < count; ++k) known = known || g_driver_ranges[k].begin == begin;
        if (known) continue;
        g_driver_ranges[count] = CodeRange{begin, begin + ph.p_memsz};
        ++count;
        any = true;
    }
    // Published after the range is written: readers see whole entries only.
    g_driver_range_count.store(count, std::memory_order_release);
    if (any) ++*static_cast<int*>(noted);
    return 0;
}

int program_base(struct dl_phdr_info* info, std::size_t, void* out) {
    *static_cast<std::uintptr_t*>(out) = info->dlpi_addr;
    return 1;  // the first object is the program
}

}  // namespace

namespace vanto::heap_count {

HeapCalls operator-(const HeapCalls& a, const HeapCalls& b) {
    return HeapCalls{a.main_own - b.main_own, a.main_driver - b.main_driver, a.other_own - b.other_own,
                     a.other_driver - b.other_driver, a.frees - b.frees};
}

HeapCalls heap_calls() {
    constexpr auto r = std::memory_order_relaxed;
    return HeapCalls{g_main_own.n.load(r), g_main_driver.n.load(r), g_other_own.n.load(r), g_other_driver.n.load(r),
                     g_frees.n.load(r)};
}

bool counts_c_allocations() { return VANTO_COUNT_C_ALLOCATIONS != 0; }

int note_driver_libraries() {
    int noted = 0;
    dl_iterate_phdr(note_object, &noted);
    return noted;
}

void trace_heap_calls(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before any traced call
        g_trace_count = 0;
    }
    g_tracing.store(on);
}

void print_heap_trace() {
    char line[64];
    std::uintptr_t base = 0;
    dl_iterate_phdr(program_base, &base);
    int len = std::snprintf(line, sizeof line, "heap trace: program base %p\n", reinterpret_cast<void*>(base));
    (void)!write(2, line, static_cast<std::size_t>(len));
    for (int i = 0; i < g_trace_count; ++i) {
        int n = std::snprintf(line, sizeof line, "heap call %d:", i);
        (void)!write(2, line, static_cast<std::size_t>(n));
        for (int k = 1; k < g_trace_depth[i]; ++k) {
            n = std::snprintf(line, sizeof line, " %p", g_trace[i][k]);
            (void)!write(2, line, static_cast<std::size_t>(n));
        }
        (void)!write(2, "\n", 1);
    }
}

int heap_trace_count() { return g_trace_count; }

void count_heap_bytes(bool on) {
    g_live_bytes.store(0);
    g_peak_bytes.store(0);
    g_count_bytes.store(on);
}

std::int64_t heap_bytes_live() { return g_live_bytes.load(); }
std::int64_t heap_bytes_peak() { return g_peak_bytes.load(); }

}  // namespace vanto::heap_count

// The replacements. The return address tells who asked; it is taken here,
// in the function the caller called.
#define VANTO_CALLER __builtin_return_address(0)

// g++ cannot see that the release forms pair with the allocation forms here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) { return new_or_throw(n, VANTO_CALLER); }
void* operator new[](std::size_t n) { return new_or_throw(n, VANTO_CALLER); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return new_nothrow(n, VANTO_CALLER); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return new_nothrow(n, VANTO_CALLER); }
void* operator new(std::size_t n, std::align_val_t a) { return new_aligned_or_throw(n, a, VANTO_CALLER); }
void* operator new[](std::size_t n, std::align_val_t a) { return new_aligned_or_throw(n, a, VANTO_CALLER); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return new_aligned_nothrow(n, a, VANTO_CALLER);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return new_aligned_nothrow(n, a, VANTO_CALLER);
}

void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

#if VANTO_COUNT_C_ALLOCATIONS
extern "C" {

void* malloc(std::size_t n) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_malloc(n));
}

void free(void* p) {
    count_free(p);
    uncount_bytes_of(p);
    __libc_free(p);
}

void* calloc(std::size_t count, std::size_t size) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_calloc(count, size));
}

void* realloc(void* p, std::size_t n) {
    if (p && n == 0) {
        count_free(p);
    } else {
        count_allocation(VANTO_CALLER);
    }
    uncount_bytes_of(p);
    void* moved = __libc_realloc(p, n);
    // A failed growth leaves the block where it was.
    count_bytes_of(moved || n == 0 ? moved : p);
    return moved;
}

void* reallocarray(void* p, std::size_t count, std::size_t size) {
    std::size_t n = 0;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    count_allocation(VANTO_CALLER);
    uncount_bytes_of(p);
    void* moved = __libc_realloc(p, n);
    count_bytes_of(moved || n == 0 ? moved : p);
    return moved;
}

void* memalign(std::size_t align, std::size_t n) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_memalign(align, n));
}

void* aligned_alloc(std::size_t align, std::size_t n) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_memalign(align, n));
}

int posix_memalign(void** out, std::size_t align, std::size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    count_allocation(VANTO_CALLER);
    void* p = count_bytes_of(__libc_memalign(align, n));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t n) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_valloc(n));
}

void* pvalloc(std::size_t n) {
    count_allocation(VANTO_CALLER);
    return count_bytes_of(__libc_pvalloc(n));
}

}  // extern "C"
#endif
