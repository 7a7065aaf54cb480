/*
 * Checks the order in which the engine calls objects over their life and over a frame. Spy
 * components write each callback into a shared log, and the tests step frames by hand and compare
 * the joined log with the expected sequence. New components wake at once, or when a surrounding
 * build ends, and start before their first update. Destroying an object and switching scenes wait
 * for the end of the frame. Because setup calls are logged too, many tests clear the log just
 * before the step they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

using test::CallLog;

// Logs its callbacks as tag.Method, so several spies can share one log and still be told apart.
// The two hooks let a test act from inside a callback, which is where creating and destroying
// objects is most delicate.
struct Spy : Component {
    CallLog* log = nullptr;
    std::string tag;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
    bool logFixed = false;    // fixed steps depend on frame length; most tests leave them out
    bool logUpdates = true;
    explicit Spy(CallLog* l, std::string t = "s") : log(l), tag(std::move(t)) {}
    void Awake() override { log->Add(tag + ".Awake"); }
    void OnEnable() override { log->Add(tag + ".OnEnable"); }
    void Start() override { log->Add(tag + ".Start"); }
    void FixedUpdate() override { if (logFixed) log->Add(tag + ".FixedUpdate"); }
    void Update() override {
        if (logUpdates) log->Add(tag + ".Update");
        // The hook is copied and cleared before it is called, so it runs once and may set a new
        // hook for a later frame.
        if (onUpdate) { auto f = onUpdate; onUpdate = nullptr; f(); }
    }
    void LateUpdate() override { if (logUpdates) log->Add(tag + ".LateUpdate"); }
    void OnDisable() override { log->Add(tag + ".OnDisable"); }
    void OnDestroy() override {
        log->Add(tag + ".OnDestroy");
        // Cleared first as well, so a hook that destroys more objects cannot set itself off again.
        if (onDestroy) { auto f = onDestroy; onDestroy = nullptr; f(); }
    }
};

// Phases outlive Engine::Reset, so a test empties those it filled.
struct Phases {
    // The phases to empty at the end. One that was set twice is listed twice, which does no harm.
    std::vector<Phase> filled;
    void Set(Phase p, std::function<void()> fn) {
        Engine::SetPhase(p, std::move(fn));
        filled.push_back(p);
    }
    // The functions capture the test's own objects, so they have to be gone before those objects
    // are.
    ~Phases() {
        for (Phase p : filled) Engine::SetPhase(p, nullptr);
    }
};

// Removes its callback when it goes out of scope. The callbacks used here write to the fixture's
// log and must not be called after the test.
struct SceneLoadedGuard {
    int id;
    explicit SceneLoadedGuard(std::function<void(Scene*)> fn) : id(SceneManager::AddSceneLoaded(std::move(fn))) {}
    ~SceneLoadedGuard() { SceneManager::RemoveSceneLoaded(id); }
};

// Runs to the wait as soon as it is started, so the log line comes from the next frame's routine
// pass.
Routine LogNextFrame(CallLog* log) {
    co_await NextFrame{};
    log->Add("routine");
}

class LifecycleTest : public test::EngineTest {
protected:
    CallLog log;  // outlives the objects: TearDown destroys them
};

TEST_F(LifecycleTest, CreatedAndEnabledAtInstantiationStartedBeforeFirstUpdate) {

    auto* go = GameObject::Create("a");
    go->AddComponent<Spy>(&log);
    // Awake and OnEnable come from inside AddComponent, before any frame is stepped.
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable");
    Frames(1);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable,s.Start,s.Update,s.LateUpdate");
}

// A phase that refills itself or empties another while it runs finishes its own call; the
// new contents take effect where Step next reaches them. A throwing phase is one error
// line naming it, and the frame goes on.
TEST_F(LifecycleTest, PhasesChangedWhileTheyRunTakeEffectWhenNextReachedAndAThrowIsOneLine) {
    Phases phases;
    phases.Set(Phase::Audio, [this] {
        std::string keep(64, 'x');  // the running phase's own state is still there
        // The new function replaces the one that is running. It has its first turn in the next
        // frame, as this frame's audio phase has already been reached.
        Engine::SetPhase(Phase::Audio, [this] { log.Add("new audio"); });
        // The focus ring comes after audio in the frame, so emptying it here already takes effect
        // in this one and "ring" never reaches the log.
        Engine::SetPhase(Phase::FocusRing, nullptr);
        // Adding to the log reads the captured this after SetPhase has replaced the function, so
        // the engine must keep the running function alive until it returns.
        log.Add(keep.substr(0, 1));
    });
    phases.Set(Phase::FocusRing, [this] { log.Add("ring"); });
    phases.Set(Phase::Render, [] { throw std::runtime_error("no context"); });
    LogCapture errors;
    Frames(1);
    EXPECT_EQ(log.Joined(), "x");
    // The line carries the phase's name and the exception's text.
    EXPECT_EQ(errors.Count("Render: no context"), 1);
    Frames(1);
    EXPECT_EQ(log.Joined(), "x,new audio");
}

TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInOrder) {
    Phases phases;
    // Filled out of order: the frame runs them in its own.
    for (auto [phase, name] : {std::pair{Phase::Render, "render"}, {Phase::FocusRing, "ring"}, {Phase::Audio, "audio"},
                               {Phase::Animation, "animation"}, {Phase::Physics, "physics"},
                               {Phase::Navigation, "navigation"}, {Phase::UiEvents, "ui"}, {Phase::Focus, "focus"},
                               {Phase::Input, "input"}})
        phases.Set(phase, [this, name = std::string(name)] { log.Add(name); });
    SceneManager::Register("FrameOrderNext", -1, [this] { log.Add("build"); });
    SceneLoadedGuard loaded([this](Scene* s) { log.Add("loaded " + s->Name()); });

    auto* a = GameObject::Create("a")->AddComponent<Spy>(&log, "a");
    a->logFixed = true;
    a->RegisterMessage("ping", [this](const std::string&) { log.Add("message"); });
    // The two objects kept across the load log no teardown, so the end of the expected line shows
    // only gone and inScene.
    SceneManager::DontDestroyOnLoad(a->gameObject());
    auto* gone = GameObject::Create("gone")->AddComponent<Spy>(&log, "gone");
    auto* inScene = GameObject::Create("inScene")->AddComponent<Spy>(&log, "inScene");
    // These two are here for their teardown, and their updates would only clutter the line.
    gone->logUpdates = inScene->logUpdates = false;
    Frames(1);  // 1/60 s: no fixed step yet

    auto* fresh = GameObject::Create("fresh")->AddComponent<Spy>(&log, "fresh");
    SceneManager::DontDestroyOnLoad(fresh->gameObject());
    fresh->logFixed = true;  // not started at the fixed step: it has none this frame
    // A posted message waits in a queue and is delivered at the start of the next frame, ahead of
    // input.
    Engine::PostMessage("a", "ping", "");
    a->StartRoutine(LogNextFrame(&log));
    a->Invoke([this] { log.Add("invoke"); }, 0);
    float v = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1, 1).OnUpdate([this] { log.Add("tween"); });
    GameObject::Destroy(gone->gameObject());
    SceneManager::LoadScene("FrameOrderNext");
    // Drops the wake-up lines from the setup, so that the log holds the one frame below.
    log.Clear();
    // 1/60 s is already saved up, and with 0.02 s more that makes about 0.0367 s. One fixed step
    // and no second one follow from this only if the step is longer than about 0.0183 s.
    Engine::Step(0.02);  // with the 1/60 s left over: exactly one fixed step

    // The object destroyed by hand goes before those of the old scene, and the new scene is built
    // only after both. The fresh object starts after physics, so it has updates but no fixed step
    // in this frame.
    EXPECT_EQ(log.Joined(),
              "message,input,focus,ui,navigation,a.FixedUpdate,physics,fresh.Start,a.Update,fresh.Update,routine,"
              "invoke,a.LateUpdate,fresh.LateUpdate,tween,animation,audio,ring,render,gone.OnDisable,gone.OnDestroy,"
              "inScene.OnDisable,inScene.OnDestroy,build,loaded FrameOrderNext");
}

TEST_F(LifecycleTest, PrefabComponentsWakeAfterTheWholeBuild) {

    Assets::RegisterPrefab("Test/Two", [&](Transform* parent) {
        auto* root = GameObject::Create("root", parent);
        root->AddComponent<Spy>(&log, "root");
        auto* child = GameObject::Create("child", root->transform());
        log.Add("built child");
        child->AddComponent<Spy>(&log, "child");
        return root;
    });
    Assets::Instantiate("Test/Two");
    // The root's component was added before the child existed, yet it wakes after "built child".
    // Waking is held back until the prefab function has returned, then goes from parent to child.
    EXPECT_EQ(log.Joined(), "built child,root.Awake,root.OnEnable,child.Awake,child.OnEnable");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {

    auto* a = GameObject::Create("a")->AddComponent<Spy>(&log, "a");
    Frames(1);
    log.Clear();
    a->onUpdate = [&] { GameObject::Create("b")->AddComponent<Spy>(&log, "b"); };
    Frames(1);
    // The new object wakes at once in the middle of the update pass, but gets neither Update nor
    // LateUpdate in this frame.
    EXPECT_EQ(log.Joined(), "a.Update,b.Awake,b.OnEnable,a.LateUpdate");
    log.Clear();
    Frames(1);
    // Starts come before the whole update pass, so b starts ahead of a's update although it was
    // created later.
    EXPECT_EQ(log.Joined(), "b.Start,a.Update,b.Update,a.LateUpdate,b.LateUpdate");
}

// Components that leave some sweep methods empty: the others still come every frame, in
// creation order, also after the object was switched off and on again.
struct OnlyFixed : Component {
    // Overrides nothing but FixedUpdate, so the engine may leave it out of the other passes.
    CallLog* log;
    explicit OnlyFixed(CallLog* l) : log(l) {}
    void FixedUpdate() override { log->Add("f.FixedUpdate"); }
};
struct OnlyLate : Component {
    CallLog* log;
    explicit OnlyLate(CallLog* l) : log(l) {}
    void LateUpdate() override { log->Add("l.LateUpdate"); }
};

TEST_F(LifecycleTest, EmptySweepMethodsLeaveTheOthersInOrder) {
    GameObject::Create("l")->AddComponent<OnlyLate>(&log);
    auto* f = GameObject::Create("f");
    f->AddComponent<OnlyFixed>(&log);
    Spy* s = GameObject::Create("s")->AddComponent<Spy>(&log, "s");
    s->logFixed = true;
    // A component that overrides nothing must not disturb the passes either.
    GameObject::Create("plain")->AddComponent<Component>();
    // The first step gets the starts over with. Steps of exactly the fixed length then give one
    // fixed step per frame.
    Engine::Step(Time::FixedDeltaTime());
    log.Clear();
    for (int i = 0; i < 2; ++i) Engine::Step(Time::FixedDeltaTime());
    const std::string frame = "f.FixedUpdate,s.FixedUpdate,s.Update,l.LateUpdate,s.LateUpdate";
    EXPECT_EQ(log.Joined(), frame + "," + frame);
    f->SetActive(false);
    // Switching off and on must not move f to the end of the list: it still comes before s, which
    // was created later.
    f->SetActive(true);
    log.Clear();
    Engine::Step(Time::FixedDeltaTime());
    EXPECT_EQ(log.Joined(), frame);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {

    auto* go = GameObject::Create("a");
    go->SetActive(false);
    // A component added to an inactive object does not wake, and frames pass it by until the
    // object is switched on.
    go->AddComponent<Spy>(&log);
    Frames(1);
    EXPECT_EQ(log.Joined(), "");
    go->SetActive(true);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable");
    go->SetActive(false);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable,s.OnDisable");
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmpty) {

    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    // The spy sits on the child, so the log shows that destroying the parent takes its children
    // along.
    child->AddComponent<Spy>(&log, "c");
    Ref<GameObject> ref(child);
    Frames(1);
    log.Clear();
    GameObject::Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    EXPECT_EQ(log.Joined(), "");
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    // The destroyed child still has its full last frame, and is disabled before it is destroyed.
    EXPECT_EQ(log.Joined(), "c.Update,c.LateUpdate,c.OnDisable,c.OnDestroy");
}

TEST_F(LifecycleTest, DisabledBeforeStartStartsWhenEnabledAgain) {
    auto* s = GameObject::Create("a")->AddComponent<Spy>(&log);
    s->logUpdates = false;
    // Switched off before a frame has run, so Start is still owed.
    s->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable,s.OnDisable");
    log.Clear();
    s->SetEnabled(true);
    Frames(2);
    // Enabling again does not repeat Awake, and the Start that was held back now comes, once over
    // the two frames.
    EXPECT_EQ(log.Joined(), "s.OnEnable,s.Start");
}

TEST_F(LifecycleTest, TeardownCallbacksThatDestroyOrCreateMoreAreSafe) {
    // x's first component destroys its sibling and creates an object while x dies; y's
    // component, destroyed alone, takes its own object down with it.
    auto* x = GameObject::Create("x");
    auto* first = x->AddComponent<Spy>(&log, "first");
    auto* sibling = x->AddComponent<Spy>(&log, "sibling");
    // The sibling is already dying with x when this asks for it again, so its OnDestroy could come
    // twice if the engine did not keep track.
    first->onDestroy = [sibling] {
        GameObject::Destroy(sibling);
        GameObject::Create("spawned");
    };
    auto* y = GameObject::Create("y");
    auto* lone = y->AddComponent<Spy>(&log, "lone");
    // Destroys the object from inside its own component's teardown, while the engine is busy with
    // the end of the frame. One frame has to be enough for this too, as ry is checked right after
    // it.
    lone->onDestroy = [y] { GameObject::Destroy(y); };
    auto* other = y->AddComponent<Spy>(&log, "other");
    first->logUpdates = sibling->logUpdates = lone->logUpdates = other->logUpdates = false;
    Ref<GameObject> rx(x), ry(y);
    Frames(1);
    log.Clear();

    GameObject::Destroy(x);
    GameObject::Destroy(lone);
    Frames(1);
    EXPECT_FALSE(rx);
    EXPECT_FALSE(ry);
    // Each teardown is counted exactly once, so both a skipped and a repeated call would fail.
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "sibling.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "lone.OnDestroy"), 1);
    EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "other.OnDestroy"), 1);
    EXPECT_NE(GameObject::Find("spawned"), nullptr);  // made by a callback: a new, live object
    Frames(2);  // the update lists hold nothing freed
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* s = go->AddComponent<Spy>(&log, "s");
    auto* keep = go->AddComponent<Spy>(&log, "keep");
    Ref<Spy> ref(s);
    Frames(1);
    log.Clear();
    GameObject::Destroy(s);
    // The lookup leaves the component out at once, though it stays alive until the end of the
    // frame and still gets its updates.
    EXPECT_EQ(go->GetComponents<Spy>().size(), 1u);  // a dying component is not found
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Spy>(), keep);
    EXPECT_EQ(log.Joined(), "s.Update,keep.Update,s.LateUpdate,keep.LateUpdate,s.OnDisable,s.OnDestroy");
}

TEST_F(LifecycleTest, DisablingStopsRoutines) {

    auto* s = GameObject::Create("a")->AddComponent<Spy>(&log);
    int ticks = 0;
    // The counter comes in as a parameter, not a capture: a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object and are lost with it.
    auto body = [](int* t) -> Routine {
        for (;;) { ++*t; co_await NextFrame{}; }
    };
    auto h = s->StartRoutine(body(&ticks));
    EXPECT_EQ(ticks, 1);  // runs to its first wait at once
    Frames(2);
    // One tick from the start and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Enabling the object again does not bring the routine back. It would have to be started anew.
    s->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, 3);
}

TEST_F(LifecycleTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsRun) {
    auto* s = GameObject::Create("a")->AddComponent<Component>();
    bool scaled = false, real = false;
    auto waitScaled = [](bool* f) -> Routine { co_await WaitForSeconds{0.5f}; *f = true; };
    auto waitReal = [](bool* f) -> Routine { co_await WaitForSecondsRealtime{0.5f}; *f = true; };
    Time::SetTimeScale(0);
    s->StartRoutine(waitScaled(&scaled));
    s->StartRoutine(waitReal(&real));
    // One second of real time is twice what the real wait needs, while the scaled wait has not
    // moved at all.
    RunFor(1.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // The scaled wait still has its whole 0.5 s to go, so 0.6 s is enough.
    RunFor(0.6);
    EXPECT_TRUE(scaled);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
    SceneManager::Register("A", 0, [] { GameObject::Create("inA"); });
    SceneManager::Register("B", 1, [] { GameObject::Create("inB"); });
    SceneManager::LoadScene("A");
    Frames(1);
    auto* keep = GameObject::Create("keep");
    SceneManager::DontDestroyOnLoad(keep);
    // Loads by the number given at registration, here 1 for "B".
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");  // applied at the end of the frame
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
}

TEST_F(LifecycleTest, AsyncSceneLoadSwitchesInALaterFrameThenCallsBack) {
    SceneManager::Register("AsyncA", -1, [this] {
        GameObject::Create("old")->AddComponent<Spy>(&log, "old")->logUpdates = false;
    });
    SceneManager::Register("AsyncB", -1, [this] {
        log.Add("build");
        GameObject::Create("new")->AddComponent<Spy>(&log, "new")->logUpdates = false;
    });
    SceneManager::LoadScene("AsyncA");
    Frames(1);
    auto* keep = GameObject::Create("keep")->AddComponent<Spy>(&log, "keep");
    keep->logUpdates = false;
    SceneManager::DontDestroyOnLoad(keep->gameObject());
    // Registered after AsyncA has loaded, so only the second load is logged.
    SceneLoadedGuard loaded([this](Scene* s) { log.Add("loaded " + s->Name()); });
    std::shared_ptr<SceneLoadOperation> op;
    // The request is made in the middle of a frame, to show that the switch does not come at the
    // end of that same frame.
    keep->onUpdate = [&] { op = SceneManager::LoadSceneAsync("AsyncB"); };
    Frames(1);
    log.Clear();
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    EXPECT_LT(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "AsyncA");

    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "AsyncB");
    // The old scene is taken down before the new one is built, the new objects wake after the
    // whole build, and the callback finds them awake.
    EXPECT_EQ(log.Joined(), "old.OnDisable,old.OnDestroy,build,new.Awake,new.OnEnable,loaded AsyncB");
    log.Clear();
    Frames(1);
    EXPECT_EQ(log.Joined(), "new.Start");  // the survivor started long ago
}

TEST_F(LifecycleTest, SceneLoadAlsoRemovesWhatItsTeardownCreated) {
    SceneManager::Register("LeakA", -1, [this] {
        auto* s = GameObject::Create("old")->AddComponent<Spy>(&log, "old");
        // Creates an object in the old scene while that scene is being emptied, so one pass over
        // its objects would leave this one behind.
        s->onDestroy = [] { GameObject::Create("madeWhileUnloading"); };
    });
    SceneManager::Register("LeakB", -1, [] { GameObject::Create("inB"); });
    SceneManager::LoadScene("LeakA");
    Frames(1);
    SceneManager::LoadScene("LeakB");
    Frames(1);
    EXPECT_EQ(GameObject::Find("madeWhileUnloading"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    // The count also catches leftovers under any other name: only inB may remain.
    EXPECT_EQ(SceneManager::ActiveScene()->RootObjects().size(), 1u);
}

TEST_F(LifecycleTest, MessagesByName) {
    LogCapture cap;
    auto* c = GameObject::Create("Receiver")->AddComponent<Component>();
    std::string got;
    c->RegisterMessage("callMsg", [&](const std::string& a) { got = a; });
    Engine::PostMessage("Receiver", "callMsg", "ok");
    // Posting does not deliver. The message waits for the next frame.
    EXPECT_EQ(got, "");
    Frames(1);
    EXPECT_EQ(got, "ok");
    // SendMessage looks for its receiver at once and reports the result, once with no such object
    // and once with no such message. Each failure adds one log line, which makes the two counted
    // below.
    EXPECT_FALSE(Engine::SendMessage("Nobody", "callMsg", "x"));
    EXPECT_FALSE(Engine::SendMessage("Receiver", "nothing", "x"));
    EXPECT_EQ(cap.Lines().size(), 2u);
}

}  // namespace
}  // namespace lumo
