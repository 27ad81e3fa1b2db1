#pragma once
// Keeps the ball in view: scenery between this object and the target is drawn as shadow only while
// the ball flies, and shown again when the next round begins.
#include <array>
#include <vector>

#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/round/GameManager.h"

class HideBlockingElement : public engine::Component {
  public:
    // Settings.
    engine::Ref<engine::GameObject> _target;
    int _collisionLayer = 0;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void GamePlayStateEvent(GameManager::GamePlayState _state);
    // One check: hides the first blocker on the line to the target.
    void ViewObstracted();

    const std::vector<engine::Ref<engine::MeshRenderer>>& hiddenRenderers() const {
        return _obstractedMeshList;
    }
    bool tracking() const { return _trackViewObstracted; }

  private:
    std::array<engine::RaycastHit, 4> _hitResult{};
    engine::Ref<engine::MeshRenderer> _obstractedMesh;
    std::vector<engine::Ref<engine::MeshRenderer>> _obstractedMeshList;
    bool _trackViewObstracted = false;
};
