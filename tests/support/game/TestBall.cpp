/*
 * Assembles the ball's object, body, collider and script in the given world, hands the design to
 * the script and returns plain pointers that own nothing.
 */
#include "tests/support/game/TestBall.h"

TestBall AddTestBall(engine::World& world, std::shared_ptr<GameDataScriptable> data) {
    TestBall b;
    b.object = world.CreateGameObject("Ball");
    b.rb = b.object->AddComponent<engine::Rigidbody>();
    b.rb->SetMass(0.16f);
    b.rb->SetConstraints(engine::FreezeRotation);
    b.sphere = b.object->AddComponent<engine::SphereCollider>();
    b.sphere->radius = 0.3f;
    b.script = b.object->AddComponent<BallScript>();
    b.script->gameDataScriptable = std::move(data);
    return b;
}
