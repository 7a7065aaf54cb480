/*
 * Writes a run to a line-based text file as it plays, and feeds such a file back so that the same
 * run happens again. Recording starts with a header of clock, screen and stored values; then each
 * frame gets its length and whatever reached the game from outside, with occasional state checks
 * in between. Playback loads the whole file first, restores the header's state, and then
 * alternates between applying a frame's inputs and comparing the state after it. FeedLine and
 * PrefLine write the words that ApplyInputLine reads back, so the two sides have to change
 * together.
 */
#include "apps/lumo/playtest/replay.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/levels/level_run.h"

namespace playtest {

namespace {

// JSON escaping keeps any text on one line: a newline becomes \n and a quote \". The replace
// handler swaps invalid UTF-8 for the replacement character, where the default would throw in the
// middle of a recording.
std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Nine significant digits bring a float back exactly, and a double needs 17, which is why the
// clock and frame lengths pass 17. The longest result, with sign, point and exponent, stays well
// within 40 characters.
std::string Num(double v, int digits = 9) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Words and JSON strings, separated by spaces. False for an unclosed or broken string.
bool Tokens(const std::string& line, std::vector<std::string>& out) {
    // A blank line gives true with an empty list, so callers test for emptiness before they look
    // at the first token.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') { ++i; continue; }
        if (line[i] == '"') {
            // A backslash skips the character after it, so in "a\"b" the scan passes the inner
            // quote and stops at the last one. A backslash at the very end carries j past the
            // line, which the next test reports as unclosed.
            size_t j = i + 1;
            while (j < line.size() && line[j] != '"') j += line[j] == '\\' ? 2 : 1;
            if (j >= line.size()) return false;
            // The parser undoes the escapes that Quote made and throws on a malformed one, which
            // turns into false here.
            try {
                out.push_back(nlohmann::json::parse(line.substr(i, j - i + 1)).get<std::string>());
            } catch (...) {
                return false;
            }
            i = j + 1;
        } else {
            size_t j = line.find_first_of(" \t", i);
            if (j == std::string::npos) j = line.size();
            out.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

// The whole text has to be a number: "1.5" passes, "1.5x" does not. The empty test is needed
// because strtod stops at the terminator for "" as well. "inf" and "nan" parse but fail isfinite.
// v is overwritten even when the result is false, so use it only after true.
bool ToDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(v);
}
bool ToLong(const std::string& s, long& v) {
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0';
}

// The meaning of id depends on the kind: a finger, a mouse button, a key code or a pad number. For
// pads, part says which button or axis. Keys, buttons and axes are written by name, and
// ApplyInputLine looks the names up again.
std::string FeedLine(const lumo::InputFeed& f) {
    using K = lumo::InputFeed::Kind;
    std::string id = std::to_string(f.id);
    auto at = [&] { return " " + Num(f.position.x) + " " + Num(f.position.y); };
    switch (f.kind) {
        case K::TouchDown: return "touch down " + id + at();
        case K::TouchMove: return "touch move " + id + at();
        case K::TouchUp: return "touch up " + id;
        case K::TouchCancel: return "touch cancel " + id;
        case K::TouchPressure: return "touch pressure " + id + " " + Num(f.pressure) + " " + Num(f.radius);
        case K::MouseMove: return "mouse move" + at();
        case K::MouseButton: return "mouse button " + id + (f.down ? " down" : " up");
        case K::Key: return std::string("key ") + (f.down ? "down " : "up ") + lumo::Input::KeyName(lumo::KeyCode(f.id));
        case K::MouseAsTouch: return std::string("mouse-as-touch ") + (f.down ? "on" : "off");
        case K::PadConnected: return "pad connect " + id + " " + Quote(f.name);
        case K::PadDisconnected: return "pad disconnect " + id;
        case K::PadButton:
            return "pad button " + id + " " + lumo::Input::GamepadButtonName(lumo::GamepadButton(f.part)) +
                   (f.down ? " down" : " up");
        case K::PadAxis:
            return "pad axis " + id + " " + lumo::Input::GamepadAxisName(lumo::GamepadAxis(f.part)) + " " + Num(f.value);
        case K::ReleaseAll: return "release-all";
    }
    return "";
}

// The kind is part of the line because the replay has to store the value under the same type.
// Whatever is neither int nor float is written as text.
std::string PrefLine(const std::string& key) {
    std::string kind = lumo::Prefs::KindOf(key);
    if (kind == "int") return "pref int " + Quote(key) + " " + std::to_string(lumo::Prefs::GetInt(key));
    if (kind == "float") return "pref float " + Quote(key) + " " + Num(lumo::Prefs::GetFloat(key));
    return "pref text " + Quote(key) + " " + Quote(lumo::Prefs::GetString(key));
}

}  // namespace

// ---- recording ----

Recorder::~Recorder() { Close(); }

// Maps each key to its complete line, so comparing two of these maps also notices a change of
// type: an int 1 and a text "1" give different lines.
std::map<std::string, std::string> Recorder::StoreLines() const {
    std::map<std::string, std::string> lines;
    for (const std::string& key : lumo::Prefs::Keys()) lines[key] = PrefLine(key);
    return lines;
}

void Recorder::Line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

bool Recorder::Open(const std::string& path, RunStart start, std::string& why) {
    // A recording still running is ended properly first, with its observers removed and its end
    // line written.
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        why = "cannot write " + path;
        return false;
    }
    // From here the clock is the run's own: it advances with the frames, so the replay
    // reads the same dates.
    lumo::WallClock::Set(lumo::WallClock::Now());
    clock_ = lumo::WallClock::NowSeconds();
    width_ = lumo::Screen::Width();
    height_ = lumo::Screen::Height();
    // Serves twice: as the stored values in the header below, and as the baseline for the first
    // BeforeFrame.
    store_ = StoreLines();
    Line("lumo-replay 1");
    Line("seed " + std::to_string(start.seed));
    Line("clock " + Num(clock_, 17) + "  # " + lumo::WallClock::Now().ToString());
    Line("screen " + std::to_string(width_) + " " + std::to_string(height_));
    Line("lang " + start.lang);
    if (!start.channel.empty()) Line("channel " + start.channel);
    Line("video " + start.video);
    if (!start.scene.empty()) Line("scene " + start.scene);
    if (start.firstStart) Line("first-start");
    for (auto& [key, line] : store_) Line(line);
    // Input can arrive before its frame line has been written, so it waits in pending_ until
    // BeforeFrame writes that line. The observers capture this, so the recorder must stay at its
    // address until Close removes them.
    lumo::Input::SetFeedObserver([this](const lumo::InputFeed& f) { pending_.push_back(FeedLine(f)); });
    // Messages go straight to the file and so land under the frame line written last.
    lumo::Engine::SetInboxObserver([this](const std::string& o, const std::string& m, const std::string& a) {
        Line("  message " + Quote(o) + " " + Quote(m) + " " + Quote(a));
    });
    // The focus reaches the game at a frame's input phase, the frame whose inputs these are.
    focusListener_ = lumo::Application::AddFocusListener([this](bool on) {
        if (file_) Line(std::string("  focus ") + (on ? "on" : "off"));
    });
    return true;
}

// Call this once the frame's input has been fed and before the engine runs it. Two touches before
// the third frame come out as "frame 3 ..." followed by two indented touch lines.
void Recorder::BeforeFrame(double dt) {
    if (!file_) return;
    ++frame_;
    Line("frame " + std::to_string(frame_) + " " + Num(dt, 17));
    for (const std::string& p : pending_) Line("  " + p);
    pending_.clear();
    // clock_ holds the time at the end of the last frame, so a difference means that something set
    // the clock between frames. Time that passes within a frame is not written.
    double now = lumo::WallClock::NowSeconds();
    if (now != clock_) Line("  clock " + Num(now, 17) + "  # " + lumo::WallClock::Now().ToString());
    if (lumo::Screen::Width() != width_ || lumo::Screen::Height() != height_) {
        width_ = lumo::Screen::Width();
        height_ = lumo::Screen::Height();
        Line("  screen " + std::to_string(width_) + " " + std::to_string(height_));
    }
    // Store values written between frames came from outside the game.
    auto store = StoreLines();
    for (auto& [key, line] : store) {
        auto old = store_.find(key);
        if (old == store_.end() || old->second != line) Line("  " + line);
    }
    for (auto& [key, line] : store_)
        if (!store.count(key)) Line("  unpref " + Quote(key));
}

// Takes the frame's own effect on clock and store as the new baseline. The replay gets those
// changes by running the game; if this call were left out, the next BeforeFrame would log them as
// outside input.
void Recorder::AfterFrame() {
    if (!file_) return;
    clock_ = lumo::WallClock::NowSeconds();
    store_ = StoreLines();
}

// Writes the hash of the whole state but only the entries that differ from the check before. With
// 500 entries of which two changed, that is one check line and two state lines; the first check
// lists all of them. Call it after the frame's messages and focus changes are written, since Load
// accepts only state and gone lines beneath a check.
void Recorder::Check(long frame, const StateSnapshot& snap) {
    if (!file_) return;
    Line("check " + std::to_string(frame) + " " + snap.HashText());
    std::unordered_map<std::string, std::string> now;
    now.reserve(snap.entries.size());
    for (const StateEntry& e : snap.entries) {
        auto old = lastCheck_.find(e.key);
        if (old == lastCheck_.end() || old->second != e.value) Line("  state " + Quote(e.key) + " " + Quote(e.value));
        now[e.key] = e.value;
    }
    for (auto& [key, value] : lastCheck_)
        if (!now.count(key)) Line("  gone " + Quote(key));
    lastCheck_ = std::move(now);
}

void Recorder::Close() {
    if (!file_) return;
    // The observers go before the file does, because they hold this and write through file_. The
    // end line is how Load tells a complete recording from one that was cut short.
    lumo::Input::SetFeedObserver(nullptr);
    lumo::Engine::SetInboxObserver(nullptr);
    lumo::Application::RemoveFocusListener(focusListener_);
    Line("end " + std::to_string(frame_));
    std::fclose(file_);
    file_ = nullptr;
}

// ---- playback ----

bool ApplyInputLine(const std::string& line, std::string& why) {
    // Acts on the engine at once and returns false with why set for a line it can't use. It
    // handles the frames' inputs as well as the header's pref lines. An id that is no number fails
    // its branch condition and ends up at the last else.
    std::vector<std::string> t;
    if (!Tokens(line, t) || t.empty()) return (why = "unreadable line"), false;
    auto bad = [&] { return (why = "bad line: " + line), false; };
    double x = 0, y = 0;
    long id = 0;
    if (t[0] == "touch" && t.size() >= 3 && ToLong(t[2], id)) {
        int f = int(id);
        if ((t[1] == "down" || t[1] == "move") && t.size() == 5 && ToDouble(t[3], x) && ToDouble(t[4], y)) {
            if (t[1] == "down") lumo::Input::TouchDown(f, {float(x), float(y)});
            else lumo::Input::TouchMove(f, {float(x), float(y)});
        } else if (t[1] == "up" && t.size() == 3) lumo::Input::TouchUp(f);
        else if (t[1] == "cancel" && t.size() == 3) lumo::Input::TouchCancel(f);
        else if (t[1] == "pressure" && t.size() == 5 && ToDouble(t[3], x) && ToDouble(t[4], y))
            lumo::Input::TouchPressure(f, float(x), float(y));
        else return bad();
    } else if (t[0] == "mouse" && t.size() == 4 && t[1] == "move" && ToDouble(t[2], x) && ToDouble(t[3], y)) {
        lumo::Input::MouseMove({float(x), float(y)});
    } else if (t[0] == "mouse" && t.size() == 4 && t[1] == "button" && ToLong(t[2], id) && (t[3] == "down" || t[3] == "up")) {
        lumo::Input::MouseButton(int(id), t[3] == "down");
    } else if (t[0] == "mouse-as-touch" && t.size() == 2) {
        lumo::Input::SetMouseAsTouch(t[1] == "on");
    } else if (t[0] == "key" && t.size() == 3 && (t[1] == "down" || t[1] == "up")) {
        lumo::KeyCode k = lumo::Input::KeyFromName(t[2]);
        // None stands for a name that is not known; for pad buttons and axes below, Count plays
        // that part.
        if (k == lumo::KeyCode::None) return bad();
        lumo::Input::Key(k, t[1] == "down");
    } else if (t[0] == "pad" && t.size() >= 3 && ToLong(t[2], id)) {
        int pad = int(id);
        if (t[1] == "connect" && t.size() == 4) lumo::Input::GamepadConnected(pad, t[3]);
        else if (t[1] == "disconnect" && t.size() == 3) lumo::Input::GamepadDisconnected(pad);
        else if (t[1] == "button" && t.size() == 5 && (t[4] == "down" || t[4] == "up")) {
            lumo::GamepadButton b = lumo::Input::GamepadButtonFromName(t[3]);
            if (b == lumo::GamepadButton::Count) return bad();
            lumo::Input::GamepadButtonChanged(pad, b, t[4] == "down");
        } else if (t[1] == "axis" && t.size() == 5 && ToDouble(t[4], x)) {
            lumo::GamepadAxis a = lumo::Input::GamepadAxisFromName(t[3]);
            if (a == lumo::GamepadAxis::Count) return bad();
            lumo::Input::GamepadAxisChanged(pad, a, float(x));
        } else return bad();
    } else if (t[0] == "release-all" && t.size() == 1) {
        lumo::Input::ReleaseAll();
    } else if (t[0] == "focus" && t.size() == 2 && (t[1] == "on" || t[1] == "off")) {
        lumo::Application::SetFocused(t[1] == "on");
    } else if (t[0] == "message" && t.size() == 4) {
        lumo::Engine::PostMessage(t[1], t[2], t[3]);
    } else if (t[0] == "clock" && t.size() >= 2 && ToDouble(t[1], x)) {
        // The harness keeps the clock in the years 0001 to 9999; a file that says otherwise
        // was not written by a run.
        if (!lumo::DateTime::InFourDigitYears(x)) return bad();
        lumo::WallClock::Set(lumo::DateTime::FromSeconds(x));
    } else if (t[0] == "screen" && t.size() == 3 && ToLong(t[1], id) && ToLong(t[2], id)) {
        // The condition only tested that both are numbers, reading each into id in turn, so they
        // are read again here into their own variables.
        long w = 0, h = 0;
        ToLong(t[1], w);
        ToLong(t[2], h);
        lumo::Screen::SetSize(int(w), int(h));
    } else if (t[0] == "pref" && t.size() == 4) {
        if (t[1] == "int" && ToLong(t[3], id)) lumo::Prefs::SetInt(t[2], int(id));
        else if (t[1] == "float" && ToDouble(t[3], x)) lumo::Prefs::SetFloat(t[2], float(x));
        else if (t[1] == "text") lumo::Prefs::SetString(t[2], t[3]);
        else return bad();
        lumo::Prefs::Save();
    } else if (t[0] == "start-level" && t.size() == 2 && ToLong(t[1], id) && id >= 0 && id <= 9) {
        // A level that won't start is only logged. The line itself was well formed, so the result
        // is still true.
        if (!LevelRun::Start(int(id))) lumo::Log::Warning("replay: level " + t[1] + " did not start");
    } else if (t[0] == "unpref" && t.size() == 2) {
        lumo::Prefs::DeleteKey(t[1]);
        lumo::Prefs::Save();
    } else {
        return bad();
    }
    return true;
}

// Reads the whole file before anything is played and applies none of it. Lines at the margin are
// header lines, frames, checks or the end; an indented line belongs to the frame or check above
// it. On failure, why names the file and, once reading has begun, the line.
bool Replayer::Load(const std::string& path, std::string& why) {
    *this = Replayer();
    std::ifstream in(path);
    if (!in) return (why = "cannot read " + path), false;
    std::string line;
    int number = 0;
    bool ended = false;
    // The check that indented lines currently belong to, or null while they belong to a frame. The
    // next line at the margin clears it.
    CheckData* check = nullptr;
    std::vector<std::string> t;
    auto fail = [&](const std::string& what) {
        why = path + " line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        // getline strips only the newline, so a file with CRLF endings would otherwise keep a
        // carriage return in its last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A "  #" outside strings starts a note (the clock lines carry the date so).
        size_t note = line.find("  # ");
        if (note != std::string::npos && line.compare(0, 8, "  clock ") != 0 && line.compare(0, 6, "clock ") != 0)
            note = std::string::npos;
        std::string text = note == std::string::npos ? line : line.substr(0, note);
        size_t a = text.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        bool indented = a > 0;
        text = text.substr(a);
        if (!Tokens(text, t) || t.empty()) return fail("unreadable");
        if (number == 1) {
            if (text != "lumo-replay 1") return fail("not a replay file (want \"lumo-replay 1\")");
            continue;
        }
        const std::string& w = t[0];
        if (indented) {
            if (check) {
                if (w == "state" && t.size() == 3) check->changed.emplace_back(t[1], t[2]);
                else if (w == "gone" && t.size() == 2) check->gone.push_back(t[1]);
                else return fail("want state or gone under a check");
            } else if (!frames_.empty()) {
                // Kept as text after no more than a split into tokens. A wrong input line
                // therefore does not fail the load; it gives a warning when its frame is played.
                frames_.back().inputs.push_back(text);
            } else {
                return fail("input before the first frame");
            }
            continue;
        }
        check = nullptr;
        long n = 0;
        double v = 0;
        if (w == "frame") {
            if (t.size() != 3 || !ToLong(t[1], n) || !ToDouble(t[2], v) || v < 0) return fail("want frame N DT");
            // Frames must count up from 1 without gaps: after two frames only "frame 3" is
            // accepted. This lets a frame's index in frames_ stand for its number.
            if (n != long(frames_.size()) + 1) return fail("frame " + t[1] + " out of order");
            frames_.push_back({v, {}});
        } else if (w == "check") {
            if (t.size() != 3 || !ToLong(t[1], n)) return fail("want check N HASH");
            check = &checks_[n];
            check->hash = t[2];
        } else if (w == "end") {
            ended = true;
        } else if (w == "seed" && t.size() == 2 && ToLong(t[1], n)) {
            start_.seed = uint64_t(n);
        } else if (w == "clock" && t.size() >= 2 && ToDouble(t[1], v)) {
            if (!lumo::DateTime::InFourDigitYears(v)) return fail("the clock leaves the years 0001 to 9999");
            start_.clock = v;
        } else if (w == "screen" && t.size() == 3) {
            long h = 0;
            if (!ToLong(t[1], n) || !ToLong(t[2], h) || n < 16 || h < 16 || n > 16384 || h > 16384) return fail("bad screen");
            start_.width = int(n);
            start_.height = int(h);
        } else if (w == "lang" && t.size() == 2) {
            start_.lang = t[1];
        } else if (w == "channel" && t.size() == 2) {
            start_.channel = t[1];
        } else if (w == "video" && t.size() == 2) {
            start_.video = t[1];
        } else if (w == "scene" && t.size() == 2) {
            start_.scene = t[1];
        } else if (w == "first-start") {
            start_.firstStart = true;
        } else if (w == "pref") {
            start_.prefs.push_back(text);
        } else {
            return fail("unknown line");
        }
    }
    // Without an end line the frames that were read still play, so a recording broken off by a
    // crash remains usable.
    if (number == 0) return (why = path + " is empty"), false;
    if (!ended) lumo::Log::Warning("replay: " + path + " has no end line (the recording stopped early); playing what is there");
    return true;
}

// Call after Load and before the first frame. Emptying the store first matters because a key the
// recording did not have could change how the game behaves. A pref line that can't be applied is
// skipped with a warning.
void Replayer::ApplyStart() {
    lumo::Screen::SetSize(start_.width, start_.height);
    lumo::WallClock::Set(lumo::DateTime::FromSeconds(start_.clock));
    // The store exactly as the recording's first frame found it.
    lumo::Prefs::DeleteAll();
    std::string why;
    for (const std::string& line : start_.prefs)
        if (!ApplyInputLine(line, why)) lumo::Log::Warning("replay: " + why);
    lumo::Prefs::Save();
}

double Replayer::BeforeFrame() {
    if (Done()) return 0;
    // next_ moves on here, so in the warning below it is already the frame's number counted from
    // 1: frames_[0] is reported as frame 1. Past the last frame nothing is applied and the length
    // is 0.
    const Frame& f = frames_[next_++];
    std::string why;
    for (const std::string& line : f.inputs)
        if (!ApplyInputLine(line, why)) lumo::Log::Warning("replay frame " + std::to_string(next_) + ": " + why);
    return f.dt;
}

bool Replayer::AfterFrame(long frame, std::string& report) {
    auto it = checks_.find(frame);
    if (it == checks_.end()) return true;
    const CheckData& c = it->second;
    // Checks hold only differences, so reference_ collects them into the full recorded state. This
    // has to happen before the hash is compared and also when it matches, or a later mismatch
    // would be explained with outdated values.
    for (auto& [key, value] : c.changed) reference_[key] = value;
    for (const std::string& key : c.gone) reference_.erase(key);
    StateSnapshot snap;
    snap.Take();
    if (snap.HashText() == c.hash) {
        ++checksPassed_;
        return true;
    }
    report = "replay diverged at frame " + std::to_string(frame) + " (state " + snap.HashText() + ", recorded " + c.hash + ")";
    // The hash only tells that something differs. This pass finds the first entry, in the
    // snapshot's order, that is new or has another value.
    for (const StateEntry& e : snap.entries) {
        auto ref = reference_.find(e.key);
        if (ref == reference_.end()) {
            report += "\n  first difference: " + e.key + " exists only in the replay: " + e.value;
            return false;
        }
        if (ref->second != e.value) {
            report += "\n  first difference: " + e.key + "\n    recorded " + ref->second + "\n    replayed " + e.value;
            return false;
        }
    }
    // Entries the replay lacks can't turn up while walking its own snapshot, so the recorded keys
    // are looked up in it the other way round.
    std::unordered_map<std::string, bool> present;
    for (const StateEntry& e : snap.entries) present[e.key] = true;
    for (auto& [key, value] : reference_)
        if (!present.count(key)) {
            report += "\n  first difference: " + key + " is missing in the replay (recorded " + value + ")";
            return false;
        }
    report += "\n  every entry matches the recording's; the check lines were edited";
    return false;
}

}  // namespace playtest
