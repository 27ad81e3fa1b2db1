/*
 * Carries the ball through a round: along a Bezier curve to the hit point, then through a flight
 * driven by the physics. OnBallCome lays the curve, OnBallComeUpdate walks it and sets the BALLHIT
 * state at its end, and HitBall frees the body with the shot's velocity. In flight the collision
 * callbacks replace the velocity by the game's own bounce and friction rules, using values looked
 * up by surface tag, while FixedUpdate watches the flight's bounds and counts down the debounce
 * those callbacks set. StopRigidBody ends the flight. Distance updates drive the milestone labels
 * separately.
 */
#include "game/ball/BallScript.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/curves/BezierCurve.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioHandler.h"
#include "game/ball/BoosterInterface.h"
#include "game/ball/BounceRule.h"
#include "game/ball/FlightBounds.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameDataManager.h"
#include "game/data/GameDataScriptable.h"
#include "game/pickups/DiamondSpwaner.h"
#include "game/round/PlayerScript.h"
#include "game/ui/DistanceMarker.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Mathf::Abs;
using State = GameManager::GamePlayState;

BallScript::BallScript() = default;
BallScript::~BallScript() = default;

void BallScript::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    coll = GetComponent<engine::Collider>();
    TakeDesignData();
    // Collected pickups ride on the ball for a second each: room for a long row of them.
    transform()->ReserveChildren(transform()->childCount() + 64);
    // HitBall schedules EnableColl through Invoke by this string, so the two spellings must stay
    // equal.
    RegisterMethod("EnableColl", [this] { EnableColl(); });
    RegisterMethod("DisableDistanceText", [this] { DisableDistanceText(); });
}

// The data manager may load the design data after the ball woke; ask again until it is there.
const GameDataScriptable* BallScript::TakeDesignData() {
    if (!gameDataScriptable)
        if (const GameManager* gm = GameManager::SharedInstance(); gm && gm->_GameDataManager)
            gameDataScriptable = gm->_GameDataManager->gameDataScriptable;
    // Null until the manager has the data, so each use needs a check.
    return gameDataScriptable.get();
}

void BallScript::Start() {
    TakeDesignData();
    StopRigidBody();
    GameManager::OnBallDistanceUpdate.Add(this, &BallScript::BallDistanceUpdate);
    GameManager::OnGamePlayStateSetEvent.Add(this, &BallScript::OnGamePlayEvent);
    // OnDestroy reads this flag: a ball destroyed before Start ran has no handlers to remove.
    subscribed_ = true;
}

void BallScript::OnDestroy() {
    // The events are class-wide and outlive the ball; a destroyed ball must not stay on them.
    if (!subscribed_) return;
    GameManager::OnBallDistanceUpdate.Remove(this, &BallScript::BallDistanceUpdate);
    GameManager::OnGamePlayStateSetEvent.Remove(this, &BallScript::OnGamePlayEvent);
}

void BallScript::ResetBallPosition() {
    // Only the position changes; stopping the body is left to StopRigidBody.
    transform()->SetPosition(Vector3(0.0f, 1000.0f, 0.0f));
}

float BallScript::OnBallCome() {
    if (_PerfectPartiacle) _PerfectPartiacle->SetActive(false);
    GameManager* gm = GameManager::SharedInstance();
    const GameObject* hitPoint = gm && gm->_PlayerScript ? gm->_PlayerScript->GetHitPoint() : nullptr;
    const Vector3 hit = hitPoint ? hitPoint->transform()->position() : transform()->position();
    // The approach runs along Z towards the hit point: with the point at (0, 1, 0) and
    // _BallMaxMeterPlace at 20, the ball starts at (0, 1, 20). Without a hit point, the ball's
    // present position stands in for it.
    const Vector3 start = hit + Vector3(0.0f, 0.0f, _BallMaxMeterPlace);

    if (rb) rb->SetIsKinematic(false);
    transform()->SetPosition(start);
    mBallComeCCounter = 0.0f;
    // The body stays kinematic for the whole approach, so the curve moves the ball and the physics
    // does not, until HitBall.
    if (rb) rb->SetIsKinematic(true);

    if (_BallComeBezierCurve) {
        const std::vector<engine::BezierPoint*> anchors = _BallComeBezierCurve->points();
        if (anchors.size() >= 2) {
            // Only the two end anchors move. Those between keep their places and go on shaping the
            // path.
            anchors.front()->SetPosition(start);
            anchors.back()->SetPosition(hit);
        } else {
            engine::Debug::LogError("BallScript: the come curve needs at least two anchors");
        }
    }
    // The player gets the same duration that is returned to the caller, so the swing side and the
    // approach work from one time.
    if (gm && gm->_PlayerScript) gm->_PlayerScript->OnBallVelocityLaunch(_BallComeTime);
    return _BallComeTime;
}

