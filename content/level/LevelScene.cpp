#include "content/level/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sceneload/SceneManager.h"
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
// The pitch on the first chunk, in chunk space: its centre's z and its size.
constexpr float kPitchZ = 9.0f, kPitchWidth = 3.0f, kPitchLength = 24.0f;

// Tufts of longer grass and paler patches scattered over the slab's top, the same on every chunk: a
// fixed stream of their own, so the ground's look never touches the game's random numbers.
constexpr int kTufts = 36, kPatches = 24;
constexpr uint32_t kScatterSeed = 0x7u;

// A low three-sided clump on four shared corners (llvmpipe shades every vertex of every chunk drawn,
// so each costs): the apex's normal straight up and the foot's leaning out, so it shades as a mound.
void AddTuft(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<engine::Vector2>& uv,
             std::vector<uint32_t>& into, const Vector3& at, float radius, float height, float turn) {
    const auto apex = static_cast<uint32_t>(v.size());
    v.push_back(at + Vector3(0.0f, height, 0.0f));
    n.push_back(Vector3::up());
    for (int side = 0; side < 3; ++side) {
        const float a = turn + 2.0944f * static_cast<float>(side);
        const Vector3 out(std::cos(a), 0.0f, std::sin(a));
        v.push_back(at + out * radius);
        n.push_back((out * 0.7f + Vector3::up()).normalized());
    }
    for (int i = 0; i < 4; ++i) uv.push_back({0.5f, 0.5f});
    // The foot goes round counter-clockwise seen from above; (foot, apex, next foot) faces out.
    for (uint32_t side = 0; side < 3; ++side)
        into.insert(into.end(), {apex + 1 + side, apex, apex + 1 + (side + 1) % 3});
}

// A flat patch of paler clover lying on the grass: a six-sided disc with uneven corners.
void AddPatch(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<engine::Vector2>& uv,
              std::vector<uint32_t>& into, const Vector3& at, float radius, engine::RandomStream& scatter) {
    const auto centre = static_cast<uint32_t>(v.size());
    v.push_back(at);
    for (int corner = 0; corner < 6; ++corner) {
        const float a = 1.0472f * static_cast<float>(corner), r = radius * scatter.Range(0.6f, 1.0f);
        v.push_back(at + Vector3(std::cos(a) * r, 0.0f, std::sin(a) * r));
    }
    for (int i = 0; i < 7; ++i) {
        n.push_back(Vector3::up());
        uv.push_back({0.5f, 0.5f});
    }
    // Corners go round counter-clockwise seen from above; (centre, next, this) faces up.
    for (uint32_t corner = 0; corner < 6; ++corner)
        into.insert(into.end(), {centre, centre + 1 + (corner + 1) % 6, centre + 1 + corner});
}

