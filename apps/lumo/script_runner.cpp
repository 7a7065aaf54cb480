// Headless play-testing harness: `lumo --script FILE` runs fixed 1/60 s frames and executes
// one command per line between frames (see README "Play-testing scripts").
//
// Output is deterministic for a given seed, clock and script: frames are fixed, the wall
// clock starts at --clock (or a fixed default), and the store starts empty in a fresh
// temporary folder unless --data-dir names one.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/lumo/app.h"
#include "apps/lumo/harness_hooks.h"
#include "apps/lumo/unmatched.h"
#include "apps/lumo/playtest/session.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"
#include "game/bridge/privacy_policy.h"

namespace lumo_app {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kDefaultScriptClock = "2026-01-01 09:00:00";
// The longest a wait may run, in seconds: a day of frames. Anything longer is a typo, and
// far longer ones would overflow the frame count.
constexpr double kLongestWait = 86400.0;
// A condition wait gives up after this many seconds unless its line says otherwise.
constexpr double kDefaultWaitMax = 30.0;

struct SentMessage { std::string name, param; };

class Harness {
public:
    explicit Harness(const Options& opt) : opt_(opt) {}

    // Returns 0 at the end of the input and 1 at the first command that fails, without running the
    // rest. The counter includes blank and comment lines so that the number printed matches the
    // script.
    int Run(std::istream& in) {
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // getline leaves the carriage return of a CRLF script in place, and Trim below takes
            // off only spaces and tabs.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string text = Trim(StripComment(line));
            if (text.empty()) continue;
            std::string why;
            if (!Execute(text, why)) {
                std::printf("FAIL line %d: %s\n  %s\n", number, text.c_str(), why.c_str());
                std::fflush(stdout);
                return 1;
            }
        }
        std::printf("script passed\n");
        return 0;
    }

    // Every log line, printed as it is written and kept for `expect log` until a match
    // passes it.
    void OnLog(const std::string& line) {
        logs_.Add(line);
        std::printf("log: %s\n", line.c_str());
    }
    void OnSent(const std::string& name, const std::string& param) {
        sent_.Add({name, param});
        std::printf("bridge: %s %s\n", name.c_str(), param.c_str());
    }

private:
    static std::string StripComment(const std::string& s) {
        // '#' starts a comment only at the start of a line or after a space or tab, as in a
        // shell, so colours like "<color=#005aff>" inside an argument survive.
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
        return s;
    }
    static std::string Trim(const std::string& s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? "" : s.substr(a, b - a + 1);
    }
    // Splits off the first `count` words; the rest of the line (spaces kept) is the tail.
    // Words are separated by spaces or tabs.
    static std::vector<std::string> Split(const std::string& s, size_t count, std::string& tail) {
        auto blank = [&s](size_t i) { return s[i] == ' ' || s[i] == '\t'; };
        std::vector<std::string> words;
        size_t i = 0;
        while (words.size() < count && i < s.size()) {
            while (i < s.size() && blank(i)) ++i;
            size_t j = i;
            while (j < s.size() && !blank(j)) ++j;
            if (j > i) words.push_back(s.substr(i, j - i));
            i = j;
        }
        while (i < s.size() && blank(i)) ++i;
        tail = i < s.size() ? s.substr(i) : "";
        return words;
    }
    // A store key: one word, or a text in double quotes that may hold spaces ("Agree to the
    // privacy policy"). Fills key and the rest of the line after it; false for an unclosed
    // quote or an empty line.
    static bool SplitKey(const std::string& s, std::string& key, std::string& tail) {
        if (!s.empty() && s[0] == '"') {
            size_t close = s.find('"', 1);
            if (close == std::string::npos || close == 1) return false;
            key = s.substr(1, close - 1);
            tail = Trim(s.substr(close + 1));
            return true;
        }
        auto w = Split(s, 1, tail);
        if (w.empty()) return false;
        key = w[0];
        return true;
    }
    static bool ParseDouble(const std::string& s, double& out) {
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        return !s.empty() && end && *end == '\0' && std::isfinite(out);
    }
    static bool ParseInt(const std::string& s, long& out) {
        char* end = nullptr;
        out = std::strtol(s.c_str(), &end, 10);
        return !s.empty() && end && *end == '\0';
    }

    void Frame() {
        lumo_app::Frame(kFrame);
        std::fflush(stdout);
    }
    void RunFrames(long n) {
        for (long i = 0; i < n; ++i) Frame();
    }

    lumo::GameObject* Find(const std::string& path) { return lumo::GameObject::FindPath(path, true); }

    // Seconds of real time as whole frames, refusing what no script means.
    static bool WaitFrames(const std::string& text, long& frames) {
        double s;
        if (!ParseDouble(text, s) || s < 0 || s > kLongestWait) return false;
        frames = std::lround(s / kFrame);
        return true;
    }