void BallScript::OnBallComeUpdate() {
    float a = mBallComeCCounter / _BallComeTime;
    // The last hundredth of the curve is skipped: with a _BallComeTime of 2 s, the first update
    // past 1.98 s puts the ball exactly on the curve's end. BALLHIT is set after that move, so its
    // listeners find the ball at the hit point.
    const bool reached = a > 0.99f;
    if (reached) a = 1.0f;
    if (_BallComeBezierCurve) transform()->SetPosition(_BallComeBezierCurve->GetPointAt(a));
    // Time advances after the position is set, so the first update shows the start of the curve.
    mBallComeCCounter += engine::Time::deltaTime();
    if (reached)
        if (GameManager* gm = GameManager::SharedInstance()) gm->SetCurrentState(State::BALLHIT);
}

void BallScript::HitBall(const Vector3& forceVector_) {
    if (rb) {
        // The body leaves kinematic mode first, so the velocity goes to a body the physics moves.
        rb->SetIsKinematic(false);
        rb->SetVelocity(forceVector_);
    }
    // FixedUpdate measures each flight from here, so the clock and the bound flag start afresh
    // with the hit.
    flightSeconds_ = 0.0f;
    inFlight_ = true;
    flightBoundExceeded_ = false;
    const GameManager* gm = GameManager::SharedInstance();
    if (gm && gm->_IsPerfectShot && _PerfectPartiacle) _PerfectPartiacle->SetActive(true);
    // StopRigidBody left the collider off. It comes back 0.1 s into the flight, so the launch
    // itself makes no contacts.
    Invoke("EnableColl", 0.1f);
}

void BallScript::EnableColl() {
    if (coll) coll->SetEnabled(true);
}

void BallScript::BallHitUpdate() {
    const GameManager* gm = GameManager::SharedInstance();
    if (!gm || !gm->_IsPerfectShot || !rb) return;
    const Vector3 v = rb->velocity();
    // Hides the perfect-shot effect once the ball is both slow and nearly level. The speed limit
    // matters at the top of an arc, where the vertical speed passes through zero: (0, 0.5, 40)
    // keeps the effect, (0, 0.5, 20) loses it.
    if (Abs(v.y) < 1.0f && v.magnitude() < 30.0f && _PerfectPartiacle) _PerfectPartiacle->SetActive(false);
}

bool BallScript::isBallHittingGround() const {
    return engine::Physics::Raycast(transform()->position(), Vector3::down(), rayDistance);
}

void BallScript::StopRigidBody() {
    // Ends the flight for FixedUpdate too, which stops the clock and the bounds check.
    inFlight_ = false;
    if (coll) coll->SetEnabled(false);
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->SetIsKinematic(true);
    }
    transform()->SetRotation(engine::Quaternion::identity());
}

