/*
 * Draws prizes from nine boxes whose won or covered state lives in the preference store. LoadGrid
 * copies that state into the covers, the pictures, dwIds and drawCount, so it has to run before a
 * draw. DrawBox and the video callback in AdDrawBox refill dwIds from the store before picking,
 * then DrawOne pays and records through OnDraw and GrantBox, and Uncover changes the view. When no
 * panel is open as the video is answered, the callback calls GrantBox itself and refreshes the
 * main balances.
 */
#include "game/rewards/gird_panel.h"

#include <algorithm>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_panels.h"
#include "game/rewards/reward_table.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

namespace rewards {

std::optional<GirdPrize> GirdPrizeOf(int dwId) {
    // The last box is answered before the table is asked. The others shift by one: box 0 takes
    // table prize 1, box 7 takes prize 8.
    if (dwId == kGirdBoxes - 1)
        return GirdPrize{1, kGirdTopCoins, "奖励" + std::to_string(kGirdTopCoins) + "金币"};
    std::optional<Prize> prize = PrizeById(dwId + 1);
    if (!prize) return std::nullopt;
    return GirdPrize{prize->tipsType, prize->amount, prize->text};
}

std::string GirdKey(int dwId) { return "GirdBox" + std::to_string(dwId); }

// A key never written reads as 0, so a new profile gets all nine numbers back.
std::vector<int> CoveredGirdBoxes() {
    std::vector<int> covered;
    for (int i = 0; i < kGirdBoxes; ++i)
        if (lumo::Prefs::GetInt(GirdKey(i), 0) != 1) covered.push_back(i);
    return covered;
}

}  // namespace rewards

namespace {
void AllOpenAlert() {
    AdShow::AdAlert("恭喜已领取完全部九宫格奖励!", "Congratulations on receiving all the Nine Palaces rewards!");
}

// The prize and the box's record, in one write.
bool GrantBox(int dwId) {
    // The prize is looked up before anything changes, so an unknown box number leaves both balance
    // and store as they were.
    std::optional<rewards::GirdPrize> prize = rewards::GirdPrizeOf(dwId);
    if (!prize) {
        lumo::Log::Error("九宫格编号超出范围: " + std::to_string(dwId));
        return false;
    }
    // Declared ahead of the balance change so that the coins or brawns and the box's mark fall
    // inside the same batch.
    lumo::Prefs::Batch together;
    BrawnManager& bm = BrawnManager::Instance();
    if (prize->type == 2) bm.AddBrawns(prize->amount);
    else bm.AddCoins(prize->amount);
    lumo::Log::Info(prize->text);
    lumo::Prefs::SetInt(rewards::GirdKey(dwId), 1);
    lumo::Prefs::Save();
    return true;
}

// The list must not be empty: the range would have no member to pick. Both draw paths check for
// that first.
int PickCovered(const std::vector<int>& covered) {
    return covered[size_t(lumo::Random::Range(0, int(covered.size())))];
}

GirdPanel* OpenGirdPanel() { return dynamic_cast<GirdPanel*>(UIManager::Instance().Find(PanelTypeName<GirdPanel>())); }
}  // namespace

// ---- cover and picture ----

void GirdItem::UpdateState(int s) {
    // The state is stored before the cover is looked at, because LoadGrid reads it afterwards to
    // strike won boxes from dwIds, even for an item without a cover.
    state = s;
    lumo::GameObject* cover = box.Get();
    if (!cover) return;
    if (s == 0) cover->SetActive(true);
    else if (s == 1) cover->SetActive(false);
}

void GirdItem::InitItem() { UpdateState(lumo::Prefs::GetInt(rewards::GirdKey(id), 0)); }

// LoadGrid must have set type and state already: type picks the sprite, state decides whether the
// picture grows into view now or waits at scale 0 for Uncover.
void GirdImg::InitItem() {
    reward = gameObject()->GetComponent<lumo::Image>();
    lumo::Image* picture = reward.Get();
    if (!picture) {
        lumo::Log::Error("九宫格奖励缺少图片: imgs" + std::to_string(id));
        return;
    }
    if (GirdPanel* panel = GetComponentInParent<GirdPanel>()) picture->sprite = panel->GetImg(type);
    transform()->SetLocalScale({0, 0, 0});
    if (state == 1) ShowImg();
}

void GirdImg::ShowImg() {
    // A growth still running is stopped first, otherwise two tweens would drive the same scale.
    if (show_) show_.Kill();
    // The tween may finish after the component is gone, so the callback holds a checked reference
    // instead of this.
    lumo::Ref<GirdImg> self(this);
    show_ = lumo::Tweens::Scale(transform(), 1.0f, kShowSeconds).SetUpdate(true).OnComplete([self] {
        if (GirdImg* img = self.Get())
            if (lumo::Image* picture = img->reward.Get()) picture->SetNativeSize();
    });
}

// ---- the panel ----

void GirdPanel::Init() {
    // Comes first because the button choice at the end of Init depends on the dwIds it leaves.
    LoadGrid();
    rewards::BindButton(closeBtn.Get(), "GirdPanel", "closeBtn", [] { UIManager::Instance().HidePanel<GirdPanel>(); });
    lumo::Ref<GirdPanel> self(this);
    rewards::BindButton(openBtn.Get(), "GirdPanel", "openBtn", [self] {
        if (GirdPanel* p = self.Get(); p && !p->IsLeaving()) p->AdDrawBox();
    });
    rewards::BindButton(freeBtn.Get(), "GirdPanel", "freeBtn", [self] {
        if (GirdPanel* p = self.Get(); p && !p->IsLeaving()) p->DrawBox();
    });
    if (openBtn) openBtn->gameObject()->SetActive(false);
    // With a limit of 2 the threshold is 9 - 2 = 7: seven or fewer covered boxes mean that both
    // free draws are used up.
    if (dwIds.size() <= size_t(rewards::kGirdBoxes - drawLimitCount)) ShowVideoButtonOnly();
}

