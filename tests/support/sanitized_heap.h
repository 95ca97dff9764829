#pragma once

// Built with AddressSanitizer, a program's heap is the sanitizer's own:
// glibc's thresholds and counters (mallopt, mallinfo2) say nothing of it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVINEL_HEAP_IS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUORVINEL_HEAP_IS_ASAN 1
#endif

namespace quorvinel::test {

constexpr bool heapIsGlibcs() {
#if defined(QUORVINEL_HEAP_IS_ASAN)
    return false;
#else
    return true;
#endif
}

}  // namespace quorvinel::test
