#pragma once
// Recognises a swipe of the primary pointer in one of four directions.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class SwipeControl : public engine::Component {
  public:
    enum class SwipeDirection { Null = 0, Duck = 1, Jump = 2, Right = 3, Left = 4 };

    static inline engine::Event<SwipeDirection> OnSwipe;

    // Minimum swipe length in screen pixels.
    float fSensitivity = 15.0f;

    // The last recognised direction; reading it clears it.
    SwipeDirection getSwipeDirection();
    // Classifies the gesture from its start to its current end.
    SwipeDirection swipeDirection();

    void Update() override;

    // The gesture's ends, for tests and for code that feeds positions itself.
    float fInitialX = 0, fInitialY = 0, fFinalX = 0, fFinalY = 0;

  private:
    float inputX = 0, inputY = 0, slope = 0, fDistance = 0;
    int iTouchStateFlag = 0;
    SwipeDirection sSwipeDirection = SwipeDirection::Null;
};
