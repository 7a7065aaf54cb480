/*
 * Runs two tapping games that end in a rewarded video and a random prize. FDPanel fills a bar that
 * drains with time; FDYPanel counts hits on falling buttons that RainAnime spawns and reports
 * through OnBtnClick. On reaching btnMax either panel requests the video and closes at once, so
 * the prize is paid by GrantLuckyBagPrize from a callback that needs no panel. Each panel holds
 * the game from ShowPanel to HidePanel, which is why waits and tweens here run on real time.
 */
#include "game/rewards/lucky_bag.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_table.h"
#include "game/shell/bk_music.h"
#include "game/shell/game_freeze.h"
#include "game/shell/language_manager.h"
#include "game/shell/main_panel.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

using lumo::Ease;
using lumo::Log;
using lumo::Tweens;

namespace {

constexpr const char* kVideoLog = "请求视频，需要制定类型 KOperate.LBR或KOperate.RP";

void PlaySound(const char* name) { BKMusic::Instance()->PlaySound(name); }

// The event's item pops in, then rocks back and forth for as long as it lives.
void PopAndRock(lumo::Transform* item) {
    // One pass takes 0.6 s, half for the scale and half for the 20 degree tilt. The item is set as
    // the tween's target, tying the endless loop to it.
    Tweens::Sequence()
        .Append(Tweens::Scale(item, 1.0f, 0.3f).SetEase(Ease::InOutBack))
        .Append(Tweens::LocalRotate(item, {0, 0, 20}, 0.3f).SetEase(Ease::Linear))
        .SetLoops(-1, lumo::LoopType::Yoyo)
        .SetTarget(item)
        .SetUpdate(true);
}

// The close button appears after `seconds` of real time, bouncing in over the fade time.
lumo::Routine ShowCloseButton(lumo::Button* button, int seconds, float fadeTime) {
    lumo::Ref<lumo::Button> ref(button);
    button->gameObject()->SetActive(true);
    // The button is active from the start but has no size, so it cannot be seen until the wait is
    // over. The reference is checked afterwards because the panel may have closed by then.
    button->transform()->SetLocalScale({0, 0, 0});
    co_await lumo::WaitForSecondsRealtime{float(seconds)};
    if (lumo::Button* b = ref.Get())
        Tweens::Scale(b->transform(), 1.0f, fadeTime).SetEase(Ease::OutBounce).SetUpdate(true).SetTarget(b->transform());
}

void DestroyTagged(const char* tag) {
    if (lumo::GameObject* obj = lumo::GameObject::FindWithTag(tag, true)) lumo::GameObject::Destroy(obj);
}

}  // namespace

// The range gives 0 to 5, so the prize is 1 to 6; table prizes 7 and 8, which the nine-box grid
// also uses, do not come up here.
int DrawLuckyBagPrize() { return lumo::Random::Range(0, 6) + 1; }

void GrantLuckyBagPrize(int prize) {
    // Looked up separately from the grant because the notice needs the type and amount. An unknown
    // prize or a refused grant ends here, with the freeze untouched and no notice.
    std::optional<rewards::Prize> p = rewards::PrizeById(prize);
    if (!p || !rewards::GrantPrize(prize)) return;  // logged by the table
    // The panel gave its hold back when it closed; whatever still holds the game keeps it.
    GameFreeze::Resume();
    if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        tips->UpdateContext(p->tipsType, p->amount, [] {
            // The main panel is looked up when the notice calls back, not captured, so a panel
            // closed in between is simply skipped.
            if (MainPanel* main = dynamic_cast<MainPanel*>(UIManager::Instance().Find("MainPanel"))) {
                main->ChangeBrawn();
                main->ChangeCoins();
            }
        });
    }
}

// ---- FDPanel ----

std::string FDPanel::ContextText(int index, bool chinese) {
    static const char* const zh[] = {"连续点击助力打开福袋!", "连续点击助力打开礼盒!", "连续点击给气球充气领取道具!",
                                     "连续点击摇一摇抽取神秘道具!"};
    static const char* const en[] = {"Quick click to help open the lucky bag!",
                                     "Quickly click to help open the treasure chest!",
                                     "Quickly inflate the balloon to get items!", "Quickly click to get items!"};
    // The index is the variant drawn in ShowPanel, and both tables follow the order of FdTypeObj.
    // Another number gives an empty text.
    if (index < 0 || index > 3) return "";
    return chinese ? zh[index] : en[index];
}

std::string FDPanel::ButtonText(int index, bool chinese) {
    static const char* const zh[] = {"打开福袋", "打开礼盒", "充 气", "摇一摇"};
    if (index < 0 || index > 3) return "";
    // Chinese has a label per variant, while English uses one for all four.
    return chinese ? zh[index] : "OPEN";
}

