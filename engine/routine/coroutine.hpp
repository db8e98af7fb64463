// The C++20 coroutine library types, from <coroutine> where the standard library has it.
//
// The browser build's standard library (emscripten's libc++, with clang 14) has no <coroutine> yet, only
// <experimental/coroutine>, while its compiler understands C++20 coroutines. The compiler looks the
// library types up as std::coroutine_traits and std::coroutine_handle, so there we bring the experimental
// ones into std under their standard names; the rest of the engine writes std:: as usual.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#else
#error "no coroutine library"
#endif
