/*
 * Drops the trampoline onto whatever lies within 100 units below it, then pushes the ball when
 * BallScript reports the entry.
 */
#include "game/ball/BoosterTrampoline.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/pickups/DiamondSpwaner.h"

void BoosterTrampoline::Start() {
    const engine::Vector3 p = transform()->position();
    engine::RaycastHit hit;
    // With nothing below, the trampoline stays where it was spawned.
    if (!engine::Physics::Raycast(p, engine::Vector3::down(), hit, 100.0f)) return;
    engine::Debug::Log("Collide object name ", hit.collider->gameObject()->name);
    transform()->SetPosition({p.x, hit.point.y + placementoffset.y, p.z});
}

void BoosterTrampoline::OnTriggerEnterBall(engine::Rigidbody& rb) {
    // While this is set, BallScript raises no further spawnNextBooster events on a bounce.
    DiamondSpwaner::BOOSTERUSED = true;
    rb.AddForce(KickDirection() * strength, engine::ForceMode::Impulse);
    if (auto* source = GetComponent<engine::AudioSource>()) source->Play();
}
