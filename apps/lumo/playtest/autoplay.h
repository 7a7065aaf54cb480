#pragma once
// The autoplay bot: plays a level the way a player does, through the touch screen.
//
// Each frame, before the engine runs it, the bot reads the game (which panels are up, the
// level controller's level and car, the active level object's stop sequence, the store's
// "isDirtyTexture", the wash stations) and feeds fingers: taps on dialog buttons (the
// objective's OK, the message panel's OK, the tutorial's skip, a station's pay button) and
// held fingers on the HUD's pedals and steering buttons, which go through the touch router
// and the event system like a thumb's. It never writes the HUD's input values.
//
// Driving: a route on the traffic's road graph to the goal (the current stop, or wash station 0 while
// the car is dirty): a stop in a lane is come to along that lane the way its traffic drives,
// one off the roads (a car park, a bay) straight in from the road with a clear way, and a
// car standing off the roads first drives straight out to one. The steering buttons hold
// the wheel angle that follows the route (pure pursuit on a point ahead); speed is planned
// for the corners ahead and the stop at the end; the car waits at red lights with traffic
// crossing, before a left turn across oncoming cars and behind cars; ray casts ahead slow
// it for anything in the way, and a car that has stood still against something backs out
// (away from a traffic car that waits for it, until out of its way) and plans again.
// At the goal it stands on the handbrake until the stop hands over (gauge, passenger).
//
// Verdicts: won when the level-complete panel shows; failed when the level-failed panel
// shows or nothing has moved the level on for a long while; Where() says what the bot was
// doing and where. Where stops do not hand over at all (no gauge behind them), the bot
// counts a stop reached once it has stood in its zone longer than any gauge takes, and
// wins once every stop of the sequence is reached and no panel follows.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "game/levels/traffic/road_graph.h"

class GamePanel;
namespace lumo {
class Vehicle;
}
namespace traffic {
class TrafficSystem;
}
class Lumo_Gameplay;

namespace playtest {

class Autoplay {
public:
    enum class Result { Playing, Won, Failed };

    // level >= 0: start that level from the menu; < 0: play whatever level runs.
    explicit Autoplay(int level);
    void BeforeFrame();
    Result GetResult() const { return result_; }
    std::string Where() const;
    // Level seconds by what the bot was doing ("driving to it 80 s, parked in its zone 9 s").
    std::string TimeSpent() const;
    int Level() const { return levelNo_ >= 0 ? levelNo_ : level_; }
    const std::string& Verdict() const { return verdict_; }
    void LiftFingers();

    // Seconds of level time left and coins when the level was won (for the summaries).
    float TimeLeftAtEnd() const { return timeLeftAtEnd_; }
    int CoinsAtEnd() const { return coinsAtEnd_; }
    // True from the first frame the car is driven.
    bool Driving() const { return phase_ == Phase::Drive || phase_ == Phase::Park || phase_ == Phase::Reverse; }

private:
    enum class Phase { Menu, Dialog, Drive, Park, Reverse, Wait };
    enum Finger { kLeft, kRight, kGas, kBrake, kHand, kFingers };

    bool StartLevel();
    bool HandleDialogs();
    // What stands ahead of the car this frame, in metres (far: 1e9).
    struct Sight {
        float cars = 1e9f;   // the nearest traffic car in the corridor ahead
        float rays = 1e9f;   // the rays' nearest hit
        float clear = 1e9f;  // the nearer of the two
        float light = 1e9f;  // the line of a red light or of a left turn to wait at
        bool rayOnCar = false;  // the rays hit a traffic car driving its lane, or a person crossing
    };
    void Drive(Lumo_Gameplay& gp, GamePanel& hud);
    bool FindRoads();
    bool TrackGoal(Lumo_Gameplay& gp, GamePanel& hud, float dt);
    bool ParkInZone(lumo::GameObject* car, GamePanel& hud, float dt);
    bool BackOut(lumo::GameObject* car, GamePanel& hud, float dt);
    bool GiveWay(GamePanel& hud, float dt);
    void FollowRoute();
    lumo::Vec2 AimPoint(float dt);
    float Steer(const lumo::Vehicle& vehicle, lumo::Vec2 carrot, GamePanel& hud);
    Sight LookAhead(lumo::GameObject* car, float err, float dt);
    float SpeedFor(const Sight& s, float err);
    void GoRound(Sight& s);
    void TraceFrame(Lumo_Gameplay& gp, const Sight& s, float want, float err);
    void BackOutWhenStuck(Lumo_Gameplay& gp, const Sight& s, float want, float err, float dt);
    bool FindGoal(Lumo_Gameplay& gp, lumo::Vec2& goal, std::string& name);
    void Hold(Finger f, bool down, GamePanel& hud);
    enum Watch { kMainPanel, kMsgPanel, kTutorial, kObjective, kWinPanel, kLostPanel, kGamePanel, kGamePlay, kWatches };
    struct Watched {
        lumo::Ref<lumo::GameObject> ref;
        long retryAt = 0;
    };
    lumo::GameObject* Obj(Watch w);
    void Tap(lumo::GameObject* button);
    void Tap(const std::string& path);
    float ClearAhead(lumo::GameObject* car, float speed) const;
    void PlanRoute(lumo::Vec2 p, lumo::Vec2 f);
    bool ClearToRoad(lumo::Vec2 at, lumo::Vec2 dir, lumo::Vec2& road, float& metres) const;
    bool OffRoad(lumo::Vec2 p, float margin) const;
    void Finish(Result r, const std::string& text);
    traffic::TrafficSystem* Traffic();
    bool SeenDrivingCar();
    bool SeenWalker();  // the rays hit a person crossing the road
    int SeenTrafficCar();
    bool WaitedForBy(int index, lumo::Vec2 p);
    bool InZone(lumo::GameObject* car, float margin) const;
    float TrafficAhead(lumo::Vec2 p, lumo::Vec2 f, float speed);
    float RedLightAhead(lumo::Vec2 p, float speed);
    float OncomingBeforeLeftTurn(lumo::Vec2 p);

