/*
 * Hands the player the reward avatar and carries the game from the claim to the next round.
 * OnEnable fetches the data manager that OnClaimClick buys through, so the object has to be
 * enabled with a GameManager present before the claim. The claim starts the podium coroutine by
 * name, which relies on Awake having registered it under that name.
 */
#include "game/ui/UiOnboarding.h"

#include "engine/ui/Image.h"
#include "game/audio/AudioHandler.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerPrefKey.h"
#include "game/round/GameManager.h"
#include "game/round/LevelunlockContainer.h"
#include "game/round/PlayerScript.h"

namespace {
// The avatar the reward offers.
constexpr int32_t kRewardAvatar = 1;
}  // namespace

void UiOnboarding::Awake() {
    RegisterSequence("PlayOnBoardingAnimation", [this] { return PlayOnBoardingAnimation(); });
}

void UiOnboarding::OnEnable() {
    GameManager* gm = GameManager::SharedInstance();
    if (!gm) return;
    _gameDataManager = gm->_GameDataManager;
    // Index 1 needs a list of at least two entries; with fewer the icon keeps the sprite it has.
    if (nextAvatarIcon && gm->_LevelunlockContainerList.size() > static_cast<size_t>(kRewardAvatar))
        nextAvatarIcon->SetSprite(gm->_LevelunlockContainerList[kRewardAvatar].uiCharacterImageIcon);
}

void UiOnboarding::OnClaimClick() {
    GameManager* gm = GameManager::SharedInstance();
    _gameDataManager->PurchaseAvatar(kRewardAvatar);
    if (AudioHandler* audio = AudioHandler::SharedInstance()) audio->PlayCheerSound(SFXSoundNames::PURCHASE);
    gm->_PlayerScript->InitCharacter(kRewardAvatar);
    gm->SetCurrentState(GameManager::GamePlayState::ONBOARDING);
    gm->SetPrefs(PlayerPrefKey::ONBOARDING, 2);
    // The object itself stays active, as the coroutine started below switches it off in its last
    // step.
    if (_mainUIPanel) _mainUIPanel->SetActive(false);
    if (_dim) _dim->SetActive(false);
    StartCoroutine("PlayOnBoardingAnimation");
}

engine::Sequence UiOnboarding::PlayOnBoardingAnimation() {
    if (levelPodium) levelPodium->SetActive(true);
    co_await engine::WaitForSeconds(5.0f);
    if (levelPodium) levelPodium->SetActive(false);
    GameManager::SharedInstance()->SetCurrentState(GameManager::GamePlayState::METERTAP);
    gameObject()->SetActive(false);
}
