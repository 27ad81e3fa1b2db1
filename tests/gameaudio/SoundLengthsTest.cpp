#include <gtest/gtest.h>

#include "content/audio/GameAudio.h"

namespace {

// A run that plays nothing uses the declared lengths without making the sounds, so they must be
// exactly what the recipes make: otherwise sounds would end at other moments headless and in the window.
TEST(SoundLengths, TheDeclaredLengthsAreWhatTheRecipesMake) {
    ASSERT_EQ(GameSoundRecipes().size(), 17u);
    for (const SoundRecipe& r : GameSoundRecipes())
        EXPECT_EQ(r.make(sounds::kSampleRate)->samples(), r.frames) << SoundName(r);
}

}  // namespace
