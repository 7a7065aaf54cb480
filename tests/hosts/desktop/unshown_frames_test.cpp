// Frames that are drawn and never shown (screenshots, rendered play-testing scripts) must
// not pile up inside the GL driver. What piles up is the driver's own heap: every frame it
// queues keeps its commands and buffers (Mesa's software renderer, about 1 MB a frame at
// this size). So the test reads the bytes the process has allocated and not yet freed,
// which machine load does not move, rather than resident memory, which it does.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>

#include "content/sandbox/sandbox.h"
#include "engine/core/screen.h"
#include "hosts/desktop/window.h"
#include "tests/support/engine_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_ASAN 1
#endif
#endif
#ifdef LUMO_ASAN
// The sanitizer's allocator replaces malloc's; it counts what is in use itself.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace lumo {
namespace {

// Heap bytes in use, by every thread (the driver draws on threads of its own).
long AllocatedBytes() {
#ifdef LUMO_ASAN
    return long(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
#endif
}

class UnshownFramesTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // an explicit choice of the caller wins
        // One drawing thread of the software driver: the frames then take it longer than the
        // scene takes to send them, so any frame left unfinished queues behind the next one
        // whatever the machine's load. With more threads it may keep up on a quiet machine,
        // and a fault would pass unseen.
        setenv("LP_NUM_THREADS", "1", 0);
        WindowOptions o;
        o.width = 1920;
        o.height = 1080;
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

TEST_F(UnshownFramesTest, TheHeapStaysFlatOverThreeHundredDrawnFrames) {
    content::RegisterSandbox();
    ASSERT_TRUE(SceneManager::LoadScene("Sandbox"));
    Frames(60);  // shaders, caches and the driver's own pools settle first
    long before = AllocatedBytes();
    ASSERT_GT(before, 0);
    Frames(300);
    long grown = AllocatedBytes() - before;
    // Finished frames leave a few kB; queued ones over 200 MB.
    EXPECT_LT(grown, 2L << 20) << "the heap grew " << (grown >> 10) << " kB over 300 frames";
    RecordProperty("grown_kb", int(grown >> 10));
}

}  // namespace
}  // namespace lumo
