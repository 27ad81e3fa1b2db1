// The procedural shapes of Mesh. Every triangle goes through Builder::Face, which winds it so that
// its front faces the given outward direction; the shapes cannot come out inside-out.
#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {

// Turns a few dimensions into finished meshes. Each shape function starts an empty builder,
// appends vertices, joins them into triangles by the indices Add returned or by index arithmetic
// on the order of adding, and ends with Finish. The four vertex lists grow as one: position,
// normal and texture coordinate of a vertex share an index, so vertices must go in through Add.
// Corners are duplicated wherever two surfaces need different normals or texture coordinates. Cap
// and Rings may append to a builder that already holds vertices, which is why they note their
// starting index first.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;

    uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Adds (a, b, c) with its front towards `outward`; degenerate triangles are dropped.
    void Face(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        // The cross product points out of the side from which a-b-c is taken as the front, and its
        // length is twice the area. Callers can therefore pass corners in either rotation.
        const Vector3 cross = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The limit is on the squared length, so it is absolute and not relative to the shape: a
        // right triangle with legs of 0.0003 gives 9e-8, squared 8.1e-15, and is dropped. Its
        // vertices stay in the lists, so the indices of later ones don't shift.
        if (cross.sqrMagnitude() < 1e-14f) return;
        if (Vector3::Dot(cross, outward) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // Two triangles over a quad a-b-c-d given in order around its edge.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vector3& outward) {
        Face(a, b, c, outward);
        Face(a, c, d, outward);
    }
    // A quad whose outward direction is the average of its vertex normals (curved surfaces).
    void SmoothQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The sum is left unscaled because Face reads only the sign of its dot product with it.
        const Vector3 out = n[a] + n[b] + n[c] + n[d];
        Face(a, b, c, out);
        Face(a, c, d, out);
    }
    // Moves the lists out, so it must be the last call on a builder.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

// A flat circle of `segments` at height y facing `normal` (up or down).
void Cap(Builder& b, float radius, float y, const Vector3& normal, int segments) {
    const uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    // Runs to `segments` inclusive: the last rim vertex repeats the first position, so the
    // triangles below can use i + 1 without wrapping. With 3 segments on an empty builder the
    // centre is 0, the rim 1 to 4, and the triangles start from (0, 1, 2) and end with (0, 3, 4).
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        b.Add({c * radius, y, s * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i)
        b.Face(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i) + 1, normal);
}

