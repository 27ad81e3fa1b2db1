#include "game/ball/BlobShadow.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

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
    disc->transform()->SetPosition(hit.point + hit.normal * 0.02f);
    const float size = 0.4f + 0.6f * k;
    disc->transform()->SetLocalScale(Vector3(size, 1.0f, size));
    if (renderer_) renderer_->material().color.a = maxAlpha * k;
}
