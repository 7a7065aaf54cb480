/*
 * Shows the state kept by BrawnManager and drives its refill clock: ChangeCoins and ChangeBrawn
 * pull the counters from it, and Update calls GetBrawn each frame, which redraws when a refill
 * takes place. Init gives a new profile its starting values first, because the counters it draws
 * at the end read them. Channel and picture answers come back through a Ref to the panel and are
 * dropped when it is gone.
 */
#include "game/shell/main_panel.h"

#include <cstdio>

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/level_panel.h"
#include "game/shell/ui_manager.h"

using lumo::Color;

namespace {
constexpr float kBackgroundFade = 1.0f;

// A marker that is absent or 0 means a new profile. On later launches the function returns before
// it writes anything, so brawns that were spent are not given out again.
void FirstLaunch() {
    if (lumo::Prefs::GetInt(BrawnManager::firstValueName, 0) != 0) return;
    // The first brawns and the marker that they were given in one write.
    lumo::Prefs::Batch together;
    BrawnManager& bm = BrawnManager::Instance();
    bm.SetBrawns(bm.BrawnsMax);
    // Starts the refill clock at the present moment, so elapsed time is counted from this launch.
    bm.SetGetBrawnsTime(lumo::WallClock::Now().ToString());
    bm.SetLevels(1);
    lumo::Prefs::SetInt(BrawnManager::firstValueName, 1);
    lumo::Prefs::Save();
}
}  // namespace

std::string MainPanel::CountdownText(int seconds) {
    // A negative count shows as "00:00" and not with a minus sign. For 299 seconds, 299 / 60 gives
    // 4 and 299 % 60 gives 59, hence "04:59"; 6000 seconds give "100:00".
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

std::string MainPanel::BrawnCounterText(int count, int max) { return std::to_string(count) + "/" + std::to_string(max); }

// A missing button costs one log line, which names it by what, and the rest of the menu still gets
// wired. The action is moved into the listener, so it lives as long as the listener does.
void MainPanel::Bind(lumo::Button* button, const char* what, std::function<void()> action) {
    if (!button) {
        lumo::Log::Error(std::string("主菜单缺少按钮: ") + what);
        return;
    }
    button->onClick.AddListener([action = std::move(action)] {
        action();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
}

void MainPanel::Init() {
    FirstLaunch();

    lumo::Ref<MainPanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](ChannelObj channel) {
        if (MainPanel* panel = self.Get()) panel->ApplyChannelButtons(channel);
    });
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](ChannelObj channel) {
        if (MainPanel* panel = self.Get()) panel->ApplyEntrances(channel.entranceArr);
    });

    Bind(playBtn.Get(), "playBtn", [] { UIManager::Instance().ShowPanel<LevelPanel>(); });
    Bind(privacyBtn.Get(), "privacyBtn", [] { AdShow::AdYscl(); });
    Bind(moveBtn.Get(), "moveBtn", [] { AdShow::AdMore(); });
    Bind(settingBtn.Get(), "settingBtn", [] { UIManager::Instance().ShowPanel("SettingPanel"); });
    Bind(coinsBtn.Get(), "coinsBtn", [] { UIManager::Instance().ShowPanel("GetCoinsPanel"); });
    Bind(brawnBtn.Get(), "brawnBtn", [] { UIManager::Instance().ShowPanel("BrawnPanel"); });
    Bind(signBtn.Get(), "signBtn", [] { UIManager::Instance().ShowPanel("SignPanel"); });
    Bind(turnBtn.Get(), "turnBtn", [] { UIManager::Instance().ShowPanel("TurnPanel"); });
    Bind(packBtn.Get(), "packBtn", [] { UIManager::Instance().ShowPanel("PackPanel"); });

    // The first draw of both counters; from here on they change only when one of these two is
    // called again.
    ChangeCoins();
    ChangeBrawn();
}

void MainPanel::ApplyChannelButtons(const ChannelObj& channel) {
    if (moveBtn) moveBtn->gameObject()->SetActive(channel.moreGames);
    if (privacyBtn) privacyBtn->gameObject()->SetActive(channel.ysclBtn);
}

// Pairs flags and entrances by index up to the shorter list. With three flags and two entrances
// the third flag is ignored; with one flag the second entrance keeps the state it had. Empty slots
// are skipped but still take up their position.
void MainPanel::ApplyEntrances(const std::vector<bool>& entranceArr) {
    for (size_t i = 0; i < entranceArr.size() && i < sceneEntrance.size(); ++i)
        if (lumo::GameObject* entrance = sceneEntrance[i].Get()) entrance->SetActive(entranceArr[i]);
}

void MainPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void MainPanel::ChangeBrawn() {
    BrawnManager& bm = BrawnManager::Instance();
    int count = bm.Brawns();
    if (brawns) brawns->text = BrawnCounterText(count, bm.BrawnsMax);
    if (brawnsTime) {
        // With a maximum of 10, a count of 7 shows the countdown and a count of 10 or more hides
        // it.
        if (count < bm.BrawnsMax) {
            brawnsTime->gameObject()->SetActive(true);
        } else {
            brawnsTime->gameObject()->SetActive(false);
            // Blanks the old time, so it cannot be read when the label next appears; GetBrawn then
            // writes a fresh one on its next tick.
            brawnsTime->text = " ";
        }
    }
    lumo::Ref<MainPanel> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [self](ChannelObj channel) {
        if (MainPanel* panel = self.Get()) panel->ApplyEntrances(channel.entranceArr);
    });
}

void MainPanel::Update() { GetBrawn(); }

// One clock reading serves both the countdown and the refill, so the two cannot disagree within a
// frame. The text is written before the refill: if that refill reaches the maximum, ChangeBrawn
// hides and blanks the label afterwards.
void MainPanel::GetBrawn() {
    BrawnManager& bm = BrawnManager::Instance();
    lumo::DateTime now = lumo::WallClock::Now();
    timeSpan = bm.ElapsedSinceRefill(now);
    if (bm.Brawns() < bm.BrawnsMax && brawnsTime)
        brawnsTime->text = CountdownText(BrawnManager::SecondsToNextBrawn(timeSpan, bm.BrawnsTime));
    if (bm.RefillByClock(now)) ChangeBrawn();
}

void MainPanel::ShowPanel() {
    gameObject()->SetActive(true);
    // Transparent black has to be set before the request: it is the starting point of the fade in
    // OnMenuImage, and setting it later could wipe out a picture that came at once.
    if (bgImg) bgImg->color = Color{0, 0, 0, 0};
    lumo::Ref<MainPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Img, 3, this, [self](std::shared_ptr<lumo::Sprite> image) {
        if (MainPanel* panel = self.Get()) panel->OnMenuImage(std::move(image));
    });
    AdShow::AdHome();
}

// Only the tint differs between the two cases. A picture needs white to show its own colours,
// while without one the transparent black from ShowPanel stays and the same alpha tween makes it
// solid.
void MainPanel::OnMenuImage(std::shared_ptr<lumo::Sprite> image) {
    if (!bgImg) return;
    if (image) {
        bgImg->color = Color{1, 1, 1, 0};
        bgImg->sprite = std::move(image);
    } else {
        lumo::Log::Info("未获得主菜单页面图片");
    }
    lumo::TweenAlpha(bgImg.Get(), 1, kBackgroundFade).SetEase(lumo::Ease::OutCirc);
}

void MainPanel::HidePanel(std::function<void()> cellBack) {
    // Switching the object off before the base hide takes the menu off the screen at once, with no
    // leaving animation to be seen.
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}
