/*
 * Forwards subscriptions to a private engine::Event and keeps Raise private with GameManager as
 * friend, so the compiler rejects other callers. It is a template because GamePlayState is nested
 * in GameManager, whose header includes this one before the enum exists.
 */
#pragma once
// The round's state-change event: anyone may subscribe or unsubscribe, only GameManager raises it.
#include "engine/core/Event.h"

template <typename State>
class GamePlayStateEvent {
  public:
    template <typename T, typename M>
    void Add(T* owner, M method) {
        event_.Add(owner, method);
    }
    template <typename T, typename M>
    void Remove(T* owner, M method) {
        event_.Remove(owner, method);
    }
    void Reserve(size_t more) { event_.Reserve(more); }
    bool HasSubscribers() const { return event_.HasSubscribers(); }
    int Count() const { return event_.Count(); }

  private:
    friend class GameManager;
    void Raise(State state) const { event_.Raise(state); }
    engine::Event<State> event_;
};