void BallScript::ShowDistanceUi(int meter_) {
    if (distanceMarker) distanceMarker->gameObject()->SetActive(true);
    // Has to come before updateLinePos: it refreshes _Cam, which CanvasPointOfBall reads for both
    // markers.
    UpdateSixPos();
    const GameManager* gm = GameManager::SharedInstance();
    if (gm && gm->_ShowMaxDistance) {
        updateLinePos();
    } else if (_LineObject) {
        _LineObject->gameObject()->SetActive(false);
    }
    if (distanceMarker) distanceMarker->ShowDistanceMarkerInfo(meter_);
    if (AudioHandler* audio = AudioHandler::SharedInstance())
        audio->PlaySFxSound(SFXSoundNames::DISTANCEUI, false);
}

Vector2 BallScript::CanvasPointOfBall() const {
    if (!_Cam || !canvasRectT) return Vector2();
    const Vector3 p = _Cam->WorldToViewportPoint(transform()->position());
    const engine::Rect r = canvasRectT->rect();
    // Viewport coordinates start at a corner and canvas ones at the centre, hence the half size
    // taken off: on a canvas 1920 wide, a viewport x of 0.75 gives 1440 - 960 = 480.
    return Vector2(p.x * r.width - r.width / 2.0f, p.y * r.height - r.height / 2.0f);
}

void BallScript::UpdateSixPos() {
    const GameManager* gm = GameManager::SharedInstance();
    if (gm && gm->_CameraScript) _Cam = gm->_CameraScript->mCam;
    _ObjectToFollow = gameObject();
    const Vector2 p = CanvasPointOfBall();
    if (_SixImageParent) _SixImageParent->SetAnchoredPosition(Vector2(p.x + _XOffset, p.y));
}

void BallScript::updateLinePos() {
    if (!_LineObject) return;
    _LineObject->gameObject()->SetActive(true);
    _LineObject->SetAnchoredPosition(CanvasPointOfBall());
    if (engine::Image* image = _LineObject->GetComponent<engine::Image>())
        image->SetAlpha(transform()->position().y > _BallGrpondPos ? 0.4f : 1.0f);
}

const PhysicsValueContainer& BallScript::SurfaceValues(std::string_view tag) {
    // Gives the function something to refer to when there is no design data or no entry for the
    // type, so callers can read the result without a check.
    static const PhysicsValueContainer none{};
    const ObjectType type = tag == RoadTag     ? ObjectType::ROAD
                            : tag == GroundTag ? ObjectType::GROUND
                                               : ObjectType::OTHER;
    const GameDataScriptable* data = TakeDesignData();
    const PhysicsValueContainer* values = data ? data->GetPhysicsValueContainer(type) : nullptr;
    return values ? *values : none;
}

PhysicsValueContainer BallScript::GetBounceBytag(std::string_view tag) {
    return SurfaceValues(tag);
}

void BallScript::BallDistanceUpdate(int32_t distance) {
    if (distance >= 2000) {
        // Both ends are exclusive: with nextDistance at 2500, distances 2496 to 2504 show 2500 and
        // move the target to 3000.
        if (nextDistance - 5 < distance && distance < nextDistance + 5) {
            ShowDistance(nextDistance);
            nextDistance += 500;
        }
        return;
    }
    // Below 2000 the milestones come from the array, in order. Once it is used up, nothing more
    // shows until 2000.
    if (currentIndex >= static_cast<int>(distanceArray.size())) return;
    const int m = distanceArray[static_cast<size_t>(currentIndex)];
    if (m - 5 < distance && distance < m + 5) {
        ShowDistance(m);
        ++currentIndex;
        // Carries the coming entry into nextDistance, which the branch for 2000 and above takes as
        // its first target.
        if (currentIndex < static_cast<int>(distanceArray.size()))
            nextDistance = distanceArray[static_cast<size_t>(currentIndex)];
    }
}

void BallScript::ShowDistance(int distance) {
    // Counted before the text is looked for, so milestones are recorded even when there is no
    // label to show them.
    ++shownMilestones_;
    lastMilestone_ = distance;
    if (!distanceMtrText) return;
    engine::Transform* parent = distanceMtrText->transform()->parent();
    GameObject* label = parent ? parent->gameObject() : distanceMtrText->gameObject();
    // Off and on again, so whatever the label does on being enabled starts over, even if the last
    // milestone is still showing.
    label->SetActive(false);
    label->SetActive(true);
    // Room for any 32-bit value: -2147483648 with the m and the terminator takes 13 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%dm", distance);
    distanceMtrText->SetText(text);
}

