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
// - AllocTrap finds where allocations come from: while armed (on this thread), each allocation's call
//   stack is taken (glibc backtrace, which uses malloc, not new) and counted among up to 49,152
//   distinct stacks (a scene load alone makes thousands; 27 MB of static storage, touched only when armed),
//   kept apart by a tag the program sets; `stacks` and `print` name their functions (link the program with
//   -rdynamic to see more of them).
//
//   bench::AllocScope scope;
//   engine.step(dt);
//   if (scope.allocations() > 0) ...
#pragma once

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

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

// The trap's storage is fixed: nothing here may allocate through new.
constexpr int kTrapStacks = 65536;  // a power of two: an open-addressed table
constexpr int kTrapDepth = 48;      // deep enough to reach the frame loop from a scene builder
struct TrapStack {
    void* frames[kTrapDepth];
    int depth;
    int tag;
    std::uint64_t count;  // 0: a free slot
    std::uint64_t bytes;
};
inline thread_local bool trapArmed = false;
inline thread_local int trapTag = 0;
inline TrapStack trapStacks[kTrapStacks];
inline int trapCount = 0;
inline std::uint64_t trapMissed = 0;

inline void trap(std::size_t size) {
    trapArmed = false;  // backtrace must not come back here
    void* frames[kTrapDepth];
    int depth = backtrace(frames, kTrapDepth);
    std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(trapTag);
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::uintptr_t>(frames[i])) * 1099511628211ull;
    bool kept = false;
    for (int probe = 0; probe < kTrapStacks && !kept; ++probe) {
        TrapStack& t = trapStacks[(h + static_cast<std::uint64_t>(probe)) & (kTrapStacks - 1)];
        if (t.count == 0) {
            if (trapCount >= kTrapStacks * 3 / 4) break;  // nearly full: count it as missed
            std::memcpy(t.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
            t.depth = depth;
            t.tag = trapTag;
            t.count = 1;
            t.bytes = size;
            ++trapCount;
            kept = true;
        } else if (t.tag == trapTag && t.depth == depth &&
                   std::memcmp(t.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth)) == 0) {
            ++t.count;
            t.bytes += size;
            kept = true;
        }
    }
    if (!kept) ++trapMissed;
    trapArmed = true;
}

inline void* allocate(std::size_t size) {
    if (trapArmed) trap(size);
    ++threadCounts.allocations;
    threadCounts.bytes += size;
    totalAllocations.fetch_add(1, std::memory_order_relaxed);
    totalBytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

inline void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (trapArmed) trap(size);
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

class AllocTrap {
  public:
    // One call stack seen while armed, with its tag, as function names (innermost first, the
    // allocator's own frames left out).
    struct Stack {
        int tag = 0;
        std::uint64_t count = 0;
        std::uint64_t bytes = 0;
        std::vector<std::string> functions;
    };

    AllocTrap() {
        // backtrace loads its unwinder on first use; do that now, outside any armed stretch.
        void* frames[2];
        backtrace(frames, 2);
    }
    void arm(bool on) { detail::trapArmed = on; }
    // Stacks are kept apart by tag (a benchmark's phase or scene).
    void setTag(int tag) { detail::trapTag = tag; }
    std::uint64_t missed() const { return detail::trapMissed; }

    // The stacks seen so far, most allocations first.
    std::vector<Stack> stacks() const {
        std::vector<Stack> out;
        for (const detail::TrapStack& t : detail::trapStacks) {
            if (t.count == 0) continue;
            Stack s;
            s.tag = t.tag;
            s.count = t.count;
            s.bytes = t.bytes;
            char** names = backtrace_symbols(t.frames, t.depth);
            for (int f = 2; f < t.depth && names; ++f) s.functions.push_back(demangled(names[f]));
            std::free(names);
            out.push_back(std::move(s));
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const Stack& a, const Stack& b) { return a.count > b.count; });
        return out;
    }

    void print(std::FILE* out) const {
        for (const Stack& s : stacks()) {
            std::fprintf(out, "%llu allocations, %llu bytes, from:\n",
                         static_cast<unsigned long long>(s.count), static_cast<unsigned long long>(s.bytes));
            for (const std::string& f : s.functions) std::fprintf(out, "    %s\n", f.c_str());
        }
        if (missed())
            std::fprintf(out, "(%llu allocations from further stacks not kept)\n",
                         static_cast<unsigned long long>(missed()));
    }

  private:
    // "prog(_ZN3eng6Engine4stepEd+0x1c) [0x...]" -> "eng::Engine::step(double)+0x1c"
    static std::string demangled(const char* symbol) {
        std::string s = symbol;
        std::size_t open = s.find('(');
        std::size_t plus = s.find('+', open);
        if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
        std::string mangled = s.substr(open + 1, plus - open - 1);
        int status = 0;
        char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        if (status != 0 || !name) return s;
        std::string out = std::string(name) + s.substr(plus, s.find(')', plus) - plus);
        std::free(name);
        return out;
    }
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
