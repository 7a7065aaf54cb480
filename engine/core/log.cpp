#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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
    id_ = Log::AddSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view f) const { return Count(f) > 0; }
int LogCapture::Count(std::string_view f) const {
    int n = 0;
    for (auto& l : lines_) if (l.find(f) != std::string::npos) ++n;
    return n;
}

}  // namespace lumo
