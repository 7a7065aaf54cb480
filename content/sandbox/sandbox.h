#pragma once
// The Sandbox scene: a small town to try the engine in: ground and roads, buildings, a
// car driven with W/S/A/D (J: handbrake) and followed by its camera, a car wash with
// spinning brushes, a water shower and a dust cloud, and a canvas with a caption in
// English and Chinese, a picture and a volume slider.
namespace content {

// Registers the scene "Sandbox" (loadable by name only).
void RegisterSandbox();

}  // namespace content
