#include "content/scenes/StartScene.h"

#include "content/audio/GameAudio.h"
#include "content/ball/BallContent.h"
#include "content/camera/CameraContent.h"
#include "content/hud/HudContent.h"
#include "content/level/LevelScene.h"
#include "content/pickups/PickupContent.h"
#include "content/round/BatsmanContent.h"
#include "content/round/Curves.h"
#include "content/round/ImpactContent.h"
#include "content/round/LevelItemsContent.h"
#include "content/round/MeterContent.h"
#include "content/round/RoundUiContent.h"
#include "content/scenery/SceneryContent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/sceneload/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/ball/BallScript.h"
#include "game/ball/ZPXBallPhysics.h"
#include "game/camera/CameraScript.h"
#include "game/data/GameDataManager.h"
#include "game/round/FlightMilestones.h"
#include "game/round/GameManager.h"
#include "game/round/PlayerScript.h"
#include "game/round/PowerLogicScript.h"
#include "game/round/WaitSkipper.h"
#include "game/toolkit/FPSScript.h"
#include "game/ui/StageLight.h"
#include "game/ui/UiLvelUpgrade.h"
#include "game/ui/UiResultPopup.h"

namespace {

// Extra strength in percent by the tap's closeness to the meter's centre (0 at the ends, 100 at the
// centre). The rows follow the meter's bands (yellow beyond 40 degrees of its 75, perfect within 11),
// so a perfect tap clearly outhits a green one and a green one a yellow one.
std::vector<StrengthPercentageCoantainer> StrengthTable() {
    constexpr float kGreenFrom = (1.0f - 40.0f / 75.0f) * 100.0f;
    constexpr float kPerfectFrom = (1.0f - 11.0f / 75.0f) * 100.0f;
    return {
        {"Edge", 0.0f, kGreenFrom, -25.0f, -10.0f},
        {"Middle", kGreenFrom, kPerfectFrom, -10.0f, 5.0f},
        {"Sweet spot", kPerfectFrom, 100.0f, 45.0f, 60.0f},
    };
}

BallPhysicsValueContainer LaunchLimits() {
    BallPhysicsValueContainer limits;
    limits._MinSpeed = 0.0f;
    limits._MaxSpeed = 100.0f;
    limits._MinYRot = -25.0f;  // a tap at the left end of the meter pulls the ball 25 degrees left
    limits._MaxYRot = 25.0f;
    limits._MinXRot = -50.0f;  // the debug force's pitch range; negative is upwards
    limits._MaxXRot = -5.0f;
    return limits;
}

// Labels and markers that only show things must not swallow the player's taps on the meter.
void MakeDisplayOnly(engine::GameObject& root) {
    for (engine::Graphic* g : root.GetComponentsInChildren<engine::Graphic>(true)) g->SetRaycastTarget(false);
}

engine::Camera* FindCamera(CameraScript& rig) {
    if (rig.mCam) return rig.mCam;
    if (auto* c = rig.GetComponentInChildren<engine::Camera>(true)) return c;
    return rig.GetComponentInParent<engine::Camera>();
}

}  // namespace

