#pragma once
// Frame time. Scaled time follows the global time scale (0 pauses the game: no physics
// steps, scaled waits stand still); unscaled and real time always run. All of it is fed
// by the frame loop, so headless runs are deterministic.
namespace lumo {

class Time {
public:
    static float DeltaTime();           // scaled seconds of this frame
    static float UnscaledDeltaTime();   // real seconds of this frame
    static double TimeSinceStart();     // scaled seconds since start
    static double UnscaledTime();       // real seconds since start
    static double RealtimeSinceStartup() { return UnscaledTime(); }
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float FixedDeltaTime();          // the physics step, 1/50 s
    static void SetFixedDeltaTime(float dt);
    static long FrameCount();

    // Frame loop only.
    static void BeginFrame(double realDelta);
    static void ResetAll();
};

}  // namespace lumo
