/*
 * Checks how the chunk pool moves its objects between an inactive and an active list, and in what
 * order. Requests take the earliest inactive chunk with the wanted mark, and returned chunks join
 * the end of the inactive list. Returning everything puts that list back in creation order, which
 * `allObject` keeps throughout and the tests use as their reference.
 */
#include <gtest/gtest.h>

#include "tests/ground/GroundFixture.h"

using engine::GameObject;

namespace {

// Unwraps the references so that whole lists compare by object identity and order.
std::vector<GameObject*> Objects(const std::vector<engine::Ref<GameObject>>& list) {
    std::vector<GameObject*> out;
    for (const auto& r : list) out.push_back(r.get());
    return out;
}

class PoolTest : public GroundFixture {
  protected:
    // Index 0 is the marked chunk and 1 to 3 are plain. The chunk count stays empty, as no test
    // here loads a grid.
    void SetUp() override { Build(4, 10, 10, {}, true); }
};

}  // namespace

TEST_F(PoolTest, StartsWithEveryChunkInactiveInCreationOrderUnderThePool) {
    ASSERT_EQ(pool->allObject.size(), 4u);
    EXPECT_EQ(Objects(pool->deActiveObjectList), Objects(pool->allObject));
    EXPECT_TRUE(pool->activeObjectList.empty());
    for (const auto& chunk : pool->allObject) {
        EXPECT_FALSE(chunk->activeSelf());
        EXPECT_EQ(chunk->transform()->parent(), pool->transform());
    }
    EXPECT_EQ(pool->allObject[0]->name, "ChunkFirst");
}

TEST_F(PoolTest, HandsOutByMarkAndTakesBackAtTheEnd) {
    GameObject* plain = pool->GetObject(false);
    EXPECT_EQ(plain, pool->allObject[1].get());
    GameObject* first = pool->GetObject(true);
    EXPECT_EQ(first, pool->allObject[0].get());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(Objects(pool->activeObjectList), (std::vector<GameObject*>{plain, first}));

    pool->ReturObject(plain);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_EQ(Objects(pool->activeObjectList), (std::vector<GameObject*>{first}));
    // Taking 1 and 0 left 2, 3; the returned chunk 1 goes behind them, giving 2, 3, 1.
    EXPECT_EQ(Objects(pool->deActiveObjectList),
              (std::vector<GameObject*>{pool->allObject[2].get(), pool->allObject[3].get(), plain}));
    // A recycled chunk comes back only after those given back before it.
    EXPECT_EQ(pool->GetObject(false), pool->allObject[2].get());
}

TEST_F(PoolTest, MissingMarkFallsBackToTheFirstInactiveChunk) {
    GameObject* first = pool->GetObject(true);
    engine::ScopedLogCapture log;
    EXPECT_EQ(pool->GetObject(true), pool->allObject[1].get());
    EXPECT_EQ(log.Count("Defaualt not found Plase mark default in prefab"), 1);
    EXPECT_NE(first, nullptr);
}

TEST_F(PoolTest, EmptyPoolReportsAndStaysUnchanged) {
    // There are just three plain chunks, so the fourth request is met with the marked one.
    for (int i = 0; i < 4; ++i) ASSERT_NE(pool->GetObject(false), nullptr);
    engine::ScopedLogCapture log;
    EXPECT_EQ(pool->GetObject(false), nullptr);
    EXPECT_EQ(log.Count("Pool Is full"), 1);
    EXPECT_EQ(pool->activeObjectList.size(), 4u);
    EXPECT_TRUE(pool->deActiveObjectList.empty());
}

TEST_F(PoolTest, ReturnAllRestoresCreationOrder) {
    GameObject* a = pool->GetObject(false);
    pool->GetObject(true);
    pool->ReturObject(a);
    pool->GetObject(false);
    // By now 0 and 2 are active and the inactive list reads 3, 1. Merely appending the active ones
    // would give 3, 1, 0, 2, not creation order.
    pool->ReturnAllObject();
    EXPECT_TRUE(pool->activeObjectList.empty());
    EXPECT_EQ(Objects(pool->deActiveObjectList), Objects(pool->allObject));
    for (const auto& chunk : pool->allObject) EXPECT_FALSE(chunk->activeSelf());
}
