#include "game/levels/lumo_stop_handler_script.h"

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/msg_panel.h"
#include "game/shell/ui_manager.h"
#include "game/shell/win_panel.h"

lumo::GameObject* Lumo_StopHandlerScript::Stop(int index) const {
    if (index < 0 || index >= int(SequenceViseStops.size())) {
        lumo::Log::Error(gameObject()->name() + ": no stop " + std::to_string(index) + " of " +
                         std::to_string(SequenceViseStops.size()));
        return nullptr;
    }
    return SequenceViseStops[size_t(index)].Get();
}

void Lumo_StopHandlerScript::ActivateCurrentStop(int index) {
    lumo::Log::Info("______11");
    for (int i = 0; i < int(SequenceViseStops.size()); ++i) {
        lumo::GameObject* stop = SequenceViseStops[size_t(i)].Get();
        if (!stop) continue;
        if (i != index) {
            stop->SetActive(false);
            continue;
        }
        stop->SetActive(true);
        MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>();
        if (i >= int(ObjectiveString.size()) || i >= int(ObjectiveStringCh.size())) {
            lumo::Log::Error(gameObject()->name() + ": no objective for stop " + std::to_string(i));
        } else if (msg && msg->message) {
            msg->message->text = AdShow::AdFanYi(ObjectiveStringCh[size_t(i)], ObjectiveString[size_t(i)]);
        }
        lumo::Time::SetTimeScale(0);
    }
}

void Lumo_StopHandlerScript::showGameOver() {
    BrawnManager::Instance().AddCoins(325);
    int n = lumo::Prefs::GetInt("CurrentLevelNumber", 0);
    int u = lumo::Prefs::GetInt("TotalLevelUnlocked", 1);
    if (u <= n + 1 && u < 10) {
        lumo::Prefs::SetInt("TotalLevelUnlocked", u + 1);
        lumo::Prefs::Save();
    }
    UIManager::Instance().ShowPanel<WinPanel>();
}
