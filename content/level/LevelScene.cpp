#include "content/level/LevelScene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scenes/SceneManager.h"
#include "game/ground/Chunk.h"
#include "game/ground/ChunkManager.h"
#include "game/ground/PoolManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kSlabDepth = 1.0f;
const Color kGrassLight = Color::FromBytes(96, 168, 72);
const Color kGrassDark = Color::FromBytes(84, 150, 62);
const Color kRoadColor = Color::FromBytes(70, 72, 78);
const Color kPitchColor = Color::FromBytes(196, 170, 120);

// The grass's look, laid once over a chunk's grass and tinted by its colour: mown bands across the
// flight, 9 m deep, light and dark in turn; tufts, a scatter of darker specks; and the white line where
// the grass meets the road. A texture, so it costs no draw of its own. Along the flight is its x (the
// top of a box runs its u along z).
std::shared_ptr<engine::Texture2D> GrassTexture() {
    static const auto texture = [] {
        constexpr int kSize = 256;
        auto t = std::make_shared<engine::Texture2D>(kSize, kSize, [](std::vector<uint8_t>& rgba) {
            rgba.assign(static_cast<size_t>(kSize) * kSize * 4, 255);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    float v = (x / 26) % 2 == 0 ? 1.0f : 0.9f;
                    // A fixed hash of the texel: about one in twelve is a tuft, darker still.
                    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
                    h ^= h >> 13;
                    h *= 0x5bd1e995u;
                    h ^= h >> 15;
                    if (h % 12u == 0u) v *= 0.8f + 0.08f * static_cast<float>((h >> 8) % 3u);
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
                    const bool line = x < 2;
                    const auto byte = static_cast<uint8_t>(v * 255.0f + 0.5f);
                    // The line is white whatever the tint: the grass's colours are about 0.6 green, so
                    // the texel can only lighten so far; it reads as chalk at a distance.
                    p[0] = p[1] = p[2] = line ? 255 : byte;
                }
        });
        t->name = "Grass";
        return t;
    }();
    return texture;
}

// A slab of surface from z0 to z1 (chunk space) across the chunk's width, its top at the chunk's
// origin height.
GameObject* Slab(GameObject& chunk, const char* name, const char* tag, float z0, float z1, const Color& color,
                 std::shared_ptr<engine::Texture2D> texture = nullptr) {
    GameObject* go = chunk.world().CreateGameObject(name, chunk.transform());
    go->tag = tag;
    go->layer = kGroundLayer;
    go->transform()->SetLocalPosition(Vector3(0.0f, -kSlabDepth / 2.0f, (z0 + z1) / 2.0f));
    go->AddComponent<engine::MeshFilter>(
        engine::Mesh::Box(Vector3(static_cast<float>(kChunkSize), kSlabDepth, z1 - z0)));
    // Flat ground meeting edge to edge shades nothing: drawing it into the shadow map would only
    // cost the whole map's pixels every frame.
    go->AddComponent<engine::MeshRenderer>(engine::Material(color, std::move(texture)))->shadowCastingMode =
        engine::ShadowCastingMode::Off;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = Vector3(static_cast<float>(kChunkSize), kSlabDepth, z1 - z0);
    return go;
}

// The road band at the near edge, then grass: one slab per surface, meeting edge to edge at the same
// height (every seam is one a rolling ball has to cross).
void BuildChunk(GameObject& root, bool first, const Color& grass) {
    root.AddComponent<Chunk>()->isFirstChunk = first;
    const float half = static_cast<float>(kChunkSize) / 2.0f;
    Slab(root, "Road", "Road", -half, -half + kRoadWidth, kRoadColor);
    Slab(root, "Grass", "Ground", -half + kRoadWidth, half, grass, GrassTexture());
    if (first) {
        // The pitch: painted on the grass, it is no surface of its own.
        GameObject* pitch = root.world().CreateGameObject("Pitch", root.transform());
        pitch->transform()->SetLocalPosition(Vector3(0.0f, 0.01f, 9.0f));
        pitch->AddComponent<engine::MeshFilter>(engine::Mesh::Plane(3.0f, 24.0f));
        auto* r = pitch->AddComponent<engine::MeshRenderer>(engine::Material(kPitchColor));
        r->shadowCastingMode = engine::ShadowCastingMode::Off;
    }
}

// Nothing draws it: where chunks are streamed in their grass hides it, and it is there for the
// rare place they have not reached yet.
void BuildFloor(engine::World& world) {
    GameObject* go = world.CreateGameObject("GroundFloor");
    go->tag = "Ground";
    go->layer = kFloorLayer;
    go->transform()->SetPosition(Vector3(0.0f, kGroundHeight - kFloorDrop, 0.0f));
    go->AddComponent<engine::PlaneCollider>();
}

engine::Template ChunkTemplate(const std::string& name, bool first, const Color& grass) {
    return engine::Template(name, [first, grass](GameObject& root) { BuildChunk(root, first, grass); });
}

}  // namespace

ChunkManager* BuildLevelScene(engine::World& world) {
    engine::World::BuildScope scope(world);
    const int cells =
        (kChunkCount.left + kChunkCount.right + 1) * (kChunkCount.backward + kChunkCount.forward + 1);

    BuildFloor(world);
    auto* pool = world.CreateGameObject("ChunkPool")->AddComponent<PoolManager>();
    pool->poolObject.push_back(ChunkTemplate("Chunk_Start", true, kGrassLight));
    const engine::Template light = ChunkTemplate("Chunk_GrassLight", false, kGrassLight);
    const engine::Template dark = ChunkTemplate("Chunk_GrassDark", false, kGrassDark);
    // The streamer takes new cells through its queue, so one neighbourhood of plain chunks suffices;
    // the start chunk is only ever asked for at cell (0, 0).
    for (int i = 0; i < cells; ++i) pool->poolObject.push_back(i % 2 ? dark : light);

    auto* manager = world.CreateGameObject("ChunkManager")->AddComponent<ChunkManager>();
    manager->chunkSizeX = kChunkSize;
    manager->chunkSizeZ = kChunkSize;
    manager->chunkCount = kChunkCount;
    manager->useQueue = true;
    // No interval: queued cells are all placed on the next frame, so even at 10 frames a second the
    // streamer keeps up with the camera.
    manager->chunkLoadIntervalInQueue = 0.0f;
    manager->poolManger = pool;
    manager->_intialPositionvector = Vector3(0.0f, kGroundHeight, 0.0f);
    return manager;
}

void RegisterLevelScene(engine::World& world) {
    engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
    engine::LayerMask::SetLayerName(kFloorLayer, "Floor");
    world.GetService<engine::SceneLoader>().Register(kLevelSceneName,
                                                     [](engine::World& w) { BuildLevelScene(w); });
}
