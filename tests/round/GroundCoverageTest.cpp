#include <cmath>
#include <string>

#include "content/level/LevelScene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/camera/CameraScript.h"
#include "game/ground/ChunkManager.h"
#include "tests/round/RoundFixture.h"

using engine::Vector3;

namespace {

// Whole rounds at top upgrades, with pickups and boosters, at a fixed frame rate.
class GroundCoverageTest : public RoundFixture, public ::testing::WithParamInterface<float> {
  protected:
    void SetUp() override {
        RoundFixture::SetUp();
        if (auto* spawner = world.FindObjectOfType<DiamondSpwaner>(true)) spawner->SetEnabled(true);
        UserModel& m = data->userModel;
        m.mainLevel = 10;
        m.strngthLevel = m.speedLevel = m.bounceLevel = 25;
        m.currSelectedWeapon = 9;
        m.currSelectedBallWeapon = 9;
        gm->SetPrefs(PlayerPrefKey::ONBOARDING, 2);  // the onboarding reward claimed long ago
    }

    // Ground points the camera shows nearer than where its fog hides everything (a grid of rays
    // through the view), and the first one that lies on no loaded chunk.
    int Holes(std::string& where) const {
        const engine::Camera& cam = *gm->_CameraScript->mCam;
        const float fogEnd = world.FindService<engine::RenderSettings>()
                                 ? world.FindService<engine::RenderSettings>()->fogEnd(cam.farClipPlane)
                                 : cam.farClipPlane;
        const engine::Transform& eye = *cam.transform();
        int holes = 0;
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 16; ++j) {
                const engine::Ray ray = cam.ViewportPointToRay(Vector3(i / 8.0f, j / 16.0f, 0.0f));
                if (ray.direction.y >= -1e-4f) continue;
                const Vector3 p =
                    ray.origin + ray.direction * ((kGroundHeight - ray.origin.y) / ray.direction.y);
                if ((p - eye.position()).magnitude() > fogEnd) continue;
                const int cx = static_cast<int>(std::lround(p.x / kChunkSize));
                const int cz = static_cast<int>(std::lround(p.z / kChunkSize));
                if (manager->FindChunkIndex(cx, cz) >= 0) continue;
                if (holes++ == 0)
                    where = "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ") seen from z " +
                            std::to_string(eye.position().z);
            }
        return holes;
    }

    // One shot with the marker stopped within [lo, hi], checking the ground in view on every frame of
    // the flight; false when the round never reached the distance.
    bool Play(float fps, float lo, float hi) {
        const float dt = 1.0f / fps;
        auto until = [&](auto done, double seconds) {
            const double end = world.time().unscaledTime + seconds;
            while (!done() && world.time().unscaledTime < end) world.Tick(dt);
            return done();
        };
        if (!until([&] { return gm->_CurrentGamePlayState == State::METERTAP; }, 20)) return false;
        manager = world.FindObjectOfType<ChunkManager>();
        if (!manager) return false;
        const double armed = world.time().unscaledTime + 1.1;
        until([&] { return world.time().unscaledTime >= armed; }, 2);
        until([&] { return gm->MarkerAngle() >= lo && gm->MarkerAngle() <= hi; }, 10);
        const engine::Vector2 at{world.input().screenWidth() * 0.5f, world.input().screenHeight() * 0.5f};
        world.input().QueuePointerDown(at, true);
        world.Tick(dt);
        world.input().QueuePointerUp(at);
        return until(
            [&] {
                if (gm->_CurrentGamePlayState == State::BALLHIT) {
                    std::string where;
                    const int holes = Holes(where);
                    EXPECT_EQ(holes, 0) << "at frame " << world.time().frameCount << ", first at " << where;
                    if (holes > 0) return true;
                }
                return gm->_CurrentGamePlayState == State::BALLDISTANCEUI;
            },
            120);
    }
    ChunkManager* manager = nullptr;
};

}  // namespace

// The streamer keeps the ground the camera shows loaded at any frame rate, for the longest shots,
// straight or slanting to either side.
TEST_P(GroundCoverageTest, NoHolesInView) {
    struct Tap {
        const char* name;
        float lo, hi;
    };
    for (const Tap tap : {Tap{"perfect", -3, 3}, Tap{"green", 20, 30}, Tap{"yellow", -65, -55}}) {
        SCOPED_TRACE(tap.name);
        ASSERT_TRUE(Play(GetParam(), tap.lo, tap.hi));
        Run(5.5f);
        Collect();
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, GroundCoverageTest, ::testing::Values(10.0f, 15.0f, 30.0f, 60.0f),
                         [](const auto& p) { return std::to_string(static_cast<int>(p.param)) + "fps"; });
