#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "tests/support/AllocationCounter.h"

using engine::Event;

namespace {

struct Listener {
    std::vector<int>* calls;
    int id;
    Event<int>* event = nullptr;
    Listener* toAdd = nullptr;
    Listener* toRemove = nullptr;
    void OnValue(int v) {
        calls->push_back(id * 100 + v);
        if (toAdd) event->Add(toAdd, &Listener::OnValue);
        if (toRemove) event->Remove(toRemove, &Listener::OnValue);
    }
    void OnOther(int v) { calls->push_back(-(id * 100 + v)); }
};

}  // namespace

TEST(Event, RaiseWithoutSubscribersDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise(1);
}

TEST(Event, SubscriptionIsByObjectAndMethod) {
    std::vector<int> calls;
    Event<int> e;
    Listener a{&calls, 1}, b{&calls, 2};
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnOther);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);  // only this pair goes
    e.Raise(5);
    EXPECT_EQ(calls, (std::vector<int>{-105, 205}));
}

TEST(Event, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<int> calls;
    Event<int> e;
    Listener a{&calls, 1, &e}, b{&calls, 2, &e}, c{&calls, 3, &e};
    a.toAdd = &c;     // added during the raise: not called by it
    a.toRemove = &b;  // removed during the raise: still called by it
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 201}));
    calls.clear();
    a.toAdd = a.toRemove = nullptr;
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{102, 302}));
}

TEST(Event, ARaiseBegunAfterARemovalLeavesTheRemovedOut) {
    std::vector<int> calls;
    Event<int> e;
    Listener b{&calls, 2, &e};
    struct Outer {
        Event<int>* e;
        Listener* b;
        std::vector<int>* calls;
        bool nested = false;
        void OnValue(int v) {
            if (nested) return;
            nested = true;
            e->Remove(b, &Listener::OnValue);
            e->Raise(v + 1);  // begun after the removal: b is not called
            calls->push_back(-1);
        }
    } outer{&e, &b, &calls};
    e.Add(&outer, &Outer::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Raise(1);
    // The outer raise still calls b (it was there when the raise began), after the nested one ended.
    EXPECT_EQ(calls, (std::vector<int>{-1, 201}));
    EXPECT_EQ(e.Count(), 1);
}

TEST(Event, SubscribingAgainAfterARemovalAsksTheHeapForNothing) {
    std::vector<int> calls;
    calls.reserve(16);
    Event<int> e;
    Listener a{&calls, 1}, b{&calls, 2};
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&b, &Listener::OnValue);
    const test_support::AllocationCounter counter;
    // What a pooled object does each time it is switched off and on again.
    for (int round = 0; round < 3; ++round) {
        e.Add(&b, &Listener::OnValue);
        e.Add(&a, &Listener::OnOther);
        e.Raise(round);
        e.Remove(&b, &Listener::OnValue);
        e.Remove(&a, &Listener::OnOther);
    }
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(calls, (std::vector<int>{200, -100, 201, -101, 202, -102}));
}
