/*
 * Starts one endless back-and-forth rotation of the button and keeps its handle, because a tween
 * that loops forever has to be killed in OnDestroy.
 */
#include "game/shell/ad_btn_anime.h"

using lumo::Tweens;

void AdBtnAnime::Start() {
    lumo::Transform* t = transform();
    sequence_ = Tweens::Sequence()
                    .Append(Tweens::Rotate(t, {0, 0, 20}, fadeTime).SetEase(lumo::Ease::Linear))
                    .SetLoops(-1, lumo::LoopType::Yoyo)
                    .SetUpdate(true)
                    .SetAutoKill(true)
                    .SetTarget(t);
}

void AdBtnAnime::OnDestroy() { sequence_.Kill(); }
