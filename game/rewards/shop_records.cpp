/*
 * Stores which items a shop's player owns and uses, and takes the price from the profile on a
 * purchase. Each change of several keys sits inside one batch.
 */
#include "game/rewards/shop_records.h"

#include "engine/prefs/prefs.h"
#include "game/rewards/reward_panels.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/ui_manager.h"

namespace shop {

int Records::Read(int id) const { return lumo::Prefs::GetInt(Key(id), 0); }

void Records::StartInUse(int id) const {
    lumo::Prefs::Batch together;
    lumo::Prefs::SetInt(Key(id), 2);
    lumo::Prefs::SetInt(currentKey, id);
    lumo::Prefs::Save();
}

bool Records::Buy(int id, int price) const {
    BrawnManager& profile = BrawnManager::Instance();
    if (profile.Coins() < price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return false;
    }
    {
        // The inner block ends the batch before the menu's counter is refreshed.
        lumo::Prefs::Batch together;
        profile.DelCoins(price);
        lumo::Prefs::SetInt(Key(id), 1);
        lumo::Prefs::Save();
    }
    rewards::RefreshMainCoins();
    return true;
}

void Records::Use(const std::vector<int>& ids, int id) const {
    lumo::Prefs::Batch together;
    // Lowers before raising, because id may itself be in ids: a record of 2 drops to 1 here and
    // returns to 2 below.
    for (int other : ids)
        if (Read(other) == 2) lumo::Prefs::SetInt(Key(other), 1);
    lumo::Prefs::SetInt(Key(id), 2);
    lumo::Prefs::SetInt(currentKey, id);
    lumo::Prefs::Save();
}

}  // namespace shop
