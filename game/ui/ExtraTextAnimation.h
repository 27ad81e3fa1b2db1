#pragma once
// The feedback word shown when a tap that was not perfect is bowled: on its first frame it picks
// the word of the tap's grade.
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/ExtraText.h"

namespace engine {
class Text;
}

class ExtraTextAnimation : public engine::Component {
  public:
    engine::Ref<engine::Text> _textVariation;
    std::vector<ExtraText> variations;

    void Start() override;
};
