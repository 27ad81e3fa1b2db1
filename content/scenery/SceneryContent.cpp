#include "content/scenery/SceneryContent.h"

#include "content/level/LevelScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/HideBlockingElement.h"

using namespace engine;

namespace {

// Stands are solid; boards and trees on the field are volumes the ball flies through, so they never
// cut a shot short but still stand in the camera's way.
GameObject* Scenery(World& world, Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
                    const Color& color, const Vector3& at, const Vector3& colliderSize, bool solid = false) {
    GameObject* go = world.CreateGameObject(name, parent);
    go->layer = kSceneryLayer;
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(Material(color));
    auto* volume = go->AddComponent<BoxCollider>();
    volume->size = colliderSize;
    volume->isTrigger = !solid;
    return go;
}

}  // namespace

void BuildScenery(World& world, GameObject& camera, GameObject& ball) {
    GameObject* root = world.CreateGameObject("Scenery");
    Transform* parent = root->transform();
    const float ground = kGroundHeight;

    // Stands on both sides of the pitch, stepping up and away.
    for (const float side : {-1.0f, 1.0f}) {
        for (int tier = 0; tier < 3; ++tier) {
            const Vector3 size(6.0f, 2.0f + 2.0f * static_cast<float>(tier), 40.0f);
            const Vector3 at(side * (26.0f + 6.0f * static_cast<float>(tier)), ground + size.y * 0.5f, 30.0f);
            Scenery(world, parent, side < 0 ? "StandLeft" : "StandRight", Mesh::Box(size),
                    Color::FromBytes(170 - 20 * tier, 60 + 10 * tier, 60), at, size, true);
        }
    }

    // Advertising boards across the field, with gaps a low shot can roll through.
    const struct {
        float x, z, width;
        Color color;
    } boards[] = {{-14, 60, 12, Color::FromBytes(240, 200, 40)},
                  {10, 75, 14, Color::FromBytes(40, 120, 230)},
                  {-4, 110, 16, Color::FromBytes(230, 80, 60)}};
    for (const auto& b : boards) {
        const Vector3 size(b.width, 1.6f, 0.3f);
        Scenery(world, parent, "Board", Mesh::Box(size), b.color, {b.x, ground + 0.8f, b.z}, size);
    }

    // Trees along the edges.
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = 70.0f + 18.0f * static_cast<float>(i);
        const float x = side * (18.0f + 3.0f * static_cast<float>(i % 3));
        GameObject* tree = Scenery(world, parent, "Tree", Mesh::Cylinder(0.5f, 4.0f),
                                   Color::FromBytes(110, 75, 40), {x, ground + 2.0f, z}, {1.0f, 4.0f, 1.0f});
        GameObject* crown = world.CreateGameObject("Crown", tree->transform());
        crown->layer = kSceneryLayer;
        crown->transform()->SetLocalPosition({0, 3.5f, 0});
        crown->AddComponent<MeshFilter>(Mesh::Sphere(2.6f, 12, 8));
        crown->AddComponent<MeshRenderer>(Material(Color::FromBytes(50, 140, 60)));
    }

    auto* hider = camera.AddComponent<HideBlockingElement>();
    hider->_target = &ball;
    hider->_collisionLayer = 1 << kSceneryLayer;
}
