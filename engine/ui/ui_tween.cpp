// Tweens of UI values. The getters and setters hold weak handles: the tween is bound to
// the component, and a handle read after its target is gone does nothing.
#include "engine/ui/ui.h"

namespace lumo {

// The lambdas capture the weak handle by value, so the tween owns its copies after this function
// returns; capturing the raw pointer instead would leave it dangling once the group is destroyed.
Tween TweenAlpha(CanvasGroup* group, float end, float duration) {
    Ref<CanvasGroup> r(group);
    // The 0 returned for a dead target only gives the getter a value to return, since the setter
    // tests the handle too and writes nothing.
    return Tweens::To([r] { return r ? r->alpha : 0.0f; }, [r](float v) { if (r) r->alpha = v; }, end, duration)
        .SetTarget(group);
}

// Steps only the a component, so red, green and blue can change meanwhile. TweenColor writes the
// whole colour, so running both on one graphic makes them overwrite each other's alpha.
Tween TweenAlpha(Graphic* graphic, float end, float duration) {
    Ref<Graphic> r(graphic);
    return Tweens::To([r] { return r ? r->color.a : 0.0f; }, [r](float v) { if (r) r->color.a = v; }, end, duration)
        .SetTarget(graphic);
}

Tween TweenColor(Graphic* graphic, Color end, float duration) {
    Ref<Graphic> r(graphic);
    return Tweens::To([r] { return r ? r->color : Color{}; }, [r](Color c) { if (r) r->color = c; }, end, duration)
        .SetTarget(graphic);
}

Tween TweenFill(Image* image, float end, float duration) {
    Ref<Image> r(image);
    // Reads the field but writes through SetFillAmount, so each step takes the same path as any
    // other caller of the setter.
    return Tweens::To([r] { return r ? r->fillAmount : 0.0f; }, [r](float v) { if (r) r->SetFillAmount(v); }, end,
                      duration)
        .SetTarget(image);
}

Tween TweenValue(Slider* slider, float end, float duration) {
    Ref<Slider> r(slider);
    return Tweens::To([r] { return r ? r->Value() : 0.0f; }, [r](float v) { if (r) r->SetValue(v); }, end, duration)
        .SetTarget(slider);
}

Tween TweenAnchorPos(RectTransform* rect, Vec2 end, float duration) {
    Ref<RectTransform> r(rect);
    return Tweens::To([r] { return r ? r->AnchoredPosition() : Vec2{}; },
                      [r](Vec2 v) { if (r) r->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(rect);
}

Tween TweenSizeDelta(RectTransform* rect, Vec2 end, float duration) {
    Ref<RectTransform> r(rect);
    return Tweens::To([r] { return r ? r->SizeDelta() : Vec2{}; }, [r](Vec2 v) { if (r) r->SetSizeDelta(v); }, end,
                      duration)
        .SetTarget(rect);
}

}  // namespace lumo
