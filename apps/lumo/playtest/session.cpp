/*
 * Runs one engine frame together with the playtest tools: a bot, an input recorder, state hashes
 * and an account. The functions here switch the tools on and off in one shared state. StepFrame
 * reads that state anew each frame, so a change takes effect at the next step.
 */
#include "apps/lumo/playtest/session.h"

#include <cstdio>

#include "apps/lumo/playtest/account.h"
#include "apps/lumo/playtest/autoplay.h"
#include "engine/core/core.h"

namespace playtest {

namespace {

struct SessionState {
    Recorder recorder;
    int hashEvery = 0;
    std::unique_ptr<Autoplay> bot;
    int verdict = -1;
    StateSnapshot snap;
    std::unique_ptr<LevelAccount> account;
};

// Never deleted, so ~Recorder does not run at exit; StopRecording closes the file.
SessionState& S() {
    static SessionState* s = new SessionState();
    return *s;
}

}  // namespace

void NoteInput(const std::string& line) { S().recorder.NoteInput(line); }

bool StartRecording(const std::string& path, const RunStart& start, std::string& why) {
    return S().recorder.Open(path, start, why);
}

void StopRecording() { S().recorder.Close(); }

void SetHashEvery(int n) { S().hashEvery = n > 0 ? n : 0; }
int HashEvery() { return S().hashEvery; }

void StartAutoplay(int level) {
    S().bot = std::make_unique<Autoplay>(level);
    S().verdict = -1;
    lumo::Log::Info("autoplay: on");
}

// The verdict outlives the bot, until the next StartAutoplay resets it to -1.
void StopAutoplay() {
    if (!S().bot) return;
    S().bot->LiftFingers();
    S().bot.reset();
    lumo::Log::Info("autoplay: off");
}

bool AutoplayOn() { return S().bot != nullptr; }
Autoplay* Bot() { return S().bot.get(); }
int AutoplayVerdict() { return S().verdict; }

void StartAccount() { S().account = std::make_unique<LevelAccount>(stdout); }

void StepFrame(double dt) {
    SessionState& s = S();
    if (s.bot && s.verdict < 0) {
        s.bot->BeforeFrame();
        // The first finished result fixes the verdict; the bot then stays but no longer acts.
        if (s.bot->GetResult() != Autoplay::Result::Playing) {
            s.verdict = s.bot->GetResult() == Autoplay::Result::Won ? 0 : 1;
            s.bot->LiftFingers();
        }
    }
    // After the bot, so its inputs belong to this frame.
    s.recorder.BeforeFrame(dt);
    lumo::Engine::Step(dt);
    s.recorder.AfterFrame();
    if (s.account) s.account->AfterFrame();
    long frame = lumo::Engine::FrameCount();
    bool print = s.hashEvery > 0 && frame % s.hashEvery == 0;
    // With hashEvery 30, frame 60 prints and checks; with 0, checks fall back to
    // kDefaultCheckEvery and nothing prints.
    bool check = s.recorder.IsOpen() && frame % (s.hashEvery > 0 ? s.hashEvery : kDefaultCheckEvery) == 0;
    if (print || check) {
        s.snap.Take();
        if (print) std::printf("hash %ld %s\n", frame, s.snap.HashText().c_str());
        if (check) s.recorder.Check(frame, s.snap);
    }
}

}  // namespace playtest
