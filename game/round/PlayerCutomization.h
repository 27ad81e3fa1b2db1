#pragma once
// Switches the batsman's avatar: which optional parts show and which material colours change.
// Every switch first restores the colours cached at creation, so no avatar's colours linger.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

struct CharactermaterialColorHolder {
    engine::Ref<engine::Renderer> render;
    int32_t materiaid = 0;  // index into the renderer's materials
    engine::Color color;
};

struct CharacterInfoContainer {
    std::string myname;
    int32_t myId = 0;
    std::vector<engine::Ref<engine::GameObject>> requireObjectList;  // parts of _allPropList shown
    std::vector<CharactermaterialColorHolder> charactermaterialColorHolderList;
};

class PlayerCutomization : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> _allPropList;
    std::vector<CharacterInfoContainer> characterInfoContainerList;
    std::vector<engine::Ref<engine::Renderer>> _allMateraiList;
    // Every material's colour at creation, renderers in list order, materials in order.
    std::vector<engine::Color> _defaultColoeList;

    void UpdateCharacter(int32_t myId_);
    void CacheAllColor();
    void AssignDefaultColor();

    void Awake() override;
};
