/*
 * Lays out pickups and boosters for each shot by predicting the ball's flight in physics steps. A
 * hit samples the path, places boosters around the predicted landing, cuts the path where a
 * booster would kick the ball, and spreads coins and diamonds over what is left.
 * BallScript::spawnNextBooster reaches the same booster placement without the pickups. Boosters
 * come from per-kind stocks of ready instances, topped up at the end of each hit. Boosters must be
 * placed before pickups, because the recorded kick zones decide how much of the path may carry
 * them.
 */
#include "game/pickups/DiamondSpwaner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/ball/BallScript.h"
#include "game/ball/Booster.h"
#include "game/data/GameDataManager.h"

using engine::Vector3;

namespace {
// The samples run from i = 20 to 99 in eightieths of the drag-free flight time T, so from T/4 to
// about 1.24 T. The part past T lets the path reach ground below the launch height.
constexpr int kPathSamples = 80;
constexpr int kFirstSample = 20;
// The landing search moves in tenths of the flight time, so 100 samples reach almost ten flight
// times ahead.
constexpr int kLandingSamples = 100;
constexpr int kCandidateLimit = 50;
// Least distance between two boosters of one placement call, in world units.
constexpr float kBoosterSpacing = 15.0f;
// Boosters of each kind kept ready for a flight before any flight has taken more.
constexpr int kFirstReady = 3;

// The game manager, its data manager and the table must all exist by the first call; nothing here
// checks for null.
GameDataScriptable& Design() {
    return *GameManager::SharedInstance()->_GameDataManager->gameDataScriptable;
}
}  // namespace

void DiamondSpwaner::OnEnable() {
    GameManager::OnBallHit.Add(this, &DiamondSpwaner::OnBallHit);
    GameManager::OnGamePlayStateSetEvent.Add(this, &DiamondSpwaner::CbGameManager_OnGamePlayStateSetEvent);
    BallScript::spawnNextBooster.Add(this, &DiamondSpwaner::SpwanTractoryInradius);
}

void DiamondSpwaner::OnDisable() {
    GameManager::OnBallHit.Remove(this, &DiamondSpwaner::OnBallHit);
    GameManager::OnGamePlayStateSetEvent.Remove(this, &DiamondSpwaner::CbGameManager_OnGamePlayStateSetEvent);
    BallScript::spawnNextBooster.Remove(this, &DiamondSpwaner::SpwanTractoryInradius);
}

// METERTAP re-arms the flags that hold for one shot; without this the extra trampoline on the
// first bounce point would appear for the first shot only.
void DiamondSpwaner::CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_) {
    if (GamePlayState_ != GameManager::GamePlayState::METERTAP) return;
    BOOSTERUSED = false;
    _spawnOnBouncePointDone = false;
}

// Uses the ball's own drag and the physics step length, so predicted places match simulated ones.
// Without a ball the drag counts as 0.
FlightPrediction DiamondSpwaner::PredictFlight(const Vector3& P, const Vector3& V) {
    const GameManager* gm = GameManager::SharedInstance();
    const engine::Rigidbody* ball = gm && gm->_ballScript ? gm->_ballScript->rb.get() : nullptr;
    return FlightPrediction(P, V, engine::Physics::gravity(), ball ? ball->drag() : 0.0f,
                            engine::Time::fixedDeltaTime());
}

// Rounds a time to the nearest whole physics step, never below 0: 0.5 s at a step of 0.02 s gives
// 25.
int DiamondSpwaner::StepsAt(float seconds, float step) {
    return std::max(0, static_cast<int>(std::lround(seconds / step)));
}

// A hit is left in _raycast, so callers must read the point before the next test overwrites it.
bool DiamondSpwaner::LineTest(const Vector3& a, const Vector3& b) {
    return engine::Physics::Linecast(a, b, _raycast, _groundLayer);
}

