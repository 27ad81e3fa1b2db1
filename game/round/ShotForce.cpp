// The launch vector of a shot: direction from the tap and the speed upgrade, length from the
// strength upgrades, the tap's closeness to the centre and the level bonus.
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "game/data/GameDataManager.h"
#include "game/round/GameManager.h"
#include "game/round/LogText.h"
#include "game/round/PowerLogicScript.h"
#include "game/toolkit/GameUtils.h"

namespace {
// Forward (0, 0, 1) turned by the Euler angles (pitch, yaw, 0); a positive pitch points down.
engine::Vector3 Direction(float pitchDeg, float yawDeg) {
    // The result has length 1, so scaling it sets the launch strength exactly. Pitch -30 with yaw
    // 0 gives about (0, 0.5, 0.87), which is upwards and forward.
    const float p = pitchDeg * engine::Mathf::Deg2Rad;
    const float y = yawDeg * engine::Mathf::Deg2Rad;
    return {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
}
}  // namespace

// The normal path uses the tap values that HandleMarkerInput stores, so the marker must be graded
// first. The debug path ignores the tap and the upgrades.
engine::Vector3 GameManager::GetForceVector() {
    if (!_UseMydebugForce)
        return _GameDataManager->GetFinalForceVectorFromGameData(finalTapPerc, _FinalTapPercIn0to100);
    const BallPhysicsValueContainer& limits = _GameDataManager->ballPhysicsValueContainer;
    // The sideways setting runs from -100 to 100, so 0 lands midway between the two yaw limits.
    const float yaw = GameUtils::ConvertRange(-100.0f, 100.0f, limits._MinYRot, limits._MaxYRot, _YAnlgePerc);
    const float pitch = GameUtils::ConvertRange(0.0f, 100.0f, limits._MinXRot, limits._MaxXRot, _XAnglePerc);
    tempforceVector = Direction(pitch, yaw) * _Speed;
    return tempforceVector;
}

// The value of the speed upgrade becomes the pitch angle in degrees, while the strengths become
// the vector's length. The call also updates the ball's bounce in GameManager.
engine::Vector3 GameDataManager::GetFinalForceVectorFromGameData(float meterPerc_, float meterpercIn0to100_) {
    GameManager* gm = GameManager::SharedInstance();
    const GameDataScriptable& data = *gameDataScriptable;
    float strength = 0.0f, speed = 0.0f, bounce = 0.0f;
    for (int i = 0; i < static_cast<int>(ParameterType::COUNT); ++i) {
        const auto type = static_cast<ParameterType>(i);
        switch (type) {
            case ParameterType::STRENGTH:
                strength = data.GetUpgradeValueForparameter(type, userModel.strngthLevel);
                break;
            case ParameterType::SPEED:
                speed = data.GetUpgradeValueForparameter(type, userModel.speedLevel);
                break;
            case ParameterType::BOUNCE:
                bounce = data.GetUpgradeValueForparameter(type, userModel.bounceLevel);
                break;
            default:
                break;
        }
    }
    engine::Debug::Log("strength is:- " + LogNumber(strength));
    // The speed level counts twice: once as the pitch above and once as extra strength here.
    const float speedStrength = data.GetStrengthBySpeedParameter(userModel.speedLevel);
    engine::Debug::Log("speedstregth is:- " + LogNumber(speedStrength));
    // Upgrade values are percentages; 60 is stored as 0.6.
    gm->_CurrBallBounce = bounce / 100.0f;

    float yaw = GameUtils::ConvertRange(0.0f, 1.0f, ballPhysicsValueContainer._MinYRot,
                                        ballPhysicsValueContainer._MaxYRot, meterPerc_);
    // A perfect shot flies almost straight: the whole sweep is squeezed into -0.2..0.2 degrees.
    // With a sweep of -40..40, a marker at 4 gives a yaw of 0.02.
    if (gm->_IsPerfectShot)
        yaw = GameUtils::ConvertRange(gm->_StartYRot, gm->_EndYRot, -0.2f, 0.2f, gm->finalrot);

    float power = _powerLogicScript->GetFinalStrength(strength + speedStrength, meterpercIn0to100_);
    // The level bonus compounds with the tap's extra: 50 raised by 20 percent is 60, and a 10
    // percent bonus makes it 66, not 65.
    power = power + power * (data.GetBonusStregthIncrementPerc(userModel.mainLevel) / 100.0f);
    const engine::Vector3 force = Direction(speed, yaw) * power;
    engine::Debug::Log("Final Speed is:- " + LogNumber(speed) + " Final Strength is :- " + LogNumber(power) +
                       "Final Bounce is " + LogNumber(bounce));
    return force;
}
