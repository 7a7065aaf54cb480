/*
 * Lowers the image's alpha by unscaled frame time, 0.1 for a 0.06 s frame, and stops once the
 * clamp in SetAlpha reaches zero.
 */
#include "game/levels/fade_overlay.h"

#include <algorithm>

#include "engine/time/time.h"
#include "engine/ui/ui.h"

void FadeOverlay::Update() {
    auto* image = GetComponent<lumo::Image>();
    if (image && image->color.a > 0) SetAlpha(image->color.a - lumo::Time::UnscaledDeltaTime() / kFadeSeconds);
}

void FadeOverlay::SetAlpha(float a) {
    if (auto* image = GetComponent<lumo::Image>()) image->color.a = std::max(0.0f, a);
}
