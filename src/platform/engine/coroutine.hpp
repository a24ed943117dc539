#pragma once
// The standard coroutine support, wherever the standard library keeps it. The browser build's
// library (Emscripten's libc++) still has it only as <experimental/coroutine>; its names are
// brought into std, where the compiler and our routines look for them.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
