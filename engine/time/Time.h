#pragma once
// Game time. Frame deltas are scaled by the global time scale; unscaled values follow the real (or
// simulated) clock. Inside FixedUpdate and physics callbacks, deltaTime is the fixed step.
namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    // Longest frame the game is told about; a stall beyond it is cut.
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    int targetFrameRate = 60;
    double time = 0.0;          // game time since start
    double unscaledTime = 0.0;  // clock time since start
    double fixedTime = 0.0;
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

// The names game code uses; they read and write the current world's clock.
namespace Time {
// The clock they use: the world sets its own as it becomes current, and nullptr as it goes (the
// names then use a clock of their own).
void SetCurrent(TimeState* state);
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float time();
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);
float maximumDeltaTime();
void SetMaximumDeltaTime(float seconds);
int targetFrameRate();
void SetTargetFrameRate(int fps);
long frameCount();
}  // namespace Time

}  // namespace engine
