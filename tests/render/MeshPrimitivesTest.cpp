// The procedural shapes: valid, the right size, and wound so their fronts face out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Builds procedural meshes through a table of factories and holds them to the same checks:
// validity, attribute counts, bounds and winding. A row pairs a factory with the bounds it should
// give and a flag that says whether the inward-facing check applies. Later tests build meshes with
// other arguments, and the last fills a Mesh by hand to test computed normals and the messages
// Validate writes.
struct Shape {
    const char* name;
    // Called inside the test loop, so a shape is built under its own trace name.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected bounds size
    bool closed;   // centre lies behind every face
};

const Shape kShapes[] = {
    {"box",
     [] {
         return Mesh::Box({2, 1, 3});
     },
     {2, 1, 3},
     true},
    {"sphere", [] { return Mesh::Sphere(0.5f, 16, 12); }, {1, 1, 1}, true},
    {"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}, true},
    {"capsule", [] { return Mesh::Capsule(0.5f, 3.0f, 12, 8); }, {1, 3, 1}, true},
    {"cone", [] { return Mesh::Cone(1.0f, 2.0f, 12); }, {2, 2, 2}, true},
    {"plane", [] { return Mesh::Plane(10, 6, 4); }, {10, 0, 6}, false},
    {"quad", [] { return Mesh::Quad(2, 1); }, {2, 1, 0}, false},
    {"disc", [] { return Mesh::Disc(1.5f, 20); }, {3, 0, 3}, false},
    {"half ring", [] { return Mesh::Arc(0.5f, 1.0f, -90.0f, 90.0f, 24); }, {2, 0, 1}, false},
};

}  // namespace

TEST(MeshPrimitives, EveryShapeIsValidSizedAndFacesOutwards) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const auto mesh = s.make();
        std::string why;
        // Stops the test on failure, because the loops below use triangle entries to index
        // vertices and normals, and a bad entry would read out of range.
        ASSERT_TRUE(mesh->Validate(&why)) << why;
        ASSERT_GT(mesh->triangleCount(), 0);
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, s.size.x, 1e-3f);
        EXPECT_NEAR(size.y, s.size.y, 1e-3f);
        EXPECT_NEAR(size.z, s.size.z, 1e-3f);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->GetTriangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // Cross product of the two edges leaving the first corner. Swapping two indices flips
            // its sign, and a zero-area triangle gives a zero vector; both fail the strict test
            // against the summed normals.
            const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            const Vector3 normals = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
            ASSERT_GT(Vector3::Dot(face, normals), 0.0f)
                << "triangle " << i / 3 << " is wound against its normals";
            if (s.closed) {
                // The dot with the centroid is positive only when the origin lies behind the
                // face's plane, so this suits convex shapes built around the origin. A flat shape
                // through the origin would give 0.
                const Vector3 centreOfFace = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
                ASSERT_GT(Vector3::Dot(face, centreOfFace), 0.0f) << "triangle " << i / 3 << " faces inwards";
            }
        }
    }
}

TEST(MeshPrimitives, FlatShapesFaceTheirDocumentedSide) {
    EXPECT_EQ(Mesh::Plane()->normals()[0], Vector3::up());
    EXPECT_EQ(Mesh::Disc()->normals()[0], Vector3::up());
    EXPECT_EQ(Mesh::Quad()->normals()[0], Vector3::back());
    EXPECT_EQ(Mesh::Box()->triangleCount(), 12);
}

// An arc's edges are true circles and its ends lie exactly on the headings asked for.
TEST(MeshPrimitives, ArcLiesBetweenItsRadiiAndEndsOnItsHeadings) {
    const auto mesh = Mesh::Arc(0.38f, 0.46f, -11.0f, 25.0f, 7);
    // Seven segments of two triangles each.
    EXPECT_EQ(mesh->triangleCount(), 14);
    float lo = 180.0f, hi = -180.0f;
    for (const Vector3& p : mesh->vertices()) {
        const float r = std::hypot(p.x, p.z);
        ASSERT_TRUE(std::fabs(r - 0.38f) < 1e-5f || std::fabs(r - 0.46f) < 1e-5f) << r;
        ASSERT_EQ(p.y, 0.0f);
        // With x as the first argument, heading 0 points along +z and grows towards +x, so (1, 0,
        // 1) gives 45 degrees.
        const float heading = std::atan2(p.x, p.z) * 57.2957795f;
        lo = std::min(lo, heading);
        hi = std::max(hi, heading);
    }
    EXPECT_NEAR(lo, -11.0f, 1e-4f);
    EXPECT_NEAR(hi, 25.0f, 1e-4f);
    EXPECT_EQ(mesh->normals()[0], Vector3::up());
}

TEST(MeshPrimitives, SphereVerticesLieOnItsRadius) {
    const auto mesh = Mesh::Sphere(2.0f, 10, 8);
    for (const Vector3& p : mesh->vertices()) ASSERT_NEAR(p.magnitude(), 2.0f, 1e-4f);
}

TEST(MeshByCode, NormalsFromTrianglesAndValidation) {
    Mesh m;
    m.name = "ramp";
    m.SetVertices({{0, 0, 0}, {0, 1, 1}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.RecalculateNormals();
    // The edges (0, 1, 1) and (1, 0, 0) cross to (0, 1, -1).
    const Vector3 expected = Vector3(0, 1, -1).normalized();
    for (const Vector3& n : m.normals()) EXPECT_EQ(n, expected);
    EXPECT_EQ(m.bounds().size(), Vector3(1, 1, 1));

    const unsigned before = m.version();
    // Index 3 is one past the last of three vertices. The call accepts it, and Validate reports it
    // below.
    m.SetTriangles({0, 1, 3}, 1);
    EXPECT_GT(m.version(), before);
    EXPECT_EQ(m.subMeshCount(), 2);
    std::string why;
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_EQ(why, "mesh 'ramp': sub-mesh 1 uses vertex 3 of 3");
    // The bad index is still in sub-mesh 1, so the message expected next also fixes the order: the
    // normals count is reported first.
    m.SetNormals({{0, 1, 0}});
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_EQ(why, "mesh 'ramp': 1 normals for 3 vertices");
}
