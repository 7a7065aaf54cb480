#pragma once
// "OnFoot": a plaza in the city's look to walk in. The runner (RunPlayer) starts at its
// south side; a wall with two open ends stands across the middle, benches, trees and a
// kiosk about, a low step to jump onto, a terrace with stairs on its west side, a ramp on
// its south side and a drop on the others, and a lawn sloping up to the west. The move
// stick floats on the left half of the screen (MoveBar), the aiming stick turns the
// camera on the right half (ShootBar), jumpBtn jumps, a quick tap on the ground moves
// PathTarget and the runner walks the grid's path there; gridBtn (or G) shows the grid's
// cells, Back (or Escape) returns to the menu.
#include <functional>

namespace content::onfoot {

void RegisterOnFootScene(std::function<void()> ensureServices);

}  // namespace content::onfoot
