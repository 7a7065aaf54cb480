// A replay file as `lumo --replay` reads and plays it: the file is loaded, its start
// applied (screen, clock, store) and its frames fed to a bare engine, each of its own
// recorded length, every input line through the same code a replay uses.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "apps/lumo/playtest/replay.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string& File() {
    static const std::string path = fuzz::ScratchPath("replay", ".lumorec");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    lumo::Engine::Reset();
    lumo::Prefs::Clear();
    playtest::Replayer replay;
    std::string why;
    if (!replay.Load(File(), why)) {
        if (why.empty()) fuzz::Fail("a refused replay says nothing");
        return 0;
    }
    replay.ApplyStart();
    // A long recording is cut short: its lines are what is fed, not its length.
    for (int n = 0; n < 200 && !replay.Done(); ++n) {
        double dt = replay.BeforeFrame();
        lumo::Engine::Step(dt);
    }
    return 0;
}
