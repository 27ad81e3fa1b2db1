/*
 * Node makes and places an empty child object, and Shape builds on it by adding a mesh and a
 * renderer.
 */
#pragma once
// Code-made props: a primitive mesh with one coloured material, placed under a parent.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

namespace content {

// Position and angles are relative to `parent`; left out, the node sits at the parent's origin,
// which suits a pivot for other parts.
inline engine::GameObject* Node(engine::World& world, std::string name, engine::Transform* parent,
                                const engine::Vector3& localPosition = {},
                                const engine::Vector3& localEuler = {}) {
    engine::GameObject* go = world.CreateGameObject(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    go->transform()->SetLocalEulerAngles(localEuler);
    return go;
}

// The mesh is a shared pointer, so several shapes can use one mesh, while each call makes its own
// material.
inline engine::GameObject* Shape(engine::World& world, std::string name, engine::Transform* parent,
                                 std::shared_ptr<engine::Mesh> mesh, const engine::Color& color,
                                 const engine::Vector3& localPosition = {},
                                 const engine::Vector3& localEuler = {}, bool unlit = false) {
    engine::GameObject* go = Node(world, std::move(name), parent, localPosition, localEuler);
    go->AddComponent<engine::MeshFilter>(std::move(mesh));
    engine::Material m(color);
    // Set before the material is handed over, so the renderer is created with it.
    m.unlit = unlit;
    go->AddComponent<engine::MeshRenderer>(m);
    return go;
}

}  // namespace content
