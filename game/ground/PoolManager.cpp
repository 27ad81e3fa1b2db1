/*
 * Moves chunk references between an inactive and an active list, while allObject keeps them all
 * for a full reset. InitPool puts new chunks away through ReturObject, the same path a used chunk
 * takes back.
 */
#include "game/ground/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ground/Chunk.h"

using engine::GameObject;
using engine::Ref;

namespace {
std::vector<Ref<GameObject>>::iterator IndexOf(std::vector<Ref<GameObject>>& list, const GameObject* obj) {
    return std::find_if(list.begin(), list.end(), [obj](const Ref<GameObject>& r) { return r.get() == obj; });
}
}  // namespace

void PoolManager::InitPool() {
    allObject.reserve(poolObject.size());
    deActiveObjectList.reserve(poolObject.size());
    activeObjectList.reserve(poolObject.size());
    for (const engine::Template& t : poolObject) {
        GameObject* chunk = world().Instantiate(t, transform());
        allObject.emplace_back(chunk);
        ReturObject(chunk);
    }
}

GameObject* PoolManager::GetObject(bool firstchuck) {
    if (deActiveObjectList.empty()) {
        engine::Debug::LogError("Pool Is full");
        return nullptr;
    }
    GameObject* chunk = GetFirstDefaultChunkFromPool(firstchuck);
    // GetFirstDefaultChunkFromPool only picks and leaves the chunk listed, so this search is sure
    // to find it.
    deActiveObjectList.erase(IndexOf(deActiveObjectList, chunk));
    activeObjectList.emplace_back(chunk);
    chunk->SetActive(true);
    return chunk;
}

GameObject* PoolManager::GetFirstDefaultChunkFromPool(bool isDeafult_) {
    for (const Ref<GameObject>& ref : deActiveObjectList) {
        const Chunk* c = ref ? ref->GetComponent<Chunk>() : nullptr;
        if (c && c->isFirstChunk == isDeafult_) return ref.get();
    }
    engine::Debug::LogError("Defaualt not found Plase mark default in prefab");
    // front() needs a non-empty list, which GetObject has checked.
    return deActiveObjectList.front().get();
}

// The chunk must not be in the inactive list already, since it is appended without a check.
void PoolManager::ReturObject(GameObject* obj_) {
    if (!obj_) return;
    obj_->SetActive(false);
    deActiveObjectList.emplace_back(obj_);
    const auto it = IndexOf(activeObjectList, obj_);
    if (it != activeObjectList.end()) activeObjectList.erase(it);
}

void PoolManager::ReturnAllObject() {
    // Both lists are emptied first, or the appends in ReturObject would list idle chunks twice.
    deActiveObjectList.clear();
    activeObjectList.clear();
    for (const Ref<GameObject>& ref : allObject) ReturObject(ref.get());
}
