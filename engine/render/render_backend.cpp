/*
 * Ties render components and the chosen back end to the engine's frame phases. The animation phase
 * steps animators and then particle systems; the render phase hands the frame to the back end and
 * counts it. Setting a back end also installs the hooks, so drawing does not depend on a render
 * component having woken first.
 */
#include "engine/render/render_backend.h"

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/time/game_time.h"

namespace lumo {
namespace detail {
void ResetRenderSettings();
}

namespace {
RenderBackend* g_backend = nullptr;
long g_rendered = 0;
}  // namespace

void SetRenderBackend(RenderBackend* b) {
    detail::EnsureRenderHooks();
    g_backend = b;
}
RenderBackend* GetRenderBackend() { return g_backend; }
long RenderedFrameCount() { return g_rendered; }
const RenderStats& LastRenderStats() { return detail::MutableRenderStats(); }

namespace detail {
RenderStats& MutableRenderStats() {
    static RenderStats stats;
    return stats;
}
void EnsureRenderHooks() {
    // Never cleared, so the phases and the reset hook are registered once per process however many
    // components wake.
    static bool done = false;
    if (done) return;
    done = true;
    Engine::SetPhase(Phase::Animation, [] {
        // Scaled time: a paused game freezes particles and animations.
        float dt = Time::DeltaTime();
        // Indexed, with the size read again each turn, so a component added during Evaluate cannot
        // invalidate the loop.
        for (size_t i = 0; i < Animator::All().size(); ++i) {
            Animator* a = Animator::All()[i];
            if (a->IsActiveAndEnabled()) a->Evaluate(dt);
        }
        for (size_t i = 0; i < ParticleSystem::All().size(); ++i) {
            ParticleSystem* p = ParticleSystem::All()[i];
            if (p->IsActiveAndEnabled()) p->Simulate(dt);
        }
    });
    Engine::SetPhase(Phase::Render, [] {
        if (!g_backend) return;
        Engine::BeginDraw();
        g_backend->RenderFrame();
        Engine::EndDraw();
        ++g_rendered;
    });
    Engine::AddResetHook([] { ResetRenderSettings(); });
}
}  // namespace detail

}  // namespace lumo