bool BuildStartScene(engine::World& world, std::shared_ptr<GameDataScriptable> design, std::string& error) {
    if (!design) {
        error = "the start scene needs the design data";
        return false;
    }
    world.MakeCurrent();
    engine::SceneManager::RegisterScene(kLevelSceneName, [](engine::World& w) { BuildLevelScene(w); });

    // The round controller wakes last, when everything it reaches is built and subscribed.
    engine::GameObject* gmObject = world.CreateGameObject("GameManager");
    gmObject->SetActive(false);
    GameManager* gm = gmObject->AddComponent<GameManager>();
    GameManager::SetSharedInstance(gm);
    gmObject->AddComponent<WaitSkipper>();
    gmObject->AddComponent<FlightMilestones>();
    {
        engine::World::BuildScope scope(world);

        auto* events = world.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvasObject = world.CreateGameObject<engine::RectTransform>("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1080.0f, 1920.0f});
        auto& canvas = *static_cast<engine::RectTransform*>(canvasObject->transform());

        // The afternoon sun, from behind the batsman's right shoulder, so the ball's shadow runs ahead.
        engine::GameObject* sun = world.CreateGameObject("Sun");
        sun->transform()->SetRotation(engine::Quaternion::Euler(50.0f, -30.0f, 0.0f));
        sun->AddComponent<engine::Light>();

        world.CreateGameObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
        BuildAudioHandler(world);

        engine::GameObject* dataObject = world.CreateGameObject("GameDataManager");
        auto* power = dataObject->AddComponent<PowerLogicScript>();
        power->_StrengthPercentageCoantainerList = StrengthTable();
        auto* data = dataObject->AddComponent<GameDataManager>();
        data->gameDataScriptable = std::move(design);
        data->ballPhysicsValueContainer = LaunchLimits();
        data->_powerLogicScript = power;

        const BatsmanBuild batsman = BuildBatsman(world);
        // On the podium the batsman faces the camera, the sun at his back: it comes round to light
        // him from the camera's side, high on the right, while the podium shows.
        auto* stageLight = batsman.podium->AddComponent<StageLight>();
        stageLight->_sun = sun->GetComponent<engine::Light>();
        stageLight->_stageRotation = engine::Quaternion::Euler(35.0f, 195.0f, 0.0f);
        BallScript* ball = BuildBall(world, BallSceneParts{&canvas});
        if (engine::GameObject* ballUi = world.FindByPath("Canvas/BallUI")) MakeDisplayOnly(*ballUi);
        CameraScript* rig = BuildCameraRig(world, ball->gameObject());
        engine::Camera* camera = FindCamera(*rig);
        if (!camera) {
            error = "the camera rig has no camera for the meter";
            return false;
        }
        BuildMeter(world, camera->transform(), *gm);
        BuildImpact(world, *camera->gameObject());
        BuildScenery(world, *camera->gameObject(), *ball->gameObject());
        BuildDiamondSpwaner(world);

        // The stand-alone flight model, idle until someone gives it a velocity.
        engine::GameObject* flight = world.CreateGameObject("FlightModel");
        auto* flightBody = flight->AddComponent<engine::Rigidbody>();
        flightBody->SetIsKinematic(true);
        flightBody->SetUseGravity(false);
        gm->_ZPXBallPhysics = flight->AddComponent<ZPXBallPhysics>();
        // Frame-rate readout, off until the F key.
        // The readout's box is the screen's last 200 pixels; its text keeps to the box's right edge.
        world.CreateGameObject("FPS")->AddComponent<FPSScript>()->_GuiStyle.alignment =
            engine::TextAnchor::UpperRight;

        BuildHud(world, canvas);  // under the popups
        RoundUiBuild ui = BuildRoundPopups(world, canvas, batsman.podium);
        BuildLoadingScreen(world, canvas, ui);

        gm->_GameDataManager = data;
        gm->_PlayerScript = batsman.player;
        gm->_ballScript = ball;
        gm->_CameraScript = rig;
        gm->_UiResultPopup = ui.result;
        gm->UiOnBoardPopup = ui.onboarding;
        gm->_UiLvelUpgrade = ui.levelUp;
        gm->_LevelToLoad = kLevelSceneName;
        gm->_EventSystem = events;
        gm->_LevelunlockContainerList = BuildLevelItems(batsman, *data->gameDataScriptable);
        // Slow motion for a perfect tap, a moment as the ball reaches the bat: full speed for most of
        // the delivery, then down to a third; about 1.7 s of real time in all.
        gm->_CameraTimeScaleCurve =
            content::Lines({{0.0f, 1.0f}, {0.62f, 1.0f}, {0.8f, 0.33f}, {1.0f, 0.4f}});
        gm->_PerfectPrefab = PerfectShotTemplate();
        gm->extraTextPrefab = ExtraTextTemplate();
        gm->_LoadingCanvas = ui.loadingCanvas;
        gm->_LoadingCanvas_Bar = ui.loadingBar;
    }
    gmObject->SetActive(true);
    return true;
}
