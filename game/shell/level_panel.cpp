/*
 * Shows the open levels from the profile's unlocked count, hands a chosen level to
 * LevelRun::Start, and raises the count after a rewarded video. The video callbacks write the
 * profile first and then refresh the lock marks from it, so the marks follow the stored count. The
 * unlock dialog runs either its own video or the action given to UnlockInstead.
 */
#include "game/shell/level_panel.h"

#include <algorithm>

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide_system.h"
#include "game/levels/level_run.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/ui_manager.h"

namespace {
constexpr int kLockChild = 1;

// Makes the button clickable and shows or hides its lock mark; false (logged) when the
// button has no lock mark.
bool SetLock(lumo::GameObject* button, bool locked) {
    // An empty entry counts as done, so the callers' loops go on past it. A missing lock mark
    // returns false and ends their loop, leaving the later buttons as they were.
    if (!button) return true;
    if (auto* b = button->GetComponent<lumo::Button>()) b->interactable = true;
    if (button->transform()->ChildCount() <= kLockChild) {
        lumo::Log::Error("关卡按钮缺少锁标记: " + button->name());
        return false;
    }
    button->transform()->GetChild(kLockChild)->gameObject()->SetActive(locked);
    return true;
}
}  // namespace

int LevelPanel::WrapPage(int index, int step, int count) {
    if (count <= 0) return 0;
    // In C++ the remainder keeps the sign of the dividend: back from page 0 of 3 gives -1 % 3 =
    // -1, and adding count makes it 2. Forward from page 2 gives 3 % 3 = 0.
    int i = (index + step) % count;
    return i < 0 ? i + count : i;
}

// A count of 10 with nine buttons gives 9, so the loop in SetUnLockingStatus stays inside the
// list. The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
int LevelPanel::UnlockedButtonCount(int levels, int buttons) { return std::clamp(levels, 0, std::max(buttons, 0)); }

void LevelPanel::Init() {
    if (CloseBtn) CloseBtn->onClick.AddListener([] { UIManager::Instance().HidePanel<LevelPanel>(); });
    // Locking comes first because SetUnLockingStatus only takes marks off; the other way round,
    // the open levels would be covered again.
    LockLevels();
    SetUnLockingStatus();
    pageIndex = 0;
}

void LevelPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LevelPanel::LockLevels() {
    for (auto& button : levelButtons)
        if (!SetLock(button.Get(), true)) return;
}

void LevelPanel::SetUnLockingStatus() {
    int n = UnlockedButtonCount(BrawnManager::Instance().Levels(), int(levelButtons.size()));
    for (int i = 0; i < n; ++i)
        if (!SetLock(levelButtons[size_t(i)].Get(), false)) return;
}

void LevelPanel::GetClickLevelID(int levelID) {
    if (IsLeaving()) return;  // a second tap while the selection falls out
    if (LevelRun::Start(levelID)) BKMusic::Instance()->PlaySound("Sounds/Button");
}

void LevelPanel::UnLocked() {
    lumo::Ref<LevelPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "Levels", true, [self](bool success) {
        if (!success) {
            AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
            return;
        }
        // The video was watched: the unlock stands even if the panel closed meanwhile.
        BrawnManager::Instance().ToMaxLevel();
        if (LevelPanel* panel = self.Get()) panel->SetUnLockingStatus();
        AdShow::AdAlert("恭喜成功解锁全部关卡!", "Congratulations on successfully unlocking all levels!");
    });
}

void LevelPanel::ShowPage() {
    for (auto& page : pages)
        if (page) page->SetActive(false);
    // With no pages WrapPage gives 0, which is not a valid index either, so the range is checked
    // before the entry is read.
    if (pageIndex >= 0 && size_t(pageIndex) < pages.size() && pages[size_t(pageIndex)])
        pages[size_t(pageIndex)]->SetActive(true);
    AdShow::AdCom();
}

void LevelPanel::PagePrev() {
    pageIndex = WrapPage(pageIndex, -1, int(pages.size()));
    ShowPage();
}

void LevelPanel::PageNext() {
    pageIndex = WrapPage(pageIndex, 1, int(pages.size()));
    ShowPage();
}

// ---- unlock-next dialog ----

void UnlockPanel::Init() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<UnlockPanel>();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    lumo::Ref<UnlockPanel> self(this);
    if (unLockBtn) unLockBtn->onClick.AddListener([self] {
        BKMusic::Instance()->PlaySound("Sounds/Button");
        UnlockPanel* panel = self.Get();
        if (!panel) return;
        if (panel->unlockInstead_) {
            // Calls a copy, because freeing the panel would destroy the member function object,
            // captures included, in the middle of its own call.
            std::function<void()> unlock = panel->unlockInstead_;  // it may close this dialog
            unlock();
        } else {
            panel->UnLockLevel();
        }
    });
    ShowTexts();
}

void UnlockPanel::UnlockInstead(std::function<void()> unlock) {
    // Stored before ShowTexts, which picks the texts by whether a function is set. Passing an
    // empty one brings back the level texts and the UnLockLevel path.
    unlockInstead_ = std::move(unlock);
    ShowTexts();
}

void UnlockPanel::ShowTexts() {
    if (levelTexts) levelTexts->SetActive(!unlockInstead_);
    if (skinTexts) skinTexts->SetActive(static_cast<bool>(unlockInstead_));
}

void UnlockPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() {
    ClientIdeSystem::Control(ClientIde::Video, "unLock", true, [](bool success) {
        if (!success) {
            AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
            return;
        }
        // The count must rise before the locks are refreshed, since SetUnLockingStatus reads it
        // from the profile: going from 3 to 4 uncovers the fourth button.
        BrawnManager::Instance().NextLevel();
        // Creates the level selection hidden when it is not there; its locks follow anyway.
        if (LevelPanel* levels = UIManager::Instance().GetPanel<LevelPanel>()) levels->SetUnLockingStatus();
        UIManager::Instance().HidePanel<UnlockPanel>();
        AdShow::AdAlert("恭喜成功解锁下一关卡!", "Congratulations on successfully unlocking the next level!");
    });
}

lumo::Selectable* LevelPanel::DefaultFocus() const {
    // ShowPage switches whole pages off, so the hierarchy check skips buttons on hidden pages.
    // Locked levels are not skipped: their buttons stay active under the mark.
    for (const auto& ref : levelButtons)
        if (lumo::GameObject* button = ref.Get(); button && button->ActiveInHierarchy())
            return button->GetComponent<lumo::Selectable>();
    return nullptr;
}
