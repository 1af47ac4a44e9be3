#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

// AddressSanitizer and ThreadSanitizer own malloc: interposing it as well breaks their start-up.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QUORVENDA_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define QUORVENDA_COUNT_THROUGH_SANITIZER 1
 #endif
#endif

namespace
{
// initial-exec: reading these must never itself allocate (no lazy TLS set-up inside malloc).
#define QUORVENDA_TLS thread_local __attribute__ ((tls_model ("initial-exec")))
QUORVENDA_TLS int armedDepth = 0;
QUORVENDA_TLS std::int64_t allocationCount = 0;
QUORVENDA_TLS std::int64_t deallocationCount = 0;

inline void noteAllocation() noexcept
{
    if (armedDepth > 0)
        ++allocationCount;
}

inline void noteDeallocation (const volatile void* ptr) noexcept
{
    if (armedDepth > 0 && ptr != nullptr)
        ++deallocationCount;
}
} // namespace

#if QUORVENDA_COUNT_THROUGH_SANITIZER

// The sanitizer owns malloc; it reports every allocation and release of its heap to these hooks.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
void sanitizerMallocHook (const volatile void*, std::size_t) { noteAllocation(); }
void sanitizerFreeHook (const volatile void* ptr) { noteDeallocation (ptr); }

void installHooksOnce()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks (sanitizerMallocHook, sanitizerFreeHook) != 0;
    (void) installed;
}
} // namespace

#else

// Interpose the C allocator of the test executable and forward to glibc's own entry points, so
// every block, whoever allocates or frees it, stays with the one allocator.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* ptr, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (ptr, size);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL

    noteAllocation();
    auto* ptr = __libc_memalign (alignment, size);

    if (ptr == nullptr)
        return 12; // ENOMEM

    *result = ptr;
    return 0;
}

void free (void* ptr) noexcept
{
    noteDeallocation (ptr);
    __libc_free (ptr);
}
}

namespace
{
void installHooksOnce() {}
} // namespace

#endif

namespace tk::vx::testing
{
AllocationCounter::AllocationCounter() noexcept
{
    installHooksOnce();
    allocationsAtStart = allocationCount;
    deallocationsAtStart = deallocationCount;
    ++armedDepth;
}

AllocationCounter::~AllocationCounter() noexcept { --armedDepth; }

std::int64_t AllocationCounter::allocations() const noexcept { return allocationCount - allocationsAtStart; }

std::int64_t AllocationCounter::deallocations() const noexcept { return deallocationCount - deallocationsAtStart; }
} // namespace tk::vx::testing
