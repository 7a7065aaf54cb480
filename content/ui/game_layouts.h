#pragma once
// The in-game HUD's layout ("UI/GamePanel"): six touch buttons placed for two thumbs in
// landscape (steering under the left thumb, pedals and handbrake under the right, pause
// top right) and the countdown at the top, with the router that binds fingers to them.
namespace content::level {

void RegisterGameLayouts();

}  // namespace content::level