    // `wait S`, or `wait scene NAME [MAX]`, `wait active PATH [MAX]`, `wait log TEXT [MAX]`:
    // whole frames until the condition holds, at most MAX seconds. A condition that already
    // holds runs no frame, so the line costs nothing where the moment has come.
    bool WaitCommand(const std::string& tail, std::string& why) {
        long frames;
        if (WaitFrames(tail, frames)) {
            RunFrames(frames);
            return true;
        }
        std::string rest;
        auto w = Split(tail, 1, rest);
        const std::string usage = "wait SECONDS (0 to " + FormatFloat(kLongestWait) +
                                  "), or wait scene NAME|active PATH|log TEXT [MAX]";
        if (w.empty() || (w[0] != "scene" && w[0] != "active" && w[0] != "log")) return Bad(why, usage);
        std::string subject, max;
        if (w[0] == "log") {
            // The text may hold spaces; a last word that is a number is MAX, so text that
            // ends in a separate number needs MAX written out after it.
            size_t cut = rest.find_last_of(" \t");
            long unused;
            if (cut != std::string::npos && WaitFrames(rest.substr(cut + 1), unused)) {
                subject = Trim(rest.substr(0, cut));
                max = rest.substr(cut + 1);
            } else {
                subject = rest;
            }
        } else {
            std::string extra;
            auto p = Split(rest, 2, extra);
            if (!extra.empty() || p.empty()) return Bad(why, "wait " + w[0] + (w[0] == "scene" ? " NAME" : " PATH") + " [MAX]");
            subject = p[0];
            if (p.size() > 1) max = p[1];
        }
        if (subject.empty()) return Bad(why, "wait " + w[0] + " needs " + (w[0] == "log" ? "a text" : "a name"));
        long maxFrames = std::lround(kDefaultWaitMax / kFrame);
        if (!max.empty() && !WaitFrames(max, maxFrames))
            return Bad(why, "MAX is seconds from 0 to " + FormatFloat(kLongestWait) + ", not " + max);
        if (w[0] == "scene") return WaitScene(subject, maxFrames, max, why);
        if (w[0] == "active") return WaitActive(subject, maxFrames, max, why);
        return WaitLog(subject, maxFrames, max, why);
    }

