#pragma once
// Gives the object it sits on a lifetime: on its first frame it schedules "DestroyThis" _Time
// seconds later, which destroys the object.
#include "engine/scene/Component.h"

class DestroyMe : public engine::Component {
  public:
    float _Time = 1.0f;

    void DestroyThis();

    void Awake() override;
    void Start() override;
};
