#pragma once
// The coroutine types under their standard names. A standard library that still keeps them
// in std::experimental (the WebAssembly tool chain's libc++ of clang 14) gets them brought
// into std, so that routines read the same everywhere.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