void FDPanel::Init() {
    // Gives 3 to 7 as the count to reach, drawn once when the panel is set up.
    btnMax = lumo::Random::Range(3, 8);
    StartRoutine(showBtns());
    StartRoutine(ReduceProgress());
    lumo::Ref<FDPanel> self(this);
    if (closeBtn)
        closeBtn->onClick.AddListener([] {
            UIManager::Instance().HidePanel<FDPanel>();
            PlaySound("Sounds/Button");
        });
    if (openBtn)
        openBtn->onClick.AddListener([self] {
            // Taps on a panel that is already closing are dropped, so they cannot reach the limit
            // again and ask for a second video.
            if (FDPanel* p = self.Get(); p && !p->IsLeaving()) p->onBtn();
        });
}

void FDPanel::ShowPanel() {
    BasePanel::ShowPanel();
    // All variants are hidden first, so that just the one drawn below is seen.
    for (auto& obj : FdTypeObj)
        if (obj) obj->SetActive(false);
    fdIndex = lumo::Random::Range(0, 4);
    StartRoutine(ShowItem(fdIndex));
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    if (fdContext) fdContext->SetText(ContextText(fdIndex, chinese));
    if (fdBtnText) fdBtnText->SetText(ButtonText(fdIndex, chinese));
    // Paired with the release in HidePanel under the same name; a hold without its release would
    // keep the game frozen.
    GameFreeze::Hold(FreezeHold::LuckyBag);
}

void FDPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    DestroyTagged("FD");
    GameFreeze::Release(FreezeHold::LuckyBag);
}

lumo::Routine FDPanel::ShowItem(int index) {
    // A variant missing from the layout shows no item, but the texts and the tapping still work.
    if (index < 0 || size_t(index) >= FdTypeObj.size() || !FdTypeObj[size_t(index)]) co_return;
    lumo::GameObject* variant = FdTypeObj[size_t(index)].Get();
    variant->SetActive(true);
    if (variant->transform()->ChildCount() == 0) co_return;
    lumo::Ref<lumo::Transform> item(variant->transform()->GetChild(0));
    // Shrunk before the short wait, so the item is not seen at full size before it pops in.
    item->SetLocalScale({0, 0, 0});
    co_await lumo::WaitForSecondsRealtime{0.1f};
    if (lumo::Transform* t = item.Get()) PopAndRock(t);
}

lumo::Routine FDPanel::showBtns() {
    if (closeBtn) co_await StartRoutine(ShowCloseButton(closeBtn.Get(), closeBtnTime, fadeTime));
}

lumo::Routine FDPanel::ReduceProgress() {
    // One tap is lost per second of real time. A wait of 0.1 s ends on the first frame
    // after it (0.117 s at 60 frames a second), so the step takes off the time that really
    // passed; a fixed 0.1 would decay a seventh too slowly and let one tap a second win.
    double last = lumo::Time::RealtimeSinceStartup();
    while (btnNum < float(btnMax)) {
        co_await lumo::WaitForSecondsRealtime{kDecayStep};
        double now = lumo::Time::RealtimeSinceStartup();
        // With btnMax 5 and a count of 3, a wait of 0.117 s leaves 2.883 and sets the bar to about
        // 0.58.
        btnNum -= float(now - last);
        last = now;
        // Without this floor, idle time would build up a debt that later taps had to pay off
        // first.
        if (btnNum < 0) btnNum = 0;
        SetSlider(btnNum / float(btnMax));
    }
}

void FDPanel::SetSlider(float v) {
    if (fdSlider) fdSlider->SetValueWithoutNotify(v);
}

void FDPanel::onBtn() {
    // Taps race the decay. With btnMax 3 and a tap every 0.3 s the count after each tap is about
    // 1, 1.7, 2.4 and 3.1, so the fourth one opens the bag.
    btnNum += 1;
    AdShow::AdVibShort();
    PlaySound("Sounds/FDBtn");
    SetSlider(btnNum / float(btnMax));
    if (btnNum < float(btnMax)) return;
    SetSlider(1);
    btnNum = 0;
    Log::Info(kVideoLog);
    lumo::Ref<FDPanel> self(this);
    // The callback captures nothing of the panel, which closes right below. A failed video pays
    // nothing, and the taps are spent either way.
    ClientIdeSystem::Control(ClientIde::Video, "Random props", [](bool ok) {
        if (!ok) return;
        Log::Info("获得道具");
        GrantLuckyBagPrize(DrawLuckyBagPrize());
    });
    onDele();
}

void FDPanel::onDele() { UIManager::Instance().HidePanel<FDPanel>(); }

void FDPanel::GetReward() { GrantLuckyBagPrize(DrawLuckyBagPrize()); }

// ---- FDYPanel ----

