#pragma once
// Working records of the world's scheduler; private to the engine.
#include <string>

#include "engine/scene/World.h"
#include "engine/sequence/SmallBlocks.h"

namespace engine {

struct World::RunningSequence {
    Sequence::Handle handle{};
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::shared_ptr<SequenceState> state;
    std::string name;
    WaitRequest wait;
    double deadline = 0.0;
    long suspendedFrame = 0;
    bool running = false;

    RunningSequence() = default;
    static void* operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallBlocks::Free(p, size); }
    RunningSequence(const RunningSequence&) = delete;
    RunningSequence& operator=(const RunningSequence&) = delete;
    ~RunningSequence() {
        if (handle) handle.destroy();
    }
};

struct World::DelayedCall {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string method;
    double due = 0.0;
    float repeat = -1.0f;
    long order = 0;
    bool cancelled = false;  // ended or cancelled: a free record for the next call
};

}  // namespace engine
