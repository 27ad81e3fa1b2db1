#pragma once
// The listener list of a control (a button's onClick, a slider's onValueChanged). Listeners are
// added and removed by their owner; invoking runs the list as it was when invoked, so a listener may
// remove itself.
//
//   button->onClick.AddListener(this, &UiResultPopup::CbonCollectButton_Cliked);
//   button->onClick.AddListener(this, [this, cell] { CbOnBatSelectionClicked(cell); });
//   button->onClick.RemoveListener(this, &UiResultPopup::CbonCollectButton_Cliked);
//   button->onClick.RemoveListener(this);   // the lambdas added under `this`
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

template <typename... Args>
class UIEvent {
  public:
    template <typename T, typename M>
    void AddListener(T* owner, M method) {
        if constexpr (std::is_member_function_pointer_v<M>)
            event_.Add(owner, method);
        else
            event_.Add(static_cast<const void*>(owner), std::function<void(Args...)>(std::move(method)));
    }
    template <typename T, typename M>
    void RemoveListener(T* owner, M method) {
        event_.Remove(owner, method);
    }
    // Removes a listener added under `owner` with a callable (not a member function).
    void RemoveListener(const void* owner) { event_.Remove(owner); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Raise(args...); }
    int listenerCount() const { return event_.Count(); }

  private:
    Event<Args...> event_;
};

}  // namespace engine