void GirdPanel::LoadGrid() {
    for (const lumo::Ref<GirdItem>& ref : Items) {
        GirdItem* item = ref.Get();
        if (!item) continue;
        item->InitItem();
        if (item->state == 1) std::erase(dwIds, item->id);
    }
    for (const lumo::Ref<GirdImg>& ref : imgs) {
        GirdImg* img = ref.Get();
        if (!img) continue;
        img->type = GetDrawType(img->id);
        img->state = lumo::Prefs::GetInt(rewards::GirdKey(img->id), 0);
        img->InitItem();
    }
    // Won boxes count as draws made, capped at the limit. One won box leaves eight covered, so
    // drawCount starts at 1 and one free draw remains.
    drawCount = std::min(rewards::kGirdBoxes - int(dwIds.size()), drawLimitCount);
}

void GirdPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void GirdPanel::HidePanel(std::function<void()> cellBack) { BasePanel::HidePanel(std::move(cellBack)); }

lumo::Selectable* GirdPanel::DefaultFocus() const {
    // Goes by the button's active flag, which ShowVideoButtonOnly clears, so focus moves to the
    // video button once the free draws are spent.
    if (freeBtn && freeBtn->gameObject()->ActiveSelf()) return freeBtn.Get();
    return openBtn.Get();
}

std::shared_ptr<lumo::Sprite> GirdPanel::GetImg(int type) const {
    size_t index = type == 2 ? 1 : 0;
    if (index >= sprites.size()) {
        lumo::Log::Error("九宫格缺少奖励图片: sprites" + std::to_string(index));
        return nullptr;
    }
    return sprites[index];
}

// Chooses only the picture; the payout comes from GirdPrizeOf. The two have to agree, or a box
// would show one currency and pay the other.
int GirdPanel::GetDrawType(int dwId) {
    return (dwId == 1 || dwId == 3 || dwId == 5 || dwId == 7) ? 2 : 1;
}

void GirdPanel::ShowVideoButtonOnly() {
    if (openBtn) openBtn->gameObject()->SetActive(true);
    if (freeBtn) freeBtn->gameObject()->SetActive(false);
}

void GirdPanel::DrawBox() {
    // The store is the truth: a video answered for another panel may have opened a box.
    dwIds = rewards::CoveredGirdBoxes();
    if (dwIds.empty()) {
        AllOpenAlert();
        return;
    }
    // Counted before the draw: from 1 it becomes 2, which still draws and then swaps the buttons.
    // A third call would draw nothing.
    ++drawCount;
    if (drawCount <= drawLimitCount) DrawOne();
    if (drawCount == drawLimitCount) ShowVideoButtonOnly();
}

void GirdPanel::AdDrawBox() {
    if (rewards::CoveredGirdBoxes().empty()) {
        // Nothing left to win: no video for it.
        AllOpenAlert();
        return;
    }
    // The video can outlast this panel, so the callback keeps a checked reference and, if that
    // panel is gone or leaving, looks for one opened since.
    lumo::Ref<GirdPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "GirdDraw", true, [self](bool success) {
        if (!success) {
            AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
            return;
        }
        GirdPanel* open = self.Get();
        if (!open || open->IsLeaving()) open = OpenGirdPanel();
        if (open && !open->IsLeaving()) {
            // Read again here, since boxes may have been won between the request and the answer.
            // drawCount stays untouched, as video draws have no limit.
            open->dwIds = rewards::CoveredGirdBoxes();
            if (open->dwIds.empty()) {
                AllOpenAlert();
                return;
            }
            open->DrawOne();
            return;
        }
        // Closed while the video played: the box is the player's all the same, and the
        // grid shows it open next time.
        std::vector<int> covered = rewards::CoveredGirdBoxes();
        if (covered.empty()) {
            AllOpenAlert();
            return;
        }
        GrantBox(PickCovered(covered));
        rewards::RefreshMainCoins();
        rewards::RefreshMainBrawns();
    });
}

void GirdPanel::DrawOne() {
    // Picked before OnDraw, which removes the number from dwIds; Uncover still needs it
    // afterwards.
    int dwId = PickCovered(dwIds);
    OnDraw(dwId);
    Uncover(dwId);
}

void GirdPanel::Uncover(int dwId) {
    for (const lumo::Ref<GirdItem>& ref : Items)
        if (GirdItem* item = ref.Get(); item && item->id == dwId) item->UpdateState(1);
    for (const lumo::Ref<GirdImg>& ref : imgs)
        if (GirdImg* img = ref.Get(); img && img->id == dwId) {
            // Sets the state directly instead of calling InitItem, which would fetch the sprite
            // and reset the scale again.
            img->state = 1;
            img->ShowImg();
        }
}

void GirdPanel::OnDraw(int dwId) {
    if (!GrantBox(dwId)) return;
    std::erase(dwIds, dwId);
    // Has a value here, because GrantBox succeeded on the same number.
    std::optional<rewards::GirdPrize> prize = rewards::GirdPrizeOf(dwId);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    // Handed to the notice when there is one; without it the main balances are refreshed at once,
    // so they do not stay stale.
    auto refresh = [] {
        rewards::RefreshMainCoins();
        rewards::RefreshMainBrawns();
    };
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>()) tips->UpdateContext(prize->type, prize->amount, refresh);
    else refresh();
}
