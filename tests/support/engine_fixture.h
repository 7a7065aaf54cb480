#pragma once
// Test fixture: a fresh engine per test, stepped in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"

namespace lumo::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr double kFrame = 1.0 / 60.0;
    // Runs n frames of kFrame real seconds.
    void Frames(int n = 1);
    // Runs frames until at least seconds of real time have passed.
    void RunFor(double seconds);
};

// Records lifecycle and other calls as text, so tests pin the order of events.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
    std::string Joined() const;
    void Clear() { calls.clear(); }
};

}  // namespace lumo::test
