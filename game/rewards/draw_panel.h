#pragma once
// The lucky draw: eight prize boxes round a ring, a highlight that runs round them and
// stops on a box chosen by weight. Every draw spends one stored chance; with none left a
// rewarded video gives five more.
//
// The run of the highlight, from the box where it rests: on to the last box, twice round
// all eight, then from the first box to the drawn one. Each step moves it onto a box (8
// units below the box's centre, so the frame sits round the tile and its lip) in 0.1 s
// while the routine waits 0.1 s of game time, so a step is 0.1 s and a draw takes 1.8 to
// 3.2 s (18 to 32 steps).
//
// The draw is decided, paid for and granted at its start: the spent chance and the prize
// reach the store in one write, so neither a crash nor closing the panel during the run
// can lose the prize or give the chance back. The end of the run only shows the prize.
//
// Box prizes (weights out of 100):
//   box 0  30  10 brawns        box 4  1  car carrier         ("ItemTrailer3")
//   box 1  30  600 coins        box 5  1  orange truck        ("ItemTruck3")
//   box 2  26  20 brawns        box 6  1  cargo trailer       ("ItemTrailer4")
//   box 3  10  1000 coins       box 7  1  food trailer        ("ItemTrailer5")
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

namespace rewards {

constexpr int kDrawBoxes = 8;
// The weights of boxes 0 to 7, as the designers write them.
constexpr const char* kDrawWeights = "30-30-26-10-1-1-1-1";
constexpr int kDrawWeightTotal = 100;

struct DrawPrize {
    int coins = 0;
    int brawns = 0;
    std::string vehicleKey;  // store key set to 1 for a vehicle prize, else empty
    int vehicle = -1;        // index into the panel's itemSprite for a vehicle prize
    std::string nameZh, nameEn;  // the vehicle's name in the notice
};

// The prize of box 0..7, or nothing for another box.
std::optional<DrawPrize> DrawPrizeOf(int box);
// "30-30-26-10" → {30, 30, 26, 10}; a piece that is not a number counts 0.
std::vector<int> ParseWeights(const std::string& text);
// The box a roll r (1..total) lands on: the first whose running sum of weights exceeds r,
// or 0 when none does (r = total).
int BoxForRoll(const std::vector<int>& rate, int r);

}  // namespace rewards

class DrawPanel;

class GoLuckyDraw : public lumo::Component {
public:
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kDropBelowBox = 8.0f;

    lumo::Ref<lumo::Image> transparentBox;             // the moving highlight
    std::vector<lumo::Ref<lumo::Transform>> boxList;   // the eight boxes, in draw order
    lumo::Ref<lumo::Transform> chooseBox;              // the drawn box
    bool isRotate = false;  // a draw is running
    int index = 0;          // the box the highlight rests on
    int num = 0;            // chances left
    std::string drawCountPPName = "HalvardLotteryDrawCount";
    std::vector<int> AA;    // the weights

    void Start() override;
    // One draw, or the video for chances when none are left.
    void StartLuckyDraw();
    // A box by weight, from the game's random stream: with no weights a uniform box 0..7,
    // otherwise a roll of 1..total through BoxForRoll.
    static int RandomNum(const std::vector<int>& rate, int total);
    lumo::Routine Move(int _index);

private:
    DrawPanel* Panel() const;
    // Moves the highlight onto box i and waits one step.
    lumo::WaitForSeconds StepTo(int i);
    lumo::Tween move_;
};

class DrawPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr int kVideoChances = 5;

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> drawBtn;
    lumo::Ref<lumo::Button> getCountBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    // The draw while there are chances, the video for more otherwise.
    lumo::Selectable* DefaultFocus() const override;
    lumo::Ref<GoLuckyDraw> goLuckyDraw;
    lumo::Ref<lumo::Text> numTxt;                        // "X5": chances left
    std::vector<std::shared_ptr<lumo::Sprite>> itemSprite;  // the four vehicle prizes
    std::string drawCountPPName = "HalvardLotteryDrawCount";

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // The chances text and which of draw / get-chances can be used.
    void InitDrawCount();
    int GetDrawCount() const;
    // Rewarded video "GetDrawCount": five more chances.
    void AddDrawCount();
    // Grants box id's prize and shows it.
    void GetRewardDraw(int id);
    // The two halves of that: the grant (store writes only; the caller batches them with
    // the chance it spends) and the notice.
    static bool GrantDraw(int id);
    void ShowRewardDraw(int id);
};
