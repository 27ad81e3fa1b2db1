#pragma once
// Owns every ground chunk of the scene. The chunks are made once, at creation, from the template
// list, and afterwards only handed out and given back, so streaming never builds or destroys.
#include <vector>

#include "engine/scene/World.h"

class PoolManager : public engine::Component {
  public:
    // Settings. One chunk per entry; a template listed n times gives n chunks.
    std::vector<engine::Template> poolObject;

    // Every chunk made, in creation order.
    std::vector<engine::Ref<engine::GameObject>> allObject;
    // Inactive chunks ready for use, in the order they were given back.
    std::vector<engine::Ref<engine::GameObject>> deActiveObjectList;
    // Chunks handed out.
    std::vector<engine::Ref<engine::GameObject>> activeObjectList;

    void Awake() override { InitPool(); }

    // Makes one inactive chunk per template, as children of the pool's object.
    void InitPool();
    // An inactive chunk, activated, preferring one whose Chunk::isFirstChunk equals `firstchuck`;
    // nullptr (and "Pool Is full") when every chunk is in use.
    engine::GameObject* GetObject(bool firstchuck);
    // The first inactive chunk with that mark, or the first inactive chunk at all when none has it.
    engine::GameObject* GetFirstDefaultChunkFromPool(bool isDeafult_);
    void ReturObject(engine::GameObject* obj_);
    // Every chunk inactive again, in creation order.
    void ReturnAllObject();
};
