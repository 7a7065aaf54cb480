/*
 * Names scratch paths by process id, first clearing those of dead processes, and turns a failed
 * check into a message and an abort.
 */
#include "tests/fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

std::string ScratchPath(const std::string& kind, const std::string& ending) {
    namespace fs = std::filesystem;
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("lumo-fuzz-", 0) != 0) continue;
        // strtol stops at the first non-digit, so lumo-fuzz-replay-812.lumorec gives 812.
        size_t dash = name.rfind('-');
        long pid = std::strtol(name.c_str() + dash + 1, nullptr, 10);
        // Signal 0 only probes. ESRCH alone means gone: a live process of another user fails with
        // EPERM.
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    return (base / ("lumo-fuzz-" + kind + "-" + std::to_string(::getpid()) + ending)).string();
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

}  // namespace fuzz
