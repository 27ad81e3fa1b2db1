#include <gtest/gtest.h>

#include "content/audio/SynthesizedSounds.h"

namespace {

// A run that plays nothing uses the declared lengths without making the sounds, so they must be
// exactly what the recipes make: otherwise sounds would end at other moments headless and in the window.
TEST(SoundLengths, TheDeclaredLengthsAreWhatTheRecipesMake) {
    using sounds::Frames;
    const struct {
        const char* name;
        std::vector<float> (*make)(int);
        size_t frames;
    } cases[] = {
        {"BatHit", sounds::BatHit, Frames(sounds::kBatHitSeconds)},
        {"PerfectHit", sounds::PerfectHit, Frames(sounds::kPerfectHitSeconds)},
        {"Bounce", sounds::Bounce, Frames(sounds::kBounceSeconds)},
        {"Coin", sounds::Coin, Frames(sounds::kCoinSeconds)},
        {"Pickup", sounds::Pickup, Frames(sounds::kPickupSeconds)},
        {"Unlock", sounds::Unlock, Frames(sounds::kUnlockSeconds)},
        {"Button", sounds::Button, Frames(sounds::kButtonSeconds)},
        {"Upgrade", sounds::Upgrade, Frames(sounds::kUpgradeSeconds)},
        {"Popup", sounds::Popup, Frames(sounds::kPopupSeconds)},
        {"Distance", sounds::Distance, Frames(sounds::kDistanceSeconds)},
        {"LevelUpMusic", sounds::LevelUpMusic, Frames(sounds::kLevelUpMusicSeconds)},
        {"Crowd", sounds::Crowd, sounds::CrowdFrames()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.make(sounds::kSampleRate).size(), c.frames) << c.name;
}

}  // namespace
