#pragma once
// The game's gateway to the analytics service: initialises the client 3 s after the scene starts
// and turns progression moments into events. Every event is sent whether or not the client is
// initialised yet, except MostSelectedBat, which is dropped during the first 3 s.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AnalyticsManager : public engine::Component {
  public:
    // The cached component; searched again (the first active one) when empty or destroyed.
    static AnalyticsManager* Instance();
    static void SetInstance(AnalyticsManager* value);

    void Start() override;

    // "Level {0}", start.
    void UnlockLevel(int32_t level);
    // "Level {0}" and "Star {0}", complete.
    void SetProgress(int32_t level, int32_t star);
    // "Strength {0}" / "Speed {0}" / "Bounce {0}", complete; the first two also log.
    void StrengthUpgrade(int32_t strength);
    void SpeedUpgrade(int32_t speed);
    void BounceUpgrade(int32_t bounce);
    // "Distance {0}", complete.
    void DistanceCovered(int32_t distance);
    // "PerfecShotHit {0}" / "NormalShot {0}", complete.
    void PerfecShotHit(int32_t count);
    void NormalShotHit(int32_t count);
    // "MostSelectedBatID {0}", complete; only once initialised.
    void MostSelectedBat(const std::string& name);

    bool initialized() const { return initilized; }

  private:
    engine::Sequence InitializeAfterDelay();

    static inline engine::Ref<AnalyticsManager> instance;
    bool initilized = false;
};
