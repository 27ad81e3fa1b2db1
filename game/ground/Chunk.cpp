/*
 * Watches whether the observed object is over this chunk's rectangle and raises OnInsideRegion,
 * with the x and z given to InitChunk, when it enters. FixedUpdate compares the position with
 * cached bounds, which Recentre refills after the chunk, its parent or the chunk size changes.
 */
#include "game/ground/Chunk.h"

#include "game/camera/CameraScript.h"
#include "game/ground/ChunkManager.h"

using engine::Vector3;

void Chunk::Start() {
    // A player set beforehand is kept; if none is found, FixedUpdate does nothing.
    if (player) return;
    if (const CameraScript* cam = world().FindObjectOfType<CameraScript>()) player = cam->tempPos;
}

void Chunk::InitChunk(bool isFirstLoadedChunk, int x, int z) {
    _x = x;
    _z = z;
    // A chunk that starts as inside raises no event until the player has left and returned.
    _insideRegion = isFirstLoadedChunk;
    _init = true;
}

// Height is ignored and edges are inclusive, so a point on a shared edge lies in both chunks.
bool Chunk::Contains(const Vector3& centre, const Vector3& point) {
    const float hx = static_cast<float>(ChunkManager::CHUNKSIZE_X / 2);
    const float hz = static_cast<float>(ChunkManager::CHUNKSIZE_Z / 2);
    return centre.x - hx <= point.x && point.x <= centre.x + hx && centre.z - hz <= point.z &&
           point.z <= centre.z + hz;
}

void Chunk::Recentre(const engine::Transform& t) {
    const Vector3 centre = t.position();
    centreVersion_ = t.version();
    centreParent_ = t.parent();
    centreParentVersion_ = centreParent_ ? centreParent_->version() : 0;
    sizeX_ = ChunkManager::CHUNKSIZE_X;
    sizeZ_ = ChunkManager::CHUNKSIZE_Z;
    // Contains' own sums, done once.
    const float hx = static_cast<float>(sizeX_ / 2);
    const float hz = static_cast<float>(sizeZ_ / 2);
    minX_ = centre.x - hx;
    maxX_ = centre.x + hx;
    minZ_ = centre.z - hz;
    maxZ_ = centre.z + hz;
    centreKnown_ = true;
}

void Chunk::FixedUpdate() {
    if (!ChunkManager::FOLLOW_PLAYER) return;
    const engine::GameObject* observer = player.get();
    if (!observer) return;
    const engine::Transform& t = *transform();
    const engine::Transform* parent = t.parent();
    // A parent with a parent of its own is not followed: read afresh.
    if (!centreKnown_ || t.version() != centreVersion_ || parent != centreParent_ ||
        (parent && (parent->parent() || parent->version() != centreParentVersion_)) ||
        sizeX_ != ChunkManager::CHUNKSIZE_X || sizeZ_ != ChunkManager::CHUNKSIZE_Z)
        Recentre(t);
    const Vector3 at = observer->transform()->position();
    if (minX_ <= at.x && at.x <= maxX_ && minZ_ <= at.z && at.z <= maxZ_) {
        if (_insideRegion) return;
        // Set before raising, so handlers already see the new state.
        _insideRegion = true;
        OnInsideRegion.Raise(_x, _z);
    } else {
        // Leaving raises nothing; it only readies the next entry.
        _insideRegion = false;
    }
}
