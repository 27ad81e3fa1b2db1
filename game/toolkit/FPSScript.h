#pragma once
// A frame-rate readout in the top-right corner, off unless printFps is set.
#include <string>

#include "engine/sequence/Sequence.h"
#include "engine/ui/GUI.h"

class FPSScript : public engine::GUIBehaviour {
  public:
    engine::GUIStyle _GuiStyle;
    bool printFps = false;
    // Shows and hides the readout.
    std::string toggleKey = "f";

    void Start() override;
    void Update() override;
    void OnGUI() override;

    float shownFps() const { return mFPS; }

  private:
    engine::Sequence RefreshEverySecond();

    float mFPS = 0.0f;
    float deltaTime = 0.0f;
};
