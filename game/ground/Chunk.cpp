#include "game/ground/Chunk.h"

#include "game/camera/CameraScript.h"
#include "game/ground/ChunkManager.h"

using engine::Vector3;

void Chunk::Start() {
    if (player) return;
    if (const CameraScript* cam = world().FindObjectOfType<CameraScript>()) player = cam->tempPos;
}

void Chunk::InitChunk(bool isFirstLoadedChunk, int x, int z) {
    _x = x;
    _z = z;
    _insideRegion = isFirstLoadedChunk;
    _init = true;
}

bool Chunk::Contains(const Vector3& centre, const Vector3& point) {
    const float hx = static_cast<float>(ChunkManager::CHUNKSIZE_X / 2);
    const float hz = static_cast<float>(ChunkManager::CHUNKSIZE_Z / 2);
    return centre.x - hx <= point.x && point.x <= centre.x + hx && centre.z - hz <= point.z &&
           point.z <= centre.z + hz;
}

engine::Vector3 Chunk::centre() {
    const engine::Transform* t = transform();
    const engine::Transform* parent = t->parent();
    // A parent with a parent of its own is not followed: read afresh.
    const bool same = centreKnown_ && t->version() == centreVersion_ && parent == centreParent_ &&
                      (!parent || (!parent->parent() && parent->version() == centreParentVersion_));
    if (!same) {
        centre_ = t->position();
        centreVersion_ = t->version();
        centreParent_ = parent;
        centreParentVersion_ = parent ? parent->version() : 0;
        centreKnown_ = true;
    }
    return centre_;
}

void Chunk::FixedUpdate() {
    if (!ChunkManager::FOLLOW_PLAYER || !player) return;
    if (Contains(centre(), player->transform()->position())) {
        if (_insideRegion) return;
        _insideRegion = true;
        OnInsideRegion.Raise(_x, _z);
    } else {
        _insideRegion = false;
    }
}
