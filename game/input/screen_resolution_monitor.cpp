#include "game/input/screen_resolution_monitor.h"

#include "engine/core/screen.h"

namespace {
// Canvas units per screen pixel of the canvas the area sits on, at the current screen
// size: a scaler that has not yet seen a new size gives its new factor here.
float Scale(lumo::RectTransform* area) {
    lumo::Canvas* canvas = lumo::Canvas::CanvasOf(area->gameObject());
    if (!canvas) return 1.0f;
    if (auto* scaler = canvas->GetComponent<lumo::CanvasScaler>())
        return scaler->ComputeScaleFactor(lumo::Screen::Width(), lumo::Screen::Height());
    return canvas->ScaleFactor();
}

void SetWidth(lumo::RectTransform* area, float pixels) {
    if (!area) return;
    float scale = Scale(area);
    lumo::Vec2 size = area->SizeDelta();
    area->SetSizeDelta({scale > 0 ? pixels / scale : pixels, size.y});
}
}  // namespace

void ScreenResolutionMonitor::Start() {
    lastWidth = lumo::Screen::Width();
    Apply();
}

// A phone turned over changes the width too, so watching it each frame also covers the
// areas' own rectangle changing size.
void ScreenResolutionMonitor::Update() {
    if (lumo::Screen::Width() == lastWidth) return;
    lastWidth = lumo::Screen::Width();
    Apply();
}

void ScreenResolutionMonitor::Apply() {
    int width = lumo::Screen::Width();
    float half = float(width) / 2.0f;
    lumo::Log::Info("当前屏宽度: " + std::to_string(width));
    lumo::Log::Info("当前屏幕一半宽度: " + std::to_string(width / 2));
    SetWidth(moveRectTransform.Get(), half);
    SetWidth(shootRectTransform.Get(), half);
}
