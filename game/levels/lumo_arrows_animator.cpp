/*
 * Runs one endless routine that lights the arrows; AnimateArrows stops the old one before it
 * starts another.
 */
#include "game/levels/lumo_arrows_animator.h"

void Lumo_ArrowsAnimator::Start() {
    started_ = true;
    AnimateArrows();
}

void Lumo_ArrowsAnimator::OnEnable() {
    // An enable that comes before Start is left to Start, which begins the lighting itself.
    if (started_) AnimateArrows();
}

void Lumo_ArrowsAnimator::AnimateArrows() {
    StopAllRoutines();  // one lighting at a time
    StartRoutine(Animate());
}

void Lumo_ArrowsAnimator::HideAll() {
    for (auto& arrow : arrowList)
        if (lumo::GameObject* a = arrow.Get()) a->SetActive(false);
}

lumo::Routine Lumo_ArrowsAnimator::Animate() {
    // With no arrows the endless loop below would never reach a wait and would hang the game.
    if (arrowList.empty()) co_return;
    for (;;) {
        HideAll();
        for (size_t i = 0; i < arrowList.size(); ++i) {
            if (lumo::GameObject* a = arrowList[i].Get()) a->SetActive(true);
            co_await lumo::WaitForSeconds{kStep};
        }
    }
}
