#include "game/shell/button_anime.h"

using lumo::Tweens;

void ButtonAnime::Start() {
    lumo::Transform* t = transform();
    BaseScale = t->LocalScale();
    t->SetLocalScale({1, 1, 1});
    // Endless back-and-forth between 1 and BaseScale × Rate. The sequence is bound to the
    // transform so it dies with the button instead of idling in the tween list.
    sequence = Tweens::Sequence()
                   .Append(Tweens::Scale(t, BaseScale * Rate, btnTime).SetEase(lumo::Ease::Linear))
                   .SetLoops(-1, lumo::LoopType::Yoyo)
                   .SetUpdate(true)
                   .SetId(kTweenId)
                   .SetTarget(t);
}

void ButtonAnime::OnDestroy() { sequence.Kill(); }

void ButtonAnime::OnPointerEnter(lumo::PointerEventData&) { Tweens::Pause(kTweenId); }

void ButtonAnime::OnPointerExit(lumo::PointerEventData&) { Tweens::Play(kTweenId); }

void ButtonAnime::OnPointerDown(lumo::PointerEventData&) {
    Tweens::Pause(kTweenId);
    Tweens::Scale(transform(), BaseScale, btnTime).SetEase(lumo::Ease::OutBounce).SetUpdate(true).Play();
}

void ButtonAnime::OnPointerUp(lumo::PointerEventData&) { Tweens::Play(kTweenId); }
