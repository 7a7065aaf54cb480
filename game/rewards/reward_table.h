#pragma once
// The eight numbered prizes of the prize wheel, which the lucky bags and the nine-grid box
// hand out too. Pure data and maths: granting goes through the profile (GrantPrize).
//
//   prize  grant        tips type      prize  grant        tips type
//   1      100 coins    1 (coins)      2      1 brawn      2 (brawns)
//   3      200 coins    1              4      2 brawns     2
//   5      300 coins    1              6      3 brawns     2
//   7      400 coins    1              8      4 brawns     2
//
// Odd prizes are 100 × (n + 1) / 2 coins, even prizes n / 2 brawns. The wheel never draws
// prize 8 (its draw is uniform over 1..7).
#include <optional>
#include <string>
#include <vector>

namespace rewards {

enum class PrizeKind { Coins, Brawns };

struct Prize {
    int id = 0;           // 1..8
    PrizeKind kind = PrizeKind::Coins;
    int amount = 0;       // coins or brawns
    int tipsType = 1;     // the tips panel's picture: 1 coins, 2 brawns
    std::string text;     // the log line of the grant, "奖励100金币"
};

constexpr int kPrizeCount = 8;

// The prize numbered id, or nothing for an id outside 1..8.
std::optional<Prize> PrizeById(int id);

// Adds the prize to the profile and logs its text; false (an error line, nothing granted)
// for an id outside 1..8.
bool GrantPrize(int id);

// The prize wheel's draw, from the game's random stream: uniform over prizes 1..7.
int DrawWheelPrize();
// What that draw gives each prize, prize 1 first: its weight (1 for 1..7, 0 for 8), for
// the odds the wheel shows.
std::vector<float> WheelPrizeWeights();

}  // namespace rewards
