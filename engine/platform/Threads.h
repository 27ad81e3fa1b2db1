#pragma once
// Whether the program may start threads. A browser build without shared memory cannot: work that
// would go to a thread is done inline there.
namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
