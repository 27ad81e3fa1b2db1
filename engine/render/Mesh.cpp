/*
 * Stores geometry and keeps what is derived from it in step. Setters take their lists by value,
 * move them in and raise the version, which together with the id tells a cached copy that it is
 * stale. Contents are not checked on the way in, so lists may disagree while a mesh is being
 * built; Validate() finds that afterwards. Normals are not refreshed when vertices or triangles
 * change.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so meshes created on different threads still get distinct ids; counting starts at 1.
std::atomic<uint64_t> g_nextMeshId{1};
// GetTriangles returns a reference, so its answer for a bad index has to outlive the call.
const std::vector<uint32_t> kNoTriangles;
}  // namespace

// Starts with one empty sub-mesh, so slot 0 exists before any triangles are set.
Mesh::Mesh() : subMeshes_(1), id_(g_nextMeshId++) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one slot remains; shrinking discards the triangles of the removed slots.
    subMeshes_.resize(static_cast<size_t>(count < 1 ? 1 : count));
    Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    // A negative slot is ignored and leaves the version unchanged.
    if (subMesh < 0) return;
    if (static_cast<size_t>(subMesh) >= subMeshes_.size())
        subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= subMeshes_.size()) return kNoTriangles;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

int Mesh::triangleCount() const {
    size_t n = 0;
    // Divides per sub-mesh, so leftover indices never combine across slots: 7 and 5 indices count
    // as 2 + 1 triangles.
    for (const auto& s : subMeshes_) n += s.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (const auto& tris : subMeshes_)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            // Bad indices are skipped here rather than read out of range; Validate() reports them.
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // The cross product's length is twice the area: larger faces weigh more.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // Sums are kept per index, so vertices that share a position but not an index keep
            // separate normals, which preserves hard edges.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        // No vertices means a default box, not the bounds of the previous shape.
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

// Stops at the first problem and leaves `reason` untouched on success. A mesh without any vertices
// or triangles passes.
bool Mesh::Validate(std::string* reason) const {
    auto fail = [&](std::string why) {
        if (reason) *reason = "mesh '" + name + "': " + std::move(why);
        return false;
    };
    if (!normals_.empty() && normals_.size() != vertices_.size())
        return fail(std::to_string(normals_.size()) + " normals for " + std::to_string(vertices_.size()) +
                    " vertices");
    if (!uv_.empty() && uv_.size() != vertices_.size())
        return fail(std::to_string(uv_.size()) + " texture coordinates for " +
                    std::to_string(vertices_.size()) + " vertices");
    for (size_t s = 0; s < subMeshes_.size(); ++s) {
        if (subMeshes_[s].size() % 3 != 0)
            return fail("sub-mesh " + std::to_string(s) + " has " + std::to_string(subMeshes_[s].size()) +
                        " indices, not a multiple of 3");
        for (uint32_t i : subMeshes_[s])
            if (i >= vertices_.size())
                return fail("sub-mesh " + std::to_string(s) + " uses vertex " + std::to_string(i) + " of " +
                            std::to_string(vertices_.size()));
    }
    return true;
}

}  // namespace engine
