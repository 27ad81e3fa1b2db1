// The frame-rate readout (key f) of the game's start scene sits in the screen's top-right corner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/data/DesignData.h"
#include "content/scenes/StartScene.h"
#include "engine/scene/World.h"
#include "engine/ui/UIDrawList.h"
#include "game/toolkit/FPSScript.h"
#include "tests/support/TempDir.h"

namespace {

// Draws the same scene without and with the readout and measures only the vertices that were
// added.
TEST(FpsReadout, SitsInTheTopRightCornerAtEverySize) {
    for (const auto& [width, height] : {std::pair(540, 960), std::pair(1080, 1920)}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // Declared before the world, so it is destroyed after it.
        DataDirectory data;
        engine::World world;
        world.input().SetScreenSize(width, height);
        std::string error;
        auto design = LoadDesignData(SIXER_SOURCE_CONTENT_DIR, error);
        // The design is moved into the scene only if it loaded; a failure of either call prints
        // the shared error text.
        ASSERT_TRUE(design && BuildStartScene(world, std::move(design), error)) << error;
        const auto readouts = world.FindObjectsOfType<FPSScript>();
        ASSERT_EQ(readouts.size(), 1u);
        world.Tick(1.0f / 60.0f);

        // No frame runs between the two lists, so the readout's switch is the only thing changed
        // between them.
        engine::UIDrawList without;
        engine::BuildUIDrawList(world, without);
        readouts[0]->printFps = true;
        engine::UIDrawList with;
        engine::BuildUIDrawList(world, with);
        // The readout's glyphs are what the list gains (drawn last, over everything).
        ASSERT_GT(with.vertices.size(), without.vertices.size());
        // The starting extremes lie far outside any screen, so the first vertex replaces them.
        float left = 1e9f, right = -1e9f, top = -1e9f;
        for (size_t i = without.vertices.size(); i < with.vertices.size(); ++i) {
            const engine::Vector3& p = with.vertices[i].position;  // screen pixels, origin bottom-left
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::max(top, p.y);
        }
        // At 540 x 960 the right edge must fall between 524 and 540, the left beyond 440 and the
        // top above 944.
        EXPECT_GT(right, static_cast<float>(width) - 16.0f) << "the text should end at the right edge";
        EXPECT_LE(right, static_cast<float>(width));
        EXPECT_GT(left, static_cast<float>(width) - 100.0f) << "a short number stays in the corner";
        EXPECT_GT(top, static_cast<float>(height) - 16.0f) << "the text should start at the top";
    }
}

}  // namespace
