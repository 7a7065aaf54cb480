/*
 * Runs a particle system on simulated time and checks how many particles live, where they are and
 * how they look. Emission starts by Play, by waking with playOnAwake set, or directly through
 * Emit. Stop ends emission but leaves living particles to age out, while deactivating the object
 * removes them at once.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "engine/time/time.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

class ParticleSystemTest : public test::EngineTest {
protected:
    // The build scope ends when the function returns, so playOnAwake already has its value when
    // the component wakes.
    ParticleSystem* Make(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Dust");
        BuildScope scope;  // fields set before OnEnable, as a scene builder does
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 60;
        ps->startLifetime = 1.0f;
        ps->startSpeed = {1.0f, 3.0f};
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopLetsParticlesDieOut) {
    ParticleSystem* ps = Make();
    Frames(10);
    EXPECT_EQ(ps->ParticleCount(), 0);  // not playing on awake
    ps->Play();
    RunFor(0.5);
    // 60 per second for half a second gives 30; one more or less depends on where the frames fall.
    EXPECT_NEAR(ps->ParticleCount(), 30, 1);
    ps->Play();  // already playing: nothing restarts
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    int before = ps->ParticleCount();
    Frames(3);
    EXPECT_LE(ps->ParticleCount(), before);
    // Longer than the lifetime of 1 second, so even the particle emitted just before Stop is gone.
    RunFor(1.05);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    // Each run resets the engine and seeds again; without both, the second run would go on from
    // the random numbers and objects of the first.
    auto run = [this] {
        Engine::Reset();
        Random::Seed(42);
        ParticleSystem* ps = Make(true);
        ps->shape = ParticleSystem::Shape::Sphere;
        Frames(20);
        std::vector<Vec3> out;
        for (auto& p : ps->Particles()) out.push_back(p.position);
        return out;
    };
    auto a = run(), b = run();
    // Two empty lists would be equal too, so the comparison below needs this check.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleSystemTest, GravityConeAndColourOverLife) {
    ParticleSystem* ps = Make();
    ps->transform()->SetEulerAngles({-90, 0, 0});  // cone points up
    // With no angle and no radius the cone shrinks to a single line, which makes the velocity
    // exact.
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->startSpeed = 5.0f;
    ps->gravityModifier = 1;
    ps->startLifetime = 10.0f;
    ps->colorOverLifetime = Gradient::Blend(Color::White(), Color(1, 1, 1, 0));
    ps->endSizeMultiplier = 3;
    ps->Emit(1);
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, 5.0f, 1e-4f);
    // Half a second of a 10 second life is an age of 0.05. Alpha fades from 1 to 0.95, size grows
    // to 1 + 0.05 x (3 - 1) = 1.1, and vertical speed falls to 5 - 4.905 = 0.095.
    ps->Simulate(0.5f);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, 5.0f - 9.81f * 0.5f, 1e-3f);
    EXPECT_GT(ps->WorldPosition(p).y, 0.0f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.95f, 1e-4f);
    EXPECT_NEAR(ps->SizeOf(p), 1.1f, 1e-4f);
}

TEST_F(ParticleSystemTest, PausedGameFreezesParticlesAndDisablingClears) {
    ParticleSystem* ps = Make();
    ps->Play();
    Frames(10);
    int n = ps->ParticleCount();
    Vec3 first = ps->Particles()[0].position;
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(ps->ParticleCount(), n);
    EXPECT_EQ(ps->Particles()[0].position, first);
    Time::SetTimeScale(1);
    ps->gameObject()->SetActive(false);
    // Checked without running a frame: deactivating clears the particles immediately.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, OneShotBurstWithoutLoopEndsOnItsOwn) {
    ParticleSystem* ps = Make();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 12}, {0.1f, 5}};
    ps->maxParticles = 15;
    ps->Play();
    // The burst at time 0 is emitted inside Play, before any frame has run.
    EXPECT_EQ(ps->ParticleCount(), 12);
    RunFor(0.15);
    // 12 + 5 would be 17; the second burst is cut to the 3 places left.
    EXPECT_EQ(ps->ParticleCount(), 15);  // capped
    EXPECT_TRUE(ps->IsPlaying());
    // The last particles are born at 0.1 s and live 1 s, so all are gone well before 1.35 s.
    RunFor(1.2);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->IsStopped());
}

}  // namespace
}  // namespace lumo
