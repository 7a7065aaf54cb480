#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

using test::CallLog;

struct Spy : Component {
    CallLog* log = nullptr;
    std::string tag;
    std::function<void()> onUpdate;
    explicit Spy(CallLog* l, std::string t = "s") : log(l), tag(std::move(t)) {}
    void Awake() override { log->Add(tag + ".Awake"); }
    void OnEnable() override { log->Add(tag + ".OnEnable"); }
    void Start() override { log->Add(tag + ".Start"); }
    void Update() override {
        log->Add(tag + ".Update");
        if (onUpdate) { auto f = onUpdate; onUpdate = nullptr; f(); }
    }
    void LateUpdate() override { log->Add(tag + ".LateUpdate"); }
    void OnDisable() override { log->Add(tag + ".OnDisable"); }
    void OnDestroy() override { log->Add(tag + ".OnDestroy"); }
};

class LifecycleTest : public test::EngineTest {
protected:
    CallLog log;  // outlives the objects: TearDown destroys them
};

TEST_F(LifecycleTest, CreatedAndEnabledAtInstantiationStartedBeforeFirstUpdate) {

    auto* go = GameObject::Create("a");
    go->AddComponent<Spy>(&log);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable");
    Frames(1);
    EXPECT_EQ(log.Joined(), "s.Awake,s.OnEnable,s.Start,s.Update,s.LateUpdate");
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
    EXPECT_EQ(log.Joined(), "built child,root.Awake,root.OnEnable,child.Awake,child.OnEnable");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {

    auto* a = GameObject::Create("a")->AddComponent<Spy>(&log, "a");
    Frames(1);
    log.Clear();
    a->onUpdate = [&] { GameObject::Create("b")->AddComponent<Spy>(&log, "b"); };
    Frames(1);
    EXPECT_EQ(log.Joined(), "a.Update,b.Awake,b.OnEnable,a.LateUpdate");
    log.Clear();
    Frames(1);
    EXPECT_EQ(log.Joined(), "b.Start,a.Update,b.Update,a.LateUpdate,b.LateUpdate");
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {

    auto* go = GameObject::Create("a");
    go->SetActive(false);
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
    EXPECT_EQ(log.Joined(), "c.Update,c.LateUpdate,c.OnDisable,c.OnDestroy");
}

TEST_F(LifecycleTest, DisablingStopsRoutines) {

    auto* s = GameObject::Create("a")->AddComponent<Spy>(&log);
    int ticks = 0;
    auto body = [](int* t) -> Routine {
        for (;;) { ++*t; co_await NextFrame{}; }
    };
    auto h = s->StartRoutine(body(&ticks));
    EXPECT_EQ(ticks, 1);  // runs to its first wait at once
    Frames(2);
    EXPECT_EQ(ticks, 3);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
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
    RunFor(1.0);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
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
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");  // applied at the end of the frame
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
}

TEST_F(LifecycleTest, MessagesByName) {
    LogCapture cap;
    auto* c = GameObject::Create("Receiver")->AddComponent<Component>();
    std::string got;
    c->RegisterMessage("callMsg", [&](const std::string& a) { got = a; });
    Engine::PostMessage("Receiver", "callMsg", "ok");
    EXPECT_EQ(got, "");
    Frames(1);
    EXPECT_EQ(got, "ok");
    EXPECT_FALSE(Engine::SendMessage("Nobody", "callMsg", "x"));
    EXPECT_FALSE(Engine::SendMessage("Receiver", "nothing", "x"));
    EXPECT_EQ(cap.Lines().size(), 2u);
}

}  // namespace
}  // namespace lumo