void FDYPanel::Init() {
    btnMax = lumo::Random::Range(3, 8);
    StartRoutine(showBtns());
    // The panel opens on its entry form; OpenRain later swaps it for the rain form.
    if (OpenForm) OpenForm->SetActive(true);
    if (FDYForm) FDYForm->SetActive(false);
    lumo::Ref<FDYPanel> self(this);
    if (closeBtn)
        closeBtn->onClick.AddListener([] {
            UIManager::Instance().HidePanel<FDYPanel>();
            PlaySound("Sounds/Button");
        });
    // Shared by both buttons, so either one starts the rain. The click sound plays even if the
    // panel is already leaving.
    auto open = [self] {
        if (FDYPanel* p = self.Get(); p && !p->IsLeaving()) p->OpenRain();
        PlaySound("Sounds/Button");
    };
    if (openBtn) openBtn->onClick.AddListener(open);
    if (formBtn) formBtn->onClick.AddListener(open);
}

void FDYPanel::OpenRain() {
    if (OpenForm) OpenForm->SetActive(false);
    if (FDYForm) FDYForm->SetActive(true);
}

void FDYPanel::ShowPanel() {
    BasePanel::ShowPanel();
    StartRoutine(ShowItem());
    // Uses its own hold, separate from FDPanel's, so each panel gives back just what it took.
    GameFreeze::Hold(FreezeHold::LuckyRain);
}

void FDYPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    DestroyTagged("FDY");
    GameFreeze::Release(FreezeHold::LuckyRain);
}

lumo::Routine FDYPanel::ShowItem() {
    // Unlike FDPanel's variant, an item without a child is not even switched on.
    if (!fdItem || fdItem->transform()->ChildCount() == 0) co_return;
    fdItem->SetActive(true);
    lumo::Ref<lumo::Transform> item(fdItem->transform()->GetChild(0));
    item->SetLocalScale({0, 0, 0});
    co_await lumo::WaitForSecondsRealtime{0.1f};
    if (lumo::Transform* t = item.Get()) PopAndRock(t);
}

lumo::Routine FDYPanel::showBtns() {
    if (closeBtn) co_await StartRoutine(ShowCloseButton(closeBtn.Get(), closeBtnTime, fadeTime));
}

void FDYPanel::OnBtnClick() {
    // Hits do not decay here: with btnMax 5, the fifth caught button requests the video however
    // long it took.
    btnNum += 1;
    Log::Info("福袋雨:" + std::to_string(btnNum));
    AdShow::AdVibShort();
    PlaySound("Sounds/FDBtn");
    if (btnNum < btnMax) return;
    btnNum = 0;
    Log::Info(kVideoLog);
    ClientIdeSystem::Control(ClientIde::Video, "Lucky bag rain", [](bool ok) {
        if (!ok) return;
        Log::Info("获得道具");
        GrantLuckyBagPrize(DrawLuckyBagPrize());
    });
    onDele();
}

void FDYPanel::onDele() {
    // The falling buttons hang on the canvas, not on this panel, so hiding the panel alone would
    // leave them on screen.
    if (rainAnime) rainAnime->ClearBtn();
    UIManager::Instance().HidePanel<FDYPanel>();
}

void FDYPanel::GetReward() { GrantLuckyBagPrize(DrawLuckyBagPrize()); }

// ---- RainAnime ----

void RainAnime::Start() {
    // DownType picks the diagonal rain from italicPostions; otherwise the buttons fall straight
    // down from downPostions. The countdown runs beside either one and ends it through the shared
    // time field.
    if (DownType)
        StartRoutine(BtnRain());
    else
        StartRoutine(BtnDownRain());
    StartRoutine(TimeDown());
}

lumo::GameObject* RainAnime::InitBtn() {
    lumo::Transform* root = UIManager::Instance().canvasTrans.Get();
    lumo::GameObject* btn = lumo::Assets::Instantiate(kButtonPrefab, root);
    if (!btn) {
        Log::Error("RainAnime: no button prefab " + std::string(kButtonPrefab));
        return nullptr;
    }
    float s = lumo::Random::Range(0.8f, 1.2f);
    btn->transform()->SetLocalScale({s, s, 0});
    auto& points = DownType ? italicPostions : downPostions;
    // The spawn loops just keep raising index, and it wraps here: with five points, 5 becomes 0.
    // An empty list fails the next check and leaves the button where the prefab put it.
    if (size_t(index) >= points.size()) index = 0;
    if (index < int(points.size()) && points[size_t(index)]) btn->transform()->SetPosition(points[size_t(index)]->Position());
    lumo::Ref<lumo::GameObject> ref(btn);
    if (auto* button = btn->GetComponent<lumo::Button>()) {
        button->onClick.AddListener([ref] {
            // This hit may be the one that ends the game and clears all buttons, so the button is
            // checked again before it is destroyed.
            if (FDYPanel* panel = dynamic_cast<FDYPanel*>(UIManager::Instance().Find("FDYPanel"))) panel->OnBtnClick();
            if (lumo::GameObject* b = ref.Get()) lumo::GameObject::Destroy(b);
        });
    }
    lumo::Vec3 p = btn->transform()->LocalPosition();
    // The end of the fall, measured from the start position set above. With DidLine 1200, a start
    // at (300, 900) ends at (-900, -300). The next button overwrites it, so the caller has to
    // start its tween right after InitBtn returns.
    DownLine = {p.x - DidLine, p.y - DidLine, 0};
    buttons.push_back(ref);
    return btn;
}

