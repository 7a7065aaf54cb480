// The resource registry: loaders by path, shared results, background loads.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

struct Clip { std::string name; };

// The registry outlives a test, so its loader keeps no pointer into the fixture.
int loads = 0;

class AssetsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::UnloadAll();
        loads = 0;
        Assets::RegisterLoader<Clip>("Sounds/Button", [] {
            ++loads;
            return std::make_shared<Clip>(Clip{"Button"});
        });
    }
};

TEST_F(AssetsTest, LoadsOnceAndSharesMissingPathsLogAndGiveNothing) {
    LogCapture cap;
    auto a = Assets::Load<Clip>("Sounds/Button");
    auto b = Assets::Load<Clip>("Sounds/Button");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Assets::Load<Clip>("Sounds/Nope"), nullptr);
    EXPECT_EQ(Assets::Load<int>("Sounds/Button"), nullptr);  // another kind under that path
    EXPECT_EQ(Assets::Instantiate("UI/Nope"), nullptr);
    EXPECT_EQ(cap.Count("Resource not found"), 3);
}

TEST_F(AssetsTest, BackgroundLoadCompletesInALaterFrame) {
    auto req = Assets::LoadAsync<Clip>("Sounds/Button");
    auto missing = Assets::LoadAsync<Clip>("Sounds/Nope");
    EXPECT_FALSE(req->isDone);
    EXPECT_EQ(loads, 0);
    Frames(1);
    EXPECT_TRUE(req->isDone);
    EXPECT_EQ(req->Get<Clip>()->name, "Button");
    EXPECT_TRUE(missing->isDone);
    EXPECT_EQ(missing->asset, nullptr);

    // Requested during a frame: still a later frame.
    std::shared_ptr<AssetRequest> inFrame;
    GameObject::Create("a")->AddComponent<Component>()->Invoke([&] { inFrame = Assets::LoadAsync<Clip>("Sounds/Button"); }, 0);
    Frames(1);
    ASSERT_TRUE(inFrame);
    EXPECT_FALSE(inFrame->isDone);
    Frames(1);
    EXPECT_TRUE(inFrame->isDone);
}

TEST_F(AssetsTest, EngineResetDropsPendingLoads) {
    auto req = Assets::LoadAsync<Clip>("Sounds/Button");
    Engine::Reset();
    Frames(2);
    EXPECT_FALSE(req->isDone);
    EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace lumo
