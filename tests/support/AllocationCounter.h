#pragma once
// Counts the heap allocations of the thread it is made on, while it lives: operator new in every
// form, and what a library with an allocation hook of its own sends through CountedMalloc (Bullet's,
// engine::PhysicsWorld::SetBulletHeap). Other threads (the save writer, the audio device) are not
// counted. Linking this file replaces operator new for the whole program.
//
//   const AllocationCounter counter;
//   world.Tick(dt);
//   EXPECT_EQ(counter.count(), 0);
//
// While an AllocationTrace lives, every allocation on its thread also prints its stack to standard
// error, so a count that is not 0 can say where it came from.
#include <cstddef>

namespace test_support {

class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
    long count() const;

  private:
    long start_;
};

class AllocationTrace {
  public:
    explicit AllocationTrace(bool on = true);
    ~AllocationTrace();
    AllocationTrace(const AllocationTrace&) = delete;
    AllocationTrace& operator=(const AllocationTrace&) = delete;

  private:
    bool was_;
};

// std::malloc, counted and traced as operator new is; freed with std::free.
void* CountedMalloc(std::size_t size);

}  // namespace test_support
