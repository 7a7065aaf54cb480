#pragma once
// Base of every screen of the shell. A panel is a layout loaded from "UI/" + its type
// name, parented under the persistent canvas and reached only through UIManager.
//
// Call order for a panel that does not exist yet: Awake (creation: canvas groups, the
// channel request for the safe-area inset), ShowPanel() in the same frame from
// UIManager::ShowPanel, then Init() and ButtonsAnime() at its first frame update. So a
// panel's ShowPanel runs before its Init; a panel shown again while it exists gets only
// ShowPanel().
//
// Panel animations run on real time so they play while the game is paused (time scale
// 0); the button pop-in runs on game time and waits for the game to run.
//
// Where a panel lives: the canvas outlives scenes, so each panel type says which scenes it
// belongs to, and entering a scene hides the panels that do not belong there
// (UIManager::EnterScene). A type declares its home in one line:
//   PanelHome Home() const override { return PanelHome::Level; }
// Menu panels close on the way into a level, level panels (results, pause, the HUD, the
// stop messages) on the way out of one; panels that declare nothing live everywhere: the
// loading screens, which fall out over the next scene, and notices and reward dialogs that
// both the menu and the levels open.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

enum class PanelHome { Menu, Level, Everywhere };

// Keys and gamepads: every panel is a focus scope (engine/ui/ui_navigation.h), so the
// frontmost panel takes the arrows, Tab, Return, Escape, the d-pad, A and B. A panel names
// its close or back button (Escape and B press it) and where the focus lands first:
//   lumo::Selectable* CancelTarget() const override { return CloseBtn.Get(); }
//   lumo::Selectable* DefaultFocus() const override { return playBtn.Get(); }
class BasePanel : public lumo::FocusScope {
public:
    virtual PanelHome Home() const { return PanelHome::Everywhere; }
    // A panel falling out passes the focus to the one behind it.
    bool AcceptsFocus() const override { return !IsLeaving(); }

    // Set on the layout.
    bool OpenButtnAnime = false;   // pop the listed buttons in when the panel starts
    float fadeTime = 1.0f;         // seconds of each button's pop-in
    lumo::Ref<lumo::RectTransform> rectTransform;  // the panel root's rectangle
    // The content frame: the part that pops, falls and receives the safe-area inset.
    lumo::Ref<lumo::RectTransform> formTransForm;
    bool IsPortrait = false;
    std::vector<lumo::Ref<lumo::GameObject>> buttons;  // the buttons that pop in

    // Found or added at creation: the first child's group (content) and the root's (whole panel).
    lumo::Ref<lumo::CanvasGroup> canvasGroup;
    lumo::Ref<lumo::CanvasGroup> panelCanvasGroup;
    int hight = 0;   // vertical safe-area inset last applied (portrait), canvas units
    int width = 0;   // horizontal safe-area inset last applied (landscape), canvas units
    // Runs when the fall-out ends (UIManager passes the step that destroys the panel).
    std::function<void()> hideCellBack;

    // True while the fall-out runs towards its hide step (hidden, about to be destroyed). Such
    // a panel ignores its buttons: a second tap on next or restart during the fall-out would
    // otherwise charge a second brawn.
    bool IsLeaving() const { return static_cast<bool>(hideCellBack); }
    // Shown again while falling out: the fall-out and its pending hide step are dropped and
    // the content frame and groups are put back at rest, so the panel stays rather than being
    // destroyed under the caller. UIManager runs this before every ShowPanel(), so a panel that
    // overrides ShowPanel without the pop-in (the loading screens) is kept all the same.
    void CancelFallOut();

    virtual void Init() = 0;
    virtual void ShowPanel();
    virtual void HidePanel(std::function<void()> cellBack);

    void PanelFadeIn();
    void PanelFadeOut();
    void ButtonsAnime();
    // The channel callback's work: insets the content frame by s canvas units, left and
    // right in landscape, at the top edge's offset in portrait.
    void ApplySafeSize(int s);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void KillFadeOut();
    std::vector<lumo::Tween> fadeOut_;  // the running fall-out, cancelled by a new pop-in
};
