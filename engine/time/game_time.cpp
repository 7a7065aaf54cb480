/*
 * Holds one process-wide record of frame time that BeginFrame advances and the getters read. The
 * unscaled clock takes the whole real delta, the scaled clock takes it capped and multiplied by
 * the time scale.
 */
#include "engine/time/game_time.h"

#include <algorithm>

namespace lumo {
namespace {
// Largest scaled frame time, so a stall does not turn into a huge jump of the game.
constexpr double kMaxScaledDelta = 1.0 / 3.0;
struct TimeState {
    float delta = 0, unscaledDelta = 0, scale = 1, fixed = 0.02f;
    double time = 0, unscaled = 0;
    long frames = 0;
} g;
}  // namespace

float Time::DeltaTime() { return g.delta; }
float Time::UnscaledDeltaTime() { return g.unscaledDelta; }
double Time::TimeSinceStart() { return g.time; }
double Time::UnscaledTime() { return g.unscaled; }
float Time::TimeScale() { return g.scale; }
void Time::SetTimeScale(float s) { g.scale = std::max(0.0f, s); }
float Time::FixedDeltaTime() { return g.fixed; }
void Time::SetFixedDeltaTime(float dt) { if (dt > 0) g.fixed = dt; }
long Time::FrameCount() { return g.frames; }

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    g.unscaledDelta = float(realDelta);
    g.unscaled += realDelta;
    // The cap comes before the scale: a 2 s stall at scale 0.5 moves scaled time by 1/6 s.
    double scaled = std::min(realDelta, kMaxScaledDelta) * g.scale;
    g.delta = float(scaled);
    g.time += scaled;
    ++g.frames;
}

// Puts the time scale and the fixed step back to their defaults too.
void Time::ResetAll() { g = TimeState{}; }

}  // namespace lumo
