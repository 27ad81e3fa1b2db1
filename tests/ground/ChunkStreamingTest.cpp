#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "tests/ground/GroundFixture.h"

using engine::Vector3;

namespace {

// Neighbourhood: one cell to each side, three ahead, one behind: 3 x 5 = 15 cells.
constexpr ChunkCount kCount{3, 1, 1, 1};

class StreamingTest : public GroundFixture {
  protected:
    void SetUp() override { Build(15, 20, 20, kCount, true); }

    std::set<std::pair<int, int>> Cells(const std::vector<Grid>& list) const {
        std::set<std::pair<int, int>> out;
        for (const Grid& g : list) out.insert({g.x, g.z});
        return out;
    }
    // Loaded cells have their chunk object, active and at the cell's centre; none is also queued.
    void ExpectConsistent() const {
        ASSERT_EQ(manager->_grids.size(), manager->_chunkList.size());
        for (size_t i = 0; i < manager->_grids.size(); ++i) {
            const Grid g = manager->_grids[i];
            const engine::GameObject* chunk = manager->_chunkList[i].get();
            ASSERT_NE(chunk, nullptr);
            EXPECT_TRUE(chunk->activeSelf());
            EXPECT_EQ(chunk->transform()->position(), manager->CellCentre(g.x, g.z));
            const Chunk* c = chunk->GetComponent<Chunk>();
            EXPECT_EQ(c->x(), g.x);
            EXPECT_EQ(c->z(), g.z);
            EXPECT_LT(manager->FindChunkQueueIndex(g.x, g.z), 0)
                << "loaded and queued: " << g.x << "," << g.z;
        }
        EXPECT_EQ(pool->activeObjectList.size(), manager->_grids.size());
    }
};

}  // namespace

TEST_F(StreamingTest, RebuildLoadsTheWholeFirstNeighbourhoodInAFixedOrder) {
    manager->Initgrids();
    ExpectConsistent();
    ASSERT_EQ(manager->_grids.size(), 15u);
    EXPECT_TRUE(manager->_queueGrids.empty());
    // Centre first, then X outer and Z inner, both ascending.
    EXPECT_EQ(manager->_grids[0], (Grid{0, 0}));
    EXPECT_EQ(manager->_grids[1], (Grid{-1, -1}));
    EXPECT_EQ(manager->_grids[2], (Grid{-1, 0}));
    EXPECT_EQ(manager->_grids.back(), (Grid{1, 3}));
    EXPECT_EQ(manager->_chunkList[0]->name, "ChunkFirst");
    EXPECT_TRUE(manager->_chunkList[0]->GetComponent<Chunk>()->IsInsideRegion());
    EXPECT_EQ(manager->_chunkList[0]->transform()->rotation(), engine::Quaternion::identity());
}

TEST_F(StreamingTest, SameChunksLandOnTheSameCellsEveryRound) {
    manager->Initgrids();
    std::vector<engine::GameObject*> firstRound;
    for (const auto& c : manager->_chunkList) firstRound.push_back(c.get());
    manager->ExtendWorld(0, 2);
    for (int i = 0; i < 60; ++i) Frame();
    manager->Initgrids();
    ASSERT_EQ(manager->_chunkList.size(), firstRound.size());
    for (size_t i = 0; i < firstRound.size(); ++i) EXPECT_EQ(manager->_chunkList[i].get(), firstRound[i]);
}

TEST_F(StreamingTest, RebuildRaisesOnGridInit) {
    int raised = 0;
    ChunkManager::OnGridInit.Add(this, [&raised] { ++raised; });
    manager->Initgrids();
    ChunkManager::OnGridInit.Remove(this);
    EXPECT_EQ(raised, 1);
}

TEST_F(StreamingTest, CentreChangeQueuesNewCellsKeepsNeededQueuedOnesAndDropsTheRest) {
    manager->Initgrids();
    manager->ExtendWorld(0, 1);
    // The row z = -1 went back to the pool; the row z = 4 waits in the queue.
    EXPECT_EQ(manager->_grids.size(), 12u);
    EXPECT_EQ(Cells(manager->_queueGrids), (std::set<std::pair<int, int>>{{-1, 4}, {0, 4}, {1, 4}}));
    EXPECT_EQ(pool->deActiveObjectList.size(), 3u);
    ExpectConsistent();

    // Moving on before the queue drained: z = 4 stays queued, z = 5 joins, z = 0 is returned.
    manager->ExtendWorld(0, 2);
    EXPECT_EQ(Cells(manager->_queueGrids),
              (std::set<std::pair<int, int>>{{-1, 4}, {0, 4}, {1, 4}, {-1, 5}, {0, 5}, {1, 5}}));
    EXPECT_EQ(manager->_grids.size(), 9u);
    ExpectConsistent();

    // Turning back drops the queued cells no longer needed and queues the rows behind again.
    manager->ExtendWorld(0, 0);
    EXPECT_EQ(Cells(manager->_queueGrids),
              (std::set<std::pair<int, int>>{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}}));
    ExpectConsistent();
}

