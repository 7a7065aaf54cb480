#pragma once
// Test fixture: a fresh engine per test, stepped in fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <functional>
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

// What a crash during `act` can leave in the store file. The store is opened in a fresh
// folder; for every number of file writes `act` makes (0, 1, ... all of them), `setUp`
// puts the state before it into the store (saved), `act` runs with the store's writes
// stopped after that many, as if the process had been killed right after the last one,
// and `check` reads the store as reopened from the file: `kept` writes of `total` reached
// it. The store is left on that folder's file (removed at the end).
void KillAtEachSave(const std::function<void()>& setUp, const std::function<void()>& act,
                    const std::function<void(int kept, int total)>& check);

// Records lifecycle and other calls as text, so tests pin the order of events.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string s) { calls.push_back(std::move(s)); }
    std::string Joined() const;
    void Clear() { calls.clear(); }
};

}  // namespace lumo::test
