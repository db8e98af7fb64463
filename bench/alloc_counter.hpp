// Counting heap allocations in a benchmark program.
//
// Design note
// - Including this header replaces the program's global operator new and delete (every form: plain,
//   array, nothrow, aligned, sized) with versions over malloc/free that count what they do. Replacement
//   functions must be defined exactly once per program, so include it in ONE source file of a benchmark
//   program (each bench/*.cpp is a program of its own, so that is the file itself).
// - Counts are kept per thread (a plain thread_local, no atomics on the fast path) and in total (relaxed
//   atomics). A frame's allocations are those of the thread that steps the engine, so benchmarks read
//   the per-thread counts; the totals include helper threads (simulated ad networks, audio).
// - Only operator new is seen. malloc called directly (C libraries, SDL) is not counted; the engine and
//   the game allocate through new (containers, strings, std::function, make_unique, coroutine frames).
// - AllocScope reads the counters at its construction; `allocations()` is what happened since.
//
//   bench::AllocScope scope;
//   engine.step(dt);
//   if (scope.allocations() > 0) ...
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

struct AllocCounts {
    std::uint64_t allocations = 0;
    std::uint64_t frees = 0;
    std::uint64_t bytes = 0;
};

namespace detail {
inline thread_local AllocCounts threadCounts;
inline std::atomic<std::uint64_t> totalAllocations{0};
inline std::atomic<std::uint64_t> totalBytes{0};

inline void* allocate(std::size_t size) {
    ++threadCounts.allocations;
    threadCounts.bytes += size;
    totalAllocations.fetch_add(1, std::memory_order_relaxed);
    totalBytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

inline void* allocateAligned(std::size_t size, std::align_val_t align) {
    ++threadCounts.allocations;
    threadCounts.bytes += size;
    totalAllocations.fetch_add(1, std::memory_order_relaxed);
    totalBytes.fetch_add(size, std::memory_order_relaxed);
    auto a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = (size + a - 1) / a * a;
    return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

inline void release(void* p) noexcept {
    if (!p) return;
    ++threadCounts.frees;
    std::free(p);
}
}  // namespace detail

// This thread's counts since it started.
inline AllocCounts threadAllocCounts() {
    return detail::threadCounts;
}
// Allocations of every thread since the program started.
inline std::uint64_t totalAllocations() {
    return detail::totalAllocations.load(std::memory_order_relaxed);
}

class AllocScope {
  public:
    AllocScope() : start_(detail::threadCounts), startTotal_(totalAllocations()) {}
    // Allocations made by this thread since the scope began.
    std::uint64_t allocations() const { return detail::threadCounts.allocations - start_.allocations; }
    std::uint64_t bytes() const { return detail::threadCounts.bytes - start_.bytes; }
    std::uint64_t frees() const { return detail::threadCounts.frees - start_.frees; }
    // Allocations made by every thread since the scope began.
    std::uint64_t allAllocations() const { return totalAllocations() - startTotal_; }

  private:
    AllocCounts start_;
    std::uint64_t startTotal_;
};

}  // namespace bench

// ---- the replaced global allocation functions ----
// Not inline (the language requires that) and never inlined: once g++ sees malloc and free through an
// inlined operator, it takes every `delete` of a `new` for a mismatched pair (-Wmismatched-new-delete).

[[gnu::noinline]] void* operator new(std::size_t size) {
    void* p = bench::detail::allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    void* p = bench::detail::allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::detail::allocate(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::detail::allocate(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align) {
    void* p = bench::detail::allocateAligned(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align) {
    void* p = bench::detail::allocateAligned(size, align);
    if (!p) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t align,
                                     const std::nothrow_t&) noexcept {
    return bench::detail::allocateAligned(size, align);
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t align,
                                       const std::nothrow_t&) noexcept {
    return bench::detail::allocateAligned(size, align);
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    bench::detail::release(p);
}
