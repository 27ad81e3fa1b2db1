// The audio handler: one effects player, clips by name, mute, snapshots and button sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "content/audio/GameAudio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioHandler.h"
#include "game/audio/ButtonSoundScript.h"

namespace {

// A device that hears everything and plays nothing: the game makes its real sounds for it.
class HeardBackend final : public engine::AudioBackend {
  public:
    const char* name() const override { return "heard"; }
    // The voices are dropped, so the tests need no sound device. What counts is that a backend is
    // set at all: the handler then gets real clips, while a world left on the null backend gets
    // silent ones.
    void Submit(std::span<const engine::VoiceState>) override {}
};

// The backend has to be set before BuildAudioHandler runs, because the clips are made during the
// build and depend on it. The build scope closes at the end of SetUp, before a test ticks the
// world.
class AudioFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        world.GetService<engine::AudioSystem>().SetBackend(std::make_unique<HeardBackend>());
        engine::World::BuildScope scope(world);
        audio = BuildAudioHandler(world);
    }
    void Frame() { world.Tick(1.0f / 60.0f); }

    engine::World world;
    AudioHandler* audio = nullptr;
};

}  // namespace

// The effect names run from 1 to 14, so a new one needs a higher bound here. Playing a name puts
// its clip on the shared effects player, which is how the loop gets at the samples. A peak above
// 0.1 shows the clip is audible, and one of at most 1.0 that it stays within full scale.
TEST_F(AudioFixture, TheGameFillsEveryClipTable) {
    for (int i = 1; i <= 14; ++i) {
        const auto name = static_cast<SFXSoundNames>(i);
        audio->PlaySFxSound(name, false);
        ASSERT_TRUE(audio->mSfxAudioSource->clip) << EnumName(name);
        EXPECT_TRUE(audio->IsSfxSoundPlaying(name)) << EnumName(name);
        float peak = 0.0f;
        for (float v : audio->mSfxAudioSource->clip->data()) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.1f) << EnumName(name);
        EXPECT_LE(peak, 1.0f) << EnumName(name);
    }
    audio->PlayMusicSound(MusicSoundNames::LEVEL_UPGRADE, true);
    EXPECT_TRUE(audio->mMusicAudioSource->isPlaying());
    EXPECT_FALSE(audio->menuMusicClips.empty());
    EXPECT_EQ(AudioHandler::SharedInstance(), audio);
}

TEST_F(AudioFixture, AWorldThatPlaysNothingGetsSilentClipsOfTheSameLengths) {
    engine::World quiet;  // the null backend: headless
    AudioHandler* silent = nullptr;
    {
        engine::World::BuildScope scope(quiet);
        silent = BuildAudioHandler(quiet);
    }
    // Both lists are read with one index below, so a difference in size must end the test here.
    ASSERT_EQ(silent->_SFXSoundContainerList.size(), audio->_SFXSoundContainerList.size());
    for (size_t i = 0; i < audio->_SFXSoundContainerList.size(); ++i) {
        const auto& heard = *audio->_SFXSoundContainerList[i]._Clip;
        const auto& none = *silent->_SFXSoundContainerList[i]._Clip;
        EXPECT_EQ(none.samples(), heard.samples()) << heard.name();
        EXPECT_EQ(none.name(), heard.name());
        float peak = 0.0f;
        for (float v : none.data()) peak = std::max(peak, std::fabs(v));
        EXPECT_EQ(peak, 0.0f) << heard.name();
    }
    EXPECT_EQ(silent->_MusicSoundContainerList[0]._Clip->samples(),
              audio->_MusicSoundContainerList[0]._Clip->samples());
    EXPECT_EQ(silent->menuMusicClips[0]->samples(), audio->menuMusicClips[0]->samples());
    // Building the second world involved the current-world state, so the fixture's world is made
    // current again before the test ends.
    world.MakeCurrent();
}

TEST_F(AudioFixture, OneEffectsPlayerTheLaterEffectCutsTheEarlierOff) {
    audio->PlaySFxSound(SFXSoundNames::COIN_COLLECT, false);
    Frame();
    EXPECT_TRUE(audio->IsSfxSoundPlaying(SFXSoundNames::COIN_COLLECT));
    // No frame runs between these calls and the checks: IsSfxSoundPlaying answers for the clip now
    // on the player, so the earlier effects stop counting at once.
    audio->PlaySFxSound(SFXSoundNames::BALL_BOUNCE, false);
    audio->PlaySFxSound(SFXSoundNames::POPUP, false);  // same frame: only this one is heard
    EXPECT_FALSE(audio->IsSfxSoundPlaying(SFXSoundNames::COIN_COLLECT));
    EXPECT_FALSE(audio->IsSfxSoundPlaying(SFXSoundNames::BALL_BOUNCE));
    EXPECT_TRUE(audio->IsSfxSoundPlaying(SFXSoundNames::POPUP));
}

// With the effects table emptied, the call still logs its name, clears the clip and takes over the
// loop flag. The music table is left as built; NORMAL_HIT is a music name that has no clip in it.
TEST_F(AudioFixture, ANameWithoutAClipPlaysNothingButStillSetsThePlayer) {
    audio->_SFXSoundContainerList.clear();
    engine::ScopedLogCapture log;
    audio->PlaySFxSound(SFXSoundNames::POPUP, true);
    EXPECT_TRUE(log.Contains("PlaySFxSoundPOPUP"));
    EXPECT_FALSE(audio->mSfxAudioSource->clip);
    EXPECT_TRUE(audio->mSfxAudioSource->loop);
    EXPECT_FALSE(audio->mSfxAudioSource->isPlaying());
    EXPECT_FALSE(audio->IsSfxSoundPlaying(SFXSoundNames::POPUP));
    audio->PlayMusicSound(MusicSoundNames::NORMAL_HIT, false);
    EXPECT_FALSE(audio->mMusicAudioSource->clip);
    EXPECT_FALSE(audio->mMusicAudioSource->isPlaying());
}