// Sphere-like rings: `ringCount` + 1 latitudes from the top pole to the bottom, each with
// `segments` + 1 vertices (the seam is doubled for the texture coordinates). Latitudes above the
// equator are lifted by `lift`, those below lowered by it (the capsule's straight middle).
void Rings(Builder& b, float radius, float lift, int segments, int ringCount, float totalHeight) {
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    const int half = ringCount / 2;
    for (int r = 0; r <= ringCount; ++r) {
        const float theta = Mathf::PI * static_cast<float>(r) / static_cast<float>(ringCount);
        const float sy = std::cos(theta), sr = std::sin(theta);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 normal(sr * std::cos(phi), sy, sr * std::sin(phi));
            Vector3 p = normal * radius;
            // The middle row stays at height 0 here; with a lift it is split in two below.
            p.y += r < half ? lift : (r > half ? -lift : 0.0f);
            // The texture's v follows height, not angle. The guard avoids dividing by zero when
            // the shape has no height.
            const float v = totalHeight > 0 ? 0.5f + p.y / totalHeight : 0.5f;
            b.Add(p, normal, {static_cast<float>(s) / static_cast<float>(segments), v});
        }
        if (r == half && lift > 0.0f) {
            // Second copy of the equator, lowered: the band between the copies is the straight side.
            for (int s = 0; s <= segments; ++s) {
                // This index holds because the extra row is appended only after row `half`, so the
                // rows up to here are still evenly spaced.
                const uint32_t top = first + static_cast<uint32_t>(r * (segments + 1) + s);
                // Copied before the original is raised, so both copies start from the equator.
                // With radius 0.5 and lift 0.5 (total height 2) they end at y 0.5 and -0.5, with v
                // 0.75 and 0.25.
                Vector3 p = b.v[top];
                b.v[top].y += lift;
                b.uv[top].y = 0.5f + b.v[top].y / totalHeight;
                p.y -= lift;
                b.Add(p, b.n[top], {b.uv[top].x, 0.5f + p.y / totalHeight});
            }
        }
    }
    // Counts rows of vertices, including the second equator: ringCount 4 with a lift gives 6 rows
    // and 5 bands, the middle one straight.
    const int latitudes = ringCount + 1 + (lift > 0.0f ? 1 : 0);
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < latitudes; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // At the top pole a and a + 1 coincide, so the first triangle of the quad has no area
            // and Face drops it.
            b.SmoothQuad(a, a + 1, a + row + 1, a + row);
        }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 normal = axes[axis] * sign;
            // The two directions spanning the face, taken cyclically: for the x axis they are y
            // and z. They don't change with `sign`, so opposite faces list their corners in the
            // same rotation, and Face flips one of them.
            const Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            const Vector3 centre = Vector3::Scale(normal, h);
            const Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
            // Four vertices per face, 24 in all, keep each face's normal flat up to the edges.
            const uint32_t a = b.Add(centre - du - dw, normal, {0, 0});
            const uint32_t c1 = b.Add(centre + du - dw, normal, {1, 0});
            const uint32_t c2 = b.Add(centre + du + dw, normal, {1, 1});
            const uint32_t c3 = b.Add(centre - du + dw, normal, {0, 1});
            b.Quad(a, c1, c2, c3, normal);
        }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    Builder b;
    // Without lift no second equator is made, so an odd ring count is fine here.
    Rings(b, radius, 0.0f, std::max(segments, 3), std::max(rings, 2), 2.0f * radius);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    // A height under twice the radius gives no straight part, and the result is a full sphere,
    // taller than asked.
    const float lift = std::max(0.0f, height * 0.5f - radius);
    // An even ring count puts a latitude on the equator, where the straight part is inserted.
    const int ringCount = std::max(2, rings + (rings % 2));
    // The height is rebuilt from radius and lift so that v still spans 0 to 1 in that case: radius
    // 0.5 and height 0.6 pass 1.0, not 0.6.
    Rings(b, radius, lift, std::max(segments, 3), ringCount, 2.0f * (radius + lift));
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    Builder b;
    // Clamped before use because the side and both caps divide by the same count and must meet at
    // the same rim points.
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const Vector3 normal(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        b.Add({normal.x * radius, hy, normal.z * radius}, normal, {u, 1});
        b.Add({normal.x * radius, -hy, normal.z * radius}, normal, {u, 0});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices alternate top and bottom, so 2s is the top and 2s + 1 the bottom of column s;
        // the next column is two further on.
        const uint32_t a = first + static_cast<uint32_t>(2 * s);
        b.SmoothQuad(a, a + 2, a + 3, a + 1);
    }
    // The caps add rim vertices of their own, whose vertical normals keep the edge sharp.
    Cap(b, radius, hy, Vector3::up(), segments);
    Cap(b, radius, -hy, Vector3::down(), segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    Builder b;
    segments = std::max(segments, 3);
    const float hy = height * 0.5f;
    // The side's normal leans up by the slope of the side.
    const float slant = std::sqrt(radius * radius + height * height);
    // With radius 3 and height 4 the slant is 5 and the normal is 0.8 outwards and 0.6 up, at
    // right angles to the side. When both are zero it falls back to a horizontal normal instead of
    // dividing by zero.
    const float ny = slant > 0 ? radius / slant : 0.0f, nr = slant > 0 ? height / slant : 1.0f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * Mathf::PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float am = 0.5f * (a0 + a1);
        const Vector3 n0(std::cos(a0) * nr, ny, std::sin(a0) * nr),
            n1(std::cos(a1) * nr, ny, std::sin(a1) * nr);
        const Vector3 nm(std::cos(am) * nr, ny, std::sin(am) * nr);
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        // Every segment has its own tip vertex, since no single normal at the tip suits all sides;
        // it takes the normal and u from the middle of the segment.
        const uint32_t tip = b.Add({0, hy, 0}, nm, {0.5f * (u0 + u1), 1});
        const uint32_t p0 = b.Add({std::cos(a0) * radius, -hy, std::sin(a0) * radius}, n0, {u0, 0});
        const uint32_t p1 = b.Add({std::cos(a1) * radius, -hy, std::sin(a1) * radius}, n1, {u1, 0});
        b.Face(tip, p0, p1, nm);
    }
    Cap(b, radius, -hy, Vector3::down(), segments);
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int subdivisions) {
    Builder b;
    const int n = std::max(subdivisions, 1);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n),
                        w = static_cast<float>(j) / static_cast<float>(n);
            b.Add({(u - 0.5f) * width, 0, (w - 0.5f) * depth}, Vector3::up(), {u, w});
        }
    const uint32_t row = static_cast<uint32_t>(n + 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The cell's lowest corner in row-major order. With n = 2 a row has 3 vertices, and
            // cell (1, 1) joins 4, 5, 8 and 7.
            const uint32_t a = static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            b.Quad(a, a + 1, a + row + 1, a + row, Vector3::up());
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    Builder b;
    const float hx = width * 0.5f, hy = height * 0.5f;
    const uint32_t a = b.Add({-hx, -hy, 0}, Vector3::back(), {0, 0});
    const uint32_t c1 = b.Add({hx, -hy, 0}, Vector3::back(), {1, 0});
    const uint32_t c2 = b.Add({hx, hy, 0}, Vector3::back(), {1, 1});
    const uint32_t c3 = b.Add({-hx, hy, 0}, Vector3::back(), {0, 1});
    b.Quad(a, c1, c2, c3, Vector3::back());
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    Builder b;
    // Triangles are made for the upper side only.
    Cap(b, radius, 0.0f, Vector3::up(), std::max(segments, 3));
    return b.Finish("Disc");
}

std::shared_ptr<Mesh> Mesh::Arc(float innerRadius, float outerRadius, float fromDegrees, float toDegrees,
                                int segments) {
    Builder b;
    // One segment is enough because the strip is open, unlike the closed shapes, which need three.
    segments = std::max(segments, 1);
    const float span = toDegrees - fromDegrees;
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // The last heading is `toDegrees` itself, not a sum that may miss it by a rounding.
        const float a = (i == segments ? toDegrees : fromDegrees + span * t) * Mathf::Deg2Rad;
        const float s = std::sin(a), c = std::cos(a);
        // Sine goes to x and cosine to z, so heading 0 lies along +z and 90 along +x. Inner
        // vertices get even indices and outer ones odd.
        b.Add({s * innerRadius, 0, c * innerRadius}, Vector3::up(), {t, 0});
        b.Add({s * outerRadius, 0, c * outerRadius}, Vector3::up(), {t, 1});
    }
    // An inner radius of 0 leaves one triangle per segment, as the other collapses and is dropped.
    // A sweep with `toDegrees` below `fromDegrees` still faces up, because Face sets the winding.
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        b.Quad(2 * i, 2 * i + 1, 2 * i + 3, 2 * i + 2, Vector3::up());
    return b.Finish("Arc");
}

}  // namespace engine
