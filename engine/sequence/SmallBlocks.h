#pragma once
// Recycled memory for what sequences make and drop all the time: coroutine frames, the scheduler's
// entries and their shared state. Blocks come in 64-byte size classes up to 2 KiB, taken from the
// heap 4 KiB (at least four blocks) at a time; a freed block waits on its thread's list for the next
// request of its class, so starting a sequence asks the heap for nothing once a few like it have
// run. Bigger requests go to the heap as usual.
#include <cstddef>
#include <memory>

namespace engine::SmallBlocks {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

// For std::allocate_shared and containers.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

template <typename T, typename... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
    return std::allocate_shared<T>(Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine::SmallBlocks
