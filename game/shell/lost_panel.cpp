/*
 * Offers three ways out of a failed level, each ignored once IsLeaving() holds, so a second click
 * cannot start a second exit. Restart and GoHome hand over to LevelRun at once, while Next asks
 * for a video and the level changes only when OnNextVideo gets a success.
 */
#include "game/shell/lost_panel.h"

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide_system.h"
#include "game/levels/level_run.h"
#include "game/shell/bk_music.h"
#include "game/shell/game_freeze.h"

void LostPanel::Init() {
    lumo::Ref<LostPanel> self(this);
    if (restartBtn) restartBtn->onClick.AddListener([self] {
        if (LostPanel* p = self.Get()) p->Restart();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    if (homeBtn) homeBtn->onClick.AddListener([self] {
        if (LostPanel* p = self.Get()) p->GoHome();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void LostPanel::ShowPanel() {
    BasePanel::ShowPanel();
    BKMusic::Instance()->PlaySound("Sounds/Lost");
    AdShow::AdLost();
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

void LostPanel::Restart() {
    if (!IsLeaving()) LevelRun::Restart();
}

void LostPanel::GoHome() {
    if (!IsLeaving()) LevelRun::Home();
}

void LostPanel::Next() {
    if (IsLeaving()) return;
    // The freezes are dropped before the request and not in the answer, so this happens whatever
    // the outcome of the video.
    GameFreeze::ReleaseAll();
    lumo::Ref<LostPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "Next", true, [self](bool success) {
        // A late answer after the player left the panel (home, restart) changes nothing.
        if (LostPanel* p = self.Get()) p->OnNextVideo(success);
    });
    AdShow::AdInGame();
}

void LostPanel::OnNextVideo(bool success) {
    // A failure leaves the panel as it is, so the player can still restart, go home or ask again.
    if (!success) {
        AdShow::AdAlert("进入下一关失败!", "Failed to next level!");
        return;
    }
    LevelRun::NextFree();
}
