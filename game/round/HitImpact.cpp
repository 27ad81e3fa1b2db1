/*
 * Marks a good hit with a brief freeze of game time, a camera shake and a screen flash. The hit
 * event starts them, and Update ends the freeze and fades the flash on unscaled time, since scaled
 * time stands still meanwhile. The time scale is global, so disabling the component during a
 * freeze must restore it.
 */
#include "game/round/HitImpact.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"

void HitImpact::OnEnable() {
    GameManager::OnBallHit.Add(this, &HitImpact::OnBallHit);
}

void HitImpact::OnDisable() {
    GameManager::OnBallHit.Remove(this, &HitImpact::OnBallHit);
    if (holding()) engine::Time::SetTimeScale(1.0f);
    mHold = 0.0f;
    SetFlash(0.0f);
}

void HitImpact::OnBallHit(engine::Vector3 force, engine::Vector3) {
    const GameManager* gm = GameManager::SharedInstance();
    if (!gm || !gm->_GameDataManager) return;
    const bool perfect = gm->_IsPerfectShot;
    if (!perfect && gm->_GameDataManager->currMeterTye != MetertapType::GREEN) return;
    // The local flag hides the member of the same name, hence the explicit this.
    const Strength& s = perfect ? this->perfect : good;
    if (s.hitStopSeconds > 0.0f) {
        mHold = s.hitStopSeconds;
        mHeld = 0.0f;
        mHitFrame = engine::Time::frameCount();
        engine::Time::SetTimeScale(0.0f);
        engine::Debug::Log("Hit-stop ", s.hitStopSeconds);
    }
    if (_CameraShake && referenceSpeed > 0.0f)
        _CameraShake->AddTrauma(std::min(maxTrauma, s.trauma * force.magnitude() / referenceSpeed));
    mFlashAlpha = s.flashAlpha;
    mFlashLeft = flashSeconds;
    SetFlash(mFlashAlpha);
}

void HitImpact::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Every frame after the hit's stands still; the hold ends with the frame that comes nearest
    // to its length, so it lasts about as long at any frame rate.
    if (mHold > 0.0f && engine::Time::frameCount() > mHitFrame) {
        mHeld += dt;
        // With a hold of 0.06 s and frames of 0.025 s, it ends after the second frame, at 0.05.
        if (mHeld >= mHold - 0.5f * dt) {
            mHold = 0.0f;
            engine::Time::SetTimeScale(1.0f);
        }
    }
    if (mFlashLeft > 0.0f) {
        mFlashLeft = std::max(0.0f, mFlashLeft - dt);
        const float k = flashSeconds > 0.0f ? mFlashLeft / flashSeconds : 0.0f;
        // Squaring makes the flash drop quickly at first: with half the time left, a quarter of
        // the alpha remains.
        SetFlash(mFlashAlpha * k * k);
    }
}

void HitImpact::SetFlash(float alpha) {
    if (!_Flash) return;
    engine::Color c = _Flash->color();
    c.a = alpha;
    _Flash->SetColor(c);
    _Flash->gameObject()->SetActive(alpha > 0.0f);
}
