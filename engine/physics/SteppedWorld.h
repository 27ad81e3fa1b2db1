#pragma once
// Bullet's dynamics world, driven one stage at a time instead of through stepSimulation, so the
// game's contact-begin callbacks run after contacts are found and before they are resolved.
// Internal to engine/physics.
//
// The step (PhysicsWorld::Step, PhysicsWorld.cpp), in order:
//   1. Refresh + Apply (Proxies.cpp, BulletObjects.cpp): game changes to proxies, proxies to
//      Bullet objects (removals, attachment to bodies, shapes, bodies, moved static objects).
//   2. IntegrateVelocities (SteppedWorld.cpp): gravity, forces and drag on our side; Bullet's
//      world gravity is zero and bodies ignore it.
//   3. DetectContacts: Bullet's performDiscreteCollisionDetection (active AABBs, broadphase
//      pairs through PairFilter, narrowphase through Dispatcher into persistent manifolds).
//   4. SmoothInternalEdges (InternalEdges.cpp): contact normals on seams of flush static boxes.
//   5. GatherPairs, BuildEvents, DeliverEvents (ContactEvents.cpp): manifolds and last step's swept
//      triggers become sorted pairs; the difference from the previous step becomes Enter, Stay, Exit
//      and trigger events, delivered to components. A pair whose Enter callback set a body's
//      velocity has its manifolds cleared, so the solver leaves it out.
//   6. Refresh + Apply again, when callbacks ran, then PushVelocities (SteppedWorld.cpp): what the
//      callbacks changed is in Bullet before the solver.
//   7. ResolveAndMove: Bullet's calculateSimulationIslands and solveConstraints, then our
//      integrateTransforms (Sweeps.cpp: fast bodies swept as a sphere, stopped at what they hit,
//      triggers on the way recorded for the next step's events).
//   8. WriteBack (BulletObjects.cpp): body velocities and poses to the components and transforms.
//
// What this relies on inside Bullet (Debian's 3.24 today; after an upgrade check each, then run the
// physics tests, which are the gate):
//   - btDiscreteDynamicsWorld's protected virtuals calculateSimulationIslands() and
//     integrateTransforms(btScalar) (overridden), public solveConstraints(btContactSolverInfo&),
//     getSolverInfo().m_timeStep and getDispatchInfo() m_timeStep, m_stepCount and m_useContinuous
//     (false: Bullet's own continuous collision is off, Sweeps.cpp says why).
//     stepSimulation is never called: no saveKinematicState, applyGravity, predictUnconstraintMotion,
//     createPredictiveContacts, updateActions, updateActivationState or motion-state sync.
//   - btCollisionWorld::performDiscreteCollisionDetection doing updateAabbs (only active objects
//     with setForceUpdateAllAabbs(false); static objects sleep and get updateSingleAabb when moved),
//     computeOverlappingPairs and dispatchAllCollisionPairs, leaving the manifolds in the dispatcher.
//   - btCollisionDispatcher: needsCollision (virtual), getNumManifolds,
//     getManifoldByIndexInternal, setDispatcherFlags(0) (one contact-breaking distance for every
//     shape); btOverlapFilterCallback on the broadphase's pair cache.
//   - btManifoldPoint m_index0/m_index1 naming the child shape of a compound, m_normalWorldOnB
//     pointing from body 1 to body 0, and btPersistentManifold::clearManifold dropping the pair from
//     the solver.
//   - The globals gCalculateCombinedRestitutionCallback and gCalculateCombinedFrictionCallback
//     (btManifoldResult.h), read when a contact point is added.
//   - btRigidBody::predictIntegratedTransform and proceedToTransform; btCollisionWorld's
//     convexSweepTest with ConvexResultCallback::needsCollision and addSingleResult.
//   - btDbvt::rayTestInternal, m_root, insert, update and remove (the query tree, Queries.cpp).
//   - btAlignedAllocSetCustom (Bullet's allocations are counted, PhysicsWorld.cpp).
#include <btBulletDynamicsCommon.h>

namespace engine {

// Moves the bodies at the end of a step (our sweeps replace Bullet's motion clamping).
class Integrator {
  public:
    virtual ~Integrator() = default;
    virtual void Integrate(btScalar dt) = 0;
};

class SteppedWorld : public btDiscreteDynamicsWorld {
  public:
    SteppedWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                 btCollisionConfiguration* c, Integrator& owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

    void DetectContacts(btScalar dt) {
        btDispatcherInfo& info = getDispatchInfo();
        info.m_timeStep = dt;
        info.m_stepCount = 0;
        performDiscreteCollisionDetection();
    }

    void ResolveAndMove(btScalar dt) {
        calculateSimulationIslands();
        getSolverInfo().m_timeStep = dt;
        solveConstraints(getSolverInfo());
        integrateTransforms(dt);
    }

  protected:
    void integrateTransforms(btScalar dt) override { owner_.Integrate(dt); }

  private:
    Integrator& owner_;
};

// Broadphase pairs: only the ones WantsPair allows.
class PairFilter : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Narrowphase pairs: the same rule, for objects whose settings changed since they were paired.
class Dispatcher : public btCollisionDispatcher {
  public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

// Bounce and friction of a contact from the two colliders' materials.
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b);

}  // namespace engine
