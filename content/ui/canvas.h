#pragma once
// The shell's persistent canvas, "UI/Canvas": every panel is parented under it.
namespace content {

// Design resolution of the shell's layouts, landscape, in canvas units.
constexpr float kDesignWidth = 1920;
constexpr float kDesignHeight = 1080;

// Registers the "UI/Canvas" prefab: the canvas "Canvas" (screen-space overlay, scaler
// with the design resolution matched on height, graphic ray-caster) with the object
// "EventSystem" under it, so the event system lives as long as the canvas does.
void RegisterCanvas();

}  // namespace content
