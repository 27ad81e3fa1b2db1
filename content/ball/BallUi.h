#pragma once
// The ball's labels on the start scene's canvas: the floating milestone label ("250m") and the two
// end-of-round markers, the distance marker beside the ball and the record line through it.
namespace engine {
class RectTransform;
class Text;
class World;
}  // namespace engine
class DistanceMarker;

struct BallUi {
    // The milestone label; its parent is what shows and hides.
    engine::Text* milestoneText = nullptr;
    // Placed beside the ball's screen point; holds the distance marker.
    engine::RectTransform* sixImageParent = nullptr;
    DistanceMarker* distanceMarker = nullptr;
    // The record line, shown at the ball's screen point after a new best distance.
    engine::RectTransform* line = nullptr;
};

BallUi BuildBallUi(engine::World& world, engine::RectTransform& canvas);
