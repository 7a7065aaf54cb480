#pragma once
// Recorded runs: everything that enters the game, frame by frame, as a readable text file,
// and its playback.
//
// A run is its start (seed, wall clock, screen, language and channel, the whole store as
// the first frame finds it) and then, per frame, the real frame time and what came in
// before or during it: input feed calls (touches, mouse, keys), inbox messages (the native
// channel layer's replies), wall-clock moves, screen resizes and store values written from
// outside the game (a script's `pref`). Played back on the same build, the same frames
// rebuild the same state; a run recorded with state checks carries the state every N
// frames, so a replay that goes another way names the first frame and object that differ.
//
// File (one item per line; texts are JSON strings):
//   lumo-replay 1                       header, then the start:
//   seed N | clock SECONDS | screen W H | lang en|zh | channel NAME | video ok|fail|never
//   scene NAME | first-start | pref int|float|text "KEY" VALUE
//   frame N DT                          frame N (from 1) of DT real seconds, then its inputs:
//     touch down|move ID X Y | touch up|cancel ID | touch pressure ID P R
//     mouse move X Y | mouse button B down|up | mouse-as-touch on|off | key down|up NAME
//     pad connect ID "NAME" | pad disconnect ID | pad button ID NAME down|up
//     pad axis ID NAME VALUE | release-all | focus on|off
//     message "OBJECT" "METHOD" "ARG" | clock SECONDS | screen W H
//     pref ... | unpref "KEY"
//     start-level N                     a tool started level N from the menu (the level run)
//   check N HASH                        the state after frame N, then what changed since
//     state "KEY" "VALUE" | gone "KEY"  the previous check (everything at the first one)
//   end N                               the run ended after frame N
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/lumo/playtest/state_hash.h"

namespace playtest {

// What a replay must set up before its first frame, as the recording found it.
struct RunStart {
    uint64_t seed = 1;
    double clock = 0;           // naive local seconds (WallClock)
    int width = 1920, height = 1080;
    std::string lang = "en", channel, video = "ok", scene;
    bool firstStart = false;
    std::vector<std::string> prefs;  // "pref ..." lines
};

class Recorder {
public:
    ~Recorder();
    // Starts the file with the start of the run (the store and clock as they are now) and
    // begins observing the input feed and the inbox. False with a reason on failure.
    bool Open(const std::string& path, RunStart start, std::string& why);
    void BeforeFrame(double dt);
    void AfterFrame();
    // An input that enters through no feed: a tool's own line, written with the next frame.
    void NoteInput(const std::string& line) {
        if (file_) pending_.push_back(line);
    }
    void Check(long frame, const StateSnapshot& snap);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::map<std::string, std::string> StoreLines() const;
    void Line(const std::string& text);
    std::FILE* file_ = nullptr;
    long frame_ = 0;
    std::vector<std::string> pending_;  // feed calls since the last frame line
    std::map<std::string, std::string> store_;
    std::unordered_map<std::string, std::string> lastCheck_;
    double clock_ = 0;
    int width_ = 0, height_ = 0;
    int focusListener_ = 0;
};

class Replayer {
public:
    bool Load(const std::string& path, std::string& why);
    const RunStart& Start() const { return start_; }
    // Applies the start: screen, clock, store (on the booted game, before frame 1).
    void ApplyStart();
    bool Done() const { return next_ >= frames_.size(); }
    long FrameCount() const { return long(frames_.size()); }
    // Feeds frame N's inputs and returns its frame time.
    double BeforeFrame();
    // Compares the state after the frame with the recorded check, if there is one; false
    // (and report set) at the first difference.
    bool AfterFrame(long frame, std::string& report);
    int Checks() const { return checksPassed_; }
    bool HasChecks() const { return !checks_.empty(); }

private:
    struct Frame {
        double dt = 0;
        std::vector<std::string> inputs;
    };
    struct CheckData {
        std::string hash;
        std::vector<std::pair<std::string, std::string>> changed;  // key, value
        std::vector<std::string> gone;
    };
    RunStart start_;
    std::vector<Frame> frames_;
    std::map<long, CheckData> checks_;
    std::unordered_map<std::string, std::string> reference_;
    size_t next_ = 0;
    int checksPassed_ = 0;
};

// The same store writes, clock moves and input feed calls as the file's lines say; false
// for a line that is not one of them. Shared by the replayer and its tests.
bool ApplyInputLine(const std::string& line, std::string& why);

}  // namespace playtest