TEST_F(StreamingTest, QueueLoadsOneCellPerInterval) {
    manager->Initgrids();
    manager->ExtendWorld(0, 1);
    ASSERT_EQ(manager->_queueGrids.size(), 3u);
    int frames = 0;
    std::vector<int> loadFrames;
    size_t queued = manager->_queueGrids.size();
    while (!manager->_queueGrids.empty() && frames < 200) {
        Frame();
        ++frames;
        if (manager->_queueGrids.size() != queued) {
            loadFrames.push_back(frames);
            queued = manager->_queueGrids.size();
        }
    }
    ASSERT_EQ(loadFrames.size(), 3u);
    // 0.1 s at 60 frames a second is six frames of accumulation, then the loading frame adds none.
    EXPECT_EQ(loadFrames[1] - loadFrames[0], 7);
    EXPECT_EQ(loadFrames[2] - loadFrames[1], 7);
    EXPECT_EQ(manager->_grids.size(), 15u);
    ExpectConsistent();
}

// The observer runs down the ground at 30 m/s, weaving across X: the cell under it is always
// loaded, the pool of one neighbourhood never runs dry and cells behind go back to the pool.
TEST_F(StreamingTest, MovingObserverNeverFindsAGap) {
    manager->Initgrids();
    engine::ScopedLogCapture log;
    int centreChanges = 0;
    Chunk::OnInsideRegion.Add(this, [&centreChanges](int, int) { ++centreChanges; });
    for (int frame = 0; frame < 60 * 20; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        observer()->transform()->SetPosition(Vector3(25.0f * std::sin(t * 0.5f), 0.0f, 30.0f * t));
        Frame();
        const Vector3 o = observer()->transform()->position();
        const int cx = static_cast<int>(std::lround(o.x / 20.0f));
        const int cz = static_cast<int>(std::lround(o.z / 20.0f));
        ASSERT_TRUE(Loaded(cx, cz)) << "gap under the observer at frame " << frame;
        ASSERT_LE(manager->_grids.size(), 15u);
    }
    Chunk::OnInsideRegion.Remove(this);
    ExpectConsistent();
    EXPECT_GT(centreChanges, 25);
    EXPECT_EQ(log.Count("Pool Is full"), 0);
    EXPECT_FALSE(Loaded(0, 0));
    EXPECT_EQ(pool->activeObjectList.size() + pool->deActiveObjectList.size(), 15u);
}

TEST_F(StreamingTest, NothingStreamsWhileFollowingIsOff) {
    manager->Initgrids();
    ChunkManager::FOLLOW_PLAYER = false;
    observer()->transform()->SetPosition(Vector3(0, 0, 40));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(manager->_queueGrids.empty());
    EXPECT_TRUE(Loaded(0, -1));
    ChunkManager::FOLLOW_PLAYER = true;
    Frame();
    Frame();
    EXPECT_FALSE(Loaded(0, -1));
}

TEST_F(StreamingTest, TheFirstChunkDoesNotAnnounceTheObserverItStartsWith) {
    manager->Initgrids();
    int raised = 0;
    Chunk::OnInsideRegion.Add(this, [&raised](int, int) { ++raised; });
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(raised, 0);
    // Leaving and entering again is announced.
    observer()->transform()->SetPosition(Vector3(0, 0, 20));
    Frame();
    observer()->transform()->SetPosition(Vector3(0, 0, 0));
    Frame();
    Chunk::OnInsideRegion.Remove(this);
    EXPECT_EQ(raised, 2);
}

TEST(ChunkRegion, HalfWidthsAreTruncatedAndEdgesIncluded) {
    struct Case {
        int size;
        float x;
        bool inside;
    };
    // Odd sizes leave a strip between neighbours that no chunk holds; even sizes share the edge.
    const Case cases[] = {
        {10, 5.0f, true}, {10, 5.01f, false}, {10, -5.0f, true},
        {11, 5.0f, true}, {11, 5.5f, false},  {11, 6.0f, false},
    };
    for (const Case& c : cases) {
        ChunkManager::CHUNKSIZE_X = c.size;
        ChunkManager::CHUNKSIZE_Z = c.size;
        EXPECT_EQ(Chunk::Contains(Vector3::zero(), Vector3(c.x, 0, 0)), c.inside) << c.size << " " << c.x;
        EXPECT_EQ(Chunk::Contains(Vector3::zero(), Vector3(0, 3, c.x)), c.inside) << c.size << " " << c.x;
    }
    // On the shared edge of even-sized neighbours the observer is inside both.
    ChunkManager::CHUNKSIZE_X = 10;
    EXPECT_TRUE(Chunk::Contains(Vector3(10, 0, 0), Vector3(5, 0, 0)));
}

