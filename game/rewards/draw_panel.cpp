/*
 * Runs the lucky draw, from picking a weighted box to animating the highlight and telling the
 * player what was won. A press on the draw button reaches StartLuckyDraw, which spends a chance,
 * picks a box and grants its prize before the highlight moves; the Move routine then plays the run
 * and ends in the notice. The chance count lives in the store under drawCountPPName, a string that
 * the panel and the draw component both hold and that must be equal in the two. With no chances
 * left, the same press asks for a rewarded video instead.
 */
#include "game/rewards/draw_panel.h"

#include <climits>
#include <cstdlib>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

namespace rewards {

// A box pays coins, brawns or a vehicle, one kind per box; ShowRewardDraw relies on that, as it
// announces a single kind. In the vehicle rows the two leading zeros are coins and brawns, and the
// number after the key is the picture's place in itemSprite.
std::optional<DrawPrize> DrawPrizeOf(int box) {
    DrawPrize p;
    switch (box) {
        case 0: p.brawns = 10; break;
        case 1: p.coins = 600; break;
        case 2: p.brawns = 20; break;
        case 3: p.coins = 1000; break;
        case 4: p = {0, 0, "ItemTrailer3", 0, "运车拖车", "Car Carrier"}; break;
        case 5: p = {0, 0, "ItemTruck3", 1, "橙丰卡车", "Orange Truck"}; break;
        case 6: p = {0, 0, "ItemTrailer4", 2, "运载拖车", "Cargo Trailer"}; break;
        case 7: p = {0, 0, "ItemTrailer5", 3, "食物拖车", "Food Trailer"}; break;
        default: return std::nullopt;
    }
    return p;
}

// Splits at each dash, and the text after the last dash, even if empty, still counts as a piece.
// So the result has at least one entry, and "30-" gives {30, 0}. As the dash is the separator, a
// negative weight cannot be written.
std::vector<int> ParseWeights(const std::string& text) {
    std::vector<int> weights;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('-', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        weights.push_back(std::atoi(piece.c_str()));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return weights;
}

// With the weights 30-30-26-10-1-1-1-1, rolls 1 to 29 give box 0, 30 to 59 box 1, 60 to 85 box 2,
// 86 to 95 box 3, and 96 to 99 boxes 4 to 7. Roll 100 exceeds no sum and falls back to box 0,
// which brings it to its full 30 in 100.
int BoxForRoll(const std::vector<int>& rate, int r) {
    int sum = 0;
    for (size_t i = 0; i < rate.size(); ++i) {
        sum += rate[i];
        if (sum > r) return int(i);
    }
    return 0;
}

}  // namespace rewards

namespace {
DrawPanel* OpenDrawPanel() { return dynamic_cast<DrawPanel*>(UIManager::Instance().Find(PanelTypeName<DrawPanel>())); }
}  // namespace

// ---- the draw ----

void GoLuckyDraw::Start() {
    num = lumo::Prefs::GetInt(drawCountPPName, 0);
    if (transparentBox) transparentBox->gameObject()->SetActive(false);
}

DrawPanel* GoLuckyDraw::Panel() const { return GetComponentInParent<DrawPanel>(); }

// The total must equal the sum of the weights: a larger one sends the surplus rolls to box 0, a
// smaller one cuts into the last boxes.
int GoLuckyDraw::RandomNum(const std::vector<int>& rate, int total) {
    if (rate.empty()) return lumo::Random::Range(0, rewards::kDrawBoxes);
    int r = lumo::Random::Range(1, total + 1);
    return rewards::BoxForRoll(rate, r);
}

void GoLuckyDraw::StartLuckyDraw() {
    DrawPanel* panel = Panel();
    // Read afresh from the store, because a finished video adds its chances there and not to num.
    num = lumo::Prefs::GetInt(drawCountPPName, 0);
    if (num == 0) {
        if (panel) panel->AddDrawCount();
        return;
    }
    // Comes after the check for chances, so during a run a press with none left still leads to the
    // video; what is blocked is a second draw.
    if (isRotate) return;
    // Checked before anything is spent, since the drawn number indexes boxList directly here and
    // in StepTo.
    if (boxList.size() != size_t(rewards::kDrawBoxes)) {
        lumo::Log::Error("抽奖格子数量不对: " + std::to_string(boxList.size()));
        return;
    }
    isRotate = true;
    lumo::Log::Info("开始抽奖");
    AA = rewards::ParseWeights(rewards::kDrawWeights);
    int drawn = RandomNum(AA, rewards::kDrawWeightTotal);
    lumo::Log::Info("抽奖:" + std::to_string(drawn));
    chooseBox = boxList[size_t(drawn)];

    num -= 1;
    if (num <= 0) num = 0;
    {
        // The spent chance and the prize in one write.
        lumo::Prefs::Batch together;
        // The count and the prize must stay inside this batch; moving either out would let a crash
        // keep one without the other.
        lumo::Prefs::SetInt(drawCountPPName, num);
        DrawPanel::GrantDraw(drawn);
        lumo::Prefs::Save();
    }

    if (transparentBox) transparentBox->gameObject()->SetActive(true);
    StartRoutine(Move(drawn));
    lumo::Log::Info("次数" + std::to_string(num));
    if (panel) panel->InitDrawCount();
    if (lumo::Transform* box = chooseBox.Get()) {
        lumo::Transform* label = box->Find("Text");
        lumo::Text* text = label ? label->gameObject()->GetComponent<lumo::Text>() : nullptr;
        if (text) lumo::Log::Info(text->text);
    }
}

// The box's local position becomes the highlight's own, so both must sit in the same parent space.
// A box at y = 100 puts the highlight at y = 92. If either object is gone, the wait still runs and
// the timing of the draw holds.
lumo::WaitForSeconds GoLuckyDraw::StepTo(int i) {
    lumo::Transform* box = boxList[size_t(i)].Get();
    lumo::Image* glow = transparentBox.Get();
    if (box && glow) {
        // Brings the box's position up to date before it is read as the target.
        if (auto* rect = dynamic_cast<lumo::RectTransform*>(box)) rect->UpdateLayout();
        lumo::Vec3 target = box->LocalPosition();
        target.y -= kDropBelowBox;
        // The last step's move may still be finishing: it lands first, so no two fight.
        if (move_) move_.Kill(true);
        move_ = lumo::Tweens::LocalMove(glow->transform(), target, kStepSeconds);
    }
    return lumo::WaitForSeconds{kStepSeconds};
}

// Resting on box 2 with box 5 drawn, the legs take 6, 16 and 6 steps, 28 in all or 2.8 s. The
// first leg starts on the resting box itself, so its first step stays in place.
lumo::Routine GoLuckyDraw::Move(int _index) {
    lumo::Log::Info("抽奖动画");
    const int last = rewards::kDrawBoxes - 1;
    for (int i = index; i <= last; ++i) co_await StepTo(i);
    // Set once the first leg has used the old value; the next draw starts from here.
    index = _index;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i <= last; ++i) co_await StepTo(i);
    for (int i = 0; i <= _index; ++i) co_await StepTo(i);
    isRotate = false;
    if (DrawPanel* panel = Panel()) {
        panel->InitDrawCount();
        // A panel already falling out shows nothing more: the prize is in the profile.
        if (!panel->IsLeaving()) panel->ShowRewardDraw(_index);
    }
}

