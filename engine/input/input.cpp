/*
 * Collects touch, mouse, key and gamepad events as raw state and turns them into one snapshot per
 * frame. The feed functions change the raw side between frames, CaptureFrame carries it over in
 * the input phase, and the getters mostly read the result, so their answers hold until the next
 * capture. Buttons queue their transitions and fingers keep flags for an end not yet shown, so a
 * short tap still shows both its start and its end. One InputState holds this, reached through
 * Use, which also registers the hooks. No lock guards it, so feeds, capture and reads must not
 * overlap across threads.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/time/game_time.h"

namespace lumo {
namespace {

// Two taps count as one multi-tap when the second begins this soon and this close to
// where the first ended.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.0f;
constexpr float kAxisSpeed = 3.0f;  // units per second of the smoothed axes
constexpr int kMouseButtons = 3;
constexpr int kMouseFinger = 0;

// One press or release may be fed several times between two frames; the snapshot shows
// at most one transition per frame, so a press and a release fed in the same frame read
// as down in this frame and up in the next (a quick click is never lost).
struct ButtonState {
    bool held = false, down = false, up = false;
    bool rawHeld = false;            // the value last fed
    std::vector<bool> queue;         // fed transitions not yet shown

    // Compares with the value last fed, not the one shown, so a key-down repeated by the platform
    // adds nothing and the queued values alternate.
    void Feed(bool d) {
        if (d == rawHeld) return;
        rawHeld = d;
        queue.push_back(d);
    }
    // Shows the oldest queued change and leaves the rest for later frames. Down, up, down fed
    // between two frames read as down, up and down over the next three captures, with held
    // following each.
    void Capture() {
        down = up = false;
        while (!queue.empty()) {
            bool next = queue.front();
            queue.erase(queue.begin());
            if (next == held) continue;
            held = next;
            (next ? down : up) = true;
            break;
        }
    }
};

struct RawFinger {
    int id = 0;
    // pos is the position last fed, rawPos the place of the first press, and lastPos the position
    // at the last capture, from which the frame's delta is taken.
    Vec2 pos, rawPos, lastPos;
    bool reported = false;      // Began already shown
    bool up = false, cancel = false;
    bool endShown = false;      // Ended or Canceled is in this frame's snapshot
    bool restart = false;       // released and pressed again before its end was shown
    Vec2 restartPos;
    float pressure = 1.0f, radius = 1.0f;
    int tapCount = 1;
    // Time of the capture that last showed Began or Moved; a touch's deltaTime counts from here.
    double lastChange = 0;
};

// A touch that ended a short while ago, kept so that a new touch nearby can continue its tap
// count.
struct TapMemory {
    Vec2 pos;
    double time = 0;
    int count = 1;
};

constexpr size_t kPadButtons = size_t(GamepadButton::Count);
constexpr size_t kPadAxes = size_t(GamepadAxis::Count);

// One pad as fed: axes are clamped to their range but still without dead zones, which are applied
// at capture.
struct RawPad {
    int id = 0;
    std::string name;
    std::array<bool, kPadButtons> held{};
    std::array<float, kPadAxes> axes{};
};

struct InputState {
    // Room for two hands' fingers: a touch going down allocates nothing.
    InputState() {
        fingers.reserve(kFingerRoom);
        keptFingers.reserve(kFingerRoom);
        touches.reserve(kFingerRoom);
        taps.reserve(kFingerRoom);
    }
    static constexpr size_t kFingerRoom = 20;
    std::vector<RawFinger> fingers;   // arrival order
    std::vector<RawFinger> keptFingers;  // the next frame's, built in place of the last
    std::vector<Touch> touches;       // this frame's snapshot
    std::vector<TapMemory> taps;
    bool multiTouch = true;
    bool mouseAsTouch = false;

    Vec2 rawMouse, mouse;
    bool mouseFed = false;
    std::array<ButtonState, kMouseButtons> mouseButtons;
    std::array<ButtonState, size_t(KeyCode::Count)> keys;
    float horizontal = 0, vertical = 0;
    std::unordered_set<std::string> warnedAxes;

    std::vector<RawPad> pads;  // connected, arrival order
    int padCount = 0;          // this frame's snapshot
    std::array<ButtonState, kPadButtons> padButtons;
    std::array<float, kPadAxes> padAxes{};

    // Per-run state goes; the two settings are configuration and stay.
    void Clear() {
        // Saved first, because the assignment replaces the whole object. The fresh state brings
        // its own reserved buffers, so the room for fingers survives a reset.
        bool mt = multiTouch, mat = mouseAsTouch;
        *this = InputState();
        multiTouch = mt;
        mouseAsTouch = mat;
    }
};

InputState& St() {
    // Allocated once and not deleted, so the state is still there for code that runs while other
    // statics are destroyed at exit.
    static InputState* s = new InputState();
    return *s;
}

// The public functions reach the state through here, so the hooks are in place by the first one
// that touches it. CaptureFrame and ResetAll, which the hooks run, use St directly.
InputState& Use() {
    InstallInput();
    return St();
}

// The pointer leads into the fingers vector, so it is good only until a finger is added or the
// capture swaps the list.
RawFinger* FindFinger(int id) {
    for (auto& f : St().fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// Works on the captured held flags, so it changes only with a capture. Opposite keys cancel to 0,
// and two keys for the same direction still give 1.
float RawAxis(InputState& s, KeyCode pos1, KeyCode pos2, KeyCode neg1, KeyCode neg2) {
    auto held = [&](KeyCode k) { return s.keys[size_t(k)].held; };
    float v = 0;
    if (held(pos1) || held(pos2)) v += 1;
    if (held(neg1) || held(neg2)) v -= 1;
    return v;
}

float HorizontalRaw(InputState& s) { return RawAxis(s, KeyCode::D, KeyCode::RightArrow, KeyCode::A, KeyCode::LeftArrow); }
float VerticalRaw(InputState& s) { return RawAxis(s, KeyCode::W, KeyCode::UpArrow, KeyCode::S, KeyCode::DownArrow); }

// Keeps out None, Count and values beyond them, so that a key that passes can index the keys
// array.
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char may hold for
    // bytes above 127.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct KeyNameEntry {
    KeyCode key;
    const char* name;
};
// Canonical names first; aliases after.
constexpr KeyNameEntry kNamedKeys[] = {
    {KeyCode::Space, "Space"},         {KeyCode::Return, "Return"},       {KeyCode::Escape, "Escape"},
    {KeyCode::Tab, "Tab"},             {KeyCode::Backspace, "Backspace"}, {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"},     {KeyCode::RightAlt, "RightAlt"},   {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"}, {KeyCode::LeftArrow, "LeftArrow"}, {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::Return, "Enter"},        {KeyCode::Escape, "Esc"},          {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},      {KeyCode::LeftArrow, "Left"},      {KeyCode::RightArrow, "Right"},
    {KeyCode::LeftShift, "Shift"},     {KeyCode::LeftControl, "Ctrl"},    {KeyCode::LeftControl, "Control"},
    {KeyCode::LeftAlt, "Alt"},
};

// Indexed by GamepadButton, so the order must match the enum. A button added there without a name
// here would leave a null pointer for IndexOfName to read.
constexpr const char* kPadButtonNames[kPadButtons] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};
// Indexed by GamepadAxis, in the same order as the enum.
constexpr const char* kPadAxisNames[kPadAxes] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

bool IsTrigger(size_t axis) { return axis == size_t(GamepadAxis::LeftTrigger) || axis == size_t(GamepadAxis::RightTrigger); }

// Finds the pad or adds it under a made-up name such as "gamepad 3", so input fed before a connect
// call still counts. The reference holds until the pad list changes.
RawPad& PadFor(InputState& s, int id) {
    for (auto& p : s.pads)
        if (p.id == id) return p;
    RawPad p;
    p.id = id;
    p.name = "gamepad " + std::to_string(id);
    s.pads.push_back(p);
    return s.pads.back();
}

// Merges one button over the connected pads. While one pad holds A, another pad pressing and
// releasing it leaves the merged value true, and ButtonState::Feed drops the repeats.
void FeedPadButton(InputState& s, size_t b) {
    bool any = false;
    for (auto& p : s.pads) any = any || p.held[b];
    s.padButtons[b].Feed(any);
}

// 0 inside the dead zone, then 0..1 over the rest of the travel.
float Stretch(float magnitude, float deadZone) {
    if (magnitude <= deadZone) return 0;
    // With a dead zone of 0.2, a magnitude of 0.6 gives 0.4 / 0.8 = 0.5. The cap is for stick
    // corners, where the length can exceed 1: (1, 1) has length 1.41 and would give about 1.52.
    return std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
}

// One pad's axes after the dead zones: the sticks' zones are round, so a diagonal push
// keeps its direction.
std::array<float, kPadAxes> ShapedAxes(const RawPad& p) {
    std::array<float, kPadAxes> out{};
    // Takes stick + 1 as the Y axis, so each stick's Y must directly follow its X in GamepadAxis.
    for (size_t stick : {size_t(GamepadAxis::LeftX), size_t(GamepadAxis::RightX)}) {
        float x = p.axes[stick], y = p.axes[stick + 1];
        float m = std::sqrt(x * x + y * y);
        // A stick exactly at rest would otherwise divide by zero below.
        if (m <= 0) continue;
        // One factor for both axes keeps the direction. For (0.36, 0.48) the length is 0.6,
        // stretched to 0.5, so k is 0.833 and the result is (0.3, 0.4).
        float k = Stretch(m, Input::kStickDeadZone) / m;
        out[stick] = std::clamp(x * k, -1.0f, 1.0f);
        out[stick + 1] = std::clamp(y * k, -1.0f, 1.0f);
    }
    for (size_t t : {size_t(GamepadAxis::LeftTrigger), size_t(GamepadAxis::RightTrigger)})
        out[t] = Stretch(p.axes[t], Input::kTriggerDeadZone);
    return out;
}

// Compares without case and returns N when nothing matches. The tables are sized by the enums'
// Count, so a miss casts to Count.
template <size_t N>
size_t IndexOfName(const char* const (&names)[N], std::string_view name) {
    std::string n = Lower(name);
    for (size_t i = 0; i < N; ++i)
        if (Lower(names[i]) == n) return i;
    return N;
}


// Kept outside InputState, so a reset between runs does not drop the observer.
std::function<void(const InputFeed&)> g_feedObserver;
int g_feedDepth = 0;  // > 0 while a feed call runs: nested calls are part of it

// Reports a feed call once, at its outermost level, and marks the calls it makes.
struct FeedReport {
    explicit FeedReport(const InputFeed& f) {
        // The observer runs before the feed changes anything. The depth is already 1 by then, so
        // feeds that the observer itself makes are not reported.
        if (g_feedDepth++ == 0 && g_feedObserver) g_feedObserver(f);
    }
    ~FeedReport() { --g_feedDepth; }
};
// Fills the fields that most feeds share. Callers with a pressure, name, part or value must set it
// before building the FeedReport, whose constructor already passes the feed on.
InputFeed Feed(InputFeed::Kind k, int id, Vec2 p = {}, bool down = false) {
    InputFeed f;
    f.kind = k;
    f.id = id;
    f.position = p;
    f.down = down;
    return f;
}
}  // namespace

// Registers both hooks on the first call and returns at once on later ones; the flag is separate
// from InputState, so a reset does not register them twice.
void InstallInput() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::SetPhase(Phase::Input, [] { Input::CaptureFrame(); });
    Engine::AddResetHook([] { Input::ResetAll(); });
}

// ---- snapshot ----

int Input::TouchCount() { return int(Use().touches.size()); }

// The index is a place in this frame's list and can shift when another finger lifts; fingerId is
// what follows a finger across frames.
Touch Input::GetTouch(int index) {
    auto& s = Use();
    if (index < 0 || index >= int(s.touches.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " out of range, touch count " +
                   std::to_string(s.touches.size()));
        // The default touch reads as finger 0 in phase Began, so callers need to keep the index
        // below TouchCount rather than inspect the result.
        return Touch{};
    }
    return s.touches[size_t(index)];
}

// Refers to the live list, which the next capture clears and refills; copy it to keep touches
// longer.
const std::vector<Touch>& Input::Touches() { return Use().touches; }
bool Input::MultiTouchEnabled() { return Use().multiTouch; }
// Takes effect at the next capture, where the list is cut to one touch; the current snapshot stays
// as it is.
void Input::SetMultiTouchEnabled(bool on) { Use().multiTouch = on; }

Vec2 Input::MousePosition() { return Use().mouse; }
// Set directly by the feed, so it can turn true before the capture that first shows the position.
bool Input::MousePresent() { return Use().mouseFed; }

// The range check comes first in these getters, so an unknown button reads false instead of
// indexing past the array.
bool Input::GetMouseButton(int b) { return b >= 0 && b < kMouseButtons && Use().mouseButtons[size_t(b)].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kMouseButtons && Use().mouseButtons[size_t(b)].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kMouseButtons && Use().mouseButtons[size_t(b)].up; }
bool Input::RawMouseButton(int b) { return b >= 0 && b < kMouseButtons && Use().mouseButtons[size_t(b)].rawHeld; }

bool Input::GetKey(KeyCode k) { return ValidKey(k) && Use().keys[size_t(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && Use().keys[size_t(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && Use().keys[size_t(k)].up; }

// Counts keys and mouse buttons held in the snapshot; gamepad buttons and touches do not count.
bool Input::AnyKey() {
    auto& s = Use();
    for (auto& k : s.keys)
        if (k.held) return true;
    for (auto& b : s.mouseButtons)
        if (b.held) return true;
    return false;
}

float Input::GetAxisRaw(std::string_view axis) {
    auto& s = Use();
    if (axis == "Horizontal") return HorizontalRaw(s);
    if (axis == "Vertical") return VerticalRaw(s);
    // insert reports whether the name was new, so a misspelt axis read each frame is logged once
    // until the next reset.
    if (s.warnedAxes.insert(std::string(axis)).second) Log::Warning("Input: no axis named " + std::string(axis));
    return 0;
}

// The smoothed values advance in CaptureFrame, so repeated reads within a frame agree. Other names
// go to GetAxisRaw for its warning and its 0.
float Input::GetAxis(std::string_view axis) {
    auto& s = Use();
    if (axis == "Horizontal") return s.horizontal;
    if (axis == "Vertical") return s.vertical;
    return GetAxisRaw(axis);
}

int Input::GamepadCount() { return Use().padCount; }

// The cast turns a negative value into a huge one, so one comparison covers both ends. Count, the
// result of a failed name lookup, reads false.
bool Input::GetGamepadButton(GamepadButton b) { return size_t(b) < kPadButtons && Use().padButtons[size_t(b)].held; }
bool Input::GetGamepadButtonDown(GamepadButton b) { return size_t(b) < kPadButtons && Use().padButtons[size_t(b)].down; }
bool Input::GetGamepadButtonUp(GamepadButton b) { return size_t(b) < kPadButtons && Use().padButtons[size_t(b)].up; }
float Input::GetGamepadAxis(GamepadAxis a) { return size_t(a) < kPadAxes ? Use().padAxes[size_t(a)] : 0.0f; }

// ---- feed ----

void Input::TouchDown(int id, Vec2 p) {
    FeedReport report(Feed(InputFeed::Kind::TouchDown, id, p));
    auto& s = Use();
    // A known finger is either still down, ended before its Began was shown, or ended with its end
    // still to show. Each case needs its own handling, since one id has one entry.
    RawFinger* f = FindFinger(id);
    if (!f) {
        RawFinger n;
        n.id = id;
        n.pos = n.rawPos = n.lastPos = p;
        s.fingers.push_back(n);
        return;
    }
    if (!f->up && !f->cancel) {
        f->pos = p;  // already down: a second down is a move
    } else if (!f->reported) {
        // The snapshot has seen neither press, so the two become one touch whose Began shows the
        // new position.
        f->up = f->cancel = false;
        f->pos = p;
    } else {
        // The old touch must show its end first. The new press waits here, and CaptureFrame turns
        // it into a fresh finger after that end.
        f->restart = true;
        f->restartPos = p;
    }
}

void Input::TouchMove(int id, Vec2 p) {
    FeedReport report(Feed(InputFeed::Kind::TouchMove, id, p));
    Use();
    RawFinger* f = FindFinger(id);
    if (!f) return;
    // With a new press waiting, the move belongs to it; the ending touch keeps the position where
    // it lifted.
    if (f->restart) f->restartPos = p;
    else if (!f->up && !f->cancel) f->pos = p;
}

// Only marks the finger. The entry stays until CaptureFrame has shown the end, which takes two
// captures if Began is still to come.
void Input::TouchUp(int id) {
    FeedReport report(Feed(InputFeed::Kind::TouchUp, id));
    Use();
    RawFinger* f = FindFinger(id);
    if (!f) return;
    // Withdraws the waiting press, which then does not appear in the snapshot; the earlier touch
    // still shows its end.
    if (f->restart) f->restart = false;
    else f->up = true;
}

// Works like TouchUp, but cancel wins when both flags are set, and a canceled touch leaves no tap
// memory.
void Input::TouchCancel(int id) {
    FeedReport report(Feed(InputFeed::Kind::TouchCancel, id));
    Use();
    RawFinger* f = FindFinger(id);
    if (!f) return;
    if (f->restart) f->restart = false;
    else f->cancel = true;
}

void Input::TouchPressure(int id, float pressure, float radius) {
    InputFeed feed = Feed(InputFeed::Kind::TouchPressure, id);
    feed.pressure = pressure;
    feed.radius = radius;
    FeedReport report(feed);
    Use();
    RawFinger* f = FindFinger(id);
    if (!f || f->restart) return;  // a finger pressed again gets its own values later
    f->pressure = pressure;
    f->radius = radius;
}

void Input::MouseMove(Vec2 p) {
    FeedReport report(Feed(InputFeed::Kind::MouseMove, 0, p));
    auto& s = Use();
    s.rawMouse = p;
    s.mouseFed = true;
    // Checks rawHeld because the press may have been fed since the last capture, when held does
    // not show it yet.
    if (s.mouseAsTouch && s.mouseButtons[0].rawHeld) TouchMove(kMouseFinger, p);
}

void Input::MouseButton(int b, bool down) {
    FeedReport report(Feed(InputFeed::Kind::MouseButton, b, {}, down));
    auto& s = Use();
    if (b < 0 || b >= kMouseButtons) return;
    s.mouseFed = true;
    // Read before Feed overwrites it. Only a real change reaches the finger, so a repeated down
    // does not press it again.
    bool was = s.mouseButtons[size_t(b)].rawHeld;
    s.mouseButtons[size_t(b)].Feed(down);
    if (b == 0 && s.mouseAsTouch && was != down) {
        // The finger lands at the last fed mouse position, so a move to the click's place must be
        // fed before the button.
        if (down) TouchDown(kMouseFinger, s.rawMouse);
        else TouchUp(kMouseFinger);
    }
}

void Input::Key(KeyCode k, bool down) {
    FeedReport report(Feed(InputFeed::Kind::Key, int(k), {}, down));
    if (!ValidKey(k)) return;
    Use().keys[size_t(k)].Feed(down);
}

void Input::GamepadConnected(int id, const std::string& name) {
    InputFeed feed = Feed(InputFeed::Kind::PadConnected, id);
    feed.name = name;
    FeedReport report(feed);
    auto& s = Use();
    for (auto& p : s.pads)
        if (p.id == id) return;
    // The loop above found no such pad, so PadFor appends one and back() below is the new pad.
    PadFor(s, id).name = name.empty() ? "gamepad " + std::to_string(id) : name;
    Log::Info("Gamepad connected: " + s.pads.back().name);
}

void Input::GamepadDisconnected(int id) {
    FeedReport report(Feed(InputFeed::Kind::PadDisconnected, id));
    auto& s = Use();
    auto it = std::find_if(s.pads.begin(), s.pads.end(), [id](const RawPad& p) { return p.id == id; });
    if (it == s.pads.end()) return;
    Log::Info("Gamepad disconnected: " + it->name);
    s.pads.erase(it);
    // Recomputed after the erase, so buttons held only by this pad release and those held on
    // another stay down. The axes need no such step, since the capture rebuilds them from the
    // remaining pads.
    for (size_t b = 0; b < kPadButtons; ++b) FeedPadButton(s, b);
}

void Input::GamepadButtonChanged(int id, GamepadButton b, bool down) {
    InputFeed feed = Feed(InputFeed::Kind::PadButton, id, {}, down);
    feed.part = int(b);
    FeedReport report(feed);
    if (size_t(b) >= kPadButtons) return;
    auto& s = Use();
    PadFor(s, id).held[size_t(b)] = down;
    FeedPadButton(s, size_t(b));
}

void Input::GamepadAxisChanged(int id, GamepadAxis a, float v) {
    InputFeed feed = Feed(InputFeed::Kind::PadAxis, id);
    feed.part = int(a);
    feed.value = v;
    FeedReport report(feed);
    // A NaN would pass through clamp and spread into the stick's length, so values that are not
    // finite are dropped and the previous one stays.
    if (size_t(a) >= kPadAxes || !std::isfinite(v)) return;
    auto& s = Use();
    PadFor(s, id).axes[size_t(a)] = IsTrigger(size_t(a)) ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1.0f, 1.0f);
}

void Input::ReleaseAll() {
    FeedReport report(Feed(InputFeed::Kind::ReleaseAll, 0));
    auto& s = Use();
    for (auto& k : s.keys) k.Feed(false);
    // Goes through MouseButton so that the finger made by button 0 is lifted too; the cancel below
    // then makes it read Canceled, not Ended.
    for (int b = 0; b < kMouseButtons; ++b) MouseButton(b, false);
    // TouchCancel only changes flags and leaves the list's length alone, which is what allows
    // calling it inside this loop.
    for (auto& f : s.fingers) TouchCancel(f.id);
    for (auto& p : s.pads) {
        p.held.fill(false);
        p.axes.fill(0.0f);
    }
    // Runs after all pads are cleared; with one still holding a button, the merged value would
    // stay true.
    for (size_t b = 0; b < kPadButtons; ++b) FeedPadButton(s, b);
}

void Input::SetMouseAsTouch(bool on) {
    FeedReport report(Feed(InputFeed::Kind::MouseAsTouch, 0, {}, on));
    Use().mouseAsTouch = on;
}
void Input::SetFeedObserver(std::function<void(const InputFeed&)> observer) { g_feedObserver = std::move(observer); }
bool Input::MouseAsTouch() { return Use().mouseAsTouch; }

// ---- names ----

KeyCode Input::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = char(std::toupper(static_cast<unsigned char>(name[0])));
        // Relies on the letters, and below the digits, being consecutive in KeyCode.
        if (c >= 'A' && c <= 'Z') return KeyCode(int(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return KeyCode(int(KeyCode::Alpha0) + (c - '0'));
        return KeyCode::None;
    }
    std::string n = Lower(name);
    if (n.size() == 6 && n.rfind("alpha", 0) == 0 && n[5] >= '0' && n[5] <= '9')
        return KeyCode(int(KeyCode::Alpha0) + (n[5] - '0'));
    // "F11" gives v = 11 and so F1 + 10, while "F0" and "F13" give None. A short name starting
    // with f is settled here and does not reach the table.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int v = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (n[i] < '0' || n[i] > '9') return KeyCode::None;
            v = v * 10 + (n[i] - '0');
        }
        return v >= 1 && v <= 12 ? KeyCode(int(KeyCode::F1) + v - 1) : KeyCode::None;
    }
    for (const auto& e : kNamedKeys)
        if (Lower(e.name) == n) return e.key;
    return KeyCode::None;
}

// KeyFromName reads each of these names back to the same key.
std::string Input::KeyName(KeyCode k) {
    int v = int(k);
    if (k >= KeyCode::A && k <= KeyCode::Z) return std::string(1, char('A' + (v - int(KeyCode::A))));
    // Appends instead of operator+ on a literal: g++ 12 at -O3 warns falsely on the latter.
    if (k >= KeyCode::Alpha0 && k <= KeyCode::Alpha9) return std::string("Alpha").append(std::to_string(v - int(KeyCode::Alpha0)));
    if (k >= KeyCode::F1 && k <= KeyCode::F12) return std::string("F").append(std::to_string(v - int(KeyCode::F1) + 1));
    // The first match wins, which is why the table lists canonical names before aliases: Return
    // gives "Return", not "Enter".
    for (const auto& e : kNamedKeys)
        if (e.key == k) return e.name;
    return "None";
}

GamepadButton Input::GamepadButtonFromName(std::string_view name) {
    return GamepadButton(IndexOfName(kPadButtonNames, name));
}
GamepadAxis Input::GamepadAxisFromName(std::string_view name) { return GamepadAxis(IndexOfName(kPadAxisNames, name)); }
std::string Input::GamepadButtonName(GamepadButton b) { return size_t(b) < kPadButtons ? kPadButtonNames[size_t(b)] : "None"; }
std::string Input::GamepadAxisName(GamepadAxis a) { return size_t(a) < kPadAxes ? kPadAxisNames[size_t(a)] : "None"; }

// ---- frame ----

void Input::CaptureFrame() {
    auto& s = St();
    double now = Time::UnscaledTime();
    float dt = Time::UnscaledDeltaTime();

    // Old taps go before the matching below, which therefore only has to test the distance.
    s.taps.erase(std::remove_if(s.taps.begin(), s.taps.end(),
                                [&](const TapMemory& t) { return now - t.time > kMultiTapSeconds; }),
                 s.taps.end());

    s.touches.clear();
    for (auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.rawPosition = f.rawPos;
        // A finger first shows Began even if it has already been released; endShown stays false,
        // so it is kept and shows its end at the next capture.
        if (!f.reported) {
            f.reported = true;
            f.tapCount = 1;
            for (auto it = s.taps.begin(); it != s.taps.end(); ++it)
                if (Vec2::Distance(it->pos, f.pos) <= kMultiTapPixels) {
                    // Continues the count: taps in quick succession on one spot read 1, 2, 3.
                    f.tapCount = it->count + 1;
                    // Used up, so that two fingers landing together cannot both continue the same
                    // tap.
                    s.taps.erase(it);
                    break;
                }
            t.phase = TouchPhase::Began;
            t.deltaTime = dt;
            f.lastChange = now;
        } else {
            t.deltaPosition = f.pos - f.lastPos;
            // Time since the last Began or Moved, not since the last frame: moved at 1.00, still
            // at 1.02 and moved at 1.04 reads 0.04 in the last one.
            t.deltaTime = float(now - f.lastChange);
            if (f.up || f.cancel) {
                t.phase = f.cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                f.endShown = true;
                if (!f.cancel) s.taps.push_back({f.pos, now, f.tapCount});
            } else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) {
                t.phase = TouchPhase::Moved;
                f.lastChange = now;
            } else {
                t.phase = TouchPhase::Stationary;
            }
        }
        t.position = f.pos;
        t.tapCount = f.tapCount;
        t.pressure = f.pressure;
        t.radius = f.radius;
        f.lastPos = f.pos;
        // With multi-touch off only the earliest finger is listed, but the others have still
        // advanced through their phases above.
        if (s.multiTouch || s.touches.empty()) s.touches.push_back(t);
    }
    // Ended fingers leave the raw state now that their end is shown; a finger pressed
    // again in the same frame comes back as a new touch next frame.
    std::vector<RawFinger>& kept = s.keptFingers;
    kept.clear();
    for (auto& f : s.fingers) {
        if (!f.endShown) {
            kept.push_back(f);
        } else if (f.restart) {
            // A new RawFinger has reported unset and default pressure and radius, so the next
            // capture shows it as Began.
            RawFinger n;
            n.id = f.id;
            n.pos = n.rawPos = n.lastPos = f.restartPos;
            kept.push_back(n);
        }
    }
    // The old list becomes the buffer for the next capture, so both keep their capacity.
    s.fingers.swap(kept);

    s.mouse = s.rawMouse;
    for (auto& b : s.mouseButtons) b.Capture();
    for (auto& k : s.keys) k.Capture();
    // Must follow the key captures, since the target comes from the held flags. At 3 units per
    // second a key held from rest reaches 1 in a third of a second.
    s.horizontal = MoveTowards(s.horizontal, HorizontalRaw(s), kAxisSpeed * dt);
    s.vertical = MoveTowards(s.vertical, VerticalRaw(s), kAxisSpeed * dt);

    s.padCount = int(s.pads.size());
    for (auto& b : s.padButtons) b.Capture();
    // Starts from zero, so an unplugged pad leaves nothing behind.
    s.padAxes.fill(0.0f);
    // Per axis the larger magnitude wins with its sign: 0.3 on one pad and -0.7 on another read
    // -0.7. On a tie the pad that came first keeps the axis.
    for (const auto& p : s.pads) {
        auto shaped = ShapedAxes(p);
        for (size_t a = 0; a < kPadAxes; ++a)
            if (std::fabs(shaped[a]) > std::fabs(s.padAxes[a])) s.padAxes[a] = shaped[a];
    }
}

void Input::ResetAll() { St().Clear(); }

}  // namespace lumo
