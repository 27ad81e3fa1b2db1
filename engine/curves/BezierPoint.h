#pragma once
// An anchor of a Bezier curve: a child object of the curve, with optional handles. Handles are
// offsets from the anchor in its own space; a zero offset means the handle is not set.
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class BezierPoint : public Component {
  public:
    // Settings.
    Vector3 handleIn;   // towards the previous anchor
    Vector3 handleOut;  // towards the next anchor

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    bool hasHandleIn() const { return handleIn != Vector3::zero(); }
    bool hasHandleOut() const { return handleOut != Vector3::zero(); }
    // World positions of the handles.
    Vector3 globalHandleIn() const;
    Vector3 globalHandleOut() const;
};

}  // namespace engine
