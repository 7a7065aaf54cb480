#pragma once
// The two bonus events the native channel layer can start over any scene:
//
//   FDPanel    "Random props": tap one button quickly enough to fill a bar against a
//              steady decay (one tap a second of not tapping); one of four variants
//   FDYPanel   "Lucky bag rain": an opening screen, then lucky bags fall for 20 s and
//              the player taps them (RainAnime spawns and drops them)
//
// Reaching the drawn number of taps (3 to 7) asks for a rewarded video and closes the
// panel at once; a completed video grants one of prizes 1 to 6 of the reward table and
// shows it in the tips panel. While either panel is up the game is frozen (time scale 0),
// so every wait and tween here runs on real time. Closing FDPanel destroys the event
// object tagged "FD", closing FDYPanel the one tagged "FDY".
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

// Prize 1 to 6 of the reward table, each one time in six: what both events grant.
int DrawLuckyBagPrize();
// Grants prize (1..8) of the reward table, logs its text, puts time back to 1 and shows
// the tips panel, which refreshes the main menu's counters when collected.
void GrantLuckyBagPrize(int prize);

class FDPanel : public BasePanel {
public:
    static constexpr float kDecayStep = 0.1f;  // taps lost every 0.1 s of real time

    std::vector<lumo::Ref<lumo::GameObject>> FdTypeObj;  // 4 variants; child 0 is animated
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> openBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return openBtn.Get(); }
    lumo::Ref<lumo::Text> fdBtnText;
    lumo::Ref<lumo::Text> fdContext;
    lumo::Ref<lumo::Slider> fdSlider;
    float btnNum = 0;
    int btnMax = 5;
    int closeBtnTime = 5;
    int fdIndex = 0;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void onBtn();
    void onDele();
    void GetReward();

    // The instruction and button captions of variant index (0..3) in the current language.
    static std::string ContextText(int index, bool chinese);
    static std::string ButtonText(int index, bool chinese);

private:
    lumo::Routine ShowItem(int index);
    lumo::Routine showBtns();
    lumo::Routine ReduceProgress();
    void SetSlider(float v);
};

class RainAnime;

class FDYPanel : public BasePanel {
public:
    lumo::Ref<RainAnime> rainAnime;
    lumo::Ref<lumo::GameObject> fdItem;
    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> openBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    lumo::Selectable* DefaultFocus() const override { return openBtn.Get(); }
    lumo::Ref<lumo::Button> formBtn;
    lumo::Ref<lumo::GameObject> OpenForm;
    lumo::Ref<lumo::GameObject> FDYForm;
    int btnNum = 0;
    int btnMax = 5;
    int closeBtnTime = 5;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    void OnBtnClick();
    void onDele();
    void GetReward();

private:
    lumo::Routine ShowItem();
    lumo::Routine showBtns();
    void OpenRain();
};

// Lives on the rain screen; starts when the screen is first shown.
class RainAnime : public lumo::Component {
public:
    static constexpr const char* kButtonPrefab = "UI/Btn/FDBtn";

    std::vector<lumo::Ref<lumo::Transform>> downPostions;
    std::vector<lumo::Ref<lumo::Transform>> italicPostions;
    lumo::Ref<lumo::Text> timeText;
    float minDownSpeed = 1.0f;  // seconds of the quickest fall
    float maxDownSpeed = 4.0f;  // seconds of the slowest fall
    float createSpeed = 0.4f;   // seconds between two spawns
    int time = 20;              // seconds of rain left
    int index = 0;              // next spawn point
    lumo::Vec3 DownLine{0, 0, 0};
    float DidLine = 1400;       // fall distance, canvas units
    bool DownType = false;      // false: straight down from downPostions; true: diagonal
    std::vector<lumo::Ref<lumo::GameObject>> buttons;

    void Start() override;
    lumo::GameObject* InitBtn();
    void DieBtn(lumo::GameObject* obj);
    void ClearBtn();

private:
    lumo::Routine BtnRain();
    lumo::Routine BtnDownRain();
    lumo::Routine TimeDown();
    void Untrack(lumo::GameObject* obj);
};
