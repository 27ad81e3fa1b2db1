/*
 * Reads and sets an anchor's world position through its transform, and maps its handle offsets
 * through the same transform, so they follow the anchor.
 */
#include "engine/curves/BezierPoint.h"

#include "engine/scene/Transform.h"

namespace engine {

Vector3 BezierPoint::position() const {
    return transform()->position();
}
void BezierPoint::SetPosition(const Vector3& worldPosition) {
    transform()->SetPosition(worldPosition);
}
Vector3 BezierPoint::globalHandleIn() const {
    return transform()->TransformPoint(handleIn);
}
Vector3 BezierPoint::globalHandleOut() const {
    return transform()->TransformPoint(handleOut);
}

}  // namespace engine
