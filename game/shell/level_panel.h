#pragma once
// Level selection: nine level buttons on pages, a lock mark over every level not yet
// unlocked, a brawn charged for each level start, and two rewarded videos (unlock all on
// this panel, unlock the next level on UnlockPanel).
//
// A level button is clickable whether or not it is locked: its lock mark (its child at
// index 1) lies over it and takes the click of a locked level, so only unlocked levels
// reach GetClickLevelID. The chosen level travels to the game scene in the profile's
// tempLevelId.
#include <vector>

#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class LevelPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    lumo::Selectable* CancelTarget() const override { return CloseBtn.Get(); }
    // The first level of the page shown.
    lumo::Selectable* DefaultFocus() const override;
    // One button per level in level order (entry 0 is level 1); child 1 is the lock mark.
    std::vector<lumo::Ref<lumo::GameObject>> levelButtons;
    std::vector<lumo::Ref<lumo::GameObject>> pages;  // pages of level buttons
    lumo::Ref<lumo::Button> CloseBtn;
    int pageIndex = 0;  // the page shown; 0 after Init

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Every button clickable with its lock mark on.
    void LockLevels();
    // The first Levels() buttons lose their lock mark.
    void SetUnLockingStatus();
    // Bound per level button on the layout: one brawn, then "LoadScene" with the level;
    // with no brawn left the brawn panel opens instead.
    void GetClickLevelID(int levelID);
    // Rewarded video "Levels": unlocks all nine levels.
    void UnLocked();
    void PagePrev();
    void PageNext();

    // index moved by step and wrapped into 0..count-1 (0 when there are no pages).
    static int WrapPage(int index, int step, int count);
    // How many of `buttons` level buttons show as unlocked for `levels` unlocked levels.
    static int UnlockedButtonCount(int levels, int buttons);

private:
    void ShowPage();
};

// A small dialog that unlocks the next level after a rewarded video. Opened by the skin
// unlock shop it asks for that shop's skin instead: its button then runs the shop's video
// and it shows the skin's texts (UnlockInstead), until it closes.
class UnlockPanel : public BasePanel {
public:
    lumo::Ref<lumo::Button> unLockBtn;
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::GameObject> levelTexts, skinTexts;  // the title and hint of each use
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return unLockBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Rewarded video "unLock": one more unlocked level.
    void UnLockLevel();
    // What the unlock button runs instead of UnLockLevel while this dialog lives.
    void UnlockInstead(std::function<void()> unlock);

private:
    void ShowTexts();
    std::function<void()> unlockInstead_;
};