void DiamondSpwaner::OnBallHit(Vector3 forceVector_, Vector3 _BallPos_) {
    const Vector3 F = forceVector_, P = _BallPos_;
    // The samples are the ball's own places at whole physics steps, spread over the drag-free time
    // of flight as before.
    const float T = -2.0f * F.y / engine::Physics::gravity().y;
    // With a drag-free flight of 4 s a sample falls every 0.05 s, and the first one, i = 20, lies
    // 1 s after the hit.
    const float step = T / static_cast<float>(kPathSamples);
    availablePos.clear();
    _sampleSteps.clear();
    FlightPrediction flight = PredictFlight(P, F);
    Vector3 prev = P, end = P;
    for (int i = kFirstSample; i < kFirstSample + kPathSamples; ++i) {
        flight.StepTo(StepsAt(static_cast<float>(i) * step, flight.step()));
        const Vector3 q = flight.position();
        // Stored before the ground test so that _sampleSteps and availablePos keep one entry each
        // per sample; the cut below uses an index of one to resize the other.
        _sampleSteps.push_back(flight.steps());
        if (LineTest(prev, q)) {
            availablePos.push_back(_raycast.point);
            end = _raycast.point;
            break;
        }
        availablePos.push_back(q);
        prev = end = q;
    }
    // Distance over the ground, measured before the path is cut, so boosters shorten the stretch
    // for pickups but not the number earned.
    const float d = Vector3::Distance({P.x, 0, P.z}, {end.x, 0, end.z});
    // The boosters around the landing first: the ball is kicked away from the path where it meets
    // one, so the pickups lie only on the stretch before.
    _kickZones.clear();
    _recordKickZones = true;
    SpwanTractoryInradius(P, F);
    _recordKickZones = false;
    if (!_kickZones.empty() && !_sampleSteps.empty()) {
        // Only samples reached before the first kick stay. If the kick comes at step 90, samples
        // at steps 80 and 85 are kept and one at 90 is dropped.
        const int kicked = FirstKickedStep(P, F, _sampleSteps.back(), end.y);
        size_t keep = 0;
        while (keep < _sampleSteps.size() && _sampleSteps[keep] < kicked) ++keep;
        availablePos.resize(keep);
    }
    GameDataScriptable& design = Design();
    const int count =
        design.GetCollatableCount(GameManager::SharedInstance()->_GameDataManager->currMeterTye, d);
    if (count > 0 && !availablePos.empty()) {
        const std::vector<Vector3> points = GetRandomPointsFromList(count, availablePos);
        // The fraction is cut off: 30 percent of 7 pickups is 2.1, so 2 diamonds and 5 coins.
        int diamonds = static_cast<int>(design.diamondInfo.diamondProb / 100.0f * static_cast<float>(count));
        int coins = count - diamonds;
        for (const Vector3& point : points) {
            const int r = engine::Random::Range(0, 100);
            // The draw only shuffles the order. Once one kind runs out the other fills the
            // remaining points, so the split worked out above is met exactly.
            if (coins < 1 || (diamonds > 0 && r > 50)) {
                SpawanColleatable(point, diamondPrefab);
                --diamonds;
            } else {
                SpawanColleatable(point, coinPrefab);
                --coins;
            }
        }
    }
    BuildReadyBoosters();
}

// Walks the flight one physics step at a time, since the coarser path samples could jump over a
// narrow zone. When no zone is met it returns a step past the last sample, which keeps them all.
int DiamondSpwaner::FirstKickedStep(const Vector3& P, const Vector3& F, int lastStep, float groundY) const {
    FlightPrediction flight = PredictFlight(P, F);
    while (flight.steps() <= lastStep) {
        flight.Step();
        const Vector3 q = flight.position();
        for (const KickZone& z : _kickZones)
            if (q.x >= z.x0 && q.x <= z.x1 && q.z >= z.z0 && q.z <= z.z1 && q.y <= groundY + z.top)
                return flight.steps();
    }
    return lastStep + 1;
}

std::vector<Vector3> DiamondSpwaner::GetRandomPointsFromList(int requirecount,
                                                             const std::vector<Vector3>& mainlist) {
    std::vector<Vector3> picks;
    if (requirecount <= 0 || mainlist.empty()) return picks;
    const int n = static_cast<int>(mainlist.size());
    // One pick comes from each stretch of equal length, which spreads the pickups along the path:
    // 80 points and 8 picks give stretches of 10, and pick k = 2 starts its range at index 20.
    const int chunk = n / requirecount;
    picks.reserve(static_cast<size_t>(requirecount));
    for (int k = 0; k < requirecount; ++k) {
        const int index = chunk == 0 ? k * chunk : engine::Random::Range(k * chunk, (k + 1) * chunk);
        picks.push_back(mainlist[static_cast<size_t>(std::clamp(index, 0, n - 1))]);
    }
    return picks;
}

