/*
 * Smooths the frame time on every Update and samples it once a second for display.
 */
#include "game/toolkit/FPSScript.h"

#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

void FPSScript::Start() {
    engine::Time::SetTargetFrameRate(60);
    StartCoroutine(RefreshEverySecond());
}

engine::Sequence FPSScript::RefreshEverySecond() {
    for (;;) {
        // deltaTime starts at 0, so the rate stays 0 until a frame has been measured.
        mFPS = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
        co_await engine::WaitForSeconds(1.0f);
    }
}

void FPSScript::Update() {
    // Moves a tenth of the way to the newest frame: 0.020 s followed by 0.030 s gives 0.021 s.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (!toggleKey.empty() && engine::Input::GetKeyDown(toggleKey)) printFps = !printFps;
}

void FPSScript::OnGUI() {
    if (!printFps) return;
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(mFPS));
    engine::GUI::Label(engine::Rect(static_cast<float>(engine::Screen::width() - 200), 0, 200, 50), text,
                       _GuiStyle);
}