// ---- the panel ----

void DrawPanel::Init() {
    rewards::BindButton(closeBtn.Get(), "DrawPanel", "closeBtn", [] { UIManager::Instance().HidePanel<DrawPanel>(); });
    lumo::Ref<DrawPanel> self(this);
    // The handlers hold a Ref and look the panel up at the click, so one that is gone or closing
    // starts no draw.
    rewards::BindButton(drawBtn.Get(), "DrawPanel", "drawBtn", [self] {
        DrawPanel* p = self.Get();
        if (!p || p->IsLeaving()) return;
        if (GoLuckyDraw* draw = p->goLuckyDraw.Get()) draw->StartLuckyDraw();
        else lumo::Log::Error("DrawPanel 缺少 goLuckyDraw");
    });
    rewards::BindButton(getCountBtn.Get(), "DrawPanel", "getCountBtn", [self] {
        if (DrawPanel* p = self.Get(); p && !p->IsLeaving()) p->AddDrawCount();
    });
    InitDrawCount();
}

void DrawPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void DrawPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // A draw cut short by the close has granted its prize without its notice.
    rewards::RefreshMainBrawns();
    rewards::RefreshMainCoins();
    AdShow::AdHome();
}

// Follows the interactable flag that InitDrawCount sets, so the focus is right only after the
// count has been refreshed.
lumo::Selectable* DrawPanel::DefaultFocus() const {
    if (drawBtn && drawBtn->interactable) return drawBtn.Get();
    return getCountBtn.Get();
}