void DiamondSpwaner::SpawanColleatable(const Vector3& pos_, const engine::Template& obj_) {
    if (!obj_) return;
    engine::GameObject* go = world().Instantiate(obj_, transform());
    go->transform()->SetPosition(pos_);
    // The list holds the live pickups only: collected or cleared ones would pile up round after round.
    std::erase_if(_SpwanedObject,
                  [](const engine::Ref<engine::GameObject>& o) { return o.get() == nullptr; });
    _SpwanedObject.push_back(go);
}

// Follows the flight until a segment between two samples crosses the ground layer and returns that
// point, or the zero vector when no sample finds ground. For a ball already falling T is not
// positive, so the walk advances by single physics steps.
Vector3 DiamondSpwaner::GetNextBouncePos(const Vector3& currPos_, const Vector3& currVel_) {
    const float T = -2.0f * currVel_.y / engine::Physics::gravity().y;
    engine::Debug::Log("Time Require To land ", T);
    const float step = T / 10.0f;
    FlightPrediction flight = PredictFlight(currPos_, currVel_);
    Vector3 prev = currPos_;
    for (int i = 0; i < kLandingSamples; ++i) {
        // At least a step further each time, so a short hop still walks on.
        flight.StepTo(
            std::max(flight.steps() + (i > 0 ? 1 : 0), StepsAt(static_cast<float>(i) * step, flight.step())));
        const Vector3 q = flight.position();
        if (LineTest(prev, q)) return _raycast.point;
        prev = q;
    }
    return Vector3::zero();
}

// Runs once from OnBallHit and again whenever spawnNextBooster is raised. The optional
// first-bounce trampoline is an extra: the random placement below still follows it.
void DiamondSpwaner::SpwanTractoryInradius(Vector3 currpos_, Vector3 currVel_) {
    GameDataScriptable& design = Design();
    if (!GameManager::SharedInstance()->_IsPerfectShot && design.spawnOnlyOnPerfect) return;
    const Vector3 B = GetNextBouncePos(currpos_, currVel_);
    if (design.fakeSpawnOnFirstBouncePoint && !_spawnOnBouncePointDone) {
        _spawnOnBouncePointDone = true;
        InstantiateBooster_temp(tempTrampoline, B);
    }
    // About three times in ten a single trampoline on the landing point replaces the whole spread.
    if (engine::Random::Range(0.0f, 1.0f) <= 0.3f) {
        InstantiateBooster(tempTrampoline, B);
        return;
    }
    // The spread grows with the length of the hop: a landing 60 away with radiusPercentage 20
    // gives R = 12.
    const float R = (GameManager::GetYZeroVector(currpos_) - GameManager::GetYZeroVector(B)).magnitude() *
                    design.radiusPercentage / 100.0f;
    const Vector3 dir = currVel_.normalized();
    const Vector3 S = B - dir * R, E = B + dir * R;
    std::vector<Vector3>& placed = _placed;
    placed.clear();
    for (int attempt = 0; attempt < design.numberofBosstToBeSpawned; ++attempt) {
        const int f = engine::Random::Range(0, 100);
        // A chance of 40 passes for draws of 0 to 39; each attempt is drawn separately, so
        // numberofBosstToBeSpawned is an upper limit.
        if (!(design.overallChanceToBeBoostSpawned > static_cast<float>(f))) continue;
        const bool onLine = design.SpwanInTrajctory();
        const BoosterContainer* booster = design.GetBoosterByProb();
        Vector3 c;
        // Tries up to 50 places for one that keeps its distance from the others; if none does, the
        // last one tried is used, so a crowded landing cannot hang the loop.
        for (int tries = 0; tries < kCandidateLimit; ++tries) {
            if (onLine)
                c = S + (E - S) * engine::Random::Range(0.0f, 1.0f);
            else
                c = B + GameManager::GetYZeroVector(RandomPointOnCircleEdge(R));
            if (IsThisPlaceAvailable(R, c, placed)) break;
        }
        // The place counts as taken even when no booster was drawn for it.
        placed.push_back(c);
        if (booster) InstantiateBooster(booster->prefab, c);
    }
}

// The draw is scaled but not normalised, so the point may lie anywhere within the radius, not just
// on its edge.
Vector3 DiamondSpwaner::RandomPointOnCircleEdge(float radius) {
    const engine::Vector2 a = engine::Random::insideUnitCircle();
    return {a.x * radius, 0.0f, a.y * radius};
}

bool DiamondSpwaner::IsThisPlaceAvailable(float, const Vector3& pos_, const std::vector<Vector3>& list_) {
    return std::all_of(list_.begin(), list_.end(),
                       [&](const Vector3& p) { return Vector3::Distance(p, pos_) >= kBoosterSpacing; });
}

