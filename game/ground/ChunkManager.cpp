/*
 * Keeps a rectangle of pooled chunks loaded around a centre cell. Initgrids empties the lists and
 * loads the block around (0, 0) at once; after that, Chunk::OnInsideRegion leads to ExtendWorld,
 * which marks the cells of the new rectangle in _activeGrids, loads or queues those not yet
 * present and gives up the rest. Update then places queued cells, one per interval or all together
 * without an interval. _grids and _chunkList are parallel, entry i of one belonging to entry i of
 * the other, so they must grow and shrink together.
 */
#include "game/ground/ChunkManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "game/ground/Chunk.h"
#include "game/ground/PoolManager.h"

using engine::GameObject;
using engine::Vector3;

void ChunkManager::Awake() {
    // CellCentre reads the settings while chunks read these static copies, so a size changed after
    // Awake would reach one and not the other.
    CHUNKSIZE_X = chunkSizeX;
    CHUNKSIZE_Z = chunkSizeZ;
    // Enough room that a centre change never grows the lists: the old and the new neighbourhood.
    const size_t room = static_cast<size_t>(2 * neighbourhoodSize());
    _grids.reserve(room);
    _chunkList.reserve(room);
    _activeGrids.reserve(room);
    _queueGrids.reserve(room);
}

void ChunkManager::OnEnable() {
    // The events are static and outlive this component, so OnDisable must remove exactly what is
    // added here.
    Chunk::OnInsideRegion.Add(this, &ChunkManager::ExtendWorld);
    GameManager::OnGamePlayStateSetEvent.Add(this, &ChunkManager::CbGameManager_OnGamePlayStateSetEvent);
}

void ChunkManager::OnDisable() {
    Chunk::OnInsideRegion.Remove(this, &ChunkManager::ExtendWorld);
    GameManager::OnGamePlayStateSetEvent.Remove(this, &ChunkManager::CbGameManager_OnGamePlayStateSetEvent);
}

void ChunkManager::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ == GameManager::GamePlayState::METERTAP) Initgrids();
}

int ChunkManager::neighbourhoodSize() const {
    // The + 1 counts the centre's own column and row: left 1, right 1, backward 0 and forward 2
    // give 3 * 3 = 9 cells.
    return (chunkCount.left + chunkCount.right + 1) * (chunkCount.backward + chunkCount.forward + 1);
}

Vector3 ChunkManager::CellCentre(int x, int z) const {
    return _intialPositionvector +
           Vector3(static_cast<float>(x * chunkSizeX), 0.0f, static_cast<float>(z * chunkSizeZ));
}

float ChunkManager::ReachFrom(const Vector3& from, const Vector3& left, const Vector3& right) const {
    if (_activeGrids.empty()) return 0.0f;
    // The needed cells form a full rectangle, so the smallest and largest coordinates describe it
    // completely.
    int x0 = _activeGrids[0].x, x1 = x0, z0 = _activeGrids[0].z, z1 = z0;
    for (const Grid& g : _activeGrids) {
        x0 = std::min(x0, g.x);
        x1 = std::max(x1, g.x);
        z0 = std::min(z0, g.z);
        z1 = std::max(z1, g.z);
    }
    // Cell centres lie half a cell inside the outer edges: cells -1 to 1 of size 100 span -150 to
    // 150 about the initial position.
    const Vector3 lo = CellCentre(x0, z0) - Vector3(chunkSizeX * 0.5f, 0.0f, chunkSizeZ * 0.5f);
    const Vector3 hi = CellCentre(x1, z1) + Vector3(chunkSizeX * 0.5f, 0.0f, chunkSizeZ * 0.5f);
    const auto flat = [](const Vector3& v) { return Vector3(v.x, 0.0f, v.z).normalized(); };
    const Vector3 l = flat(left), r = flat(right);
    // The directions between l and r turn one way; a normal inside that turn is met head on.
    const float turn = l.z * r.x - l.x * r.z;
    const auto inside = [&](const Vector3& n) {
        // When l and r nearly coincide there is no turn to test against, so only a normal along l
        // itself counts.
        if (std::fabs(turn) < 1e-6f) return Vector3::Dot(l, n) > 0.9999f;
        return (l.z * n.x - l.x * n.z) * turn >= 0.0f && (n.z * r.x - n.x * r.z) * turn >= 0.0f;
    };
    struct Edge {
        Vector3 normal;
        float distance;
    };
    const Edge edges[] = {{Vector3(1, 0, 0), hi.x - from.x},
                          {Vector3(-1, 0, 0), from.x - lo.x},
                          {Vector3(0, 0, 1), hi.z - from.z},
                          {Vector3(0, 0, -1), from.z - lo.z}};
    float reach = engine::Mathf::Infinity;
    // With l = (-0.6, 0, 0.8) and r = (0.6, 0, 0.8) the +Z normal lies between them, so a distance
    // of 40 stays 40. +X has a best facing of 0.6, so 30 becomes 50, and -X does the same at equal
    // distance. -Z faces away and is skipped, which leaves a reach of 40.
    for (const Edge& e : edges) {
        if (e.distance <= 0.0f) return 0.0f;
        // Along direction d the edge is distance / (d . normal) away: nearest where d . normal is largest.
        const float facing =
            inside(e.normal) ? 1.0f : std::max(Vector3::Dot(l, e.normal), Vector3::Dot(r, e.normal));
        if (facing > 0.0f) reach = std::min(reach, e.distance / facing);
    }
    return reach;
}

