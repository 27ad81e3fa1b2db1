#include "game/ball/BlobShadow.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace {
// Puts `t` at world position `p`. The projector only moves (a root, never turned or scaled), and
// under such a parent the local position is the difference: the value the inverse of the parent's
// matrix would give, bit for bit (adding zero turns a -0 into the +0 that inverse gives), without
// building and inverting that matrix every frame. Any other parent takes the general way.
void PlaceAt(engine::Transform& t, const Vector3& p) {
    const engine::Transform* parent = t.parent();
    if (parent && !parent->parent()) {
        const Vector3& at = parent->localPosition();
        const engine::Quaternion& q = parent->localRotation();
        const Vector3& s = parent->localScale();
        if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f && s.x == 1.0f && s.y == 1.0f &&
            s.z == 1.0f && std::isfinite(p.x + p.y + p.z + at.x + at.y + at.z)) {
            t.SetLocalPosition(Vector3((p.x - at.x) + 0.0f, (p.y - at.y) + 0.0f, (p.z - at.z) + 0.0f));
            return;
        }
    }
    t.SetPosition(p);
}
}  // namespace

void BlobShadow::LateUpdate() {
    if (!disc) return;
    if (!renderer_) renderer_ = disc->GetComponent<engine::MeshRenderer>();
    engine::RaycastHit hit;
    const Vector3 from = transform()->position();
    if (!engine::Physics::Raycast(from, Vector3::down(), hit, engine::Mathf::Infinity, groundMask)) {
        if (disc->activeSelf()) disc->SetActive(false);
        return;
    }
    const float height = engine::Mathf::Max(0.0f, hit.distance - castOffset);
    const float k = 1.0f - engine::Mathf::Clamp01(height / fadeHeight);
    if (k <= 0.0f) {
        if (disc->activeSelf()) disc->SetActive(false);
        return;
    }
    if (!disc->activeSelf()) disc->SetActive(true);
    PlaceAt(*disc->transform(), hit.point + hit.normal * 0.02f);
    const float size = 0.4f + 0.6f * k;
    disc->transform()->SetLocalScale(Vector3(size, 1.0f, size));
    if (renderer_) renderer_->material().color.a = maxAlpha * k;
}
