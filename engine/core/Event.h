#pragma once
// Class-wide multicast callbacks. Subscribers add and remove themselves; raising without subscribers
// does nothing; a subscriber that adds or removes during a raise is safe, because a raise calls the
// list as it was when raised. Raising does not allocate.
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
        Callback fn = [owner, method](Args... args) { (owner->*method)(args...); };
        AddEntry(KeyOf(owner, method), std::move(fn));
    }
    template <typename T, typename M>
        requires std::is_member_function_pointer_v<M>
    void Remove(T* owner, M method) {
        RemoveEntry(KeyOf(owner, method));
    }

    // Subscribe a free callback under a key of the caller's choice (often `this`).
    void Add(const void* owner, Callback fn) {
        SubscriberKey key;
        key.owner = owner;
        AddEntry(key, std::move(fn));
    }
    void Remove(const void* owner) {
        SubscriberKey key;
        key.owner = owner;
        RemoveEntry(key);
    }

    void Raise(Args... args) const {
        // Holding the list keeps it alive even if a subscriber replaces it.
        const std::shared_ptr<const List> list = list_;
        if (!list) return;
        for (const Entry& e : *list) e.fn(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool HasSubscribers() const { return list_ && !list_->empty(); }
    explicit operator bool() const { return HasSubscribers(); }
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    void Clear() { list_.reset(); }

private:
    struct Entry {
        SubscriberKey key;
        Callback fn;
    };
    using List = std::vector<Entry>;

    template <typename T, typename M>
    static SubscriberKey KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(SubscriberKey::method), "method pointer too large");
        SubscriberKey key;
        key.owner = owner;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    void AddEntry(const SubscriberKey& key, Callback fn) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back({key, std::move(fn)});
        list_ = std::move(next);
    }

    // Removes the last matching subscription, as delegate removal does.
    void RemoveEntry(const SubscriberKey& key) {
        if (!list_) return;
        for (int i = static_cast<int>(list_->size()) - 1; i >= 0; --i) {
            if ((*list_)[static_cast<size_t>(i)].key == key) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + i);
                list_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> list_;
};

}  // namespace engine
