#include "game/rewards/sign_panel.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_system.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/tips_panel.h"
#include "game/shell/ui_manager.h"

using rewards::kSignDays;

namespace {
std::string RecordKey(int slot) { return std::string(SignPanel::kRecordKey) + std::to_string(slot); }

bool IsSlot(int slot) { return slot >= 0 && slot < kSignDays; }

}  // namespace

void SignPanel::Init() {
    rewards::BindButton(closeBtn.Get(), "SignPanel", "closeBtn", [] { UIManager::Instance().HidePanel<SignPanel>(); });
    Refresh();
}

void SignPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SignPanel::Refresh() {
    int count = lumo::Prefs::GetInt(kCountKey, 0);
    std::string start = lumo::Prefs::GetString(kStartKey, "");
    if (count >= 1) {
        if (std::optional<lumo::DateTime> day = rewards::ParseShortDate(start)) {
            int days = AdShow::AdDayDiff(*day, lumo::WallClock::Now());
            diffDay = days > rewardDay ? rewardDay : days;
        } else {
            // A damaged start date keeps today's slot where it was; the records stay as stored.
            lumo::Log::Error("签到日期无法读取: \"" + start + "\"");
        }
    }
    lumo::Log::Info(std::to_string(diffDay));
    LoadRecords();
    ShowCells();
}

void SignPanel::LoadRecords() {
    for (int i = 0; i < kSignDays; ++i) checkInRecords[size_t(i)] = lumo::Prefs::GetInt(RecordKey(i), 0);
    checkInRecords = rewards::MarkAhead(checkInRecords, diffDay);
}

void SignPanel::ShowCells() {
    for (size_t i = 0; i < checkInButtons.size(); ++i) {
        lumo::GameObject* cell = checkInButtons[i].Get();
        if (!cell) continue;
        if (i >= size_t(kSignDays)) {
            lumo::Log::Error("签到格子多于七天: checkInButtons" + std::to_string(i));
            return;
        }
        lumo::Transform* t = cell->transform();
        if (t->ChildCount() < 6) {
            lumo::Log::Error("签到格子缺少状态子物体: checkInButtons" + std::to_string(i));
            continue;
        }
        std::optional<rewards::CellLook> look = rewards::LookOf(checkInRecords[i], int(i) == diffDay);
        if (!look) continue;
        t->GetChild(3)->gameObject()->SetActive(look->other);
        t->GetChild(4)->gameObject()->SetActive(look->today);
        t->GetChild(5)->gameObject()->SetActive(look->signed_);
    }
}

void SignPanel::SaveRecords() const {
    for (int i = 0; i < kSignDays; ++i) lumo::Prefs::SetInt(RecordKey(i), checkInRecords[size_t(i)]);
    lumo::Prefs::Save();
}

void SignPanel::Sign(int id) {
    signId = id - 1;
    // The coins and the day's record reach the store in one write.
    lumo::Prefs::Batch together;
    // The store, not what this panel read when it opened: a make-up answered meanwhile
    // (for an earlier panel) has signed its day there.
    LoadRecords();
    int count = lumo::Prefs::GetInt(kCountKey, 0);
    if (count >= 1 && diffDay <= 0) {
        AdShow::AdAlert("今日已签到!", "Signed in!");
        return;
    }
    if (!IsSlot(diffDay)) {
        // Seven days or more since day one: the calendar has run its course.
        lumo::Log::Error("签到日超出日历: " + std::to_string(diffDay));
        AdShow::AdAlert("七日签到已结束!", "The seven-day sign-in is over!");
        return;
    }
    int& today = checkInRecords[size_t(diffDay)];
    if (today == rewards::kSlotSigned) {
        lumo::Log::Info("今日已签到");
    } else {
        today = rewards::kSlotSigned;
        lumo::Log::Info("今日签到成功，未签到天数为" + std::to_string(rewards::CountUnsigned(checkInRecords)));
        lumo::Prefs::SetInt(kCountKey, count + 1);
        if (diffDay == 0) lumo::Prefs::SetString(kStartKey, rewards::ShortDateText(lumo::WallClock::Now()));
        GetReward(diffDay);
    }
    SaveRecords();
    Refresh();
}

void SignPanel::BuSign(int id) {
    signId = id - 1;
    lumo::Log::Info("补签" + std::to_string(signId));
    if (!IsSlot(signId)) {
        lumo::Log::Error("补签日超出日历: " + std::to_string(id));
        return;
    }
    // The slot travels with the request: a cell pressed while the video plays must not
    // move the make-up to another day.
    const int slot = signId;
    lumo::Ref<SignPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "sign", true, [self, slot](bool success) {
        if (!success) {
            AdShow::AdAlert("观看完整视频才能补签成功!",
                            "Only by watching the complete video can the endorsement be successful!");
            return;
        }
        // The day is signed in the store whether the panel that asked is still open, was
        // closed, or was closed and opened again meanwhile (then the open one shows it); the
        // coins go in the same write.
        lumo::Prefs::Batch together;
        SignPanel* open = self.Get();
        if (!open) open = dynamic_cast<SignPanel*>(UIManager::Instance().Find("SignPanel"));
        if (open) open->LoadRecords();
        lumo::Prefs::SetInt(RecordKey(slot), rewards::kSlotSigned);
        GetReward(slot);
        if (!open) {
            lumo::Prefs::Save();
            return;
        }
        open->checkInRecords[size_t(slot)] = rewards::kSlotSigned;
        open->SaveRecords();
        open->Refresh();
    });
}

void SignPanel::GetReward(int today) {
    int coins = rewards::SignCoins(today);
    BrawnManager::Instance().AddCoins(coins);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>())
        tips->UpdateContext(1, coins, [] {
            rewards::RefreshMainBrawns();
            rewards::RefreshMainCoins();
        });
}
