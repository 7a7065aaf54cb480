// Frames that are drawn and never shown (screenshots, rendered play-testing scripts) must
// not pile up inside the GL driver: resident memory stays flat however many are drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "content/sandbox/sandbox.h"
#include "engine/core/screen.h"
#include "hosts/desktop/window.h"
#include "tests/support/engine_fixture.h"

namespace lumo {
namespace {

long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    int got = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

class UnshownFramesTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit choice of the caller wins
        WindowOptions o;
        o.width = 960;
        o.height = 540;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        if (!Window::Open(o, &why)) GTEST_SKIP() << "no offscreen OpenGL 3.3 here: " << why;
        Screen::SetSize(o.width, o.height);
    }
    void TearDown() override {
        Window::Close();
        test::EngineTest::TearDown();
    }
};

TEST_F(UnshownFramesTest, ResidentMemoryStaysFlatOverThreeHundredDrawnFrames) {
    content::RegisterSandbox();
    ASSERT_TRUE(SceneManager::LoadScene("Sandbox"));
    Frames(60);  // shaders, caches and the driver's own pools settle first
    long before = ResidentBytes();
    ASSERT_GT(before, 0);
    Frames(300);
    long grown = ResidentBytes() - before;
    // Unfinished frames cost the software driver about 0.6 MB each at this size.
    EXPECT_LT(grown, 16L << 20) << "grew " << (grown >> 20) << " MB over 300 frames";
    RecordProperty("grown_kb", int(grown >> 10));
}

}  // namespace
}  // namespace lumo
