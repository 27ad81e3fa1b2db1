// Copies of one mesh are drawn together in one call, each with its own place, colour and facing;
// a renderer with a solid and a see-through material shows both.
#include <memory>
#include <vector>

#include "tests/window/DrawTestScene.h"

using namespace engine;
using drawtest::DrawingTest;
using drawtest::Pixel;

TEST_F(DrawingTest, CopiesOfAMeshKeepTheirOwnPlaceColourAndFacingInOneCall) {
    BuildScene();
    // The ball stands nearer to the camera than the boxes and could cover one of them.
    sphere->SetActive(false);
    // All four boxes share this one mesh object and differ only in material colour and transform.
    const auto cube = Mesh::Box();
    const Color colours[] = {Color::red(), Color(0, 0, 1), Color(1, 1, 0), Color(1, 0, 1)};
    GameObject* boxes[4];
    for (int i = 0; i < 4; ++i) {
        boxes[i] = world.CreateGameObject("Box");
        boxes[i]->AddComponent<MeshFilter>(cube);
        boxes[i]->AddComponent<MeshRenderer>(Material(colours[i]))->shadowCastingMode =
            ShadowCastingMode::Off;
        // The boxes stand at x = -3, -1, 1 and 3, leaving a gap of one unit between neighbours.
        boxes[i]->transform()->SetPosition({-3.0f + 2.0f * static_cast<float>(i), 1.0f, 6.0f});
    }
    boxes[3]->transform()->SetLocalScale({-1, 1, 1});  // mirrored: its triangles turn over
    Draw();
    const int callsWithCopies = renderer->drawCalls();
    for (int i = 0; i < 4; ++i) {
        const Vector3 s = camera->WorldToScreenPoint(boxes[i]->transform()->position());
        const Pixel p = At(static_cast<int>(s.x), static_cast<int>(s.y));
        const Color& c = colours[i];
        // Each channel must be above 80 exactly when the box's own colour has it. Yellow box 2
        // needs red and green above and blue not, so swapped colours or places would fail.
        EXPECT_EQ(p.r > 80, c.r > 0.5f) << "box " << i << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.g > 80, c.g > 0.5f) << "box " << i << ": " << p.r << "," << p.g << "," << p.b;
        EXPECT_EQ(p.b > 80, c.b > 0.5f) << "box " << i << ": " << p.r << "," << p.g << "," << p.b;
    }
    // Red box 0 and mirrored box 3 remain. If each unmirrored copy had its own call, hiding two of
    // them would lower the count.
    boxes[1]->SetActive(false);
    boxes[2]->SetActive(false);
    Draw();
    EXPECT_EQ(renderer->drawCalls(), callsWithCopies) << "the unmirrored copies share one call";
}

TEST_F(DrawingTest, ARendererWithASolidAndASeeThroughMaterialDrawsBoth) {
    BuildScene();
    sphere->SetActive(false);
    // Two sub-meshes of one mesh: a box on the left, a box on the right.
    auto mesh = std::make_shared<Mesh>();
    const auto box = Mesh::Box();
    // The left box fills the first half of the vertex list and the right box the second.
    const size_t half = box->vertices().size();
    std::vector<Vector3> v, n;
    for (float side : {-3.0f, 3.0f})
        for (size_t i = 0; i < half; ++i) {
            v.push_back(box->vertices()[i] + Vector3(side, 0, 0));
            n.push_back(box->normals()[i]);
        }
    mesh->SetVertices(v);
    mesh->SetNormals(n);
    mesh->SetSubMeshCount(2);
    std::vector<uint32_t> a = box->GetTriangles(0), b = a;
    // The right box's triangles must point into the second half: with 24 vertices per box, index 0
    // becomes 24.
    for (uint32_t& i : b) i += static_cast<uint32_t>(half);
    mesh->SetTriangles(a, 0);
    mesh->SetTriangles(b, 1);
    GameObject* go = world.CreateGameObject("Pair");
    go->AddComponent<MeshFilter>(mesh);
    auto* r = go->AddComponent<MeshRenderer>(Material(Color::red()));
    // Materials pair with sub-meshes by position: red for the left box, half see-through blue for
    // the right one.
    r->materials.push_back(Material(Color(0, 0, 1, 0.5f)));
    go->transform()->SetPosition({0, 1, 6});
    Draw();
    // The object's position plus the offsets of -3 and 3 gives these two box centres.
    const Vector3 ls = camera->WorldToScreenPoint({-3, 1, 6}), rs = camera->WorldToScreenPoint({3, 1, 6});
    const Pixel solid = At(static_cast<int>(ls.x), static_cast<int>(ls.y));
    const Pixel glass = At(static_cast<int>(rs.x), static_cast<int>(rs.y));
    EXPECT_GT(solid.r, 120) << "the solid half: " << solid.r << "," << solid.g << "," << solid.b;
    // Behind this box lies the ground, whose colour has equal red and blue, so a clear lead of
    // blue shows that the second sub-mesh was drawn.
    EXPECT_GT(glass.b, glass.r + 40) << "the see-through half: " << glass.r << "," << glass.g << ","
                                     << glass.b;
}