    // Runs frames until `done` holds, at most maxFrames of them.
    template <class Done>
    bool RunUntil(long maxFrames, Done done) {
        if (done()) return true;
        for (long i = 0; i < maxFrames; ++i) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    static std::string Waited(const std::string& max) {
        return "waited " + (max.empty() ? FormatFloat(kDefaultWaitMax) : max) + " s for ";
    }

    bool WaitScene(const std::string& name, long maxFrames, const std::string& max, std::string& why) {
        if (RunUntil(maxFrames, [&] { return lumo::SceneManager::ActiveSceneName() == name; })) return true;
        return Bad(why, Waited(max) + "scene " + name + "; found scene \"" + lumo::SceneManager::ActiveSceneName() + "\"");
    }

    bool WaitActive(const std::string& path, long maxFrames, const std::string& max, std::string& why) {
        auto active = [&] {
            lumo::GameObject* obj = Find(path);
            return obj && obj->ActiveInHierarchy();
        };
        if (RunUntil(maxFrames, active)) return true;
        return Bad(why, Waited(max) + path + " to be active; found " + (Find(path) ? "it inactive" : "no object"));
    }

    bool WaitLog(const std::string& text, long maxFrames, const std::string& max, std::string& why) {
        size_t found = Logs::npos;
        if (RunUntil(maxFrames, [&] { return (found = FindLog(text)) != Logs::npos; })) {
            logs_.MatchedAt(found);
            return true;
        }
        return Bad(why, Waited(max) + "a log line containing \"" + text + "\"; none among the " +
                            std::to_string(logs_.Size()) + " lines since the last match");
    }

    // The first log line containing text since the last match, or npos.
    size_t FindLog(const std::string& text) const {
        return logs_.Find([&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    bool Execute(const std::string& text, std::string& why) {
        std::string tail;
        auto head = Split(text, 1, tail);
        const std::string& cmd = head[0];
        if (cmd == "wait") return WaitCommand(tail, why);
        if (cmd == "frames") {
            long n;
            if (!ParseInt(tail, n) || n < 0) return Bad(why, "frames needs a count");
            RunFrames(n);
            return true;
        }
        if (cmd == "click") return Click(tail, why);
        if (cmd == "tap") {
            std::string rest;
            auto w = Split(tail, 2, rest);
            double x, y;
            if (w.size() != 2 || !rest.empty() || !ParseDouble(w[0], x) || !ParseDouble(w[1], y))
                return Bad(why, "tap needs X Y");
            Tap({float(x), float(y)});
            return true;
        }
        if (cmd == "touch") return TouchCommand(tail, why);
        if (cmd == "hold") return Hold(tail, why);
        if (cmd == "mark") return Mark(tail, why);
        if (cmd == "key") return KeyCommand(tail, why);
        if (cmd == "pad") return PadCommand(tail, why);
        if (cmd == "focus") {
            if (tail != "lost" && tail != "gained") return Bad(why, "focus lost or focus gained");
            lumo::Application::SetFocused(tail == "gained");
            return true;
        }
        if (cmd == "reply") {
            std::string arg;
            auto w = Split(tail, 1, arg);
            if (w.empty()) return Bad(why, "reply needs a method");
            lumo::Engine::PostMessage(HarnessHooks::ReceiverName(), w[0], arg);
            return true;
        }
        if (cmd == "send") {
            std::string arg;
            auto w = Split(tail, 2, arg);
            if (w.size() != 2) return Bad(why, "send needs OBJECT METHOD [ARG]");
            lumo::Engine::PostMessage(w[0], w[1], arg);
            return true;
        }
        if (cmd == "channel") {
            if (tail != "auto" && tail != "manual") return Bad(why, "channel auto or channel manual");
            if (!HarnessHooks::SetChannelAuto(tail == "auto")) return Bad(why, "this build has no channel simulator");
            return true;
        }
        if (cmd == "pref") return PrefCommand(tail, why);
        if (cmd == "clock") return ClockCommand(tail, why);
        if (cmd == "expect") return Expect(tail, why);
        if (cmd == "dump") {
            // Stored texts may hold any bytes; invalid UTF-8 is written replaced, as the
            // store's own save writes it, rather than stopping the run.
            std::printf("dump: %s\n", Dump(tail).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
            return true;
        }
        if (cmd == "screenshot") {
            if (tail.empty()) return Bad(why, "screenshot needs a file");
            if (!HarnessHooks::Screenshot(tail)) lumo::Log::Info("screenshot: no renderer in this run; " + tail + " not written");
            return true;
        }
        if (cmd == "autoplay") return AutoplayCommand(tail, why);
        return Bad(why, "unknown command '" + cmd + "'");
    }

    // autoplay on|off: the bot takes over the level that runs (and gives it back).
    bool AutoplayCommand(const std::string& tail, std::string& why) {
        if (tail == "on") playtest::StartAutoplay(-1);
        else if (tail == "off") playtest::StopAutoplay();
        else return Bad(why, "autoplay on or autoplay off");
        return true;
    }

    static bool Bad(std::string& why, std::string text) {
        why = std::move(text);
        return false;
    }

    // The frame between down and up lets the game see the finger held before it is lifted; without
    // it both events would fall into the same frame. A tap therefore costs two frames of game
    // time.
    void Tap(lumo::Vec2 p) {
        lumo::Input::TouchDown(kHarnessFinger, p);
        Frame();
        lumo::Input::TouchUp(kHarnessFinger);
        Frame();
    }

    bool Click(const std::string& path, std::string& why) {
        if (path.empty()) return Bad(why, "click needs a path");
        lumo::GameObject* obj = Find(path);
        if (!obj) return Bad(why, "no object at " + path);
        if (!obj->ActiveInHierarchy()) return Bad(why, path + " is inactive");
        if (auto* rt = obj->GetComponent<lumo::RectTransform>()) {
            Tap(rt->ScreenRect().Center());
            return true;
        }
        lumo::Vec2 at;
        if (!ScreenPointOf(obj, path, at, why)) return false;
        // Where a 3D object lands on screen is not in the script, so the run says it.
        std::printf("click: %s at %.1f %.1f\n", path.c_str(), at.x, at.y);
        Tap(at);
        return true;
    }

    // A 3D object's position as the main camera shows it, in screen pixels.
    static bool ScreenPointOf(lumo::GameObject* obj, const std::string& path, lumo::Vec2& at, std::string& why) {
        lumo::Camera* cam = lumo::Camera::Main();
        if (!cam) return Bad(why, path + " has no screen rectangle and no camera shows it");
        lumo::Vec3 p = cam->WorldToScreenPoint(obj->transform()->Position());
        if (p.z < cam->nearClipPlane) return Bad(why, path + " is behind the camera " + cam->gameObject()->name());
        if (p.z > cam->farClipPlane) return Bad(why, path + " is beyond the far plane of the camera " + cam->gameObject()->name());
        lumo::Rect view = cam->PixelRect();
        if (p.x < view.x || p.x > view.x + view.width || p.y < view.y || p.y > view.y + view.height)
            return Bad(why, path + " is off screen, at " + FormatFloat(p.x) + " " + FormatFloat(p.y) + " through the camera " +
                                cam->gameObject()->name());
        at = {p.x, p.y};
        return true;
    }

    // Sends one event and steps no frame. Several fingers can thus go down within the same frame,
    // while a drag needs `frames` or `wait` between its moves to spread over time.
    bool TouchCommand(const std::string& tail, std::string& why) {
        std::string rest;
        auto w = Split(tail, 4, rest);
        long id;
        if (w.size() < 2 || !ParseInt(w[1], id)) return Bad(why, "touch down|move ID X Y or touch up ID");
        if (w[0] == "up" && w.size() == 2) {
            lumo::Input::TouchUp(int(id));
            return true;
        }
        double x, y;
        if (w.size() != 4 || !ParseDouble(w[2], x) || !ParseDouble(w[3], y)) return Bad(why, "touch down|move ID X Y");
        if (w[0] == "down") lumo::Input::TouchDown(int(id), {float(x), float(y)});
        else if (w[0] == "move") lumo::Input::TouchMove(int(id), {float(x), float(y)});
        else return Bad(why, "touch down, move or up");
        return true;
    }

    bool KeyCommand(const std::string& tail, std::string& why) {
        std::string name;
        auto w = Split(tail, 1, name);
        // The key name is the whole rest of the line, so it may contain spaces. The next test
        // covers both an empty command and an unknown name, and must come before w[0] is read.
        lumo::KeyCode key = lumo::Input::KeyFromName(name);
        if (w.empty() || key == lumo::KeyCode::None) return Bad(why, "unknown key '" + name + "'");
        if (w[0] == "down") lumo::Input::Key(key, true);
        else if (w[0] == "up") lumo::Input::Key(key, false);
        else if (w[0] == "tap") {
            lumo::Input::Key(key, true);
            Frame();
            lumo::Input::Key(key, false);
            Frame();
        } else return Bad(why, "key down, up or tap");
        return true;
    }

    // The harness's pad, as if plugged in: `pad down|up|tap BUTTON`, `pad axis AXIS VALUE`.
    bool PadCommand(const std::string& tail, std::string& why) {
        std::string rest;
        auto w = Split(tail, 2, rest);
        if (w.size() == 2 && w[0] == "axis") {
            lumo::GamepadAxis axis = lumo::Input::GamepadAxisFromName(w[1]);
            double v;
            if (axis == lumo::GamepadAxis::Count) return Bad(why, "unknown pad axis '" + w[1] + "'");
            if (!ParseDouble(rest, v)) return Bad(why, "pad axis AXIS VALUE");
            lumo::Input::GamepadAxisChanged(kHarnessPad, axis, float(v));
            return true;
        }
        if (w.size() != 2 || !rest.empty()) return Bad(why, "pad down|up|tap BUTTON or pad axis AXIS VALUE");
        lumo::GamepadButton button = lumo::Input::GamepadButtonFromName(w[1]);
        if (button == lumo::GamepadButton::Count) return Bad(why, "unknown pad button '" + w[1] + "'");
        if (w[0] == "down" || w[0] == "up") {
            lumo::Input::GamepadButtonChanged(kHarnessPad, button, w[0] == "down");
        } else if (w[0] == "tap") {
            lumo::Input::GamepadButtonChanged(kHarnessPad, button, true);
            Frame();
            lumo::Input::GamepadButtonChanged(kHarnessPad, button, false);
            Frame();
        } else return Bad(why, "pad down, up or tap");
        return true;
    }

    bool PrefCommand(const std::string& tail, std::string& why) {
        std::string rest, value;
        auto w = Split(tail, 1, rest);
        if (w.size() != 1 || !SplitKey(rest, w.emplace_back(), value))
            return Bad(why, "pref int|float|text KEY VALUE (a KEY with spaces in double quotes)");
        if (w[0] == "int") {
            long v;
            if (!ParseInt(value, v) || v < INT_MIN || v > INT_MAX) return Bad(why, "not a 32-bit integer: " + value);
            lumo::Prefs::SetInt(w[1], int(v));
        } else if (w[0] == "float") {
            double v;
            if (!ParseDouble(value, v)) return Bad(why, "not a number: " + value);
            lumo::Prefs::SetFloat(w[1], float(v));
        } else if (w[0] == "text") {
            lumo::Prefs::SetString(w[1], value);
        } else return Bad(why, "pref int, float or text");
        lumo::Prefs::Save();
        return true;
    }

    // The clock stays within the years the store's dates can spell (four digits); beyond
    // them a date no longer reads back, and far beyond them the seconds overflow.
    bool ClockCommand(const std::string& tail, std::string& why) {
        const char* usage = "clock YYYY-MM-DD HH:MM:SS or clock +SECONDS";
        if (!tail.empty() && tail[0] == '+') {
            double s;
            if (!ParseDouble(tail.substr(1), s)) return Bad(why, usage);
            if (!ClockCanRead(lumo::WallClock::NowSeconds() + s, why)) return false;
            lumo::WallClock::Advance(s);
            return true;
        }
        auto t = lumo::DateTime::Parse(tail);
        if (!t) return Bad(why, usage);
        if (!ClockCanRead(t->ToSeconds(), why)) return false;
        lumo::WallClock::Set(*t);
        return true;
    }

    // The clock stays within the years the store's dates can spell (four digits); beyond
    // them a date no longer reads back, and far beyond them the seconds overflow.
    static bool ClockCanRead(double seconds, std::string& why) {
        static const double kFirst = lumo::DateTime{1, 1, 1}.ToSeconds();
        static const double kLast = lumo::DateTime{9999, 12, 31, 23, 59, 59}.ToSeconds();
        if (seconds >= kFirst && seconds <= kLast) return true;
        return Bad(why, "the clock would leave the years 0001 to 9999; it stays at " + lumo::WallClock::Now().ToString());
    }

    bool Expect(const std::string& tail, std::string& why) {
        std::string rest;
        auto w = Split(tail, 1, rest);
        if (w.empty()) return Bad(why, "expect what?");
        const std::string& what = w[0];
        if (what == "text") {
            std::string expected;
            auto p = Split(rest, 1, expected);
            if (p.empty()) return Bad(why, "expect text PATH TEXT");
            lumo::GameObject* obj = Find(p[0]);
            if (!obj) return Bad(why, "found no object at " + p[0]);
            auto* t = obj->GetComponent<lumo::Text>();
            if (!t) return Bad(why, "found no text on " + p[0]);
            if (t->text != expected) return Bad(why, "found \"" + t->text + "\"");
            return true;
        }
        if (what == "active") {
            std::string flag;
            auto p = Split(rest, 1, flag);
            if (p.empty() || (flag != "true" && flag != "false")) return Bad(why, "expect active PATH true|false");
            lumo::GameObject* obj = Find(p[0]);
            bool active = obj && obj->ActiveInHierarchy();
            if (active != (flag == "true"))
                return Bad(why, obj ? std::string("found active ") + (active ? "true" : "false") : "found no object");
            return true;
        }
        if (what == "pref") {
            std::string key, expected;
            if (!SplitKey(rest, key, expected)) return Bad(why, "expect pref KEY VALUE (a KEY with spaces in double quotes)");
            return ExpectPref(key, expected, why);
        }
        if (what == "nopref") {
            std::string key, extra;
            if (!SplitKey(rest, key, extra) || !extra.empty()) return Bad(why, "expect nopref KEY");
            if (lumo::Prefs::HasKey(key)) return Bad(why, "found a stored " + lumo::Prefs::KindOf(key) + " under " + key);
            return true;
        }
        if (what == "focus") {
            lumo::Selectable* f = lumo::Navigation::Focused();
            lumo::GameObject* at = f ? f->gameObject() : nullptr;
            std::string found = at ? "found the focus on " + at->name() : "found no focus";
            if (rest == "none") return at ? Bad(why, found) : true;
            lumo::GameObject* obj = Find(rest);
            if (!obj) return Bad(why, "found no object at " + rest);
            if (at != obj) return Bad(why, found);
            if (!lumo::Navigation::FocusVisible()) return Bad(why, "found the focus there but hidden");
            return true;
        }
        if (what == "scene") {
            std::string name = lumo::SceneManager::ActiveSceneName();
            if (name != rest) return Bad(why, "found scene \"" + name + "\"");
            return true;
        }
        if (what == "timescale") {
            double v;
            if (!ParseDouble(rest, v)) return Bad(why, "expect timescale NUMBER");
            float ts = lumo::Time::TimeScale();
            if (std::fabs(ts - v) > 1e-4) return Bad(why, "found time scale " + FormatFloat(ts));
            return true;
        }
        if (what == "log" || what == "nolog") {
            if (rest.empty()) return Bad(why, "expect " + what + " TEXT");
            size_t found = FindLog(rest);
            if (what == "log") {
                if (found == Logs::npos)
                    return Bad(why, "found no such line among the " + std::to_string(logs_.Size()) +
                                        " log lines since the last match");
                logs_.MatchedAt(found);
                return true;
            }
            if (found != Logs::npos) return Bad(why, "found log line \"" + logs_[found] + "\"");
            return true;
        }
        if (what == "sent") {
            std::string param;
            auto p = Split(rest, 1, param);
            if (p.empty()) return Bad(why, "expect sent NAME [PARAM]");
            bool anyParam = param.empty();
            size_t found =
                sent_.Find([&](const SentMessage& m) { return m.name == p[0] && (anyParam || m.param == param); });
            if (found != Unmatched<SentMessage>::npos) {
                sent_.MatchedAt(found);
                return true;
            }
            std::string seen;
            for (size_t i = 0; i < sent_.Size(); ++i) seen += (seen.empty() ? "" : ", ") + sent_[i].name + " " + sent_[i].param;
            return Bad(why, "found " + (seen.empty() ? std::string("nothing sent") : "only: " + seen));
        }
        if (what == "moved" || what == "near" || what == "still") return ExpectPlace(what, rest, why);
        if (what == "apart") return ExpectApart(rest, why);
        if (what == "inside") return ExpectInside(rest, why);
        if (what == "smooth") return ExpectSmooth(rest, why);
        if (what == "turned") return ExpectTurned(rest, why);
        if (what == "upright") return ExpectUpright(rest, why);
        return Bad(why, "unknown expectation '" + what + "'");
    }

    // ---- fingers that stay down, and where 3D objects went ----

    // hold PATH ID: finger ID goes down at the centre of the UI object and stays there until
    // `touch up ID`, so the touch router and the event system both see a held finger.
    bool Hold(const std::string& tail, std::string& why) {
        std::string rest;
        auto w = Split(tail, 2, rest);
        long id;
        if (w.size() != 2 || !rest.empty() || !ParseInt(w[1], id) || id < 0 || id > INT_MAX) return Bad(why, "hold PATH ID");
        lumo::GameObject* obj = Find(w[0]);
        if (!obj) return Bad(why, "no object at " + w[0]);
        if (!obj->ActiveInHierarchy()) return Bad(why, w[0] + " is inactive");
        auto* rect = obj->GetComponent<lumo::RectTransform>();
        if (!rect) return Bad(why, w[0] + " is not a UI object");
        lumo::Input::TouchDown(int(id), rect->ScreenRect().Center());
        return true;
    }

    // mark PATH: remembers the object's world position for `expect moved`.
    bool Mark(const std::string& path, std::string& why) {
        if (path.empty()) return Bad(why, "mark PATH");
        lumo::GameObject* obj = Find(path);
        if (!obj) return Bad(why, "no object at " + path);
        marks_[path] = obj->transform()->Position();
        markHeadings_[path] = Heading(obj);
        return true;
    }

    static float Horizontal(lumo::Vec3 a, lumo::Vec3 b) { return lumo::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

    // expect moved PATH D: at least D units (horizontally) from its mark.
    // expect still PATH D: within D units (horizontally) of its mark.
    // expect near PATH OTHER D: the two objects within D units (horizontally).
    bool ExpectPlace(const std::string& what, const std::string& rest, std::string& why) {
        std::string tail;
        bool moved = what == "moved", still = what == "still";
        bool marked = moved || still;
        auto w = Split(rest, marked ? 2 : 3, tail);
        double d;
        if (w.size() != (marked ? 2u : 3u) || !tail.empty() || !ParseDouble(w.back(), d) || d < 0)
            return Bad(why, marked ? "expect " + what + " PATH D" : "expect near PATH OTHER D");
        lumo::GameObject* obj = Find(w[0]);
        if (!obj) return Bad(why, "found no object at " + w[0]);
        lumo::Vec3 p = obj->transform()->Position();
        if (marked) {
            auto mark = marks_.find(w[0]);
            if (mark == marks_.end()) return Bad(why, w[0] + " has no mark (mark PATH first)");
            float dist = Horizontal(p, mark->second);
            if (moved ? dist < d : dist > d) return Bad(why, "found it " + FormatFloat(dist) + " units from its mark");
            return true;
        }
        lumo::GameObject* other = Find(w[1]);
        if (!other) return Bad(why, "found no object at " + w[1]);
        float dist = Horizontal(p, other->transform()->Position());
        if (dist > d) return Bad(why, "found them " + FormatFloat(dist) + " units apart");
        return true;
    }

    // expect apart PATH OTHER[,OTHER...] D N: runs N frames; in each, every active child of
    // PATH stands (its origin, horizontally) at least D units outside the box collider of
    // each OTHER that has one, or else of each of OTHER's active children that has one
    // (people among the cars: none walks into a car, none is driven through). Prints the
    // least clearance.
    bool ExpectApart(const std::string& rest, std::string& why) {
        std::string tail;
        auto w = Split(rest, 4, tail);
        long n;
        double d;
        if (w.size() != 4 || !tail.empty() || !ParseDouble(w[2], d) || d < 0 || !ParseInt(w[3], n) || n < 1 || n > 36000)
            return Bad(why, "expect apart PATH OTHER[,OTHER...] D N");
        lumo::GameObject* group = Find(w[0]);
        if (!group) return Bad(why, "found no object at " + w[0]);
        std::vector<lumo::BoxCollider*> boxes;
        std::stringstream others(w[1]);
        for (std::string path; std::getline(others, path, ',');) {
            lumo::GameObject* other = Find(path);
            if (!other) return Bad(why, "found no object at " + path);
            if (auto* box = other->GetComponent<lumo::BoxCollider>()) {
                boxes.push_back(box);
                continue;
            }
            for (int i = 0; i < other->transform()->ChildCount(); ++i)
                if (auto* box = other->transform()->GetChild(i)->gameObject()->GetComponent<lumo::BoxCollider>()) boxes.push_back(box);
        }
        if (boxes.empty()) return Bad(why, "found no box collider at " + w[1]);
        float least = 1e30f;
        std::string closest;
        for (long f = 0; f < n; ++f) {
            Frame();
            for (int i = 0; i < group->transform()->ChildCount(); ++i) {
                lumo::GameObject* who = group->transform()->GetChild(i)->gameObject();
                if (!who->ActiveInHierarchy()) continue;
                for (lumo::BoxCollider* box : boxes) {
                    if (!box->gameObject()->ActiveInHierarchy()) continue;
                    lumo::Vec3 local = box->transform()->InverseTransformPoint(who->transform()->Position()) - box->Center();
                    float hx = box->Size().x * 0.5f, hz = box->Size().z * 0.5f;
                    float ox = std::fabs(local.x) - hx, oz = std::fabs(local.z) - hz;
                    float clear = ox > 0 || oz > 0 ? std::hypot(std::max(ox, 0.0f), std::max(oz, 0.0f)) : std::max(ox, oz);
                    if (clear < least) least = clear, closest = who->name() + " and " + box->gameObject()->name();
                    if (clear < d)
                        return Bad(why, "frame " + std::to_string(f + 1) + ": " + who->name() + " " + FormatFloat(clear) +
                                            " units from " + box->gameObject()->name());
                }
            }
        }
        std::printf("apart: least clearance %s (%s)\n", FormatFloat(least).c_str(), closest.c_str());
        return true;
    }

    // expect inside PATH X0 Z0 X1 Z1 YMIN: the object stands over the plan's rectangle and no
    // lower than YMIN (a car that left the city or fell through the ground fails it).
    bool ExpectInside(const std::string& rest, std::string& why) {
        std::string tail;
        auto w = Split(rest, 6, tail);
        double v[5];
        bool ok = w.size() == 6 && tail.empty();
        for (int i = 0; ok && i < 5; ++i) ok = ParseDouble(w[size_t(i) + 1], v[i]);
        if (!ok || v[0] > v[2] || v[1] > v[3]) return Bad(why, "expect inside PATH X0 Z0 X1 Z1 YMIN");
        lumo::GameObject* obj = Find(w[0]);
        if (!obj) return Bad(why, "found no object at " + w[0]);
        lumo::Vec3 p = obj->transform()->Position();
        if (p.x < v[0] || p.x > v[2] || p.z < v[1] || p.z > v[3] || p.y < v[4])
            return Bad(why, "found it at " + FormatFloat(p.x) + " " + FormatFloat(p.y) + " " + FormatFloat(p.z));
        return true;
    }

    static float Heading(lumo::GameObject* obj) {
        lumo::Vec3 f = obj->transform()->Forward();
        return std::atan2(f.x, f.z) * lumo::kRad2Deg;
    }

    // expect turned PATH DEG: the object's heading is at least DEG degrees off its heading
    // at its mark, either way.
    bool ExpectTurned(const std::string& rest, std::string& why) {
        std::string tail;
        auto w = Split(rest, 2, tail);
        double deg;
        if (w.size() != 2 || !tail.empty() || !ParseDouble(w[1], deg) || deg < 0 || deg > 180)
            return Bad(why, "expect turned PATH DEG");
        lumo::GameObject* obj = Find(w[0]);
        if (!obj) return Bad(why, "found no object at " + w[0]);
        auto mark = markHeadings_.find(w[0]);
        if (mark == markHeadings_.end()) return Bad(why, w[0] + " has no mark (mark PATH first)");
        float off = std::fabs(std::remainder(Heading(obj) - mark->second, 360.0f));
        if (off < deg) return Bad(why, "found it turned " + FormatFloat(off) + " degrees");
        return true;
    }

    // expect upright PATH: the object stands on the road the right way up: its up axis within
    // 20 degrees of the vertical and its origin (a car's wheels) within 0.3 m of the ground.
    bool ExpectUpright(const std::string& path, std::string& why) {
        if (path.empty()) return Bad(why, "expect upright PATH");
        lumo::GameObject* obj = Find(path);
        if (!obj) return Bad(why, "found no object at " + path);
        lumo::Vec3 up = obj->transform()->Up(), p = obj->transform()->Position();
        if (up.y < 0.94f || p.y < -0.05f || p.y > 0.3f)
            return Bad(why, "found its up axis at y " + FormatFloat(up.y) + ", its origin " + FormatFloat(p.y) + " high");
        return true;
    }

    // expect smooth PATH N D: runs N frames; in each the object as a drawn frame shows it
    // (between its last two physics states) has moved at least D units (horizontally) from
    // the frame before. Frames at 60 Hz over physics at 50 Hz: without drawn poses every
    // sixth frame shows no movement at all.
    bool ExpectSmooth(const std::string& rest, std::string& why) {
        std::string tail;
        auto w = Split(rest, 3, tail);
        long n;
        double d;
        if (w.size() != 3 || !tail.empty() || !ParseInt(w[1], n) || n < 1 || n > 36000 || !ParseDouble(w[2], d) || d < 0)
            return Bad(why, "expect smooth PATH N D");
        lumo::GameObject* obj = Find(w[0]);
        if (!obj) return Bad(why, "found no object at " + w[0]);
        auto drawn = [&] {
            lumo::Engine::BeginDraw();
            lumo::Vec3 p = obj->transform()->Position();
            lumo::Engine::EndDraw();
            return p;
        };
        lumo::Vec3 last = drawn();
        float least = 1e30f;
        for (long i = 0; i < n; ++i) {
            Frame();
            lumo::Vec3 now = drawn();
            float step = Horizontal(now, last);
            least = std::min(least, step);
            if (step < d) return Bad(why, "frame " + std::to_string(i + 1) + " moved it " + FormatFloat(step));
            last = now;
        }
        std::printf("smooth: %s least step %s over %ld frames\n", w[0].c_str(), FormatFloat(least).c_str(), n);
        return true;
    }

    static std::string FormatFloat(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

    // The stored kind decides how to compare, not the look of the expected text: `5` matches the
    // int 5, the float 5.0 and the text "5". Floats get a small tolerance, since they were rounded
    // when stored.
    bool ExpectPref(const std::string& key, const std::string& expected, std::string& why) {
        std::string kind = lumo::Prefs::KindOf(key);
        if (kind.empty()) return Bad(why, "found no stored value for " + key);
        if (kind == "int") {
            long e;
            int v = lumo::Prefs::GetInt(key);
            if (!ParseInt(expected, e) || e != v) return Bad(why, "found int " + std::to_string(v));
        } else if (kind == "float") {
            double e;
            float v = lumo::Prefs::GetFloat(key);
            if (!ParseDouble(expected, e) || std::fabs(e - v) > 1e-4) return Bad(why, "found float " + FormatFloat(v));
        } else {
            std::string v = lumo::Prefs::GetString(key);
            if (v != expected) return Bad(why, "found text \"" + v + "\"");
        }
        return true;
    }

    static double Round(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

    static nlohmann::json DumpObject(lumo::GameObject* obj) {
        nlohmann::json j;
        j["name"] = obj->name();
        j["active"] = obj->ActiveInHierarchy();
        if (auto* t = obj->GetComponent<lumo::Text>()) j["text"] = t->text;
        if (obj->GetComponent<lumo::Rigidbody>()) {
            // Where a body stands and which way it faces (degrees about y, 0 is +z).
            lumo::Vec3 p = obj->transform()->Position();
            lumo::Vec3 f = obj->transform()->Forward();
            j["position"] = {Round(p.x), Round(p.y), Round(p.z)};
            j["heading"] = Round(std::atan2(f.x, f.z) * lumo::kRad2Deg);
        }
        nlohmann::json children = nlohmann::json::array();
        for (lumo::Transform* c : obj->transform()->Children()) children.push_back(DumpObject(c->gameObject()));
        if (!children.empty()) j["children"] = children;
        return j;
    }

    // An empty path dumps every root object and a given path only that object with its children. A
    // path that names nothing gives an empty list, not a failure. Scene, time scale and
    // preferences are included in each case.
    nlohmann::json Dump(const std::string& path) {
        nlohmann::json j;
        j["scene"] = lumo::SceneManager::ActiveSceneName();
        j["timescale"] = lumo::Time::TimeScale();
        nlohmann::json objects = nlohmann::json::array();
        if (!path.empty()) {
            if (lumo::GameObject* obj = Find(path)) objects.push_back(DumpObject(obj));
        } else {
            for (lumo::GameObject* root : lumo::AllRootObjects()) objects.push_back(DumpObject(root));
        }
        j["objects"] = objects;
        nlohmann::json prefs = nlohmann::json::object();
        for (const std::string& key : lumo::Prefs::Keys()) {
            std::string kind = lumo::Prefs::KindOf(key);
            if (kind == "int") prefs[key] = lumo::Prefs::GetInt(key);
            else if (kind == "float") prefs[key] = lumo::Prefs::GetFloat(key);
            else prefs[key] = lumo::Prefs::GetString(key);
        }
        j["prefs"] = prefs;
        return j;
    }

    // The harness's taps use a finger id that a script's own touches are unlikely to use.
    static constexpr int kHarnessFinger = 9;
    static constexpr int kHarnessPad = 90;
    const Options& opt_;
    using Logs = Unmatched<std::string>;
    Logs logs_;
    Unmatched<SentMessage> sent_;
    std::map<std::string, lumo::Vec3> marks_;
    std::map<std::string, float> markHeadings_;  // degrees, clockwise from +z
};

}  // namespace

int RunScript(const Options& given) {
    Options opt = given;
    opt.headless = true;
    if (opt.clock.empty()) opt.clock = kDefaultScriptClock;
    std::string tempDir;
    if (!given.dataDirGiven) {
        char templ[] = "/tmp/lumo-script-XXXXXX";
        if (!mkdtemp(templ)) {
            std::fprintf(stderr, "lumo: cannot create a temporary data folder\n");
            return 2;
        }
        tempDir = templ;
        opt.dataDir = tempDir;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (opt.script != "-") {
        file.open(opt.script);
        if (!file) {
            std::fprintf(stderr, "lumo: cannot read script %s\n", opt.script.c_str());
            return 2;
        }
        in = &file;
    }

    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    Harness harness(opt);
    lumo::Log::SetDefaultSinkEnabled(false);
    int sink = lumo::Log::AddSink([&](lumo::LogLevel, const std::string& line) { harness.OnLog(line); });
    HarnessHooks::ObserveBridge([&](const std::string& n, const std::string& p) { harness.OnSent(n, p); });
    int rc = 2;
    std::string why;
    if (opt.render && !HarnessHooks::OpenRenderer(opt.width, opt.height, why)) {
        std::fprintf(stderr, "lumo: --render: cannot open a renderer: %s\n", why.c_str());
    } else if (Boot(opt)) {
        // A fresh store stands for a player who accepted the privacy policy long ago, so
        // scripts start at the start screen; --first-start keeps it a first installation.
        if (!given.dataDirGiven && !opt.firstStart) PrivacyConsent::StoreAgreed();
        if (BeginPlaytest(opt)) rc = harness.Run(*in);
        StopTools();
    }
    HarnessHooks::CloseRenderer();
    std::fflush(stdout);
    HarnessHooks::ObserveBridge(nullptr);
    lumo::Log::RemoveSink(sink);
    lumo::Prefs::Save();
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
    return rc;
}

}  // namespace lumo_app