void RainAnime::DieBtn(lumo::GameObject* obj) {
    if (obj) lumo::GameObject::Destroy(obj);
}

void RainAnime::ClearBtn() {
    for (auto& b : buttons)
        if (b) lumo::GameObject::Destroy(b.Get());
    buttons.clear();
}

void RainAnime::Untrack(lumo::GameObject* obj) {
    // Also drops entries whose button is already gone, such as those destroyed by a hit.
    std::erase_if(buttons, [obj](const lumo::Ref<lumo::GameObject>& b) { return !b || b.Get() == obj; });
}

// Waits until `deadline` on the real-time clock. The rain's spawns and its countdown keep
// to a schedule from their start, so frame lengths never add up into drift (a wait ends on
// the first frame after it).
lumo::WaitForSecondsRealtime Until(double deadline) {
    // A deadline already passed gives a wait of 0, so a late frame is caught up instead of pushing
    // later steps back.
    return lumo::WaitForSecondsRealtime{float(std::max(0.0, deadline - lumo::Time::RealtimeSinceStartup()))};
}

lumo::Routine RainAnime::BtnDownRain() {
    lumo::Ref<RainAnime> self(this);
    double next = lumo::Time::RealtimeSinceStartup();
    // TimeDown lowers time; once it reaches 0 no further button is spawned, while those already
    // falling finish or are cleared.
    while (time > 0) {
        if (lumo::GameObject* btn = InitBtn()) {
            // Used as the length of the fall in seconds, so a larger value means a slower button.
            float d = lumo::Random::Range(minDownSpeed, maxDownSpeed);
            lumo::Ref<lumo::GameObject> ref(btn);
            Tweens::LocalMoveY(btn->transform(), DownLine.y, d)
                .SetEase(Ease::Linear)
                .SetUpdate(true)
                .SetTarget(btn->transform())
                .OnComplete([self, ref] {
                    lumo::GameObject* b = ref.Get();
                    if (RainAnime* rain = self.Get()) rain->Untrack(b);
                    if (b) lumo::GameObject::Destroy(b);
                });
        }
        ++index;
        // Moves on even when no button could be made, which keeps the spawn rhythm.
        next += createSpeed;
        co_await Until(next);
    }
}

lumo::Routine RainAnime::BtnRain() {
    double next = lumo::Time::RealtimeSinceStartup();
    while (time > 0) {
        // Same schedule as the straight rain, but the tween moves both x and y to DownLine.
        if (lumo::GameObject* btn = InitBtn()) {
            float d = lumo::Random::Range(minDownSpeed, maxDownSpeed);
            lumo::Ref<lumo::GameObject> ref(btn);
            // The diagonal fall destroys its button without taking it off the list; the
            // list drops dead entries when it is cleared.
            Tweens::LocalMove(btn->transform(), DownLine, d)
                .SetEase(Ease::Linear)
                .SetUpdate(true)
                .SetTarget(btn->transform())
                .OnComplete([ref] {
                    if (lumo::GameObject* b = ref.Get()) lumo::GameObject::Destroy(b);
                });
        }
        ++index;
        next += createSpeed;
        co_await Until(next);
    }
}

lumo::Routine RainAnime::TimeDown() {
    double next = lumo::Time::RealtimeSinceStartup();
    while (time > 0) {
        // Lowered before it is shown: starting from 3, the text reads 2, 1, 0 at seconds 0, 1 and
        // 2, and the panel closes at second 3. Spawning thus stops about a second before the
        // close.
        --time;
        const int shown = time;
        lumo::Ref<lumo::Text> text = timeText;
        Tweens::Counter(shown, shown, 1.0f, [text](int v) {
            if (lumo::Text* t = text.Get()) t->SetText(std::to_string(v));
        }).SetUpdate(true);
        if (lumo::Text* t = timeText.Get()) t->SetText(std::to_string(shown));
        next += 1.0;
        co_await Until(next);
    }
    if (time == 0) {
        Log::Info("红包雨结束");
        UIManager::Instance().HidePanel<FDYPanel>();
        // Timing out takes this path instead of onDele, so the buttons on the canvas have to be
        // cleared here too. No video is requested and no prize is paid.
        ClearBtn();
    }
}
