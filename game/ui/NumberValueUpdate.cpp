/*
 * Turns a change of value into a short run of label updates. UpdateText stores the start and the
 * amount and starts the coroutine, which shows start plus progress through SetValue. SetValue
 * remembers what it showed, and the one-argument UpdateText begins its count from there.
 */
#include "game/ui/NumberValueUpdate.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace {
// Counting near a full wallet would pass the 32-bit limits: such sums stop at the limit.
int32_t Saturated(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

NumberValueUpdate::NumberValueUpdate() {
    RegisterSequence("ScoreUpdater", [this] { return ScoreUpdater(); });
}

void NumberValueUpdate::Awake() {
    _updateText = GetComponent<engine::Text>();
    TIME_INTERVAL = engine::WaitForSeconds(interval);
}

void NumberValueUpdate::SetValue(int32_t number) {
    if (number < 0) return;
    std::string padding;
    if (isFourDigitFormat) {
        if (number < 10)
            padding = "000";
        else if (number < 100)
            padding = "00";
        else if (number < 1000)
            padding = "0";
    }
    if (_updateText) _updateText->SetText(prefixString + padding + std::to_string(number));
    _currentValueTemp = number;
}

void NumberValueUpdate::UpdateText(int32_t targetValue) {
    // With 100 on show and a target of 250, this counts from 100 and adds 150.
    UpdateText(_currentValueTemp, Saturated(static_cast<int64_t>(targetValue) - _currentValueTemp));
}

void NumberValueUpdate::UpdateText(int32_t currentValue, int32_t valueToAdd) {
    _currentValue = currentValue;
    _valueToAdd = valueToAdd;
    _displayScore = 0;
    StartCoroutine("ScoreUpdater");
}

engine::Sequence NumberValueUpdate::ScoreUpdater() {
    SetValue(_currentValue);
    // Fixed for this count; a count started meanwhile shares the progress but keeps its own step.
    const int32_t step = _valueToAdd / 10;
    // Integer division gives step 0 for changes under ten, and the loop below would never end, so
    // the new value is shown at once.
    if (step == 0 && _valueToAdd != 0) {
        SetValue(_currentValue + _valueToAdd);
        co_return;
    }
    // Absolute values let the same test end a count downwards. Adding 25 gives step 2, so progress
    // runs 2, 4 and on to 26.
    while (std::abs(static_cast<int64_t>(_displayScore)) < std::abs(static_cast<int64_t>(_valueToAdd))) {
        _displayScore = Saturated(static_cast<int64_t>(_displayScore) + step);
        SetValue(Saturated(static_cast<int64_t>(_currentValue) + _displayScore));
        co_await TIME_INTERVAL;
    }
    // The last step can pass the target, as 26 does for 25, so the exact sum is written last.
    SetValue(Saturated(static_cast<int64_t>(_currentValue) + _valueToAdd));
}
