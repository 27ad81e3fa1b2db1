#pragma once
// Counts heap allocations made through operator new on the counter's own thread while it is alive.
namespace physics_test {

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

}  // namespace physics_test
