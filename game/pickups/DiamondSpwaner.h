#pragma once
// Fills the ball's predicted path with coins and diamonds at the hit, and places boosters around
// its next landing points.
//
// Boosters laid in flight come ready-made: at the hit, after its own pickups and boosters, the
// spawner builds boosters of every kind under an inactive holder, and a booster laid later is one
// of those, moved under the spawner, which wakes it as if it had just been made (Awake, OnEnable,
// then Start at the next start point). Each booster still destroys itself when the next meter
// starts; the ones never laid stay ready for the next flights.
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/ball/FlightPrediction.h"
#include "game/round/GameManager.h"

class DiamondSpwaner : public engine::Component {
  public:
    // Set once the ball has used a booster this round; cleared when the next meter starts.
    static inline bool BOOSTERUSED = false;

    // Settings.
    engine::Template diamondPrefab;
    engine::Template coinPrefab;
    engine::Template tempTrampoline;
    std::vector<engine::Ref<engine::GameObject>> _SpwanedObject;  // the live coins and diamonds placed
    int _groundLayer = 0;

    void OnEnable() override;
    void OnDisable() override;

    void CbGameManager_OnGamePlayStateSetEvent(GameManager::GamePlayState GamePlayState_);
    void OnBallHit(engine::Vector3 forceVector_, engine::Vector3 _BallPos_);
    void SpwanTractoryInradius(engine::Vector3 currpos_, engine::Vector3 currVel_);
    engine::Vector3 GetNextBouncePos(const engine::Vector3& currPos_, const engine::Vector3& currVel_);
    // One pick in each of `requirecount` equal stretches of the list.
    static std::vector<engine::Vector3> GetRandomPointsFromList(int requirecount,
                                                                const std::vector<engine::Vector3>& mainlist);
    void SpawanColleatable(const engine::Vector3& pos_, const engine::Template& obj_);
    // A uniform point inside the disc of that radius, on the XZ plane.
    static engine::Vector3 RandomPointOnCircleEdge(float radius);
    // True when every listed point is at least 15 away; `radius` is not read.
    static bool IsThisPlaceAvailable(float radius, const engine::Vector3& pos_,
                                     const std::vector<engine::Vector3>& list_);
    engine::GameObject* InstantiateBooster(const engine::Template& prefab, const engine::Vector3& pos_);
    engine::GameObject* InstantiateBooster_temp(const engine::Template& prefab, const engine::Vector3& pos_);

    // The sampled path of the last hit.
    const std::vector<engine::Vector3>& sampledPath() const { return availablePos; }
    // The ball's stepped flight from P with velocity V (its drag, the world's gravity and step).
    static FlightPrediction PredictFlight(const engine::Vector3& P, const engine::Vector3& V);

  private:
    // Whole physics steps nearest to that time.
    static int StepsAt(float seconds, float step);
    // Boosters of one template built ahead, and how many a flight has taken at most.
    struct ReadyBoosters {
        engine::Template prefab;
        std::vector<engine::Ref<engine::GameObject>> ready;
        int taken = 0;  // since the last hit
        int wanted = 0;
    };

    bool LineTest(const engine::Vector3& a, const engine::Vector3& b);
    // A booster of that template under the spawner: a ready one when there is one, else a new one.
    engine::GameObject* TakeBooster(const engine::Template& prefab);
    ReadyBoosters& ReadyFor(const engine::Template& prefab);
    // Builds what the next flight may lay: as many of each kind as a flight has taken at most.
    void BuildReadyBoosters();

    // Where a booster laid at the hit kicks the ball: its trigger box, grown by the ball's size, over
    // the ground at the landing.
    struct KickZone {
        float x0, x1, z0, z1, top;  // top: height over the ground
    };
    // The first physics step (since the hit) at which the ball's flight enters a kick zone, or
    // `lastStep` + 1 when it meets none up to then.
    int FirstKickedStep(const engine::Vector3& P, const engine::Vector3& F, int lastStep,
                        float groundY) const;

    engine::RaycastHit _raycast;
    std::vector<KickZone> _kickZones;
    bool _recordKickZones = false;  // only the boosters laid at the hit
    std::vector<engine::Vector3> availablePos;
    std::vector<int> _sampleSteps;  // the physics step of each sample
    bool _spawnOnBouncePointDone = false;
    std::vector<engine::Vector3> _placed;  // boosters around one landing point; kept for its room
    std::vector<ReadyBoosters> _readyBoosters;
    engine::Ref<engine::GameObject> _readyHolder;
};
