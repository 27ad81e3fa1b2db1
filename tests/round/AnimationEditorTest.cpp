// The swing authoring aid: poses the object at a fraction of the clip and reports the frame ratio.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/round/AnimationEditor.h"

// Ticks a world holding an AnimationEditor and checks the pose, duration and log line it produces,
// then checks its static angle range test without a world. The first tick poses the object from
// the clip; once isDebug is off, the next tick hands animNormalizeSpeed to the animator added in
// between.
TEST(AnimationEditorTest, PosesAtTheFractionAndLogsTheFrameRatio) {
    engine::World world;
    engine::ScopedLogCapture log;
    auto clip = std::make_shared<engine::AnimationClip>("Swing", 30.0f);
    clip->SetCurve("", "Transform", "localPosition.x", engine::AnimationCurve::Linear(0, 0, 2, 10));
    engine::GameObject* go = world.CreateGameObject("Batsman");
    auto* editor = go->AddComponent<AnimationEditor>();
    editor->_AnimationClip = clip;
    editor->animNormalizeTime = 0.25f;
    editor->frameNumber = 15;
    editor->durationWhereTorach = 0.5f;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(editor->duration, 0.5f);
    // The curve climbs from 0 to 10 over 2 s; a fraction of 0.25 is 0.5 s in, so x is 2.5.
    EXPECT_NEAR(go->transform()->localPosition().x, 2.5f, 1e-4f);
    EXPECT_TRUE(log.Contains("r2/r1 1"));  // 15 frames in 0.5 s at 30 fps

    auto* animator = go->AddComponent<engine::Animator>();
    editor->isDebug = false;
    editor->animNormalizeSpeed = 0.5f;
    world.Tick(0.02f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
}

TEST(AnimationEditorTest, AngleRangesMayWrapThroughZero) {
    // A min above the max means the range passes through zero: 300 to 30 holds 350 and 10 but not
    // 100. The max itself counts as inside (20 in 0 to 20), while the min of the wrapped range,
    // 300, does not.
    struct Case {
        float angle, min, max;
        bool inside;
    } cases[] = {{10, 0, 20, true},   {20, 0, 20, true},     {25, 0, 20, false},   {350, 300, 30, true},
                 {10, 300, 30, true}, {100, 300, 30, false}, {300, 300, 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(AnimationEditor::IsAngleAvailabe(c.angle, c.min, c.max), c.inside) << c.angle;
}
