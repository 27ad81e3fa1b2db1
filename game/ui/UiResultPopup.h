#pragma once
// The end-of-round reward popup: bounces in with the coins earned for the shot, pays them on the
// collect tap, bursts coins, shrinks away and hands back to GameManager::OnResultUITap.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class UiResultPopup : public engine::Component {
  public:
    engine::Ref<engine::Text> _Text_CollectAmount;
    engine::Ref<engine::Text> _Text_Button_CollectAmount;
    engine::Ref<engine::Text> _Text_Button_Total_CollectAmount;  // the shot's and the best distance
    engine::Ref<engine::GameObject> _Parent;                     // scaled in and out
    engine::Template _coinParticlePrefab;                        // carries a DestroyMe
    // The round's news: the title reads newBestTitle after a record, and the level-up line shows
    // when the shot earned the next level.
    engine::Ref<engine::Text> _Text_Title;
    std::string titleText = "WELL PLAYED!";
    std::string newBestTitle = "NEW BEST!";
    engine::Ref<engine::GameObject> _LevelUpEarned;
    // The dim over the screen; it clears at the collect, so the counter counts in full light.
    engine::Ref<engine::Image> _Backdrop;
    float backdropClearSeconds = 0.3f;
    // What the collect button pays.
    int32_t currEarnedCoin = 0;

    void ShowResultUi();
    void UpdateCoinText(int32_t currcoin);
    // Bound to the collect button.
    void CbonCollectButton_Cliked();
    // A tap while the panel bounces in shows it whole at once. True when it was bouncing.
    bool SkipOpening();
    bool isOpening() const { return mOpening; }

    void Awake() override;

  private:
    engine::Sequence ShowResultUiCorotie();
    engine::Sequence ResultCoroutine();
    engine::Sequence ClearBackdrop();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::SequenceHandle mShowing;
    bool mOpening = false;         // the panel is still growing
    bool mShown = false;           // its content is visible and the popup sound has played
    bool mCollecting = false;      // the collect tap came
    float mBackdropAlpha = -1.0f;  // the dim's own alpha, kept the first time it clears
};
