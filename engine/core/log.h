#pragma once
// The engine log: every user-facing failure ends up here as one line. Sinks receive each
// line; tests capture lines with LogCapture instead of reading stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Whether a line written now reaches anyone (the default sink or an added one): lines
    // written every frame are only put together when it does.
    static bool Listening();

    // Sinks are called in the order they were added; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The default sink prints to stderr, gathered and written at the end of each frame (or
    // sooner: an error line, a full buffer, Flush, exit); headless tools replace it with
    // their own format.
    static void Flush();
    static void SetDefaultSinkEnabled(bool enabled);
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace lumo
