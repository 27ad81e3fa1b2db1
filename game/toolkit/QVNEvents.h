/*
 * Delivers a record to the listeners registered for its exact type. EventRegister forwards to
 * QVNEventManager, which keeps one static map from record type to a list of listener pointers, and
 * TriggerEvent walks the list for its type in order of registration. The manager does not own its
 * listeners and takes no lock, so a listener must be removed before it is destroyed, and calls
 * from several threads need their own guard.
 */
#pragma once
// The studio's typed event bus: events are plain value records, listeners register per record type.
#include <algorithm>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Quorvane::Tools {

// The common base lets one list type hold listeners of any record type. Its virtual destructor
// also makes it polymorphic, which the dynamic_cast in TriggerEvent needs.
class QVNEventListenerBase {
  public:
    virtual ~QVNEventListenerBase() = default;
};

// Inheritance is virtual so that a class listening to several record types has a single base part,
// and its conversion to the base pointer is not ambiguous.
template <typename T>
class QVNEventListener : public virtual QVNEventListenerBase {
  public:
    virtual void OnQVNEvent(T eventType) = 0;
};

class QVNEventManager {
  public:
    template <typename T>
    static void AddListener(QVNEventListener<T>* listener) {
        // Indexing creates the list on the first registration for a type. The search then keeps a
        // listener from being added twice and called twice per event.
        auto& list = subscribers()[std::type_index(typeid(T))];
        if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
    }

    template <typename T>
    static void RemoveListener(QVNEventListener<T>* listener) {
        // Uses find, not indexing, so removing an unknown type adds no empty entry. Removing a
        // listener that is not in the list does nothing.
        auto it = subscribers().find(std::type_index(typeid(T)));
        if (it == subscribers().end()) return;
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), static_cast<QVNEventListenerBase*>(listener)),
                   list.end());
    }

    template <typename T>
    static void TriggerEvent(T newEvent) {
        auto it = subscribers().find(std::type_index(typeid(T)));
        if (it == subscribers().end()) return;
        // A copy, so a listener may unsubscribe while it is called.
        const std::vector<QVNEventListenerBase*> list = it->second;
        // A listener removed during this loop is still called if its turn has not come, because
        // the copy still holds it, so it must stay alive until the loop ends. The cast is dynamic
        // because static_cast cannot go down from a virtual base.
        for (QVNEventListenerBase* l : list)
            if (auto* typed = dynamic_cast<QVNEventListener<T>*>(l)) typed->OnQVNEvent(newEvent);
    }

    // Identity, not equality.
    static bool SubscriptionExists(std::type_index type, const QVNEventListenerBase* receiver) {
        auto it = subscribers().find(type);
        if (it == subscribers().end()) return false;
        return std::find(it->second.begin(), it->second.end(), receiver) != it->second.end();
    }

  private:
    // The map is built on first use, so listeners can register even while other static objects are
    // being initialised.
    static std::unordered_map<std::type_index, std::vector<QVNEventListenerBase*>>& subscribers() {
        static std::unordered_map<std::type_index, std::vector<QVNEventListenerBase*>> _subscribersList;
        return _subscribersList;
    }
};

class EventRegister {
  public:
    template <typename T>
    using Delegate = void (*)(T eventType);

    template <typename T>
    static void QVNEventStartListening(QVNEventListener<T>* caller) {
        QVNEventManager::AddListener<T>(caller);
    }
    template <typename T>
    static void QVNEventStopListening(QVNEventListener<T>* caller) {
        QVNEventManager::RemoveListener<T>(caller);
    }
};

}  // namespace Quorvane::Tools