// The grass's slab with its top mown in bands across the flight, 10 m deep: the box's other faces and
// every other band in the first sub-mesh, the bands between in the second, tufts in the third and
// the patches in the fourth, so a chunk's grass is four colours whose draws every chunk shares,
// with no texture to sample.
// `pitchZ` is the pitch's centre in the slab's own space: nothing is scattered under it.
std::shared_ptr<engine::Mesh> MownSlab(const Vector3& size, float pitchZ) {
    constexpr float kBand = 10.0f;
    const auto box = engine::Mesh::Box(size);
    std::vector<Vector3> v = box->vertices(), n = box->normals();
    std::vector<engine::Vector2> uv = box->uv();
    std::vector<uint32_t> plain, mown;
    const std::vector<uint32_t>& t = box->GetTriangles();
    for (size_t i = 0; i < t.size(); i += 3)
        if (!(n[t[i]].y > 0.5f && n[t[i + 1]].y > 0.5f && n[t[i + 2]].y > 0.5f))  // all but the top
            plain.insert(plain.end(), {t[i], t[i + 1], t[i + 2]});
    const float y = size.y * 0.5f, x = size.x * 0.5f, z0 = -size.z * 0.5f;
    const int bands = static_cast<int>(std::ceil(size.z / kBand - 1e-4f));
    for (int b = 0; b < bands; ++b) {
        const float a = z0 + kBand * static_cast<float>(b), c = std::min(a + kBand, -z0);
        const auto first = static_cast<uint32_t>(v.size());
        for (const Vector3& p : {Vector3(-x, y, a), Vector3(x, y, a), Vector3(x, y, c), Vector3(-x, y, c)}) {
            v.push_back(p);
            n.push_back(Vector3::up());
            uv.push_back({(p.z - z0) / size.z, (p.x + x) / size.x});
        }
        // Wound to face up: (a, c1, c2) turns from -x,a to x,a to x,c.
        std::vector<uint32_t>& into = b % 2 == 0 ? plain : mown;
        into.insert(into.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    std::vector<uint32_t> tufts, patches;
    engine::RandomStream scatter(kScatterSeed);
    const float lift = 0.01f;  // over the top, so nothing flickers where they meet it
    const auto onPitch = [pitchZ](const Vector3& p, float margin) {
        return std::abs(p.x) < kPitchWidth / 2.0f + margin &&
               std::abs(p.z - pitchZ) < kPitchLength / 2.0f + margin;
    };
    for (int i = 0; i < kTufts; ++i) {
        const Vector3 at(scatter.Range(-x + 1.0f, x - 1.0f), y, scatter.Range(z0 + 1.0f, -z0 - 1.0f));
        const float radius = scatter.Range(0.35f, 0.75f);
        if (onPitch(at, radius)) continue;
        AddTuft(v, n, uv, tufts, at, radius, radius * scatter.Range(0.3f, 0.55f),
                scatter.Range(0.0f, 2.0944f));
    }
    for (int i = 0; i < kPatches; ++i) {
        const Vector3 at(scatter.Range(-x + 2.0f, x - 2.0f), y + lift, scatter.Range(z0 + 2.0f, -z0 - 2.0f));
        const float radius = scatter.Range(1.0f, 2.6f);
        if (onPitch(at, radius)) continue;
        AddPatch(v, n, uv, patches, at, radius, scatter);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "MownSlab";
    mesh->SetVertices(std::move(v));
    mesh->SetNormals(std::move(n));
    mesh->SetUVs(std::move(uv));
    mesh->SetSubMeshCount(4);
    mesh->SetTriangles(std::move(plain), 0);
    mesh->SetTriangles(std::move(mown), 1);
    mesh->SetTriangles(std::move(tufts), 2);
    mesh->SetTriangles(std::move(patches), 3);
    return mesh;
}

// A slab of surface from z0 to z1 (chunk space) across the chunk's width, its top at the chunk's
// origin height.
GameObject* Slab(GameObject& chunk, const char* name, const char* tag, float z0, float z1, const Color& color,
                 bool mown = false) {
    GameObject* go = chunk.world().CreateGameObject(name, chunk.transform());
    go->tag = tag;
    go->layer = kGroundLayer;
    go->transform()->SetLocalPosition(Vector3(0.0f, -kSlabDepth / 2.0f, (z0 + z1) / 2.0f));
    const Vector3 size(static_cast<float>(kChunkSize), kSlabDepth, z1 - z0);
    // Every chunk's grass is the same slab: one mesh for them all.
    static std::shared_ptr<engine::Mesh> grass;
    static Vector3 grassSize;
    if (mown && (!grass || grassSize != size)) {
        grass = MownSlab(size, kPitchZ - (z0 + z1) / 2.0f);
        grassSize = size;
    }
    go->AddComponent<engine::MeshFilter>(mown ? grass : engine::Mesh::Box(size));
    // Flat ground meeting edge to edge shades nothing: drawing it into the shadow map would only
    // cost the whole map's pixels every frame.
    auto* renderer = go->AddComponent<engine::MeshRenderer>(engine::Material(color));
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    // The mown bands a shade darker.
    if (mown) {
        renderer->materials.push_back(engine::Material(Color::Lerp(color, Color::black(), 0.09f)));
        // Tufts a deeper green than the grass they stand on, the clover patches paler.
        renderer->materials.push_back(
            engine::Material(Color::Lerp(color, Color::FromBytes(58, 110, 36), 0.4f)));
        renderer->materials.push_back(
            engine::Material(Color::Lerp(color, Color::FromBytes(170, 205, 120), 0.3f)));
    }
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
    Slab(root, "Grass", "Ground", -half + kRoadWidth, half, grass, true);
    if (first) {
        // The pitch: painted on the grass, it is no surface of its own.
        GameObject* pitch = root.world().CreateGameObject("Pitch", root.transform());
        pitch->transform()->SetLocalPosition(Vector3(0.0f, 0.01f, kPitchZ));
        pitch->AddComponent<engine::MeshFilter>(engine::Mesh::Plane(kPitchWidth, kPitchLength));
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