// Without the queue a centre change needs the old and the new neighbourhood at once: 15 + 3 chunks.
class NoQueueTest : public GroundFixture {
  protected:
    void StepForward(int poolSize) {
        Build(poolSize, 20, 20, kCount, false);
        manager->Initgrids();
        manager->ExtendWorld(0, 1);
        EXPECT_TRUE(manager->_queueGrids.empty());
        EXPECT_FALSE(Loaded(0, -1));
        EXPECT_EQ(manager->_grids.size(), manager->_chunkList.size());
    }
};

TEST_F(NoQueueTest, PoolOfTheUnionSuffices) {
    engine::ScopedLogCapture log;
    StepForward(18);
    EXPECT_EQ(log.Count("Pool Is full"), 0);
    EXPECT_TRUE(Loaded(0, 4));
    EXPECT_EQ(manager->_grids.size(), 15u);
}

// The cells an exhausted pool could not supply are not kept as loaded, so a later centre change
// asks for them again instead of leaving a hole for good.
TEST_F(NoQueueTest, ExhaustedPoolLeavesTheCellsUnloaded) {
    engine::ScopedLogCapture log;
    StepForward(15);
    EXPECT_EQ(log.Count("Pool Is full"), 3);
    EXPECT_FALSE(Loaded(0, 4));
    EXPECT_EQ(manager->_grids.size(), 12u);
    manager->ExtendWorld(0, 1);
    EXPECT_TRUE(Loaded(0, 4));
}

// A chunk sees its own moves and those of the objects above it at the next step: placed from the
// pool, carried by its parent, moved to another parent, or carried from further up.
TEST(ChunkRegion, AChunkSeesTheObserverAfterItOrAnythingAboveItMoves) {
    engine::World world;
    ChunkManager::CHUNKSIZE_X = 20;
    ChunkManager::CHUNKSIZE_Z = 20;
    ChunkManager::FOLLOW_PLAYER = true;
    engine::GameObject* top = world.CreateGameObject("Top");
    engine::GameObject* holder = world.CreateGameObject("Holder");
    engine::GameObject* other = world.CreateGameObject("Other", top->transform());
    engine::GameObject* observer = world.CreateGameObject("Observer");
    Chunk* chunk = world.CreateGameObject("Chunk", holder->transform())->AddComponent<Chunk>();
    chunk->player = observer;
    chunk->InitChunk(false, 0, 0);
    int raised = 0;
    Chunk::OnInsideRegion.Add(&raised, [&raised](int, int) { ++raised; });
    const auto seesAt = [&](const Vector3& at) {
        observer->transform()->SetPosition(at);
        const int before = raised;
        chunk->FixedUpdate();
        const bool inside = raised > before;
        observer->transform()->SetPosition(Vector3(0, 0, -1000));  // away, for the next look
        chunk->FixedUpdate();
        return inside;
    };
    EXPECT_TRUE(seesAt(Vector3(0, 0, 0)));
    EXPECT_FALSE(seesAt(Vector3(0, 0, 50)));
    chunk->transform()->SetPosition(Vector3(0, 0, 50));
    EXPECT_TRUE(seesAt(Vector3(0, 0, 50)));
    holder->transform()->SetPosition(Vector3(0, 0, 100));
    EXPECT_FALSE(seesAt(Vector3(0, 0, 50)));
    EXPECT_TRUE(seesAt(Vector3(0, 0, 150)));
    // A new cell size counts at once.
    EXPECT_FALSE(seesAt(Vector3(80, 0, 150)));
    ChunkManager::CHUNKSIZE_X = 200;
    EXPECT_TRUE(seesAt(Vector3(80, 0, 150)));
    ChunkManager::CHUNKSIZE_X = 20;
    chunk->transform()->SetParent(other->transform(), false);
    EXPECT_TRUE(seesAt(Vector3(0, 0, 50)));
    top->transform()->SetPosition(Vector3(300, 0, 0));
    EXPECT_FALSE(seesAt(Vector3(0, 0, 50)));
    EXPECT_TRUE(seesAt(Vector3(300, 0, 50)));
    Chunk::OnInsideRegion.Remove(&raised);
}
