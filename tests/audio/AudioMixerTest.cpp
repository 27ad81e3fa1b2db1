/*
 * Checks how a mixer's group volumes are read and driven: by name through exposed parameters, and
 * by snapshots that glide all groups to new levels as the world ticks. A value set by name hides
 * the snapshot's value until it is cleared, and a group's gain is multiplied by its parent's.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"

namespace {

TEST(AudioMixer, ExposedMasterVolumeSetAndRead) {
    auto mixer = engine::AudioMixer::Create("Main");
    ASSERT_TRUE(mixer->ExposeVolume("MasterVol", mixer->master()));
    EXPECT_FALSE(mixer->ExposeVolume("MasterVol", mixer->master()));
    // Starts at a value the mixer would not give, so that reading 0 proves GetFloat wrote it.
    float db = 1.0f;
    EXPECT_TRUE(mixer->GetFloat("MasterVol", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MasterVol", -80.0f));
    EXPECT_TRUE(mixer->GetFloat("MasterVol", db));
    EXPECT_EQ(db, -80.0f);
    // The formula 10^(-80/20) would give 0.0001; the bottom of the range has to be exact silence
    // instead.
    EXPECT_EQ(mixer->master().gain(), 0.0f);
    EXPECT_FALSE(mixer->SetFloat("SFXVol", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("SFXVol", db));
    EXPECT_EQ(engine::AudioMixerGroup().gain(), 1.0f);
}

TEST(AudioMixer, SnapshotTransitionsGlideInUnscaledTime) {
    engine::World world;
    auto mixer = engine::AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    auto crowd = mixer->AddGroup("Crowd", music);
    mixer->ExposeVolume("MusicVol", music);
    auto normal = mixer->FindSnapshot("Snapshot");
    auto out = mixer->AddSnapshot("PlayerOut", {{"Music", -20.0f}, {"Crowd", -10.0f}});
    ASSERT_TRUE(normal && out);
    EXPECT_EQ(mixer->FindGroup("Crowd"), crowd);

    // 25 ticks of 0.02 s are 0.5 s, half the transition, so Music is at -10 dB. On scaled time
    // only 0.05 s would have passed and it would be near -1 dB.
    world.time().timeScale = 0.1f;
    out.TransitionTo(1.0f);
    EXPECT_EQ(mixer->currentSnapshot(), out);
    for (int i = 0; i < 25; ++i) world.Tick(0.02f);
    float db = 0.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVol", db));
    EXPECT_NEAR(db, -10.0f, 0.01f);
    // A child's gain includes its parent's.
    EXPECT_NEAR(crowd.gain(), engine::DecibelsToGain(-10.0f) * engine::DecibelsToGain(-5.0f), 1e-4f);
    for (int i = 0; i < 30; ++i) world.Tick(0.02f);
    mixer->GetFloat("MusicVol", db);
    EXPECT_NEAR(db, -20.0f, 0.01f);

    // A set parameter wins over snapshots until cleared.
    mixer->SetFloat("MusicVol", -3.0f);
    // A zero duration lands at once, but the set value hides it; clearing the parameter then
    // uncovers the 0 dB of this snapshot.
    normal.TransitionTo(0.0f);
    mixer->GetFloat("MusicVol", db);
    EXPECT_EQ(db, -3.0f);
    mixer->ClearFloat("MusicVol");
    mixer->GetFloat("MusicVol", db);
    EXPECT_EQ(db, 0.0f);
    // A transition that starts midway starts from where the groups are.
    out.TransitionTo(1.0f);
    for (int i = 0; i < 25; ++i) world.Tick(0.02f);
    // Music is at -10 dB here, so half of the way back to 0 is -5. Starting from the full -20 of
    // the other snapshot would give -10.
    normal.TransitionTo(1.0f);
    for (int i = 0; i < 25; ++i) world.Tick(0.02f);
    mixer->GetFloat("MusicVol", db);
    EXPECT_NEAR(db, -5.0f, 0.01f);
}

}  // namespace
