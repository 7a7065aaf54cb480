#pragma once
// The target range, "TargetRange" (`lumo --scene TargetRange`, or the main menu's range
// button): a first-person round of shooting at balls that circle over a grass range,
// with the look stick and the fire button under the thumbs and the gun shop a tap away.
// What it reads: content/range/range.json (round, player, targets) and guns.json.
#include <functional>

namespace content::range {

constexpr const char* kSceneName = "TargetRange";
constexpr int kEnemyLayer = 10;  // "Enemys"

// ensureServices: what the boot scene leaves for later scenes (the receiver, the language),
// made when a play-test starts here directly.
void RegisterRangeScene(std::function<void()> ensureServices = {});

}  // namespace content::range
