/*
 * Hides scenery on the line to the target while the ball flies. The BALLHIT state turns on a check
 * that LateUpdate then repeats; METERTAP shows the hidden renderers again and empties the list,
 * while other states just end the checking and leave them hidden.
 */
#include "game/camera/HideBlockingElement.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

void HideBlockingElement::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &HideBlockingElement::GamePlayStateEvent);
}

void HideBlockingElement::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &HideBlockingElement::GamePlayStateEvent);
}

void HideBlockingElement::GamePlayStateEvent(GameManager::GamePlayState _state) {
    using State = GameManager::GamePlayState;
    if (_state == State::BALLHIT) {
        _trackViewObstracted = true;
    } else if (_state == State::METERTAP) {
        // A renderer may stand in the list more than once, because hiding it leaves its collider
        // in the ray's way; setting it On again changes nothing.
        for (const auto& renderer : _obstractedMeshList)
            if (renderer) renderer->shadowCastingMode = engine::ShadowCastingMode::On;
        _obstractedMeshList.clear();
        _trackViewObstracted = false;
    } else {
        _trackViewObstracted = false;
    }
}

void HideBlockingElement::LateUpdate() {
    if (_trackViewObstracted) ViewObstracted();
}

void HideBlockingElement::ViewObstracted() {
    if (!_target) return;
    const Vector3 o = transform()->position();
    const Vector3 t = _target->transform()->position();
    // The reach is measured along Z only, as the shot runs down Z.
    const float length = t.z - o.z;
    // From (0, 0, -10) to (30, 0, 40) the reach is 50, though the points lie about 58 apart. A
    // target level with this object in Z, or behind it, gets no check.
    if (length <= 0.0f) return;
    // Scenery the ball flies through is a volume; the view is blocked all the same.
    const int hits = engine::Physics::RaycastNonAlloc(
        engine::Ray(o, t - o), _hitResult.data(), static_cast<int>(_hitResult.size()), length,
        _collisionLayer, engine::QueryTriggerInteraction::Collide);
    if (hits < 1 || !_hitResult[0].collider) return;
    engine::GameObject* blocker = _hitResult[0].collider->gameObject();
    engine::MeshRenderer* renderer = blocker->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    _obstractedMesh = renderer;
    engine::Debug::Log(blocker->name);
    renderer->shadowCastingMode = engine::ShadowCastingMode::ShadowsOnly;
    _obstractedMeshList.push_back(_obstractedMesh);
}
