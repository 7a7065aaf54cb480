#pragma once
// What every fuzz target shares: the input as text, and a log that builds every line as the
// game builds it (its formatting runs on hostile text too) but prints nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void QuietLog() {
    static const int sink = [] {
        lumo::Log::SetDefaultSinkEnabled(false);
        return lumo::Log::AddSink([](lumo::LogLevel, const std::string&) {});
    }();
    (void)sink;
}

// A scratch path of this process's own, "<dir>/lumo-fuzz-KIND-PID" plus ending, in memory
// where the machine has /dev/shm (saves' fsyncs would otherwise set the pace). libFuzzer
// ends a process without its exit handlers, so the paths of processes that are gone are
// removed here first.
std::string ScratchPath(const std::string& kind, const std::string& ending = "");

// A broken promise of the code under test: libFuzzer keeps the input that caused it.
[[noreturn]] void Fail(const char* what, const std::string& detail = "");

}  // namespace fuzz
