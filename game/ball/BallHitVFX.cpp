#include "game/ball/BallHitVFX.h"

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "game/ui/DestroyMe.h"

void BallHitVFX::Start() {
    if (!_vfxPrefab) return;
    for (auto& slot : _pool) {
        engine::GameObject* fx =
            world().Instantiate(_vfxPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
        // Kept for the next bounce instead of destroyed after it plays.
        if (auto* timer = fx->GetComponent<DestroyMe>()) timer->SetEnabled(false);
        fx->SetActive(false);
        slot = fx;
    }
}

void BallHitVFX::OnCollisionEnter(const engine::Collision& collision) {
    if (!_vfxPrefab || !collision.gameObject || collision.contactCount == 0) return;
    if (!engine::LayerMask(_collisionLayer).Contains(collision.gameObject->layer)) return;
    const engine::Vector3 at = collision.GetContact(0).point;
    engine::GameObject* fx = _pool[_next].get();
    _next = (_next + 1) % kPoolSize;
    if (!fx) {
        world().Instantiate(_vfxPrefab, at, engine::Quaternion::identity());
        return;
    }
    // Off and on again: the effect starts over as a new one would.
    fx->SetActive(false);
    fx->transform()->SetPositionAndRotation(at, engine::Quaternion::identity());
    fx->SetActive(true);
}
