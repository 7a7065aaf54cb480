#include "apps/lumo/playtest/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "apps/lumo/playtest/session.h"
#include "content/city/city_builder.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/vehicle.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/levels/game_panel.h"
#include "game/levels/level_run.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_service_stops.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/levels/traffic/pedestrians.h"
#include "game/levels/traffic/traffic_system.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/ui_manager.h"

namespace playtest {

using lumo::Vec2;
using lumo::Vec3;

namespace {

// Finger ids of the bot's thumbs: far from the mouse's 0 and the harness's 9.
constexpr int kFingerBase = 40;
constexpr int kTapFinger = 47;
constexpr int kTapCooldownFrames = 30;  // a panel that pops in gets time before the next try
constexpr int kMinFingerFrames = 2;      // a lift is seen a frame late; a new press waits for it

constexpr float kCruise = 15;            // m/s on the straight
constexpr float kBrakeDecel = 3.5f;      // m/s^2 the speed plan allows
constexpr float kParkRadius = 1.6f;      // metres from the goal's middle to stand
constexpr float kNoHandOverSeconds = 12; // longer than any gauge and passenger walk
constexpr float kNoProgressSeconds = 150;
constexpr float kMenuSettleSeconds = 1.5f;
constexpr float kSideStep = 3.5f;        // metres left to pass something standing in the lane
constexpr float kSideStepLength = 18;    // metres driven while passing it
constexpr float kNose = 2.4f;            // metres from the car's middle to its front bumper
constexpr float kCrossOnRed = 5;         // m/s through a red crossing that no one else uses
constexpr int kWaterLayer = 4;          // the harbour's trigger
constexpr float kBayApproach = 18;       // metres before a wash bay's middle where the drive in starts

bool Trace() {
    static const bool on = std::getenv("LUMO_AUTOPLAY_TRACE") != nullptr;
    return on;
}

float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
Vec2 Unit(Vec2 v) {
    float l = std::hypot(v.x, v.y);
    return l > 1e-6f ? Vec2{v.x / l, v.y / l} : Vec2{0, 1};
}
// Signed angle from a to b in degrees, positive to the right (x east, y north).
float AngleRight(Vec2 a, Vec2 b) {
    float cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
    return std::atan2(-cross, dot) * 57.2957795f;
}

bool Active(lumo::GameObject* o) { return o && o->ActiveInHierarchy(); }

std::string Fmt(const char* f, double a, const char* b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}
std::string Fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

}  // namespace

Autoplay::Autoplay(int level) : level_(level) {
    phase_ = level >= 0 ? Phase::Menu : Phase::Wait;
    spent_.reserve(24);
    // Routes over the city run to a few dozen waypoints.
    for (auto* v : {&route_, &planRoute_, &planBest_}) v->reserve(256);
    for (auto* v : {&routeNodes_, &planNodes_, &planBestNodes_}) v->reserve(256);
}

std::string Autoplay::TimeSpent() const {
    std::string s;
    for (auto& [what, seconds] : spent_) {
        if (seconds < 0.5f) continue;
        s += (s.empty() ? "" : ", ") + std::string(what) + Fmt(" %.0f s%s", seconds, "");
    }
    return s;
}

void Autoplay::Finish(Result r, const std::string& text) {
    if (result_ != Result::Playing) return;
    result_ = r;
    verdict_ = text;
    lumo::Log::Info("autoplay: " + text);
    LiftFingers();
}

void Autoplay::LiftFingers() {
    for (int f = 0; f < kFingers; ++f)
        if (fingerDown_[f]) {
            lumo::Input::TouchUp(kFingerBase + f);
            fingerDown_[f] = false;
        }
    if (tapUpIn_ > 0) {
        lumo::Input::TouchUp(kTapFinger);
        tapUpIn_ = -1;
    }
}

void Autoplay::Hold(Finger f, bool down, GamePanel& hud) {
    if (fingerDown_[f] == down || fingerChanged_[f] < kMinFingerFrames) return;
    int id = kFingerBase + f;
    if (down) {
        lumo::Ref<TouchButton> button;
        switch (f) {
            case kLeft: button = hud.leftBtn; break;
            case kRight: button = hud.rightBtn; break;
            case kGas: button = hud.accelBtn; break;
            case kBrake: button = hud.barkeBtn; break;
            default: button = hud.handBarkeBtn; break;
        }
        TouchButton* b = button.Get();
        lumo::RectTransform* rect = b ? lumo::GetRect(b->gameObject()) : nullptr;
        if (!rect || !b->gameObject()->ActiveInHierarchy()) return;
        lumo::Input::TouchDown(id, rect->ScreenRect().Center());
    } else {
        lumo::Input::TouchUp(id);
    }
    fingerDown_[f] = down;
    fingerChanged_[f] = 0;
}

// The objects the bot watches, found by path and kept while they live; a missing one is
// looked for again a third of a second later, not every frame.
lumo::GameObject* Autoplay::Obj(Watch w) {
    static const char* const kPaths[kWatches] = {"MainPanel", "MsgPanel", "tutorialDialogueBox", "objectiveDialogue",
                                                 "WinPanel", "LostPanel", "GamePanel", "GamePlay"};
    // Panels come and go with the panel manager, which knows them by name.
    static const std::string kPanels[kWatches] = {"MainPanel", "MsgPanel", "", "", "WinPanel", "LostPanel", "GamePanel", ""};
    if (!kPanels[w].empty()) {
        BasePanel* panel = UIManager::Instance().Find(kPanels[w]);
        return panel ? panel->gameObject() : nullptr;
    }
    Watched& slot = watched_[w];
    if (lumo::GameObject* o = slot.ref.Get()) return o;
    if (frames_ < slot.retryAt) return nullptr;
    slot.retryAt = frames_ + 30;
    slot.ref = lumo::GameObject::FindPath(kPaths[w], true);
    return slot.ref.Get();
}

void Autoplay::Tap(const std::string& path) {
    if (tapCooldown_ > 0 || tapUpIn_ > 0) return;
    Tap(lumo::GameObject::FindPath(path, true));
}

void Autoplay::Tap(lumo::GameObject* button) {
    if (tapCooldown_ > 0 || tapUpIn_ > 0 || !Active(button)) return;
    lumo::RectTransform* rect = lumo::GetRect(button);
    if (!rect) return;
    lumo::Input::TouchDown(kTapFinger, rect->ScreenRect().Center());
    tapUpIn_ = 2;
    tapCooldown_ = kTapCooldownFrames;
}

// The menu: once it has settled, the level run starts the bot's level (a line of the
// recording, so a replay starts it the same way).
bool Autoplay::StartLevel() {
    const std::string scene = lumo::SceneManager::ActiveSceneName();
    // The car-service game's own menus: its play button, then the level's slide, both with
    // the bot's finger (that level must be unlocked there, as the first one always is).
    if (scene == "Lumo_MainMenu" || scene == "Lumo_LevelSelection") {
        menuFor_ += lumo::Time::UnscaledDeltaTime();
        if (menuFor_ < kMenuSettleSeconds) return false;
        if (scene == "Lumo_MainMenu") {
            Tap("LevelSelection");
            return false;
        }
        lumo::GameObject* slide = lumo::GameObject::FindPath("levelSlidesButtons" + std::to_string(level_), true);
        if (!Active(slide)) {
            Finish(Result::Failed, "level " + std::to_string(level_) + " has no slide in the level selection");
            return false;
        }
        if (tapCooldown_ > 0 || tapUpIn_ > 0) return false;
        Tap(slide);  // a touch: recorded as one, so a replay starts the level the same way
        phase_ = Phase::Wait;
        return true;
    }
    if (scene != "MenuScene" || !Active(Obj(kMainPanel))) {
        menuFor_ = 0;
        return false;
    }
    menuFor_ += lumo::Time::UnscaledDeltaTime();
    if (menuFor_ < kMenuSettleSeconds) return false;
    NoteInput("start-level " + std::to_string(level_));
    if (!LevelRun::Start(level_)) {
        Finish(Result::Failed, "level " + std::to_string(level_) + " did not start from the menu (no brawn?)");
        return false;
    }
    phase_ = Phase::Wait;
    return true;
}

// Dialogs that stand between the bot and the road; true while one is up.
bool Autoplay::HandleDialogs() {
    if (Active(Obj(kMsgPanel))) {
        Tap("MsgPanel/okBtm");
        return true;
    }
    if (Active(Obj(kTutorial))) {
        Tap("tutorialDialogueBox/SkipTutrial");
        return true;
    }
    if (Active(Obj(kObjective))) {
        Tap("objectiveDialogue/okButtonClicked");
        return true;
    }
    // A wash station's bill: pay (the control bound to the paid wash).
    // A wash station's bill: pay (the control bound to the paid wash). A bill stops time,
    // so the stations are only looked at while it stands still.
    if (lumo::Time::TimeScale() == 0 && gp_) {
        for (size_t i = 0; i < gp_->allServiceStations.size(); ++i) {
            std::string at = "ServiceStation" + std::to_string(i) + "/billConfirmationPanel";
            if (!Active(lumo::GameObject::FindPath(at, true))) continue;
            Tap(at + "/CarServiceAnimation");
            doing_ = "paying at the wash";
            return true;
        }
    }
    return false;
}

void Autoplay::BeforeFrame() {
    ++frames_;
    if (result_ != Result::Playing) return;
    // Level seconds by what the bot was doing (the last frame's scaled time).
    if (doing_ && lumo::Time::DeltaTime() > 0) {
        size_t i = 0;
        while (i < spent_.size() && spent_[i].first != doing_) ++i;
        if (i == spent_.size() && spent_.size() < spent_.capacity()) spent_.push_back({doing_, 0.0f});
        if (i < spent_.size()) spent_[i].second += lumo::Time::DeltaTime();
    }
    for (int f = 0; f < kFingers; ++f) ++fingerChanged_[f];
    if (tapUpIn_ > 0 && --tapUpIn_ == 0) {
        lumo::Input::TouchUp(kTapFinger);
        tapUpIn_ = -1;
    }
    if (tapCooldown_ > 0) --tapCooldown_;

    if (phase_ == Phase::Menu) {
        doing_ = "waiting for the menu";
        StartLevel();
        return;
    }
    // The shell's level, or the car-service game's own (handed over with `autoplay on`).
    if (const std::string scene = lumo::SceneManager::ActiveSceneName(); scene != "GameScene" && scene != "Lumo_Gamepaly") {
        doing_ = "waiting for the level to load";
        LiftFingers();
        return;
    }
    lumo::GameObject* gpObj = Obj(kGamePlay);
    Lumo_Gameplay* gp = gpObj ? gpObj->GetComponent<Lumo_Gameplay>() : nullptr;
    gp_ = gp;
    if (!gp) return;
    levelNo_ = gp->currentLevel;
    timeLeft_ = gp->currentLevelTime;
    if (Active(Obj(kWinPanel))) {
        timeLeftAtEnd_ = gp->currentLevelTime;
        coinsAtEnd_ = BrawnManager::Instance().Coins();
        Finish(Result::Won, "level " + std::to_string(gp->currentLevel) + " complete, " +
                                Fmt("%.1f s left, %.0f coins", gp->currentLevelTime, coinsAtEnd_));
        return;
    }
    if (Active(Obj(kLostPanel))) {
        Finish(Result::Failed, "the level failed: " + Where());
        return;
    }
    if (HandleDialogs()) {
        if (!doing_ || phase_ == Phase::Drive) doing_ = "accepting a dialog";
        for (int f = 0; f < kFingers; ++f)
            if (fingerDown_[f]) {
                lumo::Input::TouchUp(kFingerBase + f);
                fingerDown_[f] = false;
                fingerChanged_[f] = 0;
            }
        return;
    }
    lumo::GameObject* hudObj = Obj(kGamePanel);
    GamePanel* hud = Active(hudObj) ? hudObj->GetComponent<GamePanel>() : nullptr;
    if (!hud) {
        doing_ = "waiting for the driving controls";
        return;
    }
    Drive(*gp, *hud);
}

namespace {
// The first trigger box of o and its descendants, depth-first, inactive ones included; a
// walk of its own, as a list of every box would be made each time the goal changes.
lumo::BoxCollider* FirstTriggerBox(lumo::GameObject* o) {
    for (auto& c : o->Components())
        if (auto* box = dynamic_cast<lumo::BoxCollider*>(c.get()); box && !c->IsDestroying() && box->IsTrigger())
            return box;
    for (lumo::Transform* child : o->transform()->Children())
        if (lumo::BoxCollider* box = FirstTriggerBox(child->gameObject())) return box;
    return nullptr;
}
}  // namespace

bool Autoplay::FindGoal(Lumo_Gameplay& gp, Vec2& goal, std::string& name) {
    goalIsStop_ = false;
    hasApproach_ = false;
    if (lumo::Prefs::GetInt("isDirtyTexture", 1) == 0 && !gp.allServiceStations.empty()) {
        if (lumo::GameObject* station = gp.allServiceStations.front().Get()) {
            // A drive-through bay: in at its entrance along its heading, to its middle.
            lumo::Transform* t = station->transform();
            goal = Flat(t->Position());
            approach_ = Flat(t->TransformPoint({0, 0, -kBayApproach}));
            goalForward_ = Unit(Flat(t->Forward()));
            hasApproach_ = true;
            name.assign("wash station ").append(station->name());
            goalZone_ = nullptr;
            goalBox_ = nullptr;
            return true;
        }
    }
    // The level's own stops, or the passenger mode's while it is on.
    lumo::GameObject* level = gp.PlayedLevelObject();
    auto* seq = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr;
    if (!seq || seq->SequenceViseStops.empty()) return false;
    int count = int(seq->SequenceViseStops.size());
    // A stop that handed over moves the index on (a wash only sets it back to 0).
    if (seq->currentIndex != lastIndex_) {
        if (lastIndex_ >= 0 && seq->currentIndex > lastIndex_) handOversSeen_ = true;
        lastIndex_ = seq->currentIndex;
    }
    // The sequence shows the stop being played and hides the rest; where it shows them all
    // (stops that do not hand over), the bot's own count of reached stops leads.
    int shown = -1, shownCount = 0;
    for (int i = 0; i < count; ++i)
        if (Active(seq->SequenceViseStops[size_t(i)].Get())) shown = i, ++shownCount;
    int index = std::max(shownCount == 1 ? shown : seq->currentIndex, reachedOnOwn_);
    stopCount_ = count;
    if (index >= count) return false;
    lumo::GameObject* stop = seq->SequenceViseStops[size_t(index)].Get();
    if (!stop) return false;
    // A tyre stop is its pad, then, once the tyres are changed, its parking lot.
    if (auto* tyres = stop->GetComponentInChildren<Lumo_TiresChanger>(true)) {
        lumo::GameObject* lot = tyres->nextObject.Get();
        stop = tyres->isParkingFill && lot ? lot : tyres->gameObject();
    }
    stopIndex_ = index;
    goalIsStop_ = true;
    if (goalZone_.Get() != stop) {
        goalZone_ = stop;
        goalBox_ = FirstTriggerBox(stop);
    }
    goal = Flat(stop->transform()->Position());
    goalForward_ = Unit(Flat(stop->transform()->Forward()));
    // Built in place every frame: the string keeps its capacity, so this allocates nothing.
    name.assign("stop ").append(std::to_string(index)).append(" (").append(stop->name()).append(")");
    return true;
}

float Autoplay::ClearAhead(lumo::GameObject* car, float speed) const {
    lumo::Transform* t = car->transform();
    Vec3 f = t->Forward();
    f.y = 0;
    float range = 6 + std::max(0.0f, speed) * 1.6f;
    float nearest = range;
    // Three rays straight ahead across the car's width: angled ones would find the lamps
    // and trees beside the road.
    Vec3 side = t->Right();
    side.y = 0;
    for (float off : {-0.8f, 0.0f, 0.8f}) {
        Vec3 dir = f;
        Vec3 origin = t->Position() + f * 2.8f + side * off + Vec3{0, 0.7f, 0};
        lumo::RaycastHit hit;
        if (!lumo::Physics::Raycast(origin, dir, &hit, range, lumo::LayerMask::kDefaultRaycastLayers,
                                    lumo::QueryTriggerInteraction::Ignore))
            continue;
        lumo::Transform* ht = hit.transform();
        bool own = false;
        for (lumo::Transform* p = ht; p; p = p->Parent())
            if (p == t) own = true;
        if (!own && hit.distance < nearest) {
            nearest = hit.distance;
            seenAt_ = hit.point;
            seen_ = ht ? ht->gameObject() : nullptr;
        }
    }
    return nearest;
}

// Whether the car's middle stands inside the goal's trigger zone, margin metres in from
// its edges (the stop counts the car from its first touch; standing well inside keeps it).
bool Autoplay::InZone(lumo::GameObject* car, float margin) const {
    lumo::BoxCollider* box = goalBox_.Get();
    if (!box) return false;
    Vec3 local = box->transform()->InverseTransformPoint(car->transform()->Position()) - box->Center();
    Vec3 half = box->Size() * 0.5f;
    return std::fabs(local.x) < half.x - margin && std::fabs(local.z) < half.z - margin - 0.6f;
}

// Whether the rays' last hit is a traffic car still driving its lane (it moves on by
// itself), as opposed to a crashed one or anything else standing in the way.
bool Autoplay::SeenDrivingCar() { return SeenTrafficCar() >= 0; }

bool Autoplay::SeenWalker() {
    lumo::GameObject* o = seen_.Get();
    return o && o->name().compare(0, 10, "WalkerBody") == 0;
}

int Autoplay::SeenTrafficCar() {
    lumo::GameObject* o = seen_.Get();
    traffic::TrafficSystem* t = Traffic();
    if (!o || !t) return -1;
    for (lumo::Transform* p = o->transform(); p; p = p->Parent()) {
        const std::string& n = p->gameObject()->name();
        if (n.compare(0, 10, "TrafficCar") != 0) continue;
        int index = std::atoi(n.c_str() + 10);
        return index >= 0 && index < int(t->Sim().Cars().size()) && !t->IsCrashed(index) ? index : -1;
    }
    return -1;
}

// Whether traffic car `index` stands still with this car on the way ahead of it, where its
// driver waits for it to move.
bool Autoplay::WaitedForBy(int index, Vec2 p) {
    traffic::TrafficSystem* t = Traffic();
    if (!t || index < 0 || index >= int(t->Sim().Cars().size())) return false;
    const traffic::TrafficCar& c = t->Sim().Cars()[size_t(index)];
    Vec2 rel{p.x - c.pos.x, p.y - c.pos.y};
    float ahead = rel.x * c.dir.x + rel.y * c.dir.y;
    float side = std::fabs(rel.x * c.dir.y - rel.y * c.dir.x);
    return c.speed < 0.5f && ahead > 0 && ahead < 32 && side < 3.0f;
}

traffic::TrafficSystem* Autoplay::Traffic() {
    if (!traffic_ && frames_ >= trafficSearchAt_) {
        trafficSearchAt_ = frames_ + 60;
        if (lumo::GameObject* obj = lumo::GameObject::FindPath("City/Traffic", true))
            traffic_ = obj->GetComponent<traffic::TrafficSystem>();
    }
    return traffic_.Get();
}

// Metres to the nearest traffic car in the corridor ahead (its rear), or far.
float Autoplay::TrafficAhead(Vec2 p, Vec2 f, float speed) {
    traffic::TrafficSystem* t = Traffic();
    float range = 8 + std::max(0.0f, speed) * 2.0f, nearest = 1e9f;
    aheadCar_ = -1;
    if (!t) return nearest;
    for (const traffic::TrafficCar& c : t->Sim().Cars()) {
        Vec2 rel{c.pos.x - p.x, c.pos.y - p.y};
        float along = rel.x * f.x + rel.y * f.y;
        float side = std::fabs(rel.x * f.y - rel.y * f.x);
        if (along <= 0 || along > range || side > 2.4f) continue;
        int index = int(&c - t->Sim().Cars().data());
        // One coming the other way in its own lane is no obstacle.
        if (c.dir.x * f.x + c.dir.y * f.y < -0.5f && side > 1.2f) continue;
        // One standing across the way with this car in front of its bonnet waits for it:
        // the rays tell whether it is really in the way.
        if (c.speed < 0.3f && std::fabs(c.dir.x * f.x + c.dir.y * f.y) < 0.6f) {
            float mine = -(rel.x * c.dir.x + rel.y * c.dir.y);
            float across = std::fabs(rel.x * c.dir.y - rel.y * c.dir.x);
            if (mine > 0 && across < 3) continue;
        }
        if (along - 2.2f < nearest) nearest = along - 2.2f, aheadCar_ = index;
    }
    return nearest;
}

// Metres to the stop line of the next crossing on the route whose light is not green for
// the car's approach, or far; a car already at or past the line goes on.
float Autoplay::RedLightAhead(Vec2 p, float speed) {
    traffic::TrafficSystem* t = Traffic();
    if (!t) return 1e9f;
    float along = 0;
    Vec2 at = p;
    for (size_t i = routeIndex_ + 1; i < route_.size() && along < 60; ++i) {
        along += Dist(at, route_[i]);
        at = route_[i];
        int node = i < routeNodes_.size() ? routeNodes_[i] : -1;
        if (node < 0 || node >= graph_->NodeCount()) continue;
        const traffic::TrafficLight* light = t->Sim().LightAt(node);
        if (!light) continue;
        Vec2 in = Unit({route_[i].x - route_[i - 1].x, route_[i].y - route_[i - 1].y});
        int group = std::fabs(in.y) >= std::fabs(in.x) ? 0 : 1;
        // To the bumper: the car stops with its nose short of the line, off the crosswalk.
        float line = along - graph_->CrossingHalfWidth(node) - graph_->CrossingMargin() - kNose;
        traffic::Signal s = light->StateOf(group);
        if (s == traffic::Signal::Green) return 1e9f;
        // Amber with no room to stop: carry on through.
        if (s == traffic::Signal::Amber && line < speed * speed / (2 * kBrakeDecel) + 1) return 1e9f;
        if (line < -1.0f) return 1e9f;  // in the crossing already
        // A red with the crossing clear of cross traffic is crossed slowly; with cars
        // crossing or coming up to it on the other road, the car stops at the line.
        Vec2 c = graph_->NodePos(node);
        bool cross = false;
        for (const traffic::TrafficCar& car : t->Sim().Cars()) {
            Vec2 rel{car.pos.x - c.x, car.pos.y - c.y};
            float d = std::hypot(rel.x, rel.y);
            if (d > 22) continue;
            bool sideways = std::fabs(car.dir.x * in.x + car.dir.y * in.y) < 0.5f;
            bool coming = rel.x * car.dir.x + rel.y * car.dir.y < 4;  // towards the middle or in it
            if (sideways && coming && car.speed > 0.5f) cross = true;
            if (d < graph_->CrossingHalfWidth(node) + 1) cross = true;  // anything standing in it
        }
        // People on its crosswalks have their green: the car waits at the line for them.
        if (const traffic::Pedestrians* people = t->People())
            for (int w = 0; w < people->Count() && !cross; ++w)
                cross = people->StateOf(w) == traffic::Pedestrians::State::Crossing && Dist(people->PositionOf(w), c) < 22;
        if (!cross) {
            crossSlowly_ = true;
            crossSlowlyAt_ = std::max(0.0f, line);
            return 1e9f;
        }
        return std::max(0.0f, line);
    }
    return 1e9f;
}

// Metres to the line of the next crossing on the route where it turns left across the
// oncoming lane while a car comes the other way, or far: a left turn waits for a gap.
float Autoplay::OncomingBeforeLeftTurn(Vec2 p) {
    traffic::TrafficSystem* t = Traffic();
    if (!t) return 1e9f;
    float along = 0;
    Vec2 at = p;
    for (size_t i = routeIndex_ + 1; i + 1 < route_.size() && along < 40; ++i) {
        along += Dist(at, route_[i]);
        at = route_[i];
        int node = i < routeNodes_.size() ? routeNodes_[i] : -1;
        if (node < 0 || node >= graph_->NodeCount()) continue;
        Vec2 in = Unit({route_[i].x - route_[i - 1].x, route_[i].y - route_[i - 1].y});
        Vec2 out = Unit({route_[i + 1].x - route_[i].x, route_[i + 1].y - route_[i].y});
        float line = along - graph_->CrossingHalfWidth(node) - graph_->CrossingMargin();
        if (line < -1.0f) return 1e9f;  // in the crossing already: clear it
        if (AngleRight(in, out) > -45) return 1e9f;  // straight on or right: nothing to wait for
        if (yieldedFor_ > 10) return 1e9f;            // long enough: the rays watch the rest
        Vec2 c = graph_->NodePos(node);
        for (const traffic::TrafficCar& car : t->Sim().Cars()) {
            if (car.dir.x * in.x + car.dir.y * in.y > -0.7f) continue;  // not coming the other way
            Vec2 rel{car.pos.x - c.x, car.pos.y - c.y};
            float ahead = rel.x * in.x + rel.y * in.y;  // beyond the crossing, coming to it
            float side = std::fabs(rel.x * in.y - rel.y * in.x);
            if (ahead < -graph_->CrossingHalfWidth(node) || ahead > 35 || side > 6) continue;
            if (car.speed < 1.0f) continue;  // standing: waiting for something itself
            return std::max(0.0f, line);
        }
        return 1e9f;
    }
    return 1e9f;
}

// One frame at the wheel, step by step: the car and the roads, the goal, standing in its
// zone, backing out, letting a car go first, then following the route: steering, the speed
// plan and the pedals, and backing out when stuck.
void Autoplay::Drive(Lumo_Gameplay& gp, GamePanel& hud) {
    float dt = lumo::Time::DeltaTime();
    if (gp.currentLevel < 0 || gp.currentLevel >= int(gp.CurrentLevelVehicle.size())) return;
    lumo::GameObject* car = gp.CurrentLevelVehicle[size_t(gp.currentLevel)].Get();
    auto* vehicle = car ? car->GetComponent<lumo::Vehicle>() : nullptr;
    if (!vehicle || !FindRoads()) return;
    carPos_ = Flat(car->transform()->Position());
    carDir_ = Unit(Flat(car->transform()->Forward()));
    carSpeed_ = vehicle->ForwardSpeed();

    if (!TrackGoal(gp, hud, dt)) return;
    if (ParkInZone(car, hud, dt)) return;
    if (phase_ == Phase::Park) phase_ = Phase::Drive;
    if (!handOversSeen_ && parkedFor_ > 0 && Dist(carPos_, goal_) > kParkRadius + 1.5f) parkedFor_ = 0;
    Hold(kHand, false, hud);

    if (sinceProgress_ > kNoProgressSeconds) {
        Finish(Result::Failed, "no way to the goal: " + Where());
        return;
    }
    if (BackOut(car, hud, dt)) return;
    if (GiveWay(hud, dt)) return;
    phase_ = Phase::Drive;
    doing_ = "driving to it";

    FollowRoute();
    float err = Steer(*vehicle, AimPoint(dt), hud);
    Sight sight = LookAhead(car, err, dt);
    float want = SpeedFor(sight, err);
    GoRound(sight);
    if (Trace() && std::floor(gp.currentLevelTime * 2) != std::floor((gp.currentLevelTime + dt) * 2)) TraceFrame(gp, sight, want, err);
    bool gas = carSpeed_ < want - 0.3f;
    bool brake = carSpeed_ > want + 1.0f && carSpeed_ > 0.5f;
    Hold(kBrake, brake, hud);
    Hold(kGas, gas && !brake, hud);
    BackOutWhenStuck(gp, sight, want, err, dt);
}

bool Autoplay::FindRoads() {
    traffic::TrafficSystem* t = Traffic();
    graph_ = t && !t->Sim().Graph().Empty() ? &t->Sim().Graph() : nullptr;
    return graph_ != nullptr;
}

// The goal of this frame (the stop being played, or the wash while the car is dirty) and
// the progress towards it; false when there is none to drive to.
bool Autoplay::TrackGoal(Lumo_Gameplay& gp, GamePanel& hud, float dt) {
    Vec2 goal;
    std::string& name = scratchName_;
    if (!FindGoal(gp, goal, name)) {
        if (stopCount_ > 0 && reachedOnOwn_ >= stopCount_) {
            // Every stop reached and none handed over: the level as this build has it.
            doing_ = "waiting for the level to complete after its last stop";
            Hold(kGas, false, hud);
            Hold(kHand, true, hud);
            allReachedFor_ += dt;
            if (allReachedFor_ > 3) {
                timeLeftAtEnd_ = gp.currentLevelTime;
                coinsAtEnd_ = BrawnManager::Instance().Coins();
                Finish(Result::Won, "level " + std::to_string(gp.currentLevel) + ": every stop reached (" +
                                        std::to_string(stopCount_) + "), " +
                                        Fmt("%.1f s left, %.0f coins", gp.currentLevelTime, coinsAtEnd_) +
                                        "; the stops do not hand over on this build, so no level-complete panel");
            }
        } else {
            doing_ = "looking for the level's stops";
        }
        return false;
    }
    if (!hasGoal_ || name != goalName_ || Dist(goal, goal_) > 1.5f) {
        // The bot's lines are put together only when someone reads the log.
        if (hasGoal_ && name != goalName_ && lumo::Log::Listening()) lumo::Log::Info("autoplay: heading for " + name);
        goal_ = goal;
        goalName_ = name;
        hasGoal_ = true;
        route_.clear();
        parkedFor_ = 0;
        sinceProgress_ = 0;
        nearestToGoal_ = 1e9f;
    }
    float toGoal = Dist(carPos_, goal_);
    if (toGoal < nearestToGoal_ - 2) {
        nearestToGoal_ = toGoal;
        sinceProgress_ = 0;
    }
    // Waiting at a light or behind traffic is no lack of progress.
    if (!waitingInLine_) sinceProgress_ += dt;
    return true;
}

// Parked in the zone: stand on the handbrake until the stop hands over. True while there.
bool Autoplay::ParkInZone(lumo::GameObject* car, GamePanel& hud, float dt) {
    float toGoal = Dist(carPos_, goal_);
    if (!(toGoal < kParkRadius || InZone(car, phase_ == Phase::Park ? 0.0f : 0.4f) ||
          (phase_ == Phase::Park && toGoal < kParkRadius + 1.5f)))
        return false;
    phase_ = Phase::Park;
    Hold(kGas, false, hud);
    Hold(kLeft, false, hud);
    Hold(kRight, false, hud);
    bool moving = std::fabs(carSpeed_) > 0.4f;
    Hold(kBrake, moving && carSpeed_ > 0, hud);  // at a standstill the brake would reverse
    Hold(kHand, true, hud);
    doing_ = "parked in its zone";
    if (!moving) parkedFor_ += dt;
    sinceProgress_ = 0;
    if (goalIsStop_ && !handOversSeen_ && parkedFor_ > kNoHandOverSeconds) {
        lumo::Log::Info("autoplay: " + goalName_ + " reached; it does not hand over on this build");
        reachedOnOwn_ = stopIndex_ + 1;
        parkedFor_ = 0;
    }
    return true;
}

// Backing out: reverse with the wheels turned away, then plan again. True while backing.
bool Autoplay::BackOut(lumo::GameObject* car, GamePanel& hud, float dt) {
    if (phase_ != Phase::Reverse) return false;
    doing_ = "backing out";
    reverseFor_ += dt;
    Hold(kGas, false, hud);
    Hold(kBrake, true, hud);
    bool right = reverseSteerRight_;
    Hold(right ? kLeft : kRight, false, hud);
    Hold(right ? kRight : kLeft, true, hud);
    // Never back into the harbour, nor into what stands behind.
    Vec3 back = car->transform()->Position() - car->transform()->Forward() * 4.0f + Vec3{0, 0.7f, 0};
    bool water = lumo::Physics::CheckSphere(back, 1.5f, 1u << kWaterLayer, lumo::QueryTriggerInteraction::Collide);
    // Backing away from a traffic car that waits for this one: until out of its way.
    bool blocked = false;
    if (traffic::TrafficSystem* t = Traffic(); t && blocker_ >= 0 && blocker_ < int(t->Sim().Cars().size())) {
        const traffic::TrafficCar& c = t->Sim().Cars()[size_t(blocker_)];
        blocked = reverseFor_ < 6 && c.speed < 2 && Dist(carPos_, c.pos) < 12;
    }
    if ((reverseFor_ > 1.6f && !blocked) || water) {
        phase_ = Phase::Drive;
        route_.clear();
        stuckFor_ = 0;
        giveWayFor_ = blocker_ >= 0 ? 6.0f : 0.0f;
        Hold(kBrake, false, hud);
    }
    return true;
}

// Out of the way of the traffic car it backed away from: let it go first. True while
// waiting for it.
bool Autoplay::GiveWay(GamePanel& hud, float dt) {
    if (giveWayFor_ <= 0) return false;
    giveWayFor_ -= dt;
    traffic::TrafficSystem* t = Traffic();
    bool gone = !t || blocker_ < 0 || blocker_ >= int(t->Sim().Cars().size()) || t->Sim().Cars()[size_t(blocker_)].speed > 2 ||
                Dist(carPos_, t->Sim().Cars()[size_t(blocker_)].pos) > 15;
    if (!gone) {
        doing_ = "letting a car go first";
        Hold(kGas, false, hud);
        Hold(kBrake, std::fabs(carSpeed_) > 0.3f && carSpeed_ > 0, hud);
        return true;
    }
    giveWayFor_ = 0;
    return false;
}

// The waypoint being driven to moves on as the car passes them; the route is planned again
// when it is missing or the car has left it.
void Autoplay::FollowRoute() {
    Vec2 p = carPos_;
    if (!route_.empty()) {
        while (routeIndex_ + 1 < route_.size()) {
            Vec2 a = route_[routeIndex_], b = route_[routeIndex_ + 1];
            Vec2 ab{b.x - a.x, b.y - a.y};
            float len2 = ab.x * ab.x + ab.y * ab.y;
            float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 1;
            if (t < 1 && Dist(p, b) > 3.0f) break;
            ++routeIndex_;
        }
        if (routeIndex_ + 1 < route_.size()) {
            Vec2 a = route_[routeIndex_], b = route_[routeIndex_ + 1];
            Vec2 ab{b.x - a.x, b.y - a.y};
            float len2 = ab.x * ab.x + ab.y * ab.y;
            float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
            if (Dist(p, {a.x + ab.x * t, a.y + ab.y * t}) > 7) route_.clear();
        }
    }
    if (route_.empty()) PlanRoute(p, carDir_);
}

// The point the steering aims at: a little way along the route, farther the faster the car
// goes; while going round what stands in the lane, a lane to the left of it.
Vec2 Autoplay::AimPoint(float dt) {
    Vec2 p = carPos_;
    float look = std::clamp(2.5f + 0.45f * std::fabs(carSpeed_), 3.5f, 10.0f);
    Vec2 carrot = route_.back();
    {
        Vec2 a = route_[routeIndex_];
        Vec2 b = routeIndex_ + 1 < route_.size() ? route_[routeIndex_ + 1] : a;
        Vec2 ab{b.x - a.x, b.y - a.y};
        float len2 = ab.x * ab.x + ab.y * ab.y;
        float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
        Vec2 at{a.x + ab.x * t, a.y + ab.y * t};
        float left = look;
        size_t i = routeIndex_ + 1;
        carrot = at;
        while (i < route_.size()) {
            float seg = Dist(at, route_[i]);
            if (seg >= left) {
                Vec2 d = Unit({route_[i].x - at.x, route_[i].y - at.y});
                carrot = {at.x + d.x * left, at.y + d.y * left};
                break;
            }
            left -= seg;
            at = route_[i];
            carrot = at;
            ++i;
        }
    }
    // Round what stands in the lane (a crashed car, a parked one): aim a lane to the left
    // until it is behind.
    if (avoidFor_ > 0) {
        Vec2 d = Unit({carrot.x - p.x, carrot.y - p.y});
        carrot = {carrot.x - d.y * kSideStep, carrot.y + d.x * kSideStep};
        avoidFor_ -= std::fabs(carSpeed_) * dt;
    }
    return carrot;
}

// The steering buttons towards the point; returns the angle to it, degrees to the right.
// The wheel angle that puts the rear axle on an arc through the point (pure pursuit); the
// buttons turn the wheels towards full lock while held and back to straight when let go,
// at a fixed rate, so a thumb holds an angle by pressing while the wheels are short of it
// and letting go once they are past.
float Autoplay::Steer(const lumo::Vehicle& vehicle, Vec2 carrot, GamePanel& hud) {
    Vec2 p = carPos_, f = carDir_;
    float err = AngleRight(f, Unit({carrot.x - p.x, carrot.y - p.y}));
    float wheelbase = 2.6f;
    if (const auto& wheels = vehicle.Wheels(); wheels.size() >= 2) {
        float lo = 1e9f, hi = -1e9f;
        for (const lumo::WheelSetup& w : wheels) lo = std::min(lo, w.position.z), hi = std::max(hi, w.position.z);
        if (hi - lo > 1) wheelbase = hi - lo;
    }
    Vec2 rear{p.x - f.x * wheelbase * 0.5f, p.y - f.y * wheelbase * 0.5f};
    Vec2 to{carrot.x - rear.x, carrot.y - rear.y};
    float ld = std::max(2.0f, std::hypot(to.x, to.y));
    float alpha = AngleRight(f, Unit(to)) * 0.0174533f;
    float want = std::atan(2 * wheelbase * std::sin(alpha) / ld) * 57.2957795f;
    if (std::fabs(alpha) > 1.5708f) want = alpha > 0 ? 45.0f : -45.0f;  // behind: full lock
    float now = vehicle.SteerAngle();
    bool right = want > 0.4f && now < want - 1.3f;
    bool left = want < -0.4f && now > want + 1.3f;
    Hold(right ? kLeft : kRight, false, hud);
    Hold(left ? kRight : kLeft, false, hud);
    if (right) Hold(kRight, true, hud);
    if (left) Hold(kLeft, true, hud);
    return err;
}

// What stands ahead: traffic cars in the corridor, the rays' nearest hit, the next red
// light or left turn across oncoming cars.
Autoplay::Sight Autoplay::LookAhead(lumo::GameObject* car, float err, float dt) {
    Sight s;
    float v = carSpeed_;
    s.cars = TrafficAhead(carPos_, carDir_, v);
    // Facing well away from the route (turning into it, or knocked round), the rays see the
    // kerbside, not the way: only what is about to be touched counts then.
    s.rays = ClearAhead(car, v);
    if (std::fabs(err) > 35 && s.rays > 1.5f) s.rays = 1e9f;
    s.clear = std::min(s.rays, s.cars);
    crossSlowly_ = false;
    float oncoming = OncomingBeforeLeftTurn(carPos_);
    s.light = std::min(RedLightAhead(carPos_, v), oncoming);
    if (oncoming < 3 && std::fabs(v) < 0.5f) yieldedFor_ += dt;
    else if (oncoming > 1e8f) yieldedFor_ = 0;
    return s;
}

// The speed to drive at: the corners and the stop ahead, a red crossed slowly or stopped
// at, and what stands ahead.
float Autoplay::SpeedFor(const Sight& s, float err) {
    float want = kCruise;
    Vec2 p = carPos_;
    float along = Dist(p, route_[std::min(routeIndex_ + 1, route_.size() - 1)]);
    for (size_t i = routeIndex_ + 1; i < route_.size() && along < 60; ++i) {
        float corner = 0;
        if (i + 1 < route_.size()) {
            Vec2 in = Unit({route_[i].x - route_[i - 1].x, route_[i].y - route_[i - 1].y});
            Vec2 out = Unit({route_[i + 1].x - route_[i].x, route_[i + 1].y - route_[i].y});
            float turn = std::fabs(AngleRight(in, out));
            corner = turn > 100 ? 3.0f : turn > 45 ? 5.5f : turn > 15 ? 8.0f : kCruise;
        }
        want = std::min(want, std::sqrt(corner * corner + 2 * kBrakeDecel * along));
        if (i + 1 < route_.size()) along += Dist(route_[i], route_[i + 1]);
    }
    want = std::min(want, std::sqrt(2 * kBrakeDecel * std::max(0.0f, Dist(p, goal_) - 0.8f)) + 0.6f);
    if (std::fabs(err) > 45) want = std::min(want, 3.5f);
    if (crossSlowly_) want = std::min(want, std::sqrt(kCrossOnRed * kCrossOnRed + 2 * kBrakeDecel * crossSlowlyAt_));
    if (s.light < 1e8f) {
        want = std::min(want, std::sqrt(2 * kBrakeDecel * std::max(0.0f, s.light - 1.0f)));
        if (s.light < 25) doing_ = "waiting at a red light";
    }
    if (s.clear < 4) want = 0;
    else want = std::min(want, std::sqrt(2 * 4.5f * (s.clear - 4)));
    if (s.clear < 6) doing_ = s.cars <= s.clear + 0.01f ? "slowing for a car ahead" : "slowing for what the rays see ahead";
    waitingInLine_ = (s.light < 25 && std::fabs(carSpeed_) < 1) || s.cars < 10;
    return want;
}

// Something the traffic does not drive (rays, not a driving car) close ahead: go round.
// Only bodies are gone round (a crashed car); the city's own kerbs and posts are what the
// route keeps clear of anyway.
void Autoplay::GoRound(Sight& s) {
    // A person crossing walks on by itself as a driving car does: wait, do not go round.
    s.rayOnCar = SeenDrivingCar() || SeenWalker();
    lumo::GameObject* seen = seen_.Get();
    if (s.rays < 8 && std::fabs(carSpeed_) < 0.5f && SeenWalker() && seen != waitedFor_.Get()) {
        waitedFor_ = seen;
        if (lumo::Log::Listening()) lumo::Log::Info("autoplay: waiting for " + seen->name() + " to cross");
    }
    // The body is looked for last: the hierarchy walk is the dearest of these tests.
    if (avoidFor_ <= 0 && s.rays < 9 && s.rays < s.cars - 1 && !s.rayOnCar && s.light > 1e8f && Dist(carPos_, goal_) > 15 && seen &&
        seen->GetComponentInParent<lumo::Rigidbody>()) {
        avoidFor_ = kSideStepLength;
        if (lumo::Log::Listening())
            lumo::Log::Info("autoplay: going round " + std::string(seen_ ? seen_->name() : "something") + " ahead");
    }
    if (s.cars < 10 && s.cars <= s.clear + 0.01f) doing_ = "behind a car";
}

void Autoplay::TraceFrame(Lumo_Gameplay& gp, const Sight& s, float want, float err) {
    Vec2 p = carPos_, f = carDir_;
    std::fprintf(stderr, "trace t=%.1f p=(%.1f,%.1f) f=(%.2f,%.2f) v=%.1f want=%.1f err=%.0f ray=%.1f cars=%.1f light=%.0f ri=%zu/%zu %s %s\n",
                 gp.currentLevelTime, p.x, p.y, f.x, f.y, carSpeed_, want, err, s.rays, s.cars, std::min(s.light, 999.0f), routeIndex_,
                 route_.size(), doing_ ? doing_ : "", seen_ ? seen_->name().c_str() : "");
    if (traffic::TrafficSystem* t = Traffic(); t && t->People())
        for (int w = 0; w < t->People()->Count(); ++w)
            if (t->People()->StateOf(w) != traffic::Pedestrians::State::Walking && Dist(t->People()->PositionOf(w), p) < 12)
                std::fprintf(stderr, "trace   walker %d at (%.1f,%.1f) %s\n", w, t->People()->PositionOf(w).x, t->People()->PositionOf(w).y,
                             t->People()->StateOf(w) == traffic::Pedestrians::State::Waiting ? "waiting" : "crossing");
    if (int i = SeenTrafficCar(); i >= 0 && s.rays < 6) {
        const traffic::TrafficCar& c = Traffic()->Sim().Cars()[size_t(i)];
        std::fprintf(stderr, "trace   car %d at (%.1f,%.1f) dir (%.2f,%.2f) v=%.1f light=%d yield=%d stopped=%.0f waits=%d\n", i, c.pos.x,
                     c.pos.y, c.dir.x, c.dir.y, c.speed, c.heldByLight, c.yielding, c.stoppedFor, WaitedForBy(i, p));
    }
}

// Stuck: wanting to move but standing (against a wall, a car): back out. At a red light
// the car waits, unless what stands right in front is a traffic car that waits for it: the
// two would wait for each other for ever.
void Autoplay::BackOutWhenStuck(Lumo_Gameplay& gp, const Sight& s, float want, float err, float dt) {
    // Within half a metre of the distance it keeps, the speed plan asks for a creep the car
    // never holds: that is standing against it too.
    bool standing = std::fabs(carSpeed_) < 0.3f && (want > 1 || s.clear < 4.5f);
    bool waiting = s.light < 1e8f;
    if (standing && waiting && s.clear < 4) {
        int ahead = s.rayOnCar ? SeenTrafficCar() : s.cars <= s.clear + 0.01f ? aheadCar_ : -1;
        waiting = !(ahead >= 0 && WaitedForBy(ahead, carPos_));
    }
    if (standing && !waiting) stuckFor_ += dt;
    else stuckFor_ = 0;
    // A traffic car in the way moves on by itself (its driver brakes for the player's car
    // too, so after a while one of the two must give way); a wall does not.
    bool forCar = s.clear < 4 && (s.cars <= s.clear + 0.01f || s.rayOnCar);
    // A person crossing in front is waited for as long as a crossing takes; one who stands
    // there longer waits for this car in turn.
    bool forWalker = forCar && s.rayOnCar && SeenWalker();
    if (stuckFor_ > (forWalker ? 14.0f : forCar ? 5.0f : s.clear < 4 ? 1.5f : 2.0f)) {
        phase_ = Phase::Reverse;
        reverseFor_ = 0;
        // Stuck again at the same spot against something the rays do not see (a kerb's
        // corner): back out turned the other way, for another way in.
        stuckRepeats_ = Dist(carPos_, lastStuckAt_) < 3 && s.clear > 4 ? stuckRepeats_ + 1 : 0;
        lastStuckAt_ = carPos_;
        reverseSteerRight_ = (err < 0) != (stuckRepeats_ % 2 == 1);
        blocker_ = forCar ? (s.rayOnCar ? SeenTrafficCar() : aheadCar_) : -1;
        if (lumo::Log::Listening())
            lumo::Log::Info("autoplay: stuck at " + Fmt("(%.1f, %.1f)", carPos_.x, carPos_.y) +
                            Fmt(" with %.1f s left; backing out%s", gp.currentLevelTime, ""));
        stuckFor_ = 0;
    }
}

bool Autoplay::OffRoad(Vec2 p, float margin) const {
    traffic::RoadGraph::RoadPoint at = graph_->Nearest(p);
    return at.distance > at.halfWidth + margin;
}

// A straight drive from `at` along `dir` to the nearest road ahead, with nothing of the
// city's (parked cars, posts, walls) in the way across a car's width: the road's middle
// there and the metres to it.
bool Autoplay::ClearToRoad(Vec2 at, Vec2 dir, Vec2& road, float& metres) const {
    constexpr float kReach = 50;
    float s = 1;
    traffic::RoadGraph::RoadPoint place;
    for (; s <= kReach; s += 1) {
        place = graph_->Nearest({at.x + dir.x * s, at.y + dir.y * s});
        if (place.distance <= place.halfWidth - 0.5f) break;
    }
    if (s > kReach) return false;
    Vec2 side{dir.y, -dir.x};
    float length = std::max(0.5f, s - place.halfWidth + 0.5f);
    for (float off : {-1.2f, 0.0f, 1.2f}) {
        Vec3 origin{at.x + side.x * off, 0.5f, at.y + side.y * off};
        if (lumo::Physics::Raycast(origin, {dir.x, 0, dir.y}, nullptr, length, 1u << content::city::kCityLayer,
                                   lumo::QueryTriggerInteraction::Ignore))
            return false;
    }
    road = place.point;
    metres = s;
    return true;
}

// The route to the goal. A car standing off the roads (a car park, a bay) first drives
// straight out to the nearest road it has a clear way to, the way it faces if it can. A
// goal in a lane is come to along that lane, the way its traffic drives; a goal off the
// roads from the road with a clear straight way in (a bay: along its heading), turning
// off from the near lane if that is not much longer.
void Autoplay::PlanRoute(Vec2 p, Vec2 f) {
    route_.clear();
    routeNodes_.clear();
    routeIndex_ = 0;
    Vec2 from = p, heading = f;
    bool out = false;
    if (OffRoad(p, 4.0f)) {  // beyond the sidewalk: in a car park or a bay
        Vec2 best{};
        float bestCost = 1e9f;
        for (Vec2 d : {f, Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            Vec2 road;
            float metres;
            if (!ClearToRoad(p, d, road, metres)) continue;
            float turn = std::fabs(AngleRight(f, d));
            float cost = metres + turn * 0.2f;
            if (cost < bestCost) bestCost = cost, best = road;
        }
        if (bestCost < 1e8f) {
            out = true;
            from = best;
            heading = {0, 0};  // either way along the road
        }
    }
    auto length = [](const std::vector<Vec2>& r) {
        float l = 0;
        for (size_t i = 1; i < r.size(); ++i) l += Dist(r[i - 1], r[i]);
        return l;
    };
    std::vector<int>& nodes = planNodes_;
    traffic::RoadGraph::RoadPoint there = graph_->Nearest(goal_);
    if (there.distance > there.halfWidth + 0.5f) {
        // Off the roads: the ways in, straight from a road.
        Vec2 ways[4] = {{-goalForward_.x, -goalForward_.y}, {goalForward_.y, -goalForward_.x}, {-goalForward_.y, goalForward_.x}, goalForward_};
        int count = hasApproach_ ? 1 : 4;
        float bestCost = 1e9f;
        std::vector<Vec2>& best = planBest_;
        std::vector<int>& bestNodes = planBestNodes_;
        best.clear();
        bestNodes.clear();
        for (int w = 0; w < count; ++w) {
            Vec2 road;
            float metres;
            if (!ClearToRoad(goal_, ways[w], road, metres)) {
                if (!hasApproach_) continue;
                road = graph_->Nearest(approach_).point;  // a bay is driven into its way
            }
            traffic::RoadGraph::RoadPoint rp = graph_->Nearest(road);
            Vec2 in{-ways[w].x, -ways[w].y};  // from the road towards the goal
            for (float sign : {1.0f, -1.0f}) {
                Vec2 h{rp.dir.x * sign, rp.dir.y * sign};
                Vec2 r{h.y, -h.x};
                bool rightTurn = r.x * in.x + r.y * in.y >= 0;
                float lane = std::max(1.75f, rp.halfWidth - 1.75f);
                Vec2 turnAt{road.x + r.x * lane - h.x * 3, road.y + r.y * lane - h.y * 3};
                std::vector<Vec2>& route = planRoute_;
                graph_->Route(from, heading, turnAt, route, &nodes, h);
                if (route.empty()) continue;
                float cost = length(route) + (rightTurn ? 0 : 15);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = route;
                    bestNodes = nodes;
                    float edge = rp.halfWidth + 1.5f;
                    best.push_back({road.x + in.x * edge, road.y + in.y * edge});
                    bestNodes.push_back(-1);
                }
            }
        }
        route_ = best;
        routeNodes_ = bestNodes;
    } else {
        // In a lane: the way whose right-hand side it is on.
        Vec2 rel{goal_.x - there.point.x, goal_.y - there.point.y};
        Vec2 h = there.dir;
        if (h.y * rel.x - h.x * rel.y < 0) h = {-h.x, -h.y};  // right of h is (h.y, -h.x)
        if (std::hypot(rel.x, rel.y) < 0.5f) h = {0, 0};
        graph_->Route(from, heading, goal_, route_, &routeNodes_, h);
    }
    if (route_.empty()) {
        route_ = {p};
        routeNodes_ = {-1};
    } else if (out) {
        route_.insert(route_.begin(), p);
        routeNodes_.insert(routeNodes_.begin(), -1);
    }
    if (Dist(route_.back(), goal_) > 0.3f) {
        route_.push_back(goal_);
        routeNodes_.push_back(-1);
    }
    if (Trace()) {
        std::fprintf(stderr, "trace route from (%.1f,%.1f) f=(%.2f,%.2f):", p.x, p.y, f.x, f.y);
        for (Vec2 q : route_) std::fprintf(stderr, " (%.1f,%.1f)", q.x, q.y);
        std::fprintf(stderr, "\n");
    }
}

std::string Autoplay::Where() const {
    std::string s = "level " + std::to_string(levelNo_ >= 0 ? levelNo_ : level_);
    s += hasGoal_ ? ", " + goalName_ + Fmt(" at (%.1f, %.1f)", goal_.x, goal_.y) : ", no goal yet";
    s += ", car at " + Fmt("(%.1f, %.1f)", carPos_.x, carPos_.y) + Fmt(" going %.1f m/s, %.1f s left", carSpeed_, timeLeft_);
    s += ", ";
    s += doing_ ? doing_ : "starting";
    if (lumo::GameObject* o = seen_.Get(); o && doing_ && std::string(doing_).find("rays") != std::string::npos)
        s += " (" + o->name() + ")";
    return s;
}

}  // namespace playtest
