#pragma once
// Geometry to draw: vertex positions, normals, texture coordinates and one list of triangles per
// material slot (sub-mesh). Meshes are shared between renderers through std::shared_ptr; change one
// through its setters and every renderer that uses it draws the new shape on the next frame.
//
// Triangles are wound clockwise when seen from their front side: for a triangle (a, b, c),
// Cross(b - a, c - a) points out of the front face.
//
//   auto ground = Mesh::Box({40, 1, 40});
//   auto ball = Mesh::Sphere(0.5f);
//   auto shape = std::make_shared<Mesh>();           // built by code
//   shape->SetVertices({...}); shape->SetTriangles({...}); shape->RecalculateNormals();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Also recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    // One per vertex, or empty (then RecalculateNormals is needed before drawing lit).
    void SetNormals(std::vector<Vector3> normals);
    // One per vertex, or empty (texture coordinates read as zero).
    void SetUVs(std::vector<Vector2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Indices into vertices(), three per triangle. Setting a sub-mesh past the count adds slots.
    void SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    int triangleCount() const;  // over all sub-meshes

    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    // False (with the reason) when an index points past the vertices or a per-vertex list has the
    // wrong length; such a mesh is not drawn.
    bool Validate(std::string* reason = nullptr) const;

    // Identity and change counter, so a drawing backend can cache uploaded copies.
    uint64_t id() const { return id_; }
    unsigned version() const { return version_; }

    // Procedural shapes, centred on the origin unless said otherwise, in metres.
    // A box of the given size.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    // A UV sphere; `segments` around, `rings` from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Upright (along Y), with capped ends.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Upright; `height` includes both rounded ends (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                         int rings = 8);
    // Upright, base at y = -height/2, tip at y = +height/2, with a capped base.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Flat in XZ facing up, `subdivisions` cells along each side.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // Flat in XY facing -Z, so it faces a camera that looks along +Z.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A flat circle in XZ facing up.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 32);
    // A flat band between two radii in XZ facing up, from the heading `fromDegrees` to `toDegrees`
    // (turning about Y: 0 along +Z, 90 along +X), in `segments` pieces, its ends exactly on them.
    static std::shared_ptr<Mesh> Arc(float innerRadius, float outerRadius, float fromDegrees, float toDegrees,
                                     int segments = 32);

  private:
    void Touch() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<uint32_t>> subMeshes_;
    Bounds bounds_;
    uint64_t id_;
    unsigned version_ = 0;
};

}  // namespace engine
