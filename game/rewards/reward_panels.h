#pragma once
// The three rewarded-video dialogs: free coins (2000 a video), free brawns (10 a video) and
// the one-time gift pack (10 brawns, then the pack counts as taken for good). The menu's
// coin, brawn and pack buttons open them, and so does every path that finds too few coins
// or no brawn left.
//
// The grant happens only when the channel layer says the video was watched to the end; a
// failed or abandoned video changes nothing and the dialog stays open to try again. A
// watched video grants even if its dialog was closed meanwhile: the player has paid for
// it with their time.
#include <memory>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

class GetCoinsPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr int kCoins = 2000;

    lumo::Ref<lumo::Button> noBtn;
    lumo::Ref<lumo::Button> freeBtn;
    lumo::Selectable* CancelTarget() const override { return noBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return freeBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Rewarded video "Coins".
    void GetCoins();
    // The video's answer.
    static void OnVideo(bool success);
};

class BrawnPanel : public BasePanel {
public:
    // Opened by the level selection and by the result and pause panels: both kinds of scene.
    PanelHome Home() const override { return PanelHome::Everywhere; }
    static constexpr int kBrawns = 10;

    lumo::Ref<lumo::Button> noBtn;
    lumo::Ref<lumo::Button> freeBtn;
    lumo::Selectable* CancelTarget() const override { return noBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return freeBtn.Get(); }

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Rewarded video "Brawns".
    void GetBrawn();
    static void OnVideo(bool success);
};

class PackPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr int kBrawns = 10;

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> getPackBtn;       // shown only while the pack is not taken
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return getPackBtn.Get(); }
    std::shared_ptr<lumo::Sprite> itemSprite; // the pack's picture in the tips panel

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Rewarded video "GetPackItem".
    void GetPackReward();
    // The pack's grant: 10 brawns, the pack marked as taken, then the tips panel.
    void GetAllReward();

private:
    static void GrantPack();
    void RefreshGetButton();
};

namespace rewards {
// The main menu's counters after a grant; nothing when the menu is not there (no hidden
// main panel is made for it).
void RefreshMainCoins();
void RefreshMainBrawns();
// Binds a dialog button: its action, then the click sound. A missing button is logged.
void BindButton(lumo::Button* button, const char* panel, const char* what, std::function<void()> action);
}  // namespace rewards
