/*
 * One clock drives the whole burst: LateUpdate advances it, looks up the counter again, and places
 * each coin by the phase the clock has reached for that coin. Start runs the same pass once, so
 * the coins get a position straight away. The arrival count is rebuilt from zero on every pass,
 * and comparing it with the last pass's count in mArrived tells when to kick the counter.
 */
#include "game/ui/CoinFlight.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/ui/NumberValueUpdate.h"
#include "game/ui/ScoreHud.h"

namespace {
float EaseOut(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
float EaseIn(float t) {
    return t * t;
}
}  // namespace

void CoinFlight::Start() {
    LateUpdate();
}

void CoinFlight::OnDisable() {
    // The counter belongs to the HUD and outlives the burst, so a kick still settling here would
    // leave it enlarged.
    if (mCounter) mCounter->SetLocalScale(engine::Vector3::one());
}

void CoinFlight::FindTarget() {
    if (!mCounter) {
        const ScoreHud* hud = world().FindObjectOfType<ScoreHud>();
        // Without a counter mTarget keeps its default, and the search runs again next frame.
        if (!hud || !hud->scoreText) return;
        mCounter = engine::GetRectTransform(hud->scoreText->gameObject());
    }
    const engine::RectTransform* here = engine::GetRectTransform(this);
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    if (!mCounter || !here || !canvas) return;
    // The coins hang from this element's centre; screen pixels to canvas units.
    mTarget = (mCounter->screenCenter() - here->screenCenter()) * (1.0f / canvas->scaleFactor());
}

void CoinFlight::LateUpdate() {
    mClock += engine::Time::deltaTime();
    // Laid out by now (at Start the burst's canvas may not have been).
    FindTarget();
    int arrived = 0;
    for (size_t i = 0; i < coins.size(); ++i) {
        engine::RectTransform* rect = coins[i].rect.get();
        if (!rect) continue;
        const engine::Vector2 out = coins[i].burst;
        engine::Vector2 p;
        // Coin i waits at its burst point until this moment: with the defaults coin 5 leaves at
        // 0.35 + 5 * 0.04 = 0.55 s and lands at 1.15 s.
        const float leave = burstSeconds + stagger * static_cast<float>(i);
        if (mClock < burstSeconds) {
            p = out * EaseOut(mClock / burstSeconds);
        } else if (mClock < leave) {
            p = out;
        } else {
            const float t = std::min(1.0f, (mClock - leave) / flySeconds);
            if (t >= 1.0f) {
                // Coins that landed earlier pass here again each frame, which keeps the count from
                // falling.
                ++arrived;
                rect->gameObject()->SetActive(false);
                continue;
            }
            // A quadratic curve that bows out to the coin's own side.
            const engine::Vector2 mid = (out + mTarget) * 0.5f;
            const engine::Vector2 side(out.x >= 0.0f ? arcHeight : -arcHeight, 0.0f);
            const engine::Vector2 c = mid + side;
            const float k = EaseIn(t);
            p = out * ((1 - k) * (1 - k)) + c * (2 * (1 - k) * k) + mTarget * (k * k);
        }
        rect->SetAnchoredPosition(p);
    }
    if (mCounter && arrived > mArrived) {
        // The scale is set, not added to, so arrivals close together can't pile up.
        const float s = 1.0f + counterKick;
        mCounter->SetLocalScale({s, s, 1.0f});
    } else if (mCounter) {
        // Settles back between arrivals.
        const engine::Vector3 now = mCounter->localScale();
        // Shrinks by 2 per second and stops at 1: a kick to 1.15 is gone after 0.075 s.
        const float s = std::max(1.0f, now.x - 2.0f * engine::Time::deltaTime());
        mCounter->SetLocalScale({s, s, 1.0f});
    }
    mArrived = arrived;
}
