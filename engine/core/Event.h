#pragma once
// Class-wide multicast callbacks. Subscribers add and remove themselves; raising without subscribers
// does nothing; a subscriber that adds or removes during a raise is safe, because a raise calls the
// list as it was when raised. Raising and removing do not allocate, and neither does subscribing a
// member function once the event has held that many subscriptions before: a member subscription
// is called through the key it is stored under, and removed entries are kept for the next one.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Identity of a subscription: the subscriber object and which of its methods.
struct SubscriberKey {
    const void* owner = nullptr;
    unsigned char method[16] = {};
    bool operator==(const SubscriberKey& o) const {
        return owner == o.owner && std::memcmp(method, o.method, sizeof method) == 0;
    }
};

template <typename... Args>
class Event {
  public:
    using Callback = std::function<void(Args...)>;

    // Subscribe a member function; subscribing the same pair twice calls it twice, as with delegates.
    template <typename T, typename M>
    requires std::is_member_function_pointer_v<M>
    void Add(T* owner, M method) {
        Entry& e = AddEntry(KeyOf(owner, method));
        e.call = &CallMember<T, M>;
    }
    template <typename T, typename M>
    requires std::is_member_function_pointer_v<M>
    void Remove(T* owner, M method) { RemoveEntry(KeyOf(owner, method)); }

    // Subscribe a free callback under a key of the caller's choice (often `this`).
    void Add(const void* owner, Callback fn) {
        SubscriberKey key;
        key.owner = owner;
        AddEntry(key).fn = std::move(fn);
    }
    void Remove(const void* owner) {
        SubscriberKey key;
        key.owner = owner;
        RemoveEntry(key);
    }

    void Raise(Args... args) const {
        // Entries are called by index and stay where they are until no raise runs, so subscribers
        // added meanwhile wait for the next raise and removed ones still hear this one.
        const unsigned mark = ++raises_;
        ++raising_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = *entries_[i];
            if (e.removed && mark > e.removedAt) continue;
            if (e.call)
                e.call(e.key, args...);
            else
                e.fn(args...);
        }
        if (--raising_ == 0 && removedWhileRaising_) Compact();
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasSubscribers() const { return Count() > 0; }
    explicit operator bool() const { return HasSubscribers(); }
    int Count() const {
        int n = 0;
        for (const auto& e : entries_) n += !e->removed;
        return n;
    }
    // Room for `more` subscriptions beyond the current ones, so they come without the heap.
    void Reserve(size_t more) {
        while (spare_.size() < more) spare_.push_back(std::make_unique<Entry>());
        entries_.reserve(entries_.size() + more);
        KeepRoomForAll();
    }
    void Clear() {
        for (auto& e : entries_) Drop(*e);
        if (raising_ == 0) Compact();
    }

  private:
    struct Entry {
        SubscriberKey key;
        void (*call)(const SubscriberKey&, Args...) = nullptr;  // a member subscription
        Callback fn;                                            // a free one
        bool removed = false;
        unsigned removedAt = 0;  // the last raise begun before it was removed
    };

    template <typename T, typename M>
    static void CallMember(const SubscriberKey& key, Args... args) {
        M method;
        std::memcpy(&method, key.method, sizeof(M));
        (static_cast<T*>(const_cast<void*>(key.owner))->*method)(args...);
    }

    Entry& AddEntry(const SubscriberKey& key) {
        if (spare_.empty()) {
            spare_.push_back(std::make_unique<Entry>());
            KeepRoomForAll();
        }
        std::unique_ptr<Entry> entry = std::move(spare_.back());
        spare_.pop_back();
        *entry = Entry{};
        entry->key = key;
        entries_.push_back(std::move(entry));
        return *entries_.back();
    }

    // The spare list has room for every entry there is, so removing many at once (a round's
    // pickups destroyed together) does not grow it.
    void KeepRoomForAll() {
        const size_t all = entries_.size() + spare_.size();
        if (spare_.capacity() < all) spare_.reserve(2 * all);
    }

    // Keeps a removed entry for the next subscription; its callable goes now.
    void Keep(std::unique_ptr<Entry> entry) const {
        entry->fn = nullptr;
        spare_.push_back(std::move(entry));
    }

    // Removes the last matching subscription, as delegate removal does. Outside a raise nothing is
    // allocated: a destroyed subscriber leaving a class-wide event costs no copy of the list.
    void RemoveEntry(const SubscriberKey& key) {
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = *entries_[i];
            if (e.removed || !(e.key == key)) continue;
            if (raising_ == 0) {
                Keep(std::move(entries_[i]));
                entries_.erase(entries_.begin() + static_cast<long>(i));
            } else {
                Drop(e);
            }
            return;
        }
    }

    void Drop(Entry& e) const {
        if (e.removed) return;
        e.removed = true;
        e.removedAt = raises_;
        removedWhileRaising_ = true;
    }
    void Compact() const {
        removedWhileRaising_ = false;
        for (auto& e : entries_)
            if (e->removed) Keep(std::move(e));
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e; });
    }

    template <typename T, typename M>
    static SubscriberKey KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(SubscriberKey::method), "method pointer too large");
        SubscriberKey key;
        key.owner = owner;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    // Stable entries: a raise may be running inside one while others are added.
    mutable std::vector<std::unique_ptr<Entry>> entries_;
    mutable std::vector<std::unique_ptr<Entry>> spare_;
    mutable unsigned raises_ = 0;
    mutable int raising_ = 0;
    mutable bool removedWhileRaising_ = false;
};

}  // namespace engine
