#pragma once
// Flush static boxes laid edge to edge (ground slabs, road bands) form one surface. A body rolling
// over the seam touches the next box's edge, and Bullet gives that contact the edge's tilted normal,
// which throws the body up and slows it. After contact detection, a contact on the edge of a static
// box where a neighbouring static box covers one of the edge's faces gets the normal of the face
// that is really there, as Bullet's own internal-edge utility does for triangle meshes.
class btCollisionWorld;

namespace engine {

void SmoothInternalEdges(btCollisionWorld& world);

}  // namespace engine
