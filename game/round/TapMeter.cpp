// The meter's sweep, when a tap is accepted, and the grading of the stopped marker.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/round/GameManager.h"
#include "game/round/LogText.h"

namespace {
// High enough to keep the marker swinging while the player waits to tap; StopMeter ends the sweep
// by killing the tween.
constexpr int kSweepLoops = 5000;
}  // namespace

void GameManager::StartMeter() {
    if (_MeterParent) _MeterParent->SetActive(true);
    if (!_MarkerObjeect) return;
    engine::Transform& marker = *_MarkerObjeect->transform();
    // The marker goes back to the start angle before the tween is made, so a new sweep doesn't
    // begin where the last shot left it.
    marker.SetLocalEulerAngles({0.0f, _StartYRot, 0.0f});
    engine::TweenHandle sweep = engine::Tween::LocalRotate(marker, {0.0f, _EndYRot, 0.0f}, meterSpeedTime);
    if (_MeterCurve.length() > 0) sweep.SetEase(_MeterCurve);
    sweep.SetLoops(kSweepLoops, engine::LoopType::Yoyo);
}

// The sweep has to end here as well as be hidden, because MarkerAngle grades the shot by the angle
// at which the marker stands.
void GameManager::StopMeter() {
    if (_MeterParent) _MeterParent->SetActive(false);
    if (_MarkerObjeect) engine::Tween::Kill(*_MarkerObjeect->transform(), false);
}

// A press that comes before the meter is armed, on a touched UI element or during a camera tween
// is dropped, not kept for later.
void GameManager::UpdateDelegate_TapMeterUpdate() {
    mTapMeterDelay += engine::Time::deltaTime();
    if (meterArmed() && engine::Input::GetMouseButtonDown(0) && !IsPointerOverGameObject() &&
        !_CameraScript->mIsTweening)
        SetCurrentState(GamePlayState::BallCOME);
}

// Looks at the first touch alone, and only in the frame it begins; without a touch the answer is
// false.
bool GameManager::IsPointerOverGameObject() const {
    if (engine::Input::touchCount() == 0) return false;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Began) return false;
    return _EventSystem && _EventSystem->IsPointerOverGameObject(touch.fingerId);
}

void GameManager::HandleMarkerInput() {
    _IsPerfectShot = false;
    finalrot = MarkerAngle();
    engine::Debug::Log("FinalRotaion Is :-  _MarkerObjeect.transform.localEulerAngles " +
                       LogNumber(finalrot));
    _GameDataManager->currMeterTye = GetCurrMeterType(finalrot);
    curentTextType = GetCurrTextType(finalrot);
    // finalTapPerc is the position along the whole sweep, while _FinalTapPercIn0to100 is the
    // closeness to angle 0. With a sweep from -75 to 75, an angle of -37.5 gives 0.25 for the
    // first; q is 0.5, so the second is 50.
    finalTapPerc = engine::Mathf::Clamp01((finalrot - _StartYRot) / (_EndYRot - _StartYRot));
    const float q = engine::Mathf::Clamp01(std::fabs(finalrot) / std::fabs(_StartYRot));
    _FinalTapPercIn0to100 = (1.0f - q) * 100.0f;
    if (_PerfectStartYRot <= finalrot && finalrot <= _PerfectEndYRot) {
        _IsPerfectShot = true;
        engine::Debug::Log("Perfect tap ");
    }
}

void GameManager::UpdatePerfectShotsCount() {
    // The count includes this shot, so the first one reports 1; it is stored even when there is no
    // analytics object.
    const int32_t n = GetPrefs(PlayerPrefKey::PERFECT_SHOTS, 0) + 1;
    SetPrefs(PlayerPrefKey::PERFECT_SHOTS, n);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->PerfecShotHit(n);
}

void GameManager::UpdateNormalShotsCount() {
    const int32_t n = GetPrefs(PlayerPrefKey::NORMAL_SHOTS, 0) + 1;
    SetPrefs(PlayerPrefKey::NORMAL_SHOTS, n);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->NormalShotHit(n);
}
