#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "engine/core/log.h"

namespace {

// Lines for standard error are gathered and written once a frame; a process that aborts
// or faults in the middle of a frame still writes the ones that led up to it.
TEST(LogDeathTest, GatheredLinesReachStderrWhenTheProcessAbortsOrFaults) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*crash)();
    };
    const Case cases[] = {
        {"abort", [] { std::abort(); }},
        {"segv", [] { std::raise(SIGSEGV); }},
        {"fpe", [] { std::raise(SIGFPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                lumo::Log::SetDefaultSinkEnabled(true);
                lumo::Log::Info("the line before the crash");
                lumo::Log::Warning("and a warning");
                c.crash();
            },
            "\\[info\\] the line before the crash\n\\[warning\\] and a warning");
    }
}

}  // namespace