void BallScript::DisableDistanceText() {
    if (!distanceMtrText) return;
    engine::Transform* parent = distanceMtrText->transform()->parent();
    (parent ? parent->gameObject() : distanceMtrText->gameObject())->SetActive(false);
}

void BallScript::OnGamePlayEvent(GameManager::GamePlayState _state) {
    // METERTAP marks a new round, so the milestones begin again from the first entry of the array.
    if (_state != State::METERTAP) return;
    currentIndex = 0;
    nextDistance = 0;
}

void BallScript::FixedUpdate() {
    if (inFlight_ && rb) {
        flightSeconds_ += engine::Time::fixedDeltaTime();
        if (std::string why = FlightBoundExceeded(flightSeconds_, transform()->position(), rb->velocity());
            !why.empty()) {
            engine::Debug::LogWarning(why);
            // This clears inFlight_, so the warning is logged once for a flight and not on every
            // step after it.
            StopRigidBody();
            flightBoundExceeded_ = true;
        }
    }
    // This runs before the step's contacts arrive: the step right after the one that set the count
    // keeps it whole, so a count of n ignores exactly the next n steps' contacts.
    if (debounceJustSet_) {
        debounceJustSet_ = false;
        return;
    }
    if (_ignoreOncolldioncount > 0) --_ignoreOncolldioncount;
}

void BallScript::IgnoreContactsFor(int steps) {
    // The count takes effect at once, so further contacts in the same step are ignored too. With
    // 3, the next three steps see 3, 2 and 1 and ignore their contacts, and the fourth sees 0 and
    // accepts them. A later call replaces the count and does not add to it.
    _ignoreOncolldioncount = steps;
    debounceJustSet_ = true;
}

void BallScript::LateUpdate() {
    // The shadow is only drawn: it goes with the ball as the ball is drawn.
    if (_ShdoeProjector)
        _ShdoeProjector->transform()->SetPosition(transform()->drawPosition() + Vector3(0.0f, 2.0f, 0.0f));
}

bool BallScript::IsSurface(std::string_view tag) {
    return tag == GroundTag || tag == RoadTag;
}

bool BallScript::OnSurfaceLayer(const GameObject& go) const {
    // surfaceLayers holds one bit for each layer: a value of 256 accepts layer 8 alone. The range
    // check comes first because a shift by a negative amount or by 32 or more is undefined for an
    // int.
    return go.layer >= 0 && go.layer < 32 && ((surfaceLayers >> go.layer) & 1) != 0;
}

std::string_view BallScript::SurfaceTagUnderBall(std::string_view contactTag) const {
    // From well above the ball: a fast ball is inside the slab when its contact begins, and a ray
    // that starts inside a collider does not see it.
    constexpr float kAbove = 1.5f, kBelow = 2.0f;
    engine::RaycastHit hit;
    // The ray is 3.5 long and begins 1.5 above the ball, so it reaches 2 below it: for a ball at
    // height 0.2 it covers 1.7 down to -1.8.
    if (engine::Physics::Raycast(transform()->position() + Vector3(0.0f, kAbove, 0.0f), Vector3::down(), hit,
                                 kAbove + kBelow, surfaceLayers) &&
        hit.collider && IsSurface(hit.collider->gameObject()->tag))
        return hit.collider->gameObject()->tag;
    // The caller chooses the answer for no slab: OnCollisionStay passes an empty tag and reads an
    // empty result as none found.
    return contactTag;
}

void BallScript::LandOnBooster() {
    const Vector3 v = rb->velocity();
    // A level or rising ball has no landing to account for, so the booster gets its velocity
    // unchanged. The caller has already checked rb.
    if (v.y >= 0.0f) return;
    const GameManager* gm = GameManager::SharedInstance();
    const PhysicsValueContainer& surface = SurfaceValues(SurfaceTagUnderBall(GroundTag));
    const BounceOutcome out = ApplyBounceRule(v, Vector3::up(), gm ? gm->_CurrBallBounce : 0.35f,
                                              surface.bounce, surface.energyLoss);
    rb->SetVelocity(out.reflected);
}

