#include "engine/sequence/SmallBlocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/AllocationCounter.h"

using engine::SmallBlocks::Allocate;
using engine::SmallBlocks::Free;

// Blocks of one class come from shared pieces of the heap: each must be whole and apart from the
// others, and given back, serve the next requests without the heap.
TEST(SmallBlocks, BlocksAreApartAndComeBackWithoutTheHeap) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{64}, std::size_t{200}, std::size_t{2048}}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char*> blocks;
        blocks.reserve(100);
        for (int i = 0; i < 100; ++i) {
            auto* b = static_cast<unsigned char*>(Allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            std::memset(b, i, size);
            blocks.push_back(b);
        }
        for (int i = 0; i < 100; ++i) {
            const unsigned char* b = blocks[static_cast<size_t>(i)];
            EXPECT_TRUE(b[0] == i && b[size - 1] == i) << "block " << i << " was overwritten";
        }
        for (unsigned char* b : blocks) Free(b, size);

        const test_support::AllocationCounter counter;
        for (unsigned char*& b : blocks) b = static_cast<unsigned char*>(Allocate(size));
        for (unsigned char* b : blocks) Free(b, size);
        EXPECT_EQ(counter.count(), 0);
    }
}
