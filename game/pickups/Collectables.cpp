#include "game/pickups/Collectables.h"

#include "engine/animation/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/audio/AudioHandler.h"

void Collectables::Awake() {
    _anim = GetComponent<engine::Animator>();
    if (!_anim) return;
    if (_MyType == CollectablesType::COIN)
        _anim->Play("Colleatables_Coin", 0, 0.0f);
    else if (_MyType == CollectablesType::DIAMOND)
        _anim->Play("Colleatables_Diamond", 0, 0.0f);
}

void Collectables::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &Collectables::CbGameManager_OnGamePlayStateSetEvent);
}

void Collectables::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &Collectables::CbGameManager_OnGamePlayStateSetEvent);
}

void Collectables::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ == GameManager::GamePlayState::RESULTUI) world().Destroy(gameObject());
}

void Collectables::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* toucher = other->gameObject();
    // The pickup jumps to the centre of what touched it and rides along.
    transform()->SetParent(toucher->transform(), true);
    transform()->SetLocalPosition(engine::Vector3::zero());
    if (AudioHandler* audio = AudioHandler::SharedInstance())
        audio->PlaySFxSound(SFXSoundNames::COLLECTABLES_SOUND, false);
    if (toucher->CompareTag("BALL")) StartCoroutine(Collect());
}

engine::Sequence Collectables::Collect() {
    // A collected pickup rides on the ball for its last second; switching its volume off keeps it
    // from taking the next pickups (or the ground) along before the ball reaches them.
    if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(false);
    if (auto* renderer = GetComponentInChildren<engine::Renderer>()) renderer->SetEnabled(false);
    if (_ParticleSystem) _ParticleSystem->gameObject()->SetActive(true);
    if (OnCollectable_Collect.HasSubscribers()) OnCollectable_Collect.Raise(_MyType);
    co_await engine::WaitForSeconds(1.0f);
    world().Destroy(gameObject());
}