// Takes a booster and sets it at the given X and Z plus its own placement offset. While OnBallHit
// is recording, it also notes where the ball would touch the trigger box.
engine::GameObject* DiamondSpwaner::InstantiateBooster(const engine::Template& prefab, const Vector3& pos_) {
    if (!prefab) return nullptr;
    engine::GameObject* go = TakeBooster(prefab);
    const Booster* booster = go->GetComponent<Booster>();
    const Vector3 offset = booster ? booster->placementoffset : Vector3::zero();
    const Vector3 at = GameManager::GetYZeroVector(pos_) + offset;
    go->transform()->SetPosition(at);
    // It settles onto the ground under it on its first frame; its box then reaches this high.
    const auto* box = _recordKickZones ? go->GetComponent<engine::BoxCollider>() : nullptr;
    if (box && box->isTrigger) {
        constexpr float kBall = 0.5f;  // the ball's radius and a little
        const Vector3 c = box->center, s = box->size;
        // The sides are world coordinates, but the top is a height above the ground, which
        // FirstKickedStep adds. A box 4 wide centred on x = 100 covers 97.5 to 102.5 with the
        // ball's margin.
        _kickZones.push_back({at.x + c.x - s.x / 2 - kBall, at.x + c.x + s.x / 2 + kBall,
                              at.z + c.z - s.z / 2 - kBall, at.z + c.z + s.z / 2 + kBall,
                              offset.y + c.y + s.y / 2 + kBall});
    }
    return go;
}

engine::GameObject* DiamondSpwaner::InstantiateBooster_temp(const engine::Template& prefab,
                                                            const Vector3& pos_) {
    return InstantiateBooster(prefab, pos_);
}

DiamondSpwaner::ReadyBoosters& DiamondSpwaner::ReadyFor(const engine::Template& prefab) {
    // A template is known by its name's storage: copies of one template share it.
    for (ReadyBoosters& r : _readyBoosters)
        if (&r.prefab.name() == &prefab.name()) return r;
    _readyBoosters.push_back({prefab, {}, 0, kFirstReady});
    return _readyBoosters.back();
}

// Every request is counted, even one the stock cannot meet, so the next top-up knows the real
// demand. Entries whose object has since been destroyed are skipped, and an empty stock falls back
// to building a new booster.
engine::GameObject* DiamondSpwaner::TakeBooster(const engine::Template& prefab) {
    ReadyBoosters& kind = ReadyFor(prefab);
    ++kind.taken;
    while (!kind.ready.empty()) {
        engine::GameObject* go = kind.ready.back().get();
        kind.ready.pop_back();
        if (!go) continue;
        // Under the spawner it is active: it wakes here, as a new booster would.
        go->transform()->SetParent(transform(), false);
        return go;
    }
    return world().Instantiate(prefab, transform());
}

void DiamondSpwaner::BuildReadyBoosters() {
    // Sized ahead so that placing boosters in mid-flight need not grow the list; a negative
    // setting must not turn into a huge unsigned size.
    _placed.reserve(static_cast<size_t>(std::max(0, Design().numberofBosstToBeSpawned)));
    if (tempTrampoline) ReadyFor(tempTrampoline);
    for (const BoosterContainer& b : Design().boosterContainer)
        if (b.prefab) ReadyFor(b.prefab);
    if (!_readyHolder) {
        engine::GameObject* holder = world().CreateGameObject("ReadyBoosters", transform());
        // The holder is switched off before anything is built under it, so stocked boosters stay
        // asleep until TakeBooster moves them out.
        holder->SetActive(false);
        _readyHolder = holder;
    }
    size_t ready = 0;
    for (ReadyBoosters& kind : _readyBoosters) {
        // The target only ever rises, to the most taken between two top-ups: with 3 wanted and 5
        // taken, the stock is refilled to 5 from now on.
        kind.wanted = std::max(kind.wanted, kind.taken);
        kind.taken = 0;
        std::erase_if(kind.ready,
                      [](const engine::Ref<engine::GameObject>& o) { return o.get() == nullptr; });
        // Destroyed entries were dropped just above, so the size counts usable boosters only.
        while (static_cast<int>(kind.ready.size()) < kind.wanted)
            kind.ready.push_back(world().Instantiate(kind.prefab, _readyHolder->transform()));
        ready += kind.ready.size();
    }
    // A laid booster listens for the next meter.
    GameManager::OnGamePlayStateSetEvent.Reserve(ready);
}
