/*
 * Turns a prize number into its kind, amount and text, and books it in the profile. PrizeById
 * alone checks the number and works out the amount, and GrantPrize acts on its result. The wheel's
 * draw and its weights share one pair of bounds, so the odds shown match the draw.
 */
#include "game/rewards/reward_table.h"

#include "engine/core/core.h"
#include "game/shell/brawn_manager.h"

namespace rewards {

namespace {
// The wheel draws from [kWheelFirst, kWheelEnd): prize 8 is on the wheel but never comes up.
constexpr int kWheelFirst = 1, kWheelEnd = 8;
}  // namespace

std::optional<Prize> PrizeById(int id) {
    if (id < 1 || id > kPrizeCount) return std::nullopt;
    Prize p;
    p.id = id;
    if (id % 2 == 1) {
        p.kind = PrizeKind::Coins;
        // Multiplied before it is halved; id + 1 is even here, so nothing is lost: id 5 gives 100
        // * 6 / 2 = 300.
        p.amount = 100 * (id + 1) / 2;
        p.tipsType = 1;
        p.text = "奖励" + std::to_string(p.amount) + "金币";
    } else {
        p.kind = PrizeKind::Brawns;
        p.amount = id / 2;
        p.tipsType = 2;
        p.text = "奖励" + std::to_string(p.amount) + "体力";
    }
    return p;
}

bool GrantPrize(int id) {
    std::optional<Prize> prize = PrizeById(id);
    if (!prize) {
        lumo::Log::Error("奖励编号超出范围: " + std::to_string(id));
        return false;
    }
    BrawnManager& bm = BrawnManager::Instance();
    if (prize->kind == PrizeKind::Coins) bm.AddCoins(prize->amount);
    else bm.AddBrawns(prize->amount);
    lumo::Log::Info(prize->text);
    return true;
}

int DrawWheelPrize() { return lumo::Random::Range(kWheelFirst, kWheelEnd); }

std::vector<float> WheelPrizeWeights() {
    std::vector<float> weights(size_t(kPrizeCount), 0.0f);
    // Ids 1 to 7 fill indices 0 to 6; index 7, prize 8, stays 0.
    for (int id = kWheelFirst; id < kWheelEnd; ++id) weights[size_t(id - 1)] = 1.0f;
    return weights;
}

}  // namespace rewards
