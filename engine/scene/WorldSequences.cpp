// The world's timed sequences and delayed calls: the runner of engine/sequence's coroutines.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

namespace {
constexpr double kDueSlack = 1e-6;  // float steps that sum to a wait's length still end it
}

namespace detail {
// Starts the awaited sequence on the component whose sequence is being resumed now and returns the
// state the waiting parent watches. A refused start returns a state already marked done, since
// SequenceDue holds a parent on a child until its `done` is set.
std::shared_ptr<SequenceState> StartChildOfCurrent(Sequence seq) {
    World* world = World::Current();
    Component* owner = world ? world->currentSequenceOwner() : nullptr;
    if (!owner) {
        auto state = SmallBlocks::MakeShared<SequenceState>();
        state->done = true;
        Debug::LogError("A nested sequence was awaited outside a running sequence");
        return state;
    }
    SequenceHandle h = world->StartSequence(*owner, std::move(seq));
    if (h.valid()) return h.state();
    auto state = SmallBlocks::MakeShared<SequenceState>();
    state->done = true;
    return state;
}
}  // namespace detail

// Runs the sequence up to its first suspension before returning, so its opening code executes
// inside the caller. An invalid sequence or an inactive or queued owner gives an empty handle. The
// handle shares the state with the record, so it can still be asked about the sequence after
// RunSequences has dropped the record.
SequenceHandle World::StartSequence(Component& owner, Sequence seq, std::string name) {
    if (!seq.valid()) return {};
    if (!owner.gameObject()->activeInHierarchy() || owner.destroyQueued_) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + owner.name() +
                        "' is inactive!");
        return {};
    }
    auto running = std::make_unique<RunningSequence>();
    running->handle = seq.release();
    running->owner = Ref<Component>(&owner);
    running->ownerKey = &owner;
    running->state = SmallBlocks::MakeShared<SequenceState>();
    running->name = std::move(name);
    SequenceHandle handle(running->state);
    sequences_.push_back(std::move(running));
    ResumeSequence(sequences_.size() - 1);
    return handle;
}

void World::ResumeSequence(size_t index) {
    // The record lives on the heap, so this pointer stays good when the resumed code starts
    // another sequence and the list grows.
    RunningSequence* s = sequences_[index].get();
    // Starting a sequence from a running one nests this method, so the outer owner is put back
    // afterwards.
    Component* previous = currentSequenceOwner_;
    currentSequenceOwner_ = s->owner.get();
    s->running = true;
    s->handle.resume();
    s->running = false;
    currentSequenceOwner_ = previous;
    // Stopping a sequence from its own code only sets flags; it runs on to its next suspension and
    // ends here without a new wait.
    if (s->handle.done() || s->state->stopped) {
        s->state->done = true;
        return;
    }
    ApplyWait(*s);
}

void World::ApplyWait(RunningSequence& s) {
    s.wait = std::move(s.handle.promise().wait);
    s.handle.promise().wait = WaitRequest{};
    s.suspendedFrame = time_.frameCount;
    switch (s.wait.kind) {
        case WaitRequest::Kind::GameSeconds:
            // A wait of zero or less becomes a one-frame wait, and its deadline is then not read.
            if (s.wait.seconds <= 0.0) s.wait.kind = WaitRequest::Kind::NextFrame;
            s.deadline = time_.time + s.wait.seconds;
            break;
        case WaitRequest::Kind::RealSeconds:
            if (s.wait.seconds <= 0.0) s.wait.kind = WaitRequest::Kind::NextFrame;
            s.deadline = time_.unscaledTime + s.wait.seconds;
            break;
        default:
            break;
    }
}

bool World::SequenceDue(RunningSequence& s, bool endOfFrame) const {
    if (s.wait.kind == WaitRequest::Kind::EndOfFrame) return endOfFrame;
    // Nothing but an end-of-frame wait resumes in the frame it was suspended in, even when its
    // condition already holds.
    if (endOfFrame || time_.frameCount <= s.suspendedFrame) return false;
    switch (s.wait.kind) {
        case WaitRequest::Kind::NextFrame:
            return true;
        case WaitRequest::Kind::GameSeconds:
            // A 0.5 s wait begun at time 2.0 has its deadline at 2.5 and is due from 2.499999.
            // With timeScale at 0 this clock stands still, while the real-seconds one goes on.
            return time_.time + kDueSlack >= s.deadline;
        case WaitRequest::Kind::RealSeconds:
            return time_.unscaledTime + kDueSlack >= s.deadline;
        case WaitRequest::Kind::Until:
            return !s.wait.until || s.wait.until();
        case WaitRequest::Kind::Async:
            return !s.wait.async || s.wait.async->isDone();
        case WaitRequest::Kind::Child:
            // A child sits after its parent in the list, so when it ends during a pass the parent
            // sees that in the next frame.
            return !s.wait.child || s.wait.child->done;
        case WaitRequest::Kind::EndOfFrame:
            return endOfFrame;
    }
    return true;
}

