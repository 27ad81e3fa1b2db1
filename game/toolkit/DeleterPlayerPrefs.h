#pragma once
// A switch in the scene that erases every stored preference once when set.
#include "engine/scene/Component.h"

class DeleterPlayerPrefs : public engine::Component {
  public:
    bool deletePrefs = false;
    void Update() override;
};
