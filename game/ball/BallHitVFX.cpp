#include "game/ball/BallHitVFX.h"

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"

void BallHitVFX::OnCollisionEnter(const engine::Collision& collision) {
    if (!_vfxPrefab || !collision.gameObject || collision.contactCount == 0) return;
    if (!engine::LayerMask(_collisionLayer).Contains(collision.gameObject->layer)) return;
    world().Instantiate(_vfxPrefab, collision.GetContact(0).point, engine::Quaternion::identity());
}