    int level_;
    Result result_ = Result::Playing;
    std::string verdict_;
    Phase phase_ = Phase::Menu;
    long frames_ = 0;
    int tapCooldown_ = 0;
    int tapUpIn_ = -1;
    bool fingerDown_[kFingers] = {};
    int fingerChanged_[kFingers] = {};
    bool levelStarted_ = false;
    const traffic::RoadGraph* graph_ = nullptr;  // the traffic's, this frame

    // The goal and the route to it.
    std::string goalName_;
    std::string scratchName_;  // the goal's name as this frame finds it
    lumo::Vec2 goal_{};
    lumo::Vec2 approach_{};           // where the straight drive into a bay starts
    lumo::Vec2 goalForward_{0, 1};    // the goal zone's heading
    bool hasApproach_ = false;
    lumo::Ref<lumo::GameObject> goalZone_;  // the stop whose trigger zone the car parks in
    lumo::Ref<lumo::BoxCollider> goalBox_;  // and that zone
    bool hasGoal_ = false;
    std::vector<lumo::Vec2> route_;
    std::vector<int> routeNodes_;     // per waypoint: its crossing, or -1
    // The route search's candidates, kept for their room (reserved up front, as route_ and
    // routeNodes_): planning again allocates nothing.
    std::vector<lumo::Vec2> planRoute_, planBest_;
    std::vector<int> planNodes_, planBestNodes_;
    lumo::Ref<traffic::TrafficSystem> traffic_;
    long trafficSearchAt_ = 0;
    size_t routeIndex_ = 0;
    int stopIndex_ = 0;          // index in the stop sequence being driven to
    int reachedOnOwn_ = 0;       // stops counted reached without a hand-over
    float parkedFor_ = 0;        // level seconds standing in the goal's zone
    float stuckFor_ = 0;
    float reverseFor_ = 0;
    float sinceProgress_ = 0;    // level seconds since the level last moved on
    float nearestToGoal_ = 1e9f;
    lumo::Vec2 carPos_{};
    lumo::Vec2 carDir_{0, 1};
    float carSpeed_ = 0;
    float lastLevelTime_ = 0;
    int lastSignature_ = -1;
    float timeLeftAtEnd_ = 0;
    int coinsAtEnd_ = 0;
    float allReachedFor_ = 0;
    float menuFor_ = 0;
    bool goalIsStop_ = false;
    bool handOversSeen_ = false;
    bool reverseSteerRight_ = false;
    lumo::Vec2 lastStuckAt_{1e9f, 1e9f};  // where it last backed out from
    int stuckRepeats_ = 0;                // times in a row it was stuck there, against nothing seen
    int lastIndex_ = -1;
    int stopCount_ = 0;
    int levelNo_ = -1;
    float timeLeft_ = 0;
    const char* doing_ = nullptr;     // what the bot is doing, for Where()
    Watched watched_[kWatches];
    Lumo_Gameplay* gp_ = nullptr;     // this frame's level controller
    mutable lumo::Ref<lumo::GameObject> seen_;  // what the last ray cast ahead hit
    lumo::Ref<lumo::GameObject> waitedFor_;       // the last person crossing it waited for
    bool waitingInLine_ = false;
    bool crossSlowly_ = false;
    float crossSlowlyAt_ = 0;         // metres to the line of the red crossed slowly
    mutable lumo::Vec3 seenAt_{};     // where the last ray cast ahead hit
    int aheadCar_ = -1;               // the traffic car TrafficAhead found
    int blocker_ = -1;                // the traffic car the car backed away from
    float yieldedFor_ = 0;            // seconds standing before a left turn
    float giveWayFor_ = 0;            // seconds still waiting for it to go
    float avoidFor_ = 0;              // metres still to drive a lane to the left
    std::vector<std::pair<const char*, float>> spent_;  // reserved up front: no allocation per frame        // the next light is red, but nothing crosses
};

}  // namespace playtest