int DrawPanel::GetDrawCount() const { return lumo::Prefs::GetInt(drawCountPPName, 0); }

void DrawPanel::InitDrawCount() {
    int n = GetDrawCount();
    if (numTxt) numTxt->text = "X" + std::to_string(n);
    if (getCountBtn) getCountBtn->gameObject()->SetActive(n <= 0);
    if (drawBtn) drawBtn->interactable = n > 0;
}

void DrawPanel::AddDrawCount() {
    // The key is copied into the callback because the panel may be gone by the time the video
    // ends.
    const std::string key = drawCountPPName;
    lumo::Ref<DrawPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "GetDrawCount", true, [self, key](bool success) {
        if (!success) {
            AdShow::AdAlert("获得抽奖次数失败!", "Failed to get draw count!");
            return;
        }
        // The chances are the player's whether this panel is still open, was closed, or was
        // closed and opened again meanwhile (then the open one shows them).
        int n = lumo::Prefs::GetInt(key, 0);
        // Capped before adding, as a signed overflow would be undefined: any count above INT_MAX -
        // 5 becomes INT_MAX.
        lumo::Prefs::SetInt(key, n > INT_MAX - kVideoChances ? INT_MAX : n + kVideoChances);
        lumo::Prefs::Save();
        DrawPanel* open = self.Get();
        if (!open) open = OpenDrawPanel();
        if (open) open->InitDrawCount();
        // The 5 is written out in both texts and has to change along with kVideoChances.
        AdShow::AdAlert("成功获得5次抽奖机会!", "Successfully obtained 5 chances of winning the lottery!");
    });
}

// Returns false and writes nothing for an id outside 0 to 7. It is static and touches no panel, so
// a prize can be granted whatever state the panel is in.
bool DrawPanel::GrantDraw(int id) {
    std::optional<rewards::DrawPrize> prize = rewards::DrawPrizeOf(id);
    if (!prize) {
        lumo::Log::Error("抽奖格子超出范围: " + std::to_string(id));
        return false;
    }
    lumo::Prefs::Batch together;
    BrawnManager& bm = BrawnManager::Instance();
    if (prize->coins > 0) {
        bm.AddCoins(prize->coins);
        lumo::Log::Info("奖励" + std::to_string(prize->coins) + "金币");
    }
    if (prize->brawns > 0) {
        bm.AddBrawns(prize->brawns);
        lumo::Log::Info("奖励" + std::to_string(prize->brawns) + "体力");
    }
    if (!prize->vehicleKey.empty()) {
        lumo::Prefs::SetInt(prize->vehicleKey, 1);
        lumo::Prefs::Save();
        lumo::Log::Info("奖励" + prize->nameZh);
    }
    return true;
}

void DrawPanel::ShowRewardDraw(int id) {
    std::optional<rewards::DrawPrize> prize = rewards::DrawPrizeOf(id);
    if (!prize) {
        lumo::Log::Error("抽奖格子超出范围: " + std::to_string(id));
        return;
    }
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    TipsPanel* tips = ui.GetPanel<TipsPanel>();
    auto refresh = [] {
        rewards::RefreshMainBrawns();
        rewards::RefreshMainCoins();
    };
    // Without a notice to carry the refresh, the menu's amounts are updated at once.
    if (!tips) {
        refresh();
        return;
    }
    if (prize->brawns > 0) {
        tips->UpdateContext(2, prize->brawns, refresh);
    } else if (prize->coins > 0) {
        tips->UpdateContext(1, prize->coins, refresh);
    } else {
        std::shared_ptr<lumo::Sprite> icon;
        // An index of -1 turns into a huge size_t and fails this test too. The notice then still
        // names the vehicle, with a null picture.
        if (size_t(prize->vehicle) < itemSprite.size()) icon = itemSprite[size_t(prize->vehicle)];
        else lumo::Log::Error("抽奖缺少车辆图片: itemSprite" + std::to_string(prize->vehicle));
        tips->UpdateContext(AdShow::AdFanYi(prize->nameZh, prize->nameEn), icon);
        // The vehicle pictures are wider than the notice's square coin picture.
        if (icon && tips->image) tips->image->SetNativeSize();
    }
}

// Spends no chance. A failed grant shows no notice.
void DrawPanel::GetRewardDraw(int id) {
    if (GrantDraw(id)) ShowRewardDraw(id);
}