void World::RunSequences(bool endOfFrame) {
    // Sequences started during the pass have already run their first part, so they are first
    // checked in a later pass.
    const size_t count = sequences_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (s->state->done || s->running) continue;
        Component* owner = s->owner.get();
        // Deactivating the owner's object ends its sequences for good; merely disabling the
        // component does not.
        if (!owner || owner->destroyQueued_ || !owner->gameObject()->activeInHierarchy()) {
            s->state->stopped = true;
            s->state->done = true;
            continue;
        }
        if (SequenceDue(*s, endOfFrame)) ResumeSequence(i);
    }
    // Only here are ended records erased, which destroys their coroutines. One still running is
    // kept, because its frame is in use.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const std::unique_ptr<RunningSequence>& s) {
                                        return s->state->done && !s->running;
                                    }),
                     sequences_.end());
}

void World::StopSequence(const SequenceHandle& handle) {
    if (!handle.valid()) return;
    handle.state()->stopped = true;
    handle.state()->done = true;
}

// Only marks the records, so it may be called from a running sequence or during a pass. An empty
// name matches all of the owner's sequences.
void World::StopSequences(const Component& owner, std::string_view name) {
    for (auto& s : sequences_)
        if (s->ownerKey == &owner && (name.empty() || s->name == name)) {
            s->state->stopped = true;
            s->state->done = true;
        }
}

int World::runningSequenceCount() const {
    return static_cast<int>(
        std::count_if(sequences_.begin(), sequences_.end(),
                      [](const std::unique_ptr<RunningSequence>& s) { return !s->state->done; }));
}

// The method must already be registered on the owner. A negative delay counts as 0, and a repeat
// of 0 or less means a single call.
void World::Invoke(Component& owner, std::string_view method, float delay, float repeat) {
    if (!owner.HasMethod(method)) {
        Debug::LogError("Trying to Invoke method: " + owner.name() + "." + std::string(method) +
                        " couldn't be called.");
        return;
    }
    // A free record whose string has room for the name, else any free one, else a new one. Which
    // record a call takes does not matter: calls run by due time and then by order.
    DelayedCall* call = nullptr;
    for (auto& c : delayed_) {
        if (!c.cancelled) continue;
        if (c.method.capacity() >= method.size()) {
            call = &c;
            break;
        }
        if (!call) call = &c;
    }
    if (!call) call = &delayed_.emplace_back();
    call->owner = Ref<Component>(&owner);
    call->ownerKey = &owner;
    call->method.assign(method);
    call->due = time_.time + std::max(0.0f, delay);
    call->repeat = repeat;
    call->order = nextDelayedOrder_++;
    call->cancelled = false;
}

void World::RunDelayedCalls() {
    // Earliest due first; calls added while running wait for their own time.
    for (int guard = 0; guard < 100000; ++guard) {
        DelayedCall* next = nullptr;
        for (auto& c : delayed_) {
            if (c.cancelled || c.due > time_.time + kDueSlack) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (!next) break;
        Component* owner = next->owner.get();
        // Unlike sequences, delayed calls still run while their owner's object is inactive.
        if (!owner || owner->destroyQueued_) {
            next->cancelled = true;
            continue;
        }
        // The call may add calls, which can take this record or move the list.
        callingMethod_.assign(next->method);
        // The record is settled before the call, so a method can cancel its own repeat. Counting
        // from the old due time catches up: due 1.0 with repeat 0.25 at time 1.6 runs for 1.0,
        // 1.25 and 1.5, then waits for 1.75.
        if (next->repeat > 0.0f)
            next->due += std::max(next->repeat, 0.001f);
        else
            next->cancelled = true;
        owner->CallMethod(callingMethod_);
    }
    // Free records let go of their owners; their strings keep their room.
    for (auto& c : delayed_)
        if (c.cancelled) {
            c.owner.reset();
            c.ownerKey = nullptr;
        }
}

void World::CancelInvoke(const Component& owner, std::string_view method) {
    for (auto& c : delayed_)
        if (c.ownerKey == &owner && (method.empty() || c.method == method)) c.cancelled = true;
}

// A single call no longer counts while its own method runs; a repeating one does.
bool World::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.ownerKey == &owner && (method.empty() || c.method == method);
    });
}

}  // namespace engine
