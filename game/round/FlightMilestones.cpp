/*
 * Turns the round's distance updates into one-off milestones. Entering the flight state takes a
 * snapshot of both thresholds and resets their passed flags; later updates are compared with that
 * snapshot, and a change to another state stops the comparing. The state event reaches its
 * subscribers before the flight's per-frame handler is installed, so the snapshot is ready for the
 * first update.
 */
#include "game/round/FlightMilestones.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/audio/AudioHandler.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"

namespace {
// The next level's distance in whole metres; 0 when there is none to reach.
int32_t TargetMetres(const GameManager& gm) {
    const GameDataManager* data = gm._GameDataManager.get();
    if (!data || !data->gameDataScriptable || data->IsMaxLevelAchived()) return 0;
    const float d = data->gameDataScriptable->GetDistanceToAchiveByLevel(data->userModel.mainLevel + 1);
    // The negated comparison also sends NaN to 0. The bound is the largest float below 2^31, so
    // the cast cannot overflow: 250.7 gives 250, 0.4 gives 0.
    if (!(d < 2147483520.0f) || d < 1.0f) return 0;
    return static_cast<int32_t>(std::trunc(d));
}
}  // namespace

void FlightMilestones::OnEnable() {
    GameManager::OnGamePlayStateSetEvent.Add(this, &FlightMilestones::OnGamePlayEvent);
    GameManager::OnBallDistanceUpdate.Add(this, &FlightMilestones::OnDistance);
}

void FlightMilestones::OnDisable() {
    GameManager::OnGamePlayStateSetEvent.Remove(this, &FlightMilestones::OnGamePlayEvent);
    GameManager::OnBallDistanceUpdate.Remove(this, &FlightMilestones::OnDistance);
}

void FlightMilestones::OnGamePlayEvent(GameManager::GamePlayState state) {
    mFlying = state == GameManager::GamePlayState::BALLHIT;
    if (!mFlying) return;
    const GameManager* gm = GameManager::SharedInstance();
    if (!gm) return;
    mBest = gm->GetPrefs(PlayerPrefKey::MAX_DISTANCE, 0);
    mTarget = TargetMetres(*gm);
    // A threshold of 0 counts as passed from the start, so OnDistance needs no extra test for it.
    mBestPassed = mBest <= 0;
    mTargetPassed = mTarget <= 0;
}

void FlightMilestones::OnDistance(int32_t metres) {
    if (!mFlying) return;
    // The best must be beaten, the target only reached: with both at 120, 120 metres passes the
    // target and 121 the best.
    const bool best = !mBestPassed && metres > mBest;
    const bool target = !mTargetPassed && metres >= mTarget;
    if (!best && !target) return;
    AudioHandler* audio = AudioHandler::SharedInstance();
    if (best) {
        mBestPassed = true;
        engine::Debug::Log("Passed the best distance ", mBest);
        if (OnBestDistancePassed.HasSubscribers()) OnBestDistancePassed.Raise(mBest);
    }
    if (target) {
        mTargetPassed = true;
        engine::Debug::Log("Passed the level target ", mTarget);
        if (OnLevelTargetPassed.HasSubscribers()) OnLevelTargetPassed.Raise(mTarget);
    }
    if (!audio) return;
    // One cheer at a time: the target's is the bigger one.
    audio->PlayCheerSound(target ? SFXSoundNames::LEVEL_TARGET : SFXSoundNames::BEST_DISTANCE);
    audio->IncreaseCrowdSoundEffect(true);
}
