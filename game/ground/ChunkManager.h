#pragma once
// Streams the endless ground: keeps a neighbourhood of cells loaded around a centre cell, moves the
// centre when a chunk reports the observer, and returns cells that fall out of the neighbourhood to
// the pool. Every new round rebuilds the ground around cell (0, 0).
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"
#include "game/ground/Grid.h"
#include "game/round/GameManager.h"

class PoolManager;

class ChunkManager : public engine::Component {
  public:
    // Chunks watch the observer only while set; on from the hit until the distance is shown.
    static inline bool FOLLOW_PLAYER = true;
    // Copies of the cell size, made at creation, read by every chunk.
    static inline int CHUNKSIZE_X = 0;
    static inline int CHUNKSIZE_Z = 0;
    // The ground was rebuilt.
    static inline engine::Event<> OnGridInit;

    // Settings.
    int chunkSizeX = 0;
    int chunkSizeZ = 0;
    ChunkCount chunkCount;
    bool useQueue = true;
    // Seconds between two queued loads; 0 places every queued cell on the next frame.
    float chunkLoadIntervalInQueue = 0.1f;
    engine::Ref<PoolManager> poolManger;
    // World position of the centre of cell (0, 0).
    engine::Vector3 _intialPositionvector;

    // Working state: loaded cells in load order with their chunk objects at the same index, the
    // cells the current centre needs, and cells waiting to be loaded, oldest first.
    std::vector<Grid> _grids;
    std::vector<engine::Ref<engine::GameObject>> _chunkList;
    std::vector<Grid> _activeGrids;
    std::vector<Grid> _queueGrids;
    float _chunkLoadDeltaTime = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Rebuilds the ground around cell (0, 0).
    void Initgrids();
    // Loads the centre cell and its neighbourhood at once.
    void InitBlock(int x, int z);
    // Places a chunk from the pool at cell (x, z); nullptr when the pool is empty (the cell is then
    // not kept as loaded).
    engine::GameObject* LoadChunk(bool isFirstLoadedChunk, int x, int z);
    // Marks the neighbourhood of (middleX, middleZ) as needed, loading or queueing missing cells.
    void MakeNeighbourChunk(int middleX, int middleZ, bool queue);
    int FindChunkIndex(int x, int z) const;
    int FindChunkQueueIndex(int x, int z) const;
    // Returns loaded cells that are not needed and drops queued ones that are not needed.
    void DeleteOtherChunk();
    // Makes (x, z) the new centre.
    void ExtendWorld(int x, int z);
    // Centre of cell (x, z) in the world.
    engine::Vector3 CellCentre(int x, int z) const;
    // How many cells one neighbourhood holds.
    int neighbourhoodSize() const;
    // The least distance on the ground from `from` to the edge of the needed neighbourhood, over
    // the horizontal directions from `left` round to `right` (less than half a turn apart); 0 when
    // `from` lies outside it or nothing is needed.
    float ReachFrom(const engine::Vector3& from, const engine::Vector3& left,
                    const engine::Vector3& right) const;
    // Every new round rebuilds the ground.
    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);

  private:
    static int IndexOf(const std::vector<Grid>& list, int x, int z);
};
