#pragma once
// A short message above the middle of the screen: white text in a rounded dark box on its
// own top canvas, which fades out after a couple of seconds of real time (so it also runs
// while a dialog holds the game's time at 0). Every toast is written to the log as well,
// which is all a headless run shows of it.
//
// There is one toast at a time: a new one replaces the text and restarts the timer. The
// canvas survives scene loads, so a toast shown right before a load still finishes.
#include <string>

#include "engine/core/core.h"
#include "engine/tween/tween.h"

namespace lumo {
class CanvasGroup;
class Text;
class Image;
}  // namespace lumo

class Toast : public lumo::Component {
public:
    static constexpr float kHoldSeconds = 2.0f;   // full opacity, real time
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr int kSortingOrder = 32000;   // above every panel and dialog

    static void Show(const std::string& text);

    // The live toast view, or null before the first toast (tools and tests).
    static Toast* Current();
    // The text on screen, "" once it has faded out.
    const std::string& ShownText() const { return shown_; }
    bool IsShowing() const;

    bool WantsUpdate() const override { return false; }

private:
    void Present(const std::string& text);
    void Build();

    lumo::Ref<lumo::CanvasGroup> group_;
    lumo::Ref<lumo::Image> box_;
    lumo::Ref<lumo::Text> label_;
    lumo::Tween fade_;
    std::string shown_;
    int boxW_ = 0, boxH_ = 0;
};
