/*
 * Turns four kinds of text message into a table of fingers and serves that table through the
 * BaseInput queries. A message goes through its string handler to ParseTouchData, then through the
 * handler of the same name taking numbers to Handle, which writes the entry that TouchCount and
 * GetTouch later read. Awake must run first: it fixes _isWebGLPlatform, which the later steps
 * test, and finds the module that OnEnable points at this object. Update drops lifted fingers
 * before it calls the module's Process, and OnDisable takes the override back and empties the
 * table.
 */
#include "game/input/ko_webgl_touch_input_override.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

lumo::Ref<KoWebGLTouchInputOverride> KoWebGLTouchInputOverride::_instance;

namespace {

// Empty means the build decides. Awake copies the answer into _isWebGLPlatform, so a value forced
// later does not reach a component that is already awake.
std::optional<bool> forcedWebGL;

// 100 ns ticks from 0001-01-01 to 1970-01-01, so the time reads as ticks of the calendar.
constexpr int64_t kTicksToUnixEpoch = 621355968000000000;

int64_t NowTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The division by 100 applies to the nanosecond count before the epoch is added: one second
    // after 1970 is 1,000,000,000 ns, which adds 10,000,000 ticks.
    return kTicksToUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

// Numbers as the page writes them: decimal, "." as the decimal point.
std::string Num(double v) {
    char buf[32];
    // %g keeps six significant digits, so 1234.5678 is logged as 1234.57; the table itself keeps
    // the full float.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Pos(lumo::Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", double(p.x), double(p.y));
    return buf;
}

const char* PhaseName(lumo::TouchPhase phase) {
    switch (phase) {
        case lumo::TouchPhase::Began: return "Began";
        case lumo::TouchPhase::Moved: return "Moved";
        case lumo::TouchPhase::Stationary: return "Stationary";
        case lumo::TouchPhase::Ended: return "Ended";
        case lumo::TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the five cases, so a log line still gets a printable text.
    return "?";
}

// The result is a view into the caller's characters: it must not outlive them and has no
// terminating zero of its own.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Each reader returns an error text, empty when the whole field was the number.
template <class Int>
std::string ReadInt(std::string_view field, const char* what, Int& out) {
    std::string_view s = Trim(field);
    // from_chars skips no leading blanks, hence the trim. It stops at the first character that
    // does not fit, so "12px" stores 12 in out and is refused only by the end test; callers must
    // ignore out when an error comes back. A number too large for Int is reported through ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::string(what) + " \"" + std::string(field) + "\" is not a whole number in range";
    return {};
}

// A position must be a finite number: a NaN or infinite finger would reach every hit test.
std::string ReadNumber(std::string_view field, const char* what, float& out) {
    // strtod needs a terminated string, which a view into the middle of the message is not, so the
    // field is copied.
    std::string s(Trim(field));
    char* end = nullptr;
    double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    // The empty test comes first because end is still null then. strtod also reads "nan" and "inf"
    // as numbers, so a complete read is not enough; a magnitude above 1e9 is refused as well.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || std::abs(v) > 1e9)
        return std::string(what) + " \"" + std::string(field) + "\" is not a finite number";
    out = float(v);
    return {};
}

}  // namespace

bool KoWebGLTouchInputOverride::GetIsWebGL() {
    if (forcedWebGL) return *forcedWebGL;
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void KoWebGLTouchInputOverride::ForceWebGL(std::optional<bool> webgl) { forcedWebGL = webgl; }

void KoWebGLTouchInputOverride::Awake() {
    _isWebGLPlatform = GetIsWebGL();
    // A second copy leaves before it registers handlers or looks for a module. The _instance tests
    // in OnEnable, OnDisable and OnDestroy then keep it from disturbing the first one's override
    // and registration.
    if (KoWebGLTouchInputOverride* other = _instance.Get(); other && other != this) {
        lumo::GameObject::Destroy(this);
        return;
    }
    _instance = this;
    // The handlers are registered before the module is looked up, so messages fill the table even
    // when no EventSystem is found. Passing a string picks the overload that parses.
    RegisterMessage("OnWebGLTouchStart", [this](const std::string& d) { OnWebGLTouchStart(d); });
    RegisterMessage("OnWebGLTouchMove", [this](const std::string& d) { OnWebGLTouchMove(d); });
    RegisterMessage("OnWebGLTouchEnd", [this](const std::string& d) { OnWebGLTouchEnd(d); });
    RegisterMessage("OnWebGLTouchCancel", [this](const std::string& d) { OnWebGLTouchCancel(d); });
    _standaloneInputModule = GetComponent<lumo::EventSystem>();
    if (!_standaloneInputModule) {
        lumo::Log::Error("StandaloneInputModule not found!");
        return;
    }
    gameObject()->SetName("EventSystem");  // the name the page script addresses
    lumo::Log::Info("WebGL touch input component initialized");
}

void KoWebGLTouchInputOverride::OnEnable() {
    if (_instance.Get() != this) return;
    if (!_isWebGLPlatform) {
        lumo::Log::Info("Not in WebGL platform, using default input system");
        return;
    }
    // Counts start again at each enabling, while the set-up below runs once.
    ResetCounters();
    if (!_isInitialized) {
        try {
            InitializeWebGLTouches();
            RegisterTouchCallbacks();
            // Set only after both calls have returned: if one throws, the next enabling tries
            // again. The module is still configured below in either case.
            _isInitialized = true;
            lumo::Log::Info("WebGL touch system initialized");
        } catch (const std::exception& e) {
            lumo::Log::Error(std::string("Failed to initialize WebGL touch system: ") + e.what());
        }
    }
    if (lumo::EventSystem* module = _standaloneInputModule.Get()) {
        if (!module->Enabled()) module->SetEnabled(true);
        // The override goes in before the module is switched off and on, so it comes back enabled
        // with this source already in place.
        module->SetInputOverride(this);
        module->SetEnabled(false);
        module->SetEnabled(true);
        lumo::Log::Info("StandaloneInputModule configured for WebGL touch input");
    }
}

void KoWebGLTouchInputOverride::OnDisable() {
    if (_instance.Get() != this || !_isWebGLPlatform) return;
    // The override is cleared only while it is still this object, so a source installed by someone
    // else stays.
    if (lumo::EventSystem* module = _standaloneInputModule.Get(); module && module->InputOverride() == this)
        module->SetInputOverride(nullptr);
    LogCounters();
    // Fingers still down are dropped without an Ended or Canceled phase. Their later moves find no
    // entry and only log a warning until a new start arrives.
    _touches.clear();
}

void KoWebGLTouchInputOverride::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void KoWebGLTouchInputOverride::Update() {
    if (!_isWebGLPlatform) return;
    // Erasing closes the gaps, so an index given to GetTouch holds only until the table changes;
    // follow a finger across frames by its fingerId.
    std::erase_if(_touches, [](const TouchData& t) {
        return t.touch.phase == lumo::TouchPhase::Ended || t.touch.phase == lumo::TouchPhase::Canceled;
    });
    if (lumo::EventSystem* module = _standaloneInputModule.Get(); module && module->InputOverride() == this)
        module->Process();
}

// The four text handlers differ only in the Kind they pass, which later picks the numeric handler,
// the counter and the phase.
void KoWebGLTouchInputOverride::OnWebGLTouchStart(const std::string& data) { ParseTouchData(data, Kind::Start); }
void KoWebGLTouchInputOverride::OnWebGLTouchMove(const std::string& data) { ParseTouchData(data, Kind::Move); }
void KoWebGLTouchInputOverride::OnWebGLTouchEnd(const std::string& data) { ParseTouchData(data, Kind::End); }
void KoWebGLTouchInputOverride::OnWebGLTouchCancel(const std::string& data) { ParseTouchData(data, Kind::Cancel); }

void KoWebGLTouchInputOverride::ParseTouchData(const std::string& data, Kind kind) {
    if (!_isWebGLPlatform) return;
    std::vector<std::string_view> parts;
    std::string_view rest = data;
    // The last field has no comma after it: find gives npos, substr takes the whole rest, and the
    // loop ends after the push. "7,120,340,55" gives four parts, and an empty message gives one
    // empty part.
    for (;;) {
        size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Must come before the reads below, which index parts[0] to parts[3].
    if (parts.size() != 4) {
        lumo::Log::Error("Invalid touch data format: " + data + " (length: " + std::to_string(parts.size()) + ")");
        return;
    }
    int identifier = 0;
    float x = 0, y = 0;
    int64_t timeStamp = 0;
    // Each read runs only if the ones before it succeeded, so the log names the first bad field.
    // Nothing is passed on until all four are good, so a bad message changes neither the table nor
    // the counters.
    std::string error = ReadInt(parts[0], "identifier", identifier);
    if (error.empty()) error = ReadNumber(parts[1], "x", x);
    if (error.empty()) error = ReadNumber(parts[2], "y", y);
    if (error.empty()) error = ReadInt(parts[3], "time stamp", timeStamp);
    if (!error.empty()) {
        lumo::Log::Error("Error parsing touch data: " + error);
        return;
    }
    // The argument types select the numeric overloads here, not the text handlers that called this
    // method.
    switch (kind) {
        case Kind::Start: OnWebGLTouchStart(identifier, x, y, timeStamp); break;
        case Kind::Move: OnWebGLTouchMove(identifier, x, y, timeStamp); break;
        case Kind::End: OnWebGLTouchEnd(identifier, x, y, timeStamp); break;
        case Kind::Cancel: OnWebGLTouchCancel(identifier, x, y, timeStamp); break;
    }
}

// The time stamp is the page's and is not used: the game times touches by its own frames.
void KoWebGLTouchInputOverride::OnWebGLTouchStart(int identifier, float x, float y, int64_t) {
    Handle(Kind::Start, identifier, x, y);
}
void KoWebGLTouchInputOverride::OnWebGLTouchMove(int identifier, float x, float y, int64_t) {
    Handle(Kind::Move, identifier, x, y);
}
void KoWebGLTouchInputOverride::OnWebGLTouchEnd(int identifier, float x, float y, int64_t) {
    Handle(Kind::End, identifier, x, y);
}
void KoWebGLTouchInputOverride::OnWebGLTouchCancel(int identifier, float x, float y, int64_t) {
    Handle(Kind::Cancel, identifier, x, y);
}

void KoWebGLTouchInputOverride::Handle(Kind kind, int identifier, float x, float y) {
    // This list and the counter list below are indexed by the value of Kind: Start 0, Move 1, End
    // 2, Cancel 3. Reordering the enum means reordering both.
    static constexpr const char* kVerb[] = {"start", "move", "end", "cancel"};
    const char* verb = kVerb[int(kind)];
    int* counter[] = {&_touchStartCount, &_touchMoveCount, &_touchEndCount, &_touchCancelCount};
    // Counted before the lookup, so messages for unknown fingers are included in the totals.
    ++*counter[int(kind)];
    lumo::Vec2 at{x, y};
    TouchData* data = nullptr;
    if (kind == Kind::Start) {
        // A start for an identifier still in the table reuses its entry, which keeps fingerId
        // unique and the entry's place unchanged.
        data = &FindOrCreateTouchData(identifier);
        data->touch.phase = lumo::TouchPhase::Began;
        data->touch.rawPosition = at;
        data->touch.deltaPosition = {0, 0};
    } else {
        data = FindTouchData(identifier);
        if (!data) {
            lumo::Log::Warning(std::string("Touch ") + verb + " received for unknown identifier: " +
                               std::to_string(identifier));
            return;
        }
        // Must be taken before lastPosition is overwritten below: from (100, 200) to (112, 195)
        // the delta is (12, -5). An end or cancel gets a delta and a final position too.
        data->touch.deltaPosition = at - data->lastPosition;
        data->touch.phase = kind == Kind::Move  ? lumo::TouchPhase::Moved
                            : kind == Kind::End ? lumo::TouchPhase::Ended
                                                : lumo::TouchPhase::Canceled;
    }
    data->touch.position = at;
    data->lastPosition = at;
    data->lastUpdateTime = NowTicks();
    lumo::Log::Info(std::string("Touch ") + verb + ": id=" + std::to_string(identifier) + ", x=" + Num(x) +
                    ", y=" + Num(y));
}

// Returns null when the finger is not in the table. The pointer goes into the vector, so adding or
// erasing a touch can make it invalid.
TouchData* KoWebGLTouchInputOverride::FindTouchData(int identifier) {
    for (TouchData& t : _touches)
        if (t.touch.fingerId == identifier) return &t;
    return nullptr;
}

TouchData& KoWebGLTouchInputOverride::FindOrCreateTouchData(int identifier) {
    if (TouchData* t = FindTouchData(identifier)) return *t;
    // Growing the vector can move every entry, so do not keep an older TouchData pointer across
    // this call. The message carries no pressure, tap count or radius, so they get fixed values.
    TouchData& t = _touches.emplace_back();
    t.touch.fingerId = identifier;
    t.touch.pressure = 1;
    t.touch.tapCount = 1;
    t.touch.radius = 1;
    t.touch.deltaTime = 0;
    return t;
}

bool KoWebGLTouchInputOverride::TouchSupported() const { return _isWebGLPlatform; }
bool KoWebGLTouchInputOverride::MousePresent() const { return _isWebGLPlatform ? false : BaseInput::MousePresent(); }
// Lifted touches are counted as well until Update removes them.
int KoWebGLTouchInputOverride::TouchCount() const { return _isWebGLPlatform ? int(_touches.size()) : 0; }

lumo::Touch KoWebGLTouchInputOverride::GetTouch(int index) const {
    if (!_isWebGLPlatform) return lumo::Touch{};
    // A bad index yields a default Touch and a warning rather than a read past the table.
    if (index < 0 || index >= int(_touches.size())) {
        lumo::Log::Warning("GetTouch: index " + std::to_string(index) + " out of range, touchCount=" +
                           std::to_string(_touches.size()));
        return lumo::Touch{};
    }
    const lumo::Touch& t = _touches[size_t(index)].touch;
    // Callers may ask for every finger each frame, so the text is built only when someone listens.
    if (lumo::Log::Listening())
        lumo::Log::Info("GetTouch: index=" + std::to_string(index) + ", id=" + std::to_string(t.fingerId) +
                        ", phase=" + PhaseName(t.phase) + ", position=" + Pos(t.position));
    return t;
}

lumo::Vec2 KoWebGLTouchInputOverride::MousePosition() const {
    return _isWebGLPlatform ? lumo::Vec2{0, 0} : BaseInput::MousePosition();
}
// On WebGL the && stops before the base class is asked, so the answer is false; the other button
// queries work the same way.
bool KoWebGLTouchInputOverride::GetMouseButton(int button) const {
    return !_isWebGLPlatform && BaseInput::GetMouseButton(button);
}
bool KoWebGLTouchInputOverride::GetMouseButtonDown(int button) const {
    return !_isWebGLPlatform && BaseInput::GetMouseButtonDown(button);
}
bool KoWebGLTouchInputOverride::GetMouseButtonUp(int button) const {
    return !_isWebGLPlatform && BaseInput::GetMouseButtonUp(button);
}
float KoWebGLTouchInputOverride::GetAxisRaw(const std::string& axisName) const {
    return _isWebGLPlatform ? 0.0f : BaseInput::GetAxisRaw(axisName);
}
bool KoWebGLTouchInputOverride::GetButtonDown(const std::string& buttonName) const {
    return !_isWebGLPlatform && BaseInput::GetButtonDown(buttonName);
}

void KoWebGLTouchInputOverride::LogCounters() const {
    lumo::Log::Info("Touch events: Start=" + std::to_string(_touchStartCount) + ", Move=" +
                    std::to_string(_touchMoveCount) + ", End=" + std::to_string(_touchEndCount) +
                    ", Cancel=" + std::to_string(_touchCancelCount));
}

void KoWebGLTouchInputOverride::ResetCounters() {
    _touchStartCount = _touchMoveCount = _touchEndCount = _touchCancelCount = 0;
}

// Only reads state, so it can be called at any time and on any platform. The list includes lifted
// touches not yet removed.
void KoWebGLTouchInputOverride::PrintTouchStats() const {
    lumo::Log::Info(std::string("Platform: ") + (_isWebGLPlatform ? "WebGL" : "Editor/Other"));
    LogCounters();
    lumo::Log::Info("Current touches: " + std::to_string(_touches.size()));
    for (size_t i = 0; i < _touches.size(); ++i) {
        const lumo::Touch& t = _touches[i].touch;
        lumo::Log::Info("Touch " + std::to_string(i) + ": id=" + std::to_string(t.fingerId) + ", phase=" +
                        PhaseName(t.phase) + ", position=" + Pos(t.position));
    }
}