void BallScript::OnCollisionEnter(const engine::Collision& collision) {
    // A debounced contact is dropped whole: no bounce, no booster spawn and no sound.
    if (_ignoreOncolldioncount > 0 || !rb) return;
    const GameManager* gm = GameManager::SharedInstance();
    const std::string& contactTag = collision.gameObject->tag;
    if (IsSurface(contactTag) && collision.contactCount > 0) {
        // The slab under the ball decides the surface, not the floor a fast ball also reaches.
        const std::string_view tag = OnSurfaceLayer(*collision.gameObject) ? std::string_view(contactTag)
                                                                           : SurfaceTagUnderBall(contactTag);
        const Vector3 v = rb->velocity();
        const Vector3 n = collision.GetContact(0).normal;
        const float B = gm ? gm->_CurrBallBounce : 0.35f;
        // Read in place: the physics callbacks copy nothing.
        const PhysicsValueContainer& surface = SurfaceValues(tag);
        const BounceOutcome out = ApplyBounceRule(v, n, B, surface.bounce, surface.energyLoss);
        // When the rule does not apply, the velocity already on the body stands. The debounce
        // below starts in both cases, so one landing is not handled again on the steps that
        // follow.
        if (out.applied) rb->SetVelocity(out.reflected);
        IgnoreContactsFor(3);
        if (const GameDataScriptable* data = TakeDesignData(); data && data->spawnOnNextBounce) {
            const float angle = ShotPlaneAngle(out.reflected);
            engine::Debug::Log("Bounce Angle is :- ", angle);
            // The speed is read after the bounce was written, so it is the outgoing speed that
            // must pass 15. A steep but weak bounce spawns nothing.
            if (angle > data->minBounceAngle && !DiamondSpwaner::BOOSTERUSED &&
                rb->velocity().magnitude() > 15.0f)
                spawnNextBooster.Raise(transform()->position(), out.reflected);
        }
    }
    // Outside the surface test, so other objects sound as well. The vertical limit keeps a rolling
    // ball silent.
    if (Abs(rb->velocity().y) > 0.5f && gm && gm->_CurrentGamePlayState == State::BALLHIT)
        if (AudioHandler* audio = AudioHandler::SharedInstance())
            audio->PlaySFxSound(SFXSoundNames::BALL_BOUNCE, false);
}

void BallScript::OnCollisionStay(const engine::Collision& collision) {
    if (!rb) return;
    const std::string& tag = collision.gameObject->tag;
    if (!IsSurface(tag)) return;
    // The floor under the slabs adds no second friction where a slab is under the ball.
    if (!OnSurfaceLayer(*collision.gameObject) && SurfaceTagUnderBall({}).size() > 0) return;
    const float f = SurfaceValues(tag).friction;
    // Applied for the length of one fixed step, and the debounce is not consulted, so friction
    // goes on acting while new bounces are ignored.
    rb->SetVelocity(ApplyRollingFriction(rb->velocity(), f, engine::Time::fixedDeltaTime()));
}

void BallScript::OnTriggerEnter(engine::Collider* other) {
    if (!other || !rb) return;
    for (const auto& c : other->gameObject()->components()) {
        // Boosters are recognised by the interface, not by tag. The first component that has it
        // takes the ball and the search ends, so one touch gives one kick.
        if (auto* booster = dynamic_cast<BoosterInterface*>(c.get())) {
            // The kick adds to the bounce the ball was about to make instead of spending itself
            // against the fall: the landing just after would come inside the debounce below and
            // lose the upgraded bounce.
            LandOnBooster();
            IgnoreContactsFor(10);
            booster->OnTriggerEnterBall(*rb);
            return;
        }
    }
}