TEST_F(AudioFixture, StopAllAudioEndsTheLevelUpMusic) {
    audio->PlayMusicSound(MusicSoundNames::LEVEL_UPGRADE, true);
    Frame();
    ASSERT_TRUE(audio->mMusicAudioSource->isPlaying());
    audio->StopAllAudio();
    EXPECT_FALSE(audio->mMusicAudioSource->isPlaying());
}

TEST_F(AudioFixture, MuteAndSnapshotsActOnTheMixer) {
    // Starts at a value that neither check expects, so a GetFloat that left it untouched would
    // fail the test.
    float db = 1.0f;
    audio->MuteSound();
    ASSERT_TRUE(audio->_MasterMixer->GetFloat("MasterVol", db));
    EXPECT_EQ(db, engine::kSilentDb);
    audio->UnMuteSound();
    audio->_MasterMixer->GetFloat("MasterVol", db);
    EXPECT_EQ(db, 0.0f);

    // The flag chooses the snapshot: false gives _playerOut, true gives _UnPauseSnapshot, which is
    // also the one a resume goes back to.
    audio->IncreaseCrowdSoundEffect(false);
    EXPECT_EQ(audio->_MasterMixer->currentSnapshot(), audio->_playerOut);
    audio->IncreaseCrowdSoundEffect(true);
    EXPECT_EQ(audio->_MasterMixer->currentSnapshot(), audio->_UnPauseSnapshot);
    audio->onGamePause();
    EXPECT_EQ(audio->_MasterMixer->currentSnapshot(), audio->_PauseSnapshot);
    audio->OnGameResume();
    EXPECT_EQ(audio->_MasterMixer->currentSnapshot(), audio->_UnPauseSnapshot);
}

TEST_F(AudioFixture, AButtonPlaysItsEffectOncePerTapAlsoAfterBeingReEnabled) {
    engine::GameObject* go = world.CreateGameObject("UpgradeButton");
    engine::Button* button = go->AddComponent<engine::Button>();
    ButtonSoundScript* script = go->AddComponent<ButtonSoundScript>();
    script->_ButtonSound = SFXSoundNames::UPGRADE_BUTTON;
    // Switching the script off and on must not leave it listening twice. Each play writes one log
    // line, so a second listener would show as a count of 2 after a single press.
    script->SetEnabled(false);
    script->SetEnabled(true);
    engine::ScopedLogCapture log;
    button->Press();
    EXPECT_EQ(log.Count("PlaySFxSoundUPGRADE_BUTTON"), 1);
    EXPECT_TRUE(audio->IsSfxSoundPlaying(SFXSoundNames::UPGRADE_BUTTON));
}

TEST_F(AudioFixture, TheCrowdMurmursUnderEverythingAndCheersThroughTheSnapshots) {
    Frame();
    ASSERT_TRUE(audio->mCrowdAudioSource->isPlaying());
    EXPECT_TRUE(audio->mCrowdAudioSource->loop);
    EXPECT_EQ(audio->mCrowdAudioSource->outputAudioMixerGroup, audio->_CrowdAudioMixerGroup);
    const float murmur = audio->_CrowdAudioMixerGroup.gain();
    EXPECT_LT(murmur, 0.5f);  // a round begins quietly
    // Unlike the level-up music, the crowd keeps playing through StopAllAudio.
    audio->StopAllAudio();    // entering the meter
    EXPECT_TRUE(audio->mCrowdAudioSource->isPlaying());
    audio->IncreaseCrowdSoundEffect(true);
    // Snapshots blend over time, so frames must run before the gain is read: 90 frames are 1.5
    // seconds for the rise to full, and 60 are 1 second for the fall back to the murmur.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_NEAR(audio->_CrowdAudioMixerGroup.gain(), 1.0f, 1e-3f);
    audio->IncreaseCrowdSoundEffect(false);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(audio->_CrowdAudioMixerGroup.gain(), murmur, 1e-3f);
    audio->MuteSound();  // under the one master
    // No frame runs after the mute: the group's gain includes the master's, which drops at once
    // and without a blend.
    EXPECT_EQ(audio->_CrowdAudioMixerGroup.gain(), 0.0f);
}

TEST_F(AudioFixture, ACheerNeitherCutsNorIsCutByTheEffects) {
    audio->PlaySFxSound(SFXSoundNames::COLLECTABLES_SOUND, false);
    // The cheer starts between two effects. It has its own player and mixer group, so the second
    // effect replaces the first on the effects player and leaves the cheer running.
    audio->PlayCheerSound(SFXSoundNames::BEST_DISTANCE);
    audio->PlaySFxSound(SFXSoundNames::BALL_BOUNCE, false);
    Frame();
    EXPECT_TRUE(audio->IsSfxSoundPlaying(SFXSoundNames::BALL_BOUNCE));
    EXPECT_TRUE(audio->mCommentaryAudioSource->isPlaying());
    EXPECT_EQ(audio->mCommentaryAudioSource->outputAudioMixerGroup, audio->_CommentaryAudioMixerGroup);
}
