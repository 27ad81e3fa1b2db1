/*
 * Runs one-command click scripts through the script runner against a UI the fixture has built, and
 * judges them by exit code, button counters and log text. Each run makes a new runner over the
 * same world, so the counters add up from one run to the next.
 */
#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "tests/ui/UIFixture.h"

namespace engine::test {
namespace {

// Reports a successful boot without touching the world, so the script acts on what the fixture has
// already built.
class NoHost : public ::content::GameHost {
  public:
    bool Boot(World&, const std::string&, std::string&) override { return true; }
};

int RunClick(UIFixture& ui, const std::string& path) {
    app::Script script;
    script.source = "click.txt";
    app::ScriptCommand c;
    c.kind = app::ScriptCommand::Kind::Click;
    // Together with the source name this gives the place an error is reported at, "click.txt:1:".
    c.line = 1;
    c.text = path;
    script.commands.push_back(c);
    NoHost host;
    app::RunnerConfig config;
    config.script = &script;
    app::ScriptRunner runner(ui.world, host, config, [&] {
        ui.Frame();
        return true;
    });
    return runner.Run();
}

// The click goes through the dispatcher: it presses the button at the path, but not while input is
// off or while another element lies over it.
TEST(ClickCommandTest, TapsTheElementAtThePathAsAFingerWould) {
    UIFixture ui;
    RectTransform* popup = ui.Element("ResultPopup", {}, {600, 600});
    int clicks = 0, covers = 0;
    ui.MakeButton("CollectButton", {0, -100}, {300, 100}, clicks, popup);

    EXPECT_EQ(RunClick(ui, "Canvas/ResultPopup/CollectButton"), app::kExitOk);
    EXPECT_EQ(clicks, 1);

    // A click that reaches no button is still a successful command, so only the unchanged counter
    // shows that input was off.
    ui.eventSystem->SetEnabled(false);
    EXPECT_EQ(RunClick(ui, "Canvas/ResultPopup/CollectButton"), app::kExitOk);
    EXPECT_EQ(clicks, 1);
    ui.eventSystem->SetEnabled(true);

    // Made after the popup and 1080 x 1920 in size, so it takes the click meant for the button
    // under it.
    ui.MakeButton("Cover", {0, 0}, {1080, 1920}, covers);
    EXPECT_EQ(RunClick(ui, "Canvas/ResultPopup/CollectButton"), app::kExitOk);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(covers, 1);
}

TEST(ClickCommandTest, MissingPathOrNonUIObjectFails) {
    UIFixture ui;
    ui.world.CreateGameObject("Ball");
    // The label has a RectTransform, but its canvas is in world space, so it fails for a different
    // reason than the plain ball.
    GameObject* marker = ui.world.CreateGameObject<RectTransform>("Marker");
    marker->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    ui.world.CreateGameObject<RectTransform>("Label", marker->transform());
    ScopedLogCapture log;
    EXPECT_EQ(RunClick(ui, "Canvas/Nope"), app::kExitBadInput);
    EXPECT_EQ(RunClick(ui, "Ball"), app::kExitBadInput);
    EXPECT_EQ(RunClick(ui, "Marker/Label"), app::kExitBadInput);
    EXPECT_TRUE(log.Contains("'Marker/Label' is not on a screen canvas"));
    EXPECT_TRUE(log.Contains("click.txt:1: click: nothing at the path 'Canvas/Nope'"));
    EXPECT_TRUE(log.Contains("'Ball' is not a UI element"));
}

}  // namespace
}  // namespace engine::test
