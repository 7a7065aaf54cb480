#pragma once
// The nine-grid box: nine covered boxes, each won once. A draw uncovers a random box that
// is still covered and grants its prize; won boxes stay open across runs ("GirdBox" + box
// number, 1 once won). The first two boxes of a profile are free, every later one costs a
// rewarded video.
//
// Boxes 0 to 7 hold prizes 1 to 8 of the reward table (even boxes coins, odd boxes
// brawns); box 8 holds 2000 coins. All nine together: 3000 coins and 10 brawns.
//
// The free allowance belongs to the profile, not to the panel: a panel opened after one
// free box offers one more, not two (drawCount starts at the boxes already won).
//
// A won box's prize and its record reach the store in one write. A watched video pays
// even if the panel was closed meanwhile: the box is drawn from the store then, and an
// open panel (this one, or one opened again meanwhile) shows it. With every box open a
// draw, free or by video, only says so: no video is asked for, and one answered after the
// last box went grants nothing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

namespace rewards {

constexpr int kGirdBoxes = 9;
constexpr int kGirdTopCoins = 2000;  // box 8

struct GirdPrize {
    int type = 1;     // 1 coins, 2 brawns (the tips panel's picture too)
    int amount = 0;
    std::string text; // the grant's log line, "奖励100金币"
};

// The prize of box 0..8, or nothing for another number.
std::optional<GirdPrize> GirdPrizeOf(int dwId);
// "GirdBox" + box number.
std::string GirdKey(int dwId);
// The boxes the store still has covered, in box order.
std::vector<int> CoveredGirdBoxes();

}  // namespace rewards

class GirdPanel;

// A box's cover.
class GirdItem : public lumo::Component {
public:
    int id = 0;
    int state = 0;  // 0 covered, 1 won
    lumo::Ref<lumo::GameObject> box;  // the cover

    // 0 shows the cover, 1 hides it; other values are kept but change nothing.
    void UpdateState(int state);
    // The stored state of box id, applied.
    void InitItem();
};

// A box's prize picture, shown when the box is won.
class GirdImg : public lumo::Component {
public:
    static constexpr float kShowSeconds = 1.0f;

    int id = 0;
    int type = 1;   // 1 coins, 2 brawns
    int state = 0;  // 0 covered, 1 won
    lumo::Ref<lumo::Image> reward;

    // Takes the picture of its type from the panel, starts at scale 0 and shows itself if won.
    void InitItem();
    // Scale 0 → 1 over 1 s of real time, then the picture's own size.
    void ShowImg();

private:
    lumo::Tween show_;
};

class GirdPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Ref<lumo::Button> openBtn;  // the video draw
    lumo::Ref<lumo::Button> freeBtn;  // the free draw
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    // Whichever draw button is offered.
    lumo::Selectable* DefaultFocus() const override;
    std::vector<lumo::Ref<GirdItem>> Items;
    std::vector<lumo::Ref<GirdImg>> imgs;
    std::vector<std::shared_ptr<lumo::Sprite>> sprites;  // coins, brawns
    std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};   // boxes still covered
    int drawCount = 0;
    int drawLimitCount = 2;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    std::shared_ptr<lumo::Sprite> GetImg(int type) const;
    static int GetDrawType(int dwId);

    // A free draw.
    void DrawBox();
    // Rewarded video "GirdDraw", then a draw.
    void AdDrawBox();
    // Grants box dwId and records it won (one write), then shows the notice.
    void OnDraw(int dwId);

private:
    void LoadGrid();
    // A random covered box: won, uncovered and shown.
    void DrawOne();
    void Uncover(int dwId);
    void ShowVideoButtonOnly();
};
