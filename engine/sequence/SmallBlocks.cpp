#include "engine/sequence/SmallBlocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <utility>

namespace engine::SmallBlocks {

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB
// A class that runs out takes this much from the heap at once (at least kMinBlocks blocks), so a
// frame that runs more sequences than ever before seldom has to ask the heap again.
constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kMinBlocks = 4;

struct FreeBlock {
    FreeBlock* next;
};

// A run of blocks taken from the heap in one piece; its blocks start one granule in.
struct Chunk {
    Chunk* next;
};

struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    Chunk* chunks = nullptr;
    long live = 0;  // blocks handed out and not yet given back on this thread
    ~FreeLists() {
        // Blocks still held somewhere (or given back on another thread) would point into the
        // chunks: those are left to the process's end.
        if (live != 0) return;
        while (chunks) ::operator delete(std::exchange(chunks, chunks->next));
    }
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kGranule;
}

// Fills an empty class's list from a new chunk.
void Refill(FreeLists& lists, std::size_t c) {
    const std::size_t block = (c + 1) * kGranule;
    const std::size_t count = std::max(kMinBlocks, kChunkBytes / block);
    auto* chunk = static_cast<Chunk*>(::operator new(kGranule + count * block));
    chunk->next = lists.chunks;
    lists.chunks = chunk;
    std::byte* first = reinterpret_cast<std::byte*>(chunk) + kGranule;
    for (std::size_t i = count; i-- > 0;)
        lists.heads[c] = ::new (first + i * block) FreeBlock{lists.heads[c]};
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeLists& lists = Lists();
    if (!lists.heads[c]) Refill(lists, c);
    FreeBlock* b = lists.heads[c];
    lists.heads[c] = b->next;
    ++lists.live;
    return b;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeLists& lists = Lists();
    lists.heads[c] = ::new (p) FreeBlock{lists.heads[c]};
    --lists.live;
}

}  // namespace engine::SmallBlocks
