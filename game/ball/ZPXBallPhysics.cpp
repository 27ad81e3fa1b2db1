/*
 * Integrates a ball's flight in fixed steps, either live on its own body or ahead of time into a
 * table. FixedUpdate and GetBallTeajctory share the same drag step and the same bounce arithmetic,
 * so a change to one needs the same change in the other to keep prediction and flight alike. Awake
 * has to run first, as it takes the drag, the body and the step length.
 */
#include "game/ball/ZPXBallPhysics.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/round/LogText.h"

using engine::Vector3;

void ZPXBallPhysics::Awake() {
    // The steps read this copy, so after Awake the drag changes through SetDrag and not through
    // _Drag.
    _OrgDrag = _Drag;
    rb = GetComponent<engine::Rigidbody>();
    mDelataTime = engine::Time::fixedDeltaTime();
    _MainShotTrajctoryContainer.assign(kTableSize, TrajctoryContainer{});
}

Vector3 ZPXBallPhysics::CalculateNewPoswithDrag(const Vector3& currpos_, Vector3& vel_,
                                                const Vector3& gravity, float drag) const {
    const float dt = mDelataTime;
    // Velocity is updated first and the new value moves the ball. With a 0.02 s step and drag 0.2,
    // each step keeps 0.996 of the speed.
    vel_ = (vel_ + gravity * dt) * (1.0f - dt * drag);
    return currpos_ + vel_ * dt;
}

Vector3 ZPXBallPhysics::CalculateNewPos(const Vector3& currpos_, Vector3& vel_,
                                        const Vector3& gravity) const {
    const float dt = mDelataTime;
    vel_ = vel_ + gravity * dt;
    return currpos_ + vel_ * dt + gravity * (0.5f * dt * dt);
}

void ZPXBallPhysics::FixedUpdate() {
    // The limit is on the squared length, so the ball rests below about 0.32 m/s.
    if (_IsKinematic || mVelocity.sqrMagnitude() <= 0.1f || !rb) return;
    const Vector3 current = transform()->position();
    Vector3 next = CalculateNewPoswithDrag(current, mVelocity, engine::Physics::gravity(), _OrgDrag);
    if (next.y < _Radius) {
        // A bounce on the ground plane: the vertical speed reflects and shrinks, the ground rubs.
        mVelocity.y = -mVelocity.y * _COR;
        const float keep = 1.0f - _Friction * engine::Time::fixedDeltaTime();
        mVelocity.x *= keep;
        mVelocity.z *= keep;
        // Puts the ball back on the surface, so the next step does not start below ground.
        next.y = _Radius;
    }
    // Kinematic, so the engine's own gravity and contacts do not add to the motion computed here.
    rb->SetIsKinematic(true);
    rb->MovePosition(next);
    if (OnBallPhysicsUpdateEvent.HasSubscribers()) OnBallPhysicsUpdateEvent.Raise(mVelocity, next);
}

void ZPXBallPhysics::GetBallTeajctory(const Vector3& startPos_, const Vector3& Velocity_, float startTime_) {
    engine::Debug::LogError("Velocity_ is :- " + Velocity_.ToString());
    if (_MainShotTrajctoryContainer.empty())
        _MainShotTrajctoryContainer.assign(kTableSize, TrajctoryContainer{});
    // -1 means the event has not happened. The indices are static, so a prediction by any instance
    // replaces the last one.
    FIRST_BOUNCE_INDEX = SECOND_BOUNCE_INDEX = BOUNDRY_INDEX = MAX_CHECKINDEX = -1;
    const Vector3 gravity = engine::Physics::gravity();
    Vector3 p = startPos_, v = Velocity_;
    float t = startTime_;
    bool bounced = false, beyond = false;
    int n = 0;
    const int size = static_cast<int>(_MainShotTrajctoryContainer.size());
    if (v.sqrMagnitude() > 0.1f) {
        for (int i = 0;; ++i) {
            // Ends a flight still moving when the table is full; the last valid index is then size
            // - 1.
            if (i >= size) {
                engine::Debug::LogError("exit by count " + LogNumber(v.sqrMagnitude()));
                n = i;
                break;
            }
            p = CalculateNewPoswithDrag(p, v, gravity, _OrgDrag);
            if (p.y < _Radius) {
                v.y = -v.y * _COR;
                const float keep = 1.0f - _Friction * mDelataTime;
                v.x *= keep;
                v.z *= keep;
                p.y = _Radius;
                if (!bounced)
                    FIRST_BOUNCE_INDEX = i;
                else if (SECOND_BOUNCE_INDEX == -1)
                    SECOND_BOUNCE_INDEX = i;
                bounced = true;
            }
            t += mDelataTime;
            _MainShotTrajctoryContainer[static_cast<size_t>(i)] = {p, t};
            // Measured from the world origin, not from startPos_; only the first crossing is kept.
            if (!beyond && p.magnitude() > 82.0f) {
                BOUNDRY_INDEX = i;
                beyond = true;
            }
            if (v.sqrMagnitude() <= 0.1f) {
                n = i + 1;
                break;
            }
        }
    }
    // The last entry written, or -1 when the start velocity was too small to fly. Entries beyond
    // it are left from earlier predictions.
    MAX_CHECKINDEX = n - 1;
    Max_ChkIndex = MAX_CHECKINDEX;
    // One past the last index of a kTableSize table, so no entry reaches it when the ball stays
    // inside.
    if (BOUNDRY_INDEX == -1) BOUNDRY_INDEX = 1000;
}

bool ZPXBallPhysics::IsMaxMeterReached() const {
    return !_MainShotTrajctoryContainer.empty() &&
           _MainShotTrajctoryContainer.back().pos.magnitude() > 100.0f;
}

// count_ must be an index inside the table; Max_ChkIndex marks the end of the latest prediction
// made by this instance.
float ZPXBallPhysics::GetDistance(int count_) const {
    if (_MainShotTrajctoryContainer.empty()) return 0.0f;
    return _MainShotTrajctoryContainer[static_cast<size_t>(count_)].pos.magnitude();
}
