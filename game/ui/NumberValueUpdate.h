#pragma once
// A counter label: shows a number (padded to four digits by default) and counts from the value it
// shows to a new one in ten steps, a short pause between steps.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Text;
}

class NumberValueUpdate : public engine::Component {
  public:
    // The pause between counting steps, shared by every counter; each counter sets it from its own
    // interval when it is created.
    static inline engine::WaitForSeconds TIME_INTERVAL{0.08f};

    // Settings.
    bool isFourDigitFormat = true;
    std::string prefixString;
    float interval = 0.08f;

    NumberValueUpdate();

    // Shows a number at once; a negative number is ignored.
    void SetValue(int32_t number);
    // Counts from the value shown last to `targetValue`.
    void UpdateText(int32_t targetValue);
    // Counts from `currentValue` by `valueToAdd`.
    void UpdateText(int32_t currentValue, int32_t valueToAdd);
    engine::Text* Text() const { return _updateText; }

    void Awake() override;

  private:
    engine::Sequence ScoreUpdater();

    engine::Ref<engine::Text> _updateText;
    int32_t _currentValue = 0;
    int32_t _currentValueTemp = 0;
    int32_t _valueToAdd = 0;
    int32_t _displayScore = 0;
};
