/*
 * Replaces the program's operator new and delete with malloc and free, adding one to a per-thread
 * total for each request. A counter notes the total when it is made and reports the difference, so
 * counters can overlap without resetting each other. A trace only switches a flag, which makes the
 * same counting step print the call stack as well.
 */
#include "tests/support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace {

// Per thread: what a frame asks for, not what a writer thread does meanwhile.
thread_local long t_allocations = 0;
thread_local bool t_trace = false;
thread_local bool t_tracing = false;  // printing a stack, which may allocate itself

// The total goes up before the guard is looked at, so blocks asked for while a stack is printed
// are counted too but start no second print. Without the guard, such a block would call back in
// here without end.
void Count() {
    ++t_allocations;
    if (!t_trace || t_tracing) return;
    t_tracing = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char line[] = "-- allocation\n";
    (void)!write(2, line, sizeof line - 1);
    // Writes straight to the descriptor; backtrace_symbols would return a block from malloc.
    backtrace_symbols_fd(frames, n, 2);
    t_tracing = false;
}

}  // namespace

void* operator new(std::size_t size) {
    Count();
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counted once, in the single-object form it calls.
    return operator new(size);
}
// The nothrow forms too (std::stable_sort's buffer), so every block is freed as it was made.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace test_support {

AllocationCounter::AllocationCounter() : start_(t_allocations) {}
AllocationCounter::~AllocationCounter() = default;
long AllocationCounter::count() const {
    return t_allocations - start_;
}

// Keeps the earlier setting, so traces nest: one made with false silences a stretch inside an
// outer one.
AllocationTrace::AllocationTrace(bool on) : was_(t_trace) {
    t_trace = on;
}
AllocationTrace::~AllocationTrace() {
    t_trace = was_;
}

void* CountedMalloc(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace test_support
