/*
 * Runs the prize wheel from payment to confirmed result. PlayTurn takes coins and AdPlayTurn a
 * video; both lead to PlayDraw, which picks the prize first and then turns the wheel to it.
 * OnTurnFinished grants the prize and opens the notice, whose confirmation reaches OnConfirm.
 * Drawflag links these steps: it is false while a result is pending, and PlayFiveDraw waits for it
 * to turn true before the next spin.
 */
#include "game/rewards/turn_panel.h"

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/reward_table.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/probability_panel.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

float TurnPanel::SpinAngle(int extraTurns, int prize, float startZ) {
    // Adding startZ inside the minus cancels the starting angle. With 4 extra turns, prize 3 and a
    // start of 30 this gives -(1440 + 360 - 90 + 30) = -1740; the wheel ends at -1710, which is
    // 90, or 45 × 2.
    return -(360.0f * float(extraTurns) + 360.0f + float(prize - 1) * -45.0f + startZ);
}

float TurnPanel::RestAngle(int prize) {
    // Prize 8 gives 315. The remainder keeps its sign in C++, so prize 0 gives -45, which the next
    // line lifts to 315.
    int angle = ((prize - 1) * 45) % 360;
    return float(angle < 0 ? angle + 360 : angle);
}

void TurnPanel::Init() {
    if (price) price->text = "X" + std::to_string(drawPrice);
    lumo::Ref<TurnPanel> self(this);
    // Wraps a method so that a press does nothing once the panel is gone or closing.
    auto guarded = [self](void (TurnPanel::*op)()) {
        return [self, op] {
            if (TurnPanel* p = self.Get(); p && !p->IsLeaving()) (p->*op)();
        };
    };
    rewards::BindButton(adDrawBtn.Get(), "TurnPanel", "adDrawBtn", guarded(&TurnPanel::AdPlayTurn));
    rewards::BindButton(coinDrawBtn.Get(), "TurnPanel", "coinDrawBtn", guarded(&TurnPanel::PlayTurn));
    rewards::BindButton(probabilityBtn.Get(), "TurnPanel", "probabilityBtn",
                        [] { UIManager::Instance().ShowPanel<ProbabilityPanel>(); });
    rewards::BindButton(closeBtn.Get(), "TurnPanel", "closeBtn", [] { UIManager::Instance().HidePanel<TurnPanel>(); });
}

void TurnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void TurnPanel::PlayTurn() {
    BrawnManager& bm = BrawnManager::Instance();
    // Exactly drawPrice coins are enough. The price is taken before the prize is drawn.
    if (bm.Coins() < drawPrice) {
        UIManager::Instance().ShowPanel("GetCoinsPanel");
        return;
    }
    bm.DelCoins(drawPrice);
    rewards::RefreshMainCoins();
    isFiveDraw = false;
    PlayDraw();
}

void TurnPanel::AdPlayTurn() {
    lumo::Ref<TurnPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "Draws", true, [self](bool success) {
        if (!success) {
            AdShow::AdAlert("抽奖失败!", "Lottery failed!");
            return;
        }
        TurnPanel* p = self.Get();
        if (!p) return;  // closed while the video played: there is no wheel left to turn
        p->isFiveDraw = true;
        p->StartRoutine(p->PlayFiveDraw());
    });
}

lumo::Routine TurnPanel::PlayFiveDraw() {
    int remaining = kVideoSpins;
    while (remaining > 0) {
        // Cleared before PlayDraw, which locks the buttons by this flag. Clearing it afterwards
        // could wipe out a confirmation given inside PlayDraw, when there is no wheel to turn, and
        // the wait would not end.
        Drawflag = false;
        PlayDraw();
        --remaining;
        co_await lumo::WaitUntil{[this] { return Drawflag; }};
    }
    lumo::Log::Info("结束抽奖");
    Drawflag = false;
}

void TurnPanel::SetDrawButtons(bool interactable) {
    for (lumo::Button* b : {adDrawBtn.Get(), coinDrawBtn.Get(), closeBtn.Get()})
        if (b) b->interactable = interactable;
}

void TurnPanel::PlayDraw() {
    // The flag is false here on both ways in, so this locks the buttons.
    SetDrawButtons(Drawflag);
    if (sequence) sequence.Kill();
    int turns = lumo::Random::Range(4, 6);
    dwId = rewards::DrawWheelPrize();
    lumo::Transform* wheel = turnTable.Get();
    if (!wheel) {
        lumo::Log::Error("转盘缺少 turnTable");
        OnTurnFinished();
        return;
    }
    float z0 = wheel->LocalEulerAngles().z;
    lumo::Ref<TurnPanel> self(this);
    // SetRelative makes the angle an amount to add to z0, which is what SpinAngle returns.
    lumo::Tween spin = lumo::Tweens::Rotate(wheel, {0, 0, SpinAngle(turns, dwId, z0)}, kSpinSeconds).SetRelative();
    sequence = lumo::Tweens::Sequence()
                   .Append(spin)
                   .SetEase(lumo::Ease::InOutCubic)
                   .SetTarget(wheel)
                   .OnUpdate([self] {
                       if (TurnPanel* p = self.Get()) p->OnTurnUpdate();
                   })
                   .OnComplete([self] {
                       if (TurnPanel* p = self.Get()) p->OnTurnFinished();
                   });
}

void TurnPanel::OnTurnUpdate() { Drawflag = false; }

void TurnPanel::OnTurnFinished() {
    lumo::Log::Info("奖牌ID:" + std::to_string(dwId));
    // The prize is paid before the notice opens, so confirming only unlocks the wheel and
    // refreshes the main display.
    rewards::GrantPrize(dwId);
    std::optional<rewards::Prize> prize = rewards::PrizeById(dwId);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    TipsPanel* tips = ui.GetPanel<TipsPanel>();
    lumo::Ref<TurnPanel> self(this);
    auto confirm = [self] {
        if (TurnPanel* p = self.Get()) p->OnConfirm();
        rewards::RefreshMainBrawns();
        rewards::RefreshMainCoins();
    };
    if (tips && prize) tips->UpdateContext(prize->tipsType, prize->amount, confirm);
    else confirm();  // no notice to confirm: the wheel must not stay locked
}

void TurnPanel::OnConfirm() {
    Drawflag = true;
    SetDrawButtons(true);
    // After a video spin the flag stays true to wake PlayFiveDraw. After a single spin it has to
    // drop, or the next PlayDraw would leave the buttons unlocked.
    if (!isFiveDraw) Drawflag = false;
}
