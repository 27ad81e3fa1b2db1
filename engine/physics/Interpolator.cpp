/*
 * Records each enabled Interpolator's pose around physics steps and blends between the last two
 * for drawing. A shared per-world service holds the list and two phase hooks: one notes the pose
 * as a frame begins, the other shifts the from/to pair after a step. DrawPose then reads that pair
 * and the time left in the fixed accumulator, without writing to the transform.
 */
#include "engine/physics/Interpolator.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/PhaseHook.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

// Takes the poses of every enabled interpolator when a frame begins and after every physics step.
struct InterpolationSteps : Service {
    explicit InterpolationSteps(World& world) {
        // After the physics step, which registers its own hook first.
        world.GetService<PhysicsWorld>();
        frameHook.Add(world, FramePhase::Input, [this] {
            list.ForEach([](Interpolator& i) {
                i.frameStartPosition_ = i.transform()->position();
                i.frameStartRotation_ = i.transform()->rotation();
                i.steppedThisFrame_ = false;
            });
        });
        stepHook.Add(world, FramePhase::Physics, [this] {
            list.ForEach([](Interpolator& i) {
                // The first step of a frame starts from the frame's opening pose, later ones from
                // the previous step's result. With poses 0 at frame start, then 1 and 2 after two
                // steps, the pair ends as 1 to 2.
                i.fromPosition_ = i.steppedThisFrame_ ? i.toPosition_ : i.frameStartPosition_;
                i.fromRotation_ = i.steppedThisFrame_ ? i.toRotation_ : i.frameStartRotation_;
                i.toPosition_ = i.transform()->position();
                i.toRotation_ = i.transform()->rotation();
                i.stepped_ = true;
                i.steppedThisFrame_ = true;
            });
        });
    }

    MemberList<Interpolator> list;
    PhaseHook frameHook;
    PhaseHook stepHook;
};

void Interpolator::OnEnable() {
    world().GetService<InterpolationSteps>().list.Add(*this);
    // Poses kept from before a disable are stale, so DrawPose declines until the next step.
    stepped_ = false;
    transform()->SetDrawPoseSource(this);
}

void Interpolator::OnDisable() {
    transform()->SetDrawPoseSource(nullptr);
    if (auto* steps = world().FindService<InterpolationSteps>()) steps->list.Remove(*this);
}

bool Interpolator::DrawPose(Vector3& position, Quaternion& rotation) const {
    const Transform* t = transform();
    // The match is exact: any write that changed the pose since the last step turns blending off,
    // and the outputs stay untouched.
    if (!stepped_ || !Same(t->position(), toPosition_) || !Same(t->rotation(), toRotation_)) return false;
    const TimeState& time = world().time();
    // With a 0.02 s step and 0.005 s accumulated, k is 0.25.
    const float k =
        time.fixedDeltaTime > 0.0f
            ? std::clamp(static_cast<float>(time.fixedAccumulator / time.fixedDeltaTime), 0.0f, 1.0f)
            : 1.0f;
    position = Vector3::LerpUnclamped(fromPosition_, toPosition_, k);
    rotation = Quaternion::Slerp(fromRotation_, toRotation_, k);
    return true;
}

}  // namespace engine
