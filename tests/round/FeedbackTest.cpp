// The feedback word picks its grade's picture; the distance label shows metres and its look.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/round/GameManager.h"
#include "game/ui/DistanceMarker.h"
#include "game/ui/ExtraTextAnimation.h"
#include "tests/support/game/RoundControllerFixture.h"

namespace {

using FeedbackTest = RoundControllerFixture;

// Drives two on-screen labels through a ticking world and checks what they show. The first test
// sets a grade on the shared gm, creates a word component with its own variations and reads back
// text and colour after one tick. The second builds an animator controller in code, has the marker
// show a distance and checks which state the animator reached. Both set their gm field before the
// component acts, since the expected result depends on it.
TEST_F(FeedbackTest, TheWordMatchesTheGradeAndNoneKeepsTheTemplateWord) {
    const engine::Color green(0, 1, 0, 1), gold(1, 0.8f, 0, 1);
    struct Case {
        TextType grade;
        const char* expected;
        engine::Color color;
    } cases[] = {{TextType::Good, "GOOD!", gold},
                 {TextType::Nice, "NICE!", green},
                 {TextType::None, "WORD", engine::Color::white()},
                 {TextType::AlmostThere, "", engine::Color::white()}};
    for (const Case& c : cases) {
        gm->curentTextType = c.grade;
        engine::GameObject* fx = world.CreateGameObject<engine::RectTransform>("Feedback");
        auto* label = fx->AddComponent<engine::Text>();
        // A placeholder that tells a label left alone from one that was rewritten.
        label->SetText("WORD");
        auto* word = fx->AddComponent<ExtraTextAnimation>();
        word->_textVariation = label;
        // None and AlmostThere have no entry here, yet end differently: None keeps WORD, while
        // AlmostThere leaves an empty text.
        word->variations = {{TextType::Nice, "NICE!", green}, {TextType::Good, "GOOD!", gold}};
        world.Tick(0.02f);
        EXPECT_EQ(label->text(), c.expected) << static_cast<int>(c.grade);
        EXPECT_EQ(label->color(), c.color) << static_cast<int>(c.grade);
    }
}

TEST_F(FeedbackTest, TheDistanceLabelReadsMetresAndFiresTheRecordLook) {
    auto controller = std::make_shared<engine::AnimatorController>("Marker");
    controller->AddParameter("distanceMarker", engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter("distanceMarkerHighScore", engine::AnimatorControllerParameterType::Trigger);
    // Both transitions leave from Hidden, and Show and Record have none out, so the state reached
    // holds until it is checked.
    controller->AddState("Hidden", nullptr, true);
    controller->AddState("Show", nullptr);
    controller->AddState("Record", nullptr);
    controller->AddTransition("Hidden", "Show")
        .AddCondition(engine::AnimatorConditionMode::If, "distanceMarker");
    controller->AddTransition("Hidden", "Record")
        .AddCondition(engine::AnimatorConditionMode::If, "distanceMarkerHighScore");

    for (const bool record : {false, true}) {
        engine::GameObject* go = world.CreateGameObject<engine::RectTransform>("Marker");
        auto* animator = go->AddComponent<engine::Animator>();
        // The controller is shared by both passes, but the animator is new in each, so the state
        // reached in the first cannot carry into the second.
        animator->SetController(engine::AnimatorControllerPtr(controller));
        auto* label = go->AddComponent<engine::Text>();
        auto* marker = go->AddComponent<DistanceMarker>();
        marker->_textDistance = label;
        marker->_animator = animator;
        gm->_ShowMaxDistance = record;
        // The plain pass uses 0, which must still read "0m" and not an empty label.
        marker->ShowDistanceMarkerInfo(record ? 153 : 0);
        world.Tick(0.02f);
        EXPECT_EQ(label->text(), record ? "153m" : "0m");
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(record ? "Record" : "Show"));
    }
}

}  // namespace
