#pragma once
// The home screen of "MenuScene": coin and brawn counters, the time to the next brawn, the
// brawn refill clock (run every frame), the first-launch set-up of the profile, the
// channel's choice of buttons and entrances, and the doors to every other menu screen.
// Reward and shop panels call ChangeCoins / ChangeBrawn after they change the profile.
//
// Its background may be customised by the channel ("CustomizeImg" 3): the picture fades in
// over a second; without one the background fades to opaque black. The reward screens
// (coins, brawns, pack, sign-in, wheel) live in the rewards library and are opened by
// name; a screen a build does not have yet keeps its button, and a click then logs one
// line and shows nothing.
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

struct ChannelObj;

class MainPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    lumo::Selectable* DefaultFocus() const override { return playBtn.Get(); }
    lumo::Ref<lumo::Text> coins;        // coin counter
    lumo::Ref<lumo::Text> brawns;       // "7/10"
    lumo::Ref<lumo::Text> brawnsTime;   // "04:59", shown only below the maximum
    lumo::Ref<lumo::Button> playBtn;    // level selection
    lumo::Ref<lumo::Button> privacyBtn; // the channel's privacy policy (channel decides)
    lumo::Ref<lumo::Button> moveBtn;    // the channel's more-games page (channel decides)
    lumo::Ref<lumo::Button> settingBtn;
    lumo::Ref<lumo::Button> coinsBtn;
    lumo::Ref<lumo::Button> brawnBtn;
    lumo::Ref<lumo::Button> signBtn;
    lumo::Ref<lumo::Button> turnBtn;
    lumo::Ref<lumo::Button> packBtn;
    lumo::Ref<lumo::Image> bgImg;       // full-screen background picture
    double timeSpan = 0;                // seconds since the refill clock started, this frame
    // Optional entrances the channel switches on or off by position.
    std::vector<lumo::Ref<lumo::GameObject>> sceneEntrance;

    void Init() override;
    // Replaces the pop-in: the menu is there at once and its background fades in.
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void Update() override;

    void ChangeCoins();
    // Counter, countdown visibility, then the channel's entrance list again.
    void ChangeBrawn();
    // One tick of the refill clock: countdown text, and the refill when one is due.
    void GetBrawn();

    // The channel's answers.
    void ApplyChannelButtons(const ChannelObj& channel);
    void ApplyEntrances(const std::vector<bool>& entranceArr);
    void OnMenuImage(std::shared_ptr<lumo::Sprite> image);

    // "mm:ss" of a count of seconds, two digits each (minutes may pass 99 unclipped).
    static std::string CountdownText(int seconds);
    // "count/max".
    static std::string BrawnCounterText(int count, int max);

private:
    // Plays the click after the button's own work.
    void Bind(lumo::Button* button, const char* what, std::function<void()> action);
};
