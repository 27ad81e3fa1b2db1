#pragma once
// The game's ball as the round builds it (a 0.3 m sphere of 160 g that does not spin, with its
// BallScript on the given design's surface tables), for physics tests without the whole scene.
#include <memory>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/ball/BallScript.h"
#include "game/data/GameDataScriptable.h"

struct TestBall {
    engine::GameObject* object = nullptr;
    engine::Rigidbody* rb = nullptr;
    engine::SphereCollider* sphere = nullptr;
    BallScript* script = nullptr;
};

// Made in the caller's build scope, so settings changed before it ends apply from the first step.
TestBall AddTestBall(engine::World& world, std::shared_ptr<GameDataScriptable> data);