void ChunkManager::Update() {
    if (engine::Input::GetKeyDown("space")) Initgrids();

    // The time is tested before it is added to: with an interval of 0.1 and frames of 0.03 s, four
    // frames collect 0.12 and the fifth places a cell.
    if (_chunkLoadDeltaTime >= chunkLoadIntervalInQueue) {
        _chunkLoadDeltaTime = 0.0f;
        // Without an interval nothing waits: one cell a frame fell behind a fast camera at low frame
        // rates and left holes in view, so the whole queue is placed at once (the far cells are
        // already back in the pool, so one neighbourhood of chunks still suffices).
        do {
            if (_queueGrids.empty()) break;
            const Grid cell = _queueGrids.front();
            // The cell enters _grids first because LoadChunk takes it off the end again when the
            // pool has no chunk. It leaves the queue either way.
            _grids.push_back(cell);
            LoadChunk(false, cell.x, cell.z);
            _queueGrids.erase(_queueGrids.begin());
        } while (chunkLoadIntervalInQueue <= 0.0f);
    } else {
        _chunkLoadDeltaTime += engine::Time::deltaTime();
    }
}

void ChunkManager::Initgrids() {
    OnGridInit.Raise();
    // The whole pool is refilled before InitBlock draws from it, so the chunk marked for cell (0,
    // 0) can be picked again.
    if (poolManger) poolManger->ReturnAllObject();
    _grids.clear();
    _activeGrids.clear();
    _queueGrids.clear();
    _chunkList.clear();
    InitBlock(0, 0);
}

void ChunkManager::InitBlock(int x, int z) {
    _grids.push_back({x, z});
    _activeGrids.push_back({x, z});
    LoadChunk(true, x, z);
    MakeNeighbourChunk(x, z, false);
}

GameObject* ChunkManager::LoadChunk(bool isFirstLoadedChunk, int x, int z) {
    GameObject* chunk = poolManger ? poolManger->GetObject(isFirstLoadedChunk && x == 0 && z == 0) : nullptr;
    if (!chunk) {
        // Nothing to show for this cell: forget it, so a later centre change tries again.
        if (!_grids.empty() && _grids.back() == Grid{x, z}) _grids.pop_back();
        return nullptr;
    }
    chunk->transform()->SetPositionAndRotation(CellCentre(x, z), engine::Quaternion::identity());
    if (Chunk* c = chunk->GetComponent<Chunk>()) c->InitChunk(isFirstLoadedChunk, x, z);
    _chunkList.emplace_back(chunk);
    return chunk;
}

int ChunkManager::IndexOf(const std::vector<Grid>& list, int x, int z) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].x == x && list[i].z == z) return static_cast<int>(i);
    return -1;
}

int ChunkManager::FindChunkIndex(int x, int z) const {
    return IndexOf(_grids, x, z);
}

int ChunkManager::FindChunkQueueIndex(int x, int z) const {
    return IndexOf(_queueGrids, x, z);
}

void ChunkManager::MakeNeighbourChunk(int middleX, int middleZ, bool queue) {
    for (int x = middleX - chunkCount.left; x <= middleX + chunkCount.right; ++x) {
        for (int z = middleZ - chunkCount.backward; z <= middleZ + chunkCount.forward; ++z) {
            // A cell already marked is not added twice; InitBlock, for one, has marked its centre
            // before calling this.
            const bool needed = IndexOf(_activeGrids, x, z) >= 0;
            if (FindChunkIndex(x, z) >= 0 || FindChunkQueueIndex(x, z) >= 0) {
                if (!needed) _activeGrids.push_back({x, z});
                continue;
            }
            if (!needed) _activeGrids.push_back({x, z});
            if (queue) {
                _queueGrids.push_back({x, z});
            } else {
                _grids.push_back({x, z});
                LoadChunk(false, x, z);
            }
        }
    }
}

void ChunkManager::DeleteOtherChunk() {
    // Going backwards keeps the indices still to be visited valid after an erase.
    for (int i = static_cast<int>(_grids.size()) - 1; i >= 0; --i) {
        const Grid cell = _grids[static_cast<size_t>(i)];
        if (IndexOf(_activeGrids, cell.x, cell.z) >= 0) continue;
        if (poolManger) poolManger->ReturObject(_chunkList[static_cast<size_t>(i)].get());
        _chunkList.erase(_chunkList.begin() + i);
        _grids.erase(_grids.begin() + i);
    }
    for (int i = static_cast<int>(_queueGrids.size()) - 1; i >= 0; --i) {
        const Grid cell = _queueGrids[static_cast<size_t>(i)];
        if (IndexOf(_activeGrids, cell.x, cell.z) < 0) _queueGrids.erase(_queueGrids.begin() + i);
    }
}

void ChunkManager::ExtendWorld(int x, int z) {
    _activeGrids.clear();
    // Marking comes before deleting, since DeleteOtherChunk keeps just what _activeGrids names.
    // With the queue, dropped chunks are back in the pool before Update places new ones; without
    // it, new cells load while the old chunks are still out, so the pool must cover both.
    MakeNeighbourChunk(x, z, useQueue);
    DeleteOtherChunk();
}
