/*
 * Both milestone events end in Show, which writes the line, pops the banner in with a tween and
 * starts Hold, the sequence that later shrinks it and switches it off. The sequence in mHold and
 * the tween on the banner's transform may still be running when the next event comes, so Show and
 * the state handler stop both before they touch the banner.
 */
#include "game/ui/FlightBanner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "engine/tween/Tween.h"
#include "game/round/FlightMilestones.h"
#include "game/round/GameManager.h"

void FlightBanner::OnEnable() {
    FlightMilestones::OnBestDistancePassed.Add(this, &FlightBanner::OnBest);
    FlightMilestones::OnLevelTargetPassed.Add(this, &FlightBanner::OnTarget);
    GameManager::OnGamePlayStateSetEvent.Add(this, &FlightBanner::OnGamePlayEvent);
    if (_Banner) _Banner->SetActive(false);
}

void FlightBanner::OnDisable() {
    FlightMilestones::OnBestDistancePassed.Remove(this, &FlightBanner::OnBest);
    FlightMilestones::OnLevelTargetPassed.Remove(this, &FlightBanner::OnTarget);
    GameManager::OnGamePlayStateSetEvent.Remove(this, &FlightBanner::OnGamePlayEvent);
}

void FlightBanner::OnBest(int32_t metres) {
    (void)metres;  // the old best; the ball is past it already
    Show(bestText, -1);
}

void FlightBanner::OnTarget(int32_t metres) {
    Show(targetText, metres);
}

void FlightBanner::OnGamePlayEvent(GameManager::GamePlayState state) {
    // The flight is over: the distance label takes the screen.
    if (state != GameManager::GamePlayState::BALLHIT && _Banner && _Banner->activeSelf()) {
        StopCoroutine(mHold);
        engine::Tween::Kill(*_Banner->transform(), false);
        _Banner->SetActive(false);
    }
}

void FlightBanner::Show(const std::string& text, int32_t metres) {
    if (!_Banner || !_Text) return;
    // Put together in place: a flight asks the heap for nothing.
    std::array<char, 64> line{};
    // With the default text and 120 metres the line reads "LEVEL TARGET! 120m"; a negative number
    // leaves the metres out.
    const int n = metres < 0 ? std::snprintf(line.data(), line.size(), "%s", text.c_str())
                             : std::snprintf(line.data(), line.size(), "%s %dm", text.c_str(),
                                             static_cast<int>(metres));
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // failure; the clamp keeps the view within the 63 characters that fit before the terminator.
    _Text->SetText(std::string_view(line.data(), static_cast<size_t>(std::clamp(n, 0, 63))));
    // An earlier Hold left running would close the new banner too soon: with the target passed 1 s
    // after the best, it would start shrinking after 0.4 s instead of 1.4 s.
    StopCoroutine(mHold);
    engine::Transform& t = *_Banner->transform();
    engine::Tween::Kill(t, false);
    _Banner->SetActive(true);
    // Hold leaves the scale at zero, so every showing sets its own starting size.
    t.SetLocalScale(engine::Vector3(0.2f, 0.2f, 1.0f));
    engine::Tween::Scale(t, engine::Vector3::one(), 0.35f).SetEase(engine::Ease::OutBack);
    mHold = StartCoroutine(Hold());
}

engine::Sequence FlightBanner::Hold() {
    co_await engine::WaitForSeconds(showSeconds);
    engine::Tween::Scale(*_Banner->transform(), engine::Vector3(0.0f, 0.0f, 1.0f), 0.2f)
        .SetEase(engine::Ease::InBack);
    // As long as the shrinking tween, so the object goes off only when it has closed.
    co_await engine::WaitForSeconds(0.2f);
    _Banner->SetActive(false);
}
