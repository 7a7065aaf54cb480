#include "engine/core/log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define LUMO_LOG_CRASH_FLUSH 1
#endif

namespace lumo {
namespace {
struct SinkEntry { int id; Log::Sink sink; };
std::vector<SinkEntry>& Sinks() { static std::vector<SinkEntry> s; return s; }
int g_nextSink = 1;
bool g_defaultSink = true;
std::recursive_mutex g_logMutex;
const char* LevelName(LogLevel l) { return l == LogLevel::Error ? "error" : l == LogLevel::Warning ? "warning" : "info"; }

// Lines for standard error are gathered and written in one go: at the end of each frame,
// when the buffer fills, with an error (so it is out before anything worse happens) and at
// exit. A write per line used to cost a headless run a fifth of its time.
constexpr size_t kFlushAt = 16 * 1024;
std::string g_pending;
bool g_flushAtExit = false;

void FlushPendingLocked() {
    if (g_pending.empty()) return;
    std::fwrite(g_pending.data(), 1, g_pending.size(), stderr);
    std::fflush(stderr);
    g_pending.clear();
}

void FlushAtExit() { Log::Flush(); }

#ifdef LUMO_LOG_CRASH_FLUSH
// A process that aborts or faults writes the lines it gathered (the ones that led up to
// it) before the signal's own handling goes on: the one that was installed before, a
// sanitizer's report for one, or the default, which ends the process. Only a SIGKILL
// takes the lines with it; those are at most the current frame's, as the buffer goes out
// at the end of every frame and with every error line.
constexpr int kCrashSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_before[std::size(kCrashSignals)];

void OnCrash(int sig, siginfo_t* info, void* context) {
    size_t k = 0;
    while (k < std::size(kCrashSignals) && kCrashSignals[k] != sig) ++k;
    if (k == std::size(kCrashSignals)) return;
    // Put back what was there first, so a fault in here or a raise below goes to it.
    sigaction(sig, &g_before[k], nullptr);
    // No lock: the crashing thread may hold it. Best effort, with write(2) only.
    const char* data = g_pending.data();
    size_t left = g_pending.size();
    while (left > 0) {
        ssize_t w = ::write(2, data, left);
        if (w <= 0) break;
        data += w;
        left -= size_t(w);
    }
    const struct sigaction& old = g_before[k];
    if (old.sa_flags & SA_SIGINFO) {
        if (old.sa_sigaction) old.sa_sigaction(sig, info, context);
    } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
        old.sa_handler(sig);
    } else {
        raise(sig);
    }
}

void InstallCrashFlush() {
    for (size_t k = 0; k < std::size(kCrashSignals); ++k) {
        struct sigaction sa {};
        sa.sa_sigaction = OnCrash;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(kCrashSignals[k], &sa, &g_before[k]);
    }
}
#else
void InstallCrashFlush() {}
#endif
}  // namespace

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

bool Log::Listening() {
    std::lock_guard lock(g_logMutex);
    return g_defaultSink || !Sinks().empty();
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_logMutex);
    if (!g_defaultSink && Sinks().empty()) return;  // no one to hear it
    std::string line(text);
    if (g_defaultSink) {
        if (!g_flushAtExit) {
            g_flushAtExit = true;
            std::atexit(FlushAtExit);
            InstallCrashFlush();
        }
        g_pending += '[';
        g_pending += LevelName(level);
        g_pending += "] ";
        g_pending += line;
        g_pending += '\n';
        if (level == LogLevel::Error || g_pending.size() >= kFlushAt) FlushPendingLocked();
    }
    auto snapshot = Sinks();  // a sink may add or remove sinks
    for (auto& s : snapshot) s.sink(level, line);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(g_logMutex);
    Sinks().push_back({g_nextSink, std::move(sink)});
    return g_nextSink++;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(g_logMutex);
    auto& s = Sinks();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->id == id) { s.erase(it); return; }
}

void Log::Flush() {
    std::lock_guard lock(g_logMutex);
    FlushPendingLocked();
}

void Log::SetDefaultSinkEnabled(bool enabled) {
    std::lock_guard lock(g_logMutex);
    if (!enabled) FlushPendingLocked();
    g_defaultSink = enabled;
}

LogCapture::LogCapture() {
    // The sink holds a pointer to this object, so the destructor has to remove it.
    id_ = Log::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view f) const { return Count(f) > 0; }
int LogCapture::Count(std::string_view f) const {
    int n = 0;
    // Counts matching lines, not occurrences; an empty fragment matches each line.
    for (auto& l : lines_) if (l.find(f) != std::string::npos) ++n;
    return n;
}

}  // namespace lumo
