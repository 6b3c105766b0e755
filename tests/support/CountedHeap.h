#pragma once
// Counts the heap of the whole program, for tests and benchmarks of memory
// use: it replaces the global operator new and delete, so include it in one
// source file of a program only.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace counted_heap {

inline std::atomic<long> g_inUse{0};
inline std::atomic<long> g_peak{0};

// Bytes in use now, and the most in use since the last resetPeak().
inline long inUse() { return g_inUse.load(); }
inline long peak() { return g_peak.load(); }
inline void resetPeak() { g_peak.store(g_inUse.load()); }

inline void* counted(void* p) {
    if (!p) throw std::bad_alloc();
    long size = long(malloc_usable_size(p));
    long now = g_inUse.fetch_add(size) + size;
    long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

inline void uncounted(void* p) {
    if (!p) return;
    g_inUse.fetch_sub(long(malloc_usable_size(p)));
    std::free(p);
}

}  // namespace counted_heap

void* operator new(std::size_t n) { return counted_heap::counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return counted_heap::counted(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { counted_heap::uncounted(p); }
void operator delete[](void* p) noexcept { counted_heap::uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { counted_heap::uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_heap::uncounted(p); }
