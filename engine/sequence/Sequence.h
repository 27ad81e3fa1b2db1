#pragma once
// Timed sequences: C++20 coroutines started on a component and resumed by the world between frames.
//
//   Sequence Loading() {
//       co_await WaitForSeconds(0.1f);
//       while (!op->isDone()) co_await NextFrame();
//   }
//   StartCoroutine(Loading());
//
// A sequence runs at once up to its first wait. Waits run in game time unless they say otherwise;
// a wait of zero or less ends at the next frame.
#include <functional>
#include <memory>
#include <utility>

#include "engine/sequence/Coroutine.h"
#include "engine/sequence/SmallBlocks.h"

namespace engine {

class AsyncOperation;
class Sequence;

// What a suspended sequence waits for. The runner turns the request into a deadline.
struct WaitRequest {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Async, Child };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<struct SequenceState> child;
};

// Shared between a running sequence and the handles that name it.
struct SequenceState {
    bool done = false;
    bool stopped = false;
};

class Sequence {
  public:
    struct promise_type {
        WaitRequest wait;
        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames are recycled: a pickup or a counter starting a sequence asks the heap for nothing.
        static void* operator new(std::size_t size) { return SmallBlocks::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { SmallBlocks::Free(p, size); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a sequence inside another starts it on the same component and waits for its end.
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(co::coroutine_handle<P> parent);
    void await_resume() const noexcept {}

  private:
    Handle h_{};
};

// Names a started sequence so it can be stopped or waited for.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool valid() const { return static_cast<bool>(state_); }
    bool isRunning() const { return state_ && !state_->done; }
    const std::shared_ptr<SequenceState>& state() const { return state_; }
    bool operator==(const SequenceHandle& o) const { return state_ == o.state_; }

  private:
    std::shared_ptr<SequenceState> state_;
};

namespace detail {
template <typename P>
WaitRequest& RequestOf(co::coroutine_handle<P> h) {
    return h.promise().wait;
}
// Starts `seq` on the owner of the sequence that is running now; defined by the runner.
std::shared_ptr<SequenceState> StartChildOfCurrent(Sequence seq);
}  // namespace detail

template <typename P>
void Sequence::await_suspend(co::coroutine_handle<P> parent) {
    WaitRequest& r = detail::RequestOf(parent);
    r = WaitRequest{};
    r.kind = WaitRequest::Kind::Child;
    r.child = detail::StartChildOfCurrent(std::move(*this));
}

// The waits.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// The waits that are only a kind of wait, and for the timed ones how many seconds:
//   co_await NextFrame();  co_await WaitForSeconds(0.5f);  co_await WaitForEndOfFrame();
template <WaitRequest::Kind K>
struct WaitFor : WaitBase {
    static constexpr bool kTimed = K == WaitRequest::Kind::GameSeconds || K == WaitRequest::Kind::RealSeconds;
    WaitFor() requires(!kTimed) = default;
    explicit WaitFor(float s) requires kTimed : seconds(s) {}
    float seconds = 0.0f;
    template <typename P>
    void await_suspend(co::coroutine_handle<P> h) const {
        WaitRequest& r = detail::RequestOf(h);
        r = WaitRequest{};
        r.kind = K;
        r.seconds = seconds;
    }
};
using NextFrame = WaitFor<WaitRequest::Kind::NextFrame>;
using WaitForSeconds = WaitFor<WaitRequest::Kind::GameSeconds>;          // game time, scaled
using WaitForSecondsRealtime = WaitFor<WaitRequest::Kind::RealSeconds>;  // unscaled
using WaitForEndOfFrame = WaitFor<WaitRequest::Kind::EndOfFrame>;        // after drawing

struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    template <typename P>
    void await_suspend(co::coroutine_handle<P> h) const {
        WaitRequest& r = detail::RequestOf(h);
        r = WaitRequest{};
        r.kind = WaitRequest::Kind::Until;
        r.until = condition;
    }
};

struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    template <typename P>
    void await_suspend(co::coroutine_handle<P> h) const {
        WaitRequest& r = detail::RequestOf(h);
        r = WaitRequest{};
        r.kind = WaitRequest::Kind::Until;
        r.until = [c = condition] { return !c(); };
    }
};

// An operation that finishes over several frames (a scene load), with a progress 0..1.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;
};

struct WaitForOperation : WaitBase {
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    std::shared_ptr<AsyncOperation> op;
    template <typename P>
    void await_suspend(co::coroutine_handle<P> h) const {
        WaitRequest& r = detail::RequestOf(h);
        r = WaitRequest{};
        r.kind = WaitRequest::Kind::Async;
        r.async = op;
    }
};

// Waiting for a started sequence by its handle.
struct WaitForSequence : WaitBase {
    explicit WaitForSequence(SequenceHandle s) : handle(std::move(s)) {}
    SequenceHandle handle;
    template <typename P>
    void await_suspend(co::coroutine_handle<P> h) const {
        WaitRequest& r = detail::RequestOf(h);
        r = WaitRequest{};
        r.kind = WaitRequest::Kind::Child;
        r.child = handle.state();
    }
};

}  // namespace engine
