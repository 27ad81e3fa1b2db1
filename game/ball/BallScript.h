#pragma once
// The ball's controller: parked above the ground while the meter runs, bowled along a designer's
// curve to the bat, launched by the shot, bouncing and rolling by the surface tables, and frozen
// when the round decides it has stopped. In flight it shows milestone labels, and at the end of
// the round it places the distance markers at the ball's place on the screen.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/World.h"
#include "game/round/GameManager.h"

namespace engine {
class Rigidbody;
class Collider;
class Camera;
class Text;
class Image;
class RectTransform;
class BezierCurve;
}  // namespace engine

class GameDataScriptable;
class DistanceMarker;
struct PhysicsValueContainer;

class BallScript : public engine::Component {
  public:
    // Raised on a bounce that may spawn a booster: the ball's position and its reflected velocity.
    static inline engine::Event<engine::Vector3, engine::Vector3> spawnNextBooster;

    static constexpr std::string_view GroundTag = "Ground";
    static constexpr std::string_view RoadTag = "Road";

    // Own parts, taken at creation.
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> coll;
    // Taken at creation from the round's data manager.
    std::shared_ptr<GameDataScriptable> gameDataScriptable;

    // Settings.
    engine::Ref<DistanceMarker> distanceMarker;
    // The floating milestone label; its parent object is what shows and hides.
    engine::Ref<engine::Text> distanceMtrText;
    engine::Ref<engine::GameObject> _ShdoeProjector;
    // How far in front of the hit point (along +Z) the bowled ball starts.
    float _BallMaxMeterPlace = 20.0f;
    // Seconds the bowling takes.
    float _BallComeTime = 2.0f;
    float mBallComeCCounter = 0.0f;
    engine::Ref<engine::BezierCurve> _BallComeBezierCurve;
    engine::Ref<engine::Camera> _Cam;
    engine::Ref<engine::GameObject> _ObjectToFollow;
    engine::Ref<engine::RectTransform> canvasRectT;
    engine::Ref<engine::RectTransform> _SixImageParent;
    float _XOffset = 200.0f;
    engine::Ref<engine::RectTransform> _LineObject;
    // Above this height the ball counts as airborne for the line's opacity.
    float _BallGrpondPos = 0.0f;
    // Length of the downward ground probe.
    float rayDistance = 0.6f;
    // Layers of the colliders whose tag names the surface under the ball (the ground's slabs); a
    // contact with anything else tagged as a surface (the floor under the slabs) takes the surface
    // found under the ball on these layers.
    int surfaceLayers = ~0;
    engine::Ref<engine::GameObject> _PerfectPartiacle;

    // Contact-begin events are ignored while above 0; counts physics steps.
    int _ignoreOncolldioncount = 0;
    // Milestones below 2000 m; from 2000 m on every 500 m.
    std::array<int, 9> distanceArray{100, 250, 500, 750, 1000, 1250, 1500, 2000, 2500};
    int currentIndex = 0;
    int nextDistance = 0;

    BallScript();
    ~BallScript() override;

    // Parks the ball at (0, 1000, 0).
    void ResetBallPosition();
    // Starts the bowling; returns the seconds the ball takes to reach the bat.
    float OnBallCome();
    // Moves the bowled ball along its curve; enters BALLHIT when it reaches the bat.
    void OnBallComeUpdate();
    // Launches the ball with this velocity (m/s).
    void HitBall(const engine::Vector3& forceVector_);
    void EnableColl();
    // Switches the perfect-shot effect off once the ball is slow and level.
    void BallHitUpdate();
    // A downward ray of rayDistance from the ball's centre hits something.
    bool isBallHittingGround() const;
    // Collider off, velocity zero, body kinematic, rotation identity.
    void StopRigidBody();
    // The end-of-round markers and the distance sound.
    void ShowDistanceUi(int meter_);
    void UpdateSixPos();
    void updateLinePos();
    // The surface values for a collider's tag: "Road", "Ground" or anything else.
    PhysicsValueContainer GetBounceBytag(std::string_view tag);
    void BallDistanceUpdate(int32_t distance);
    void ShowDistance(int distance);
    void DisableDistanceText();
    void OnGamePlayEvent(GameManager::GamePlayState _state);

    // The flight went past a bound of FlightBounds.h and was stopped where the ball was (one warning).
    bool flightBoundExceeded() const { return flightBoundExceeded_; }
    // Milestone labels shown this run, and the last one; for tools and tests.
    int shownMilestones() const { return shownMilestones_; }
    int lastMilestone() const { return lastMilestone_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    const GameDataScriptable* TakeDesignData();
    const PhysicsValueContainer& SurfaceValues(std::string_view tag);
    static bool IsSurface(std::string_view tag);
    // The tag of the surface under the ball on `surfaceLayers`; `contactTag` when none is found.
    std::string_view SurfaceTagUnderBall(std::string_view contactTag) const;
    bool OnSurfaceLayer(const engine::GameObject& go) const;
    // A ball falling into a booster lands on it first, as it would on the ground under it.
    void LandOnBooster();
    // Ignores the contacts of the next `steps` physics steps.
    void IgnoreContactsFor(int steps);
    // The ball's place on the screen in canvas units, centred on the canvas.
    engine::Vector2 CanvasPointOfBall() const;

    bool subscribed_ = false;
    bool debounceJustSet_ = false;
    int shownMilestones_ = 0;
    float flightSeconds_ = 0.0f;
    bool inFlight_ = false;
    bool flightBoundExceeded_ = false;
    int lastMilestone_ = 0;
};
