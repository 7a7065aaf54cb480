/*
 * Writes both animator booleans on each switch, so the flag of the old pose never stays set beside
 * the new one; without an animator nothing happens.
 */
#include "game/levels/lumo_animation_controller.h"

void Lumo_AnimationController::Start() {
    if (lumo::Animator* a = Anni.Get()) {
        a->SetBool("Idle", false);
        a->SetBool("Walk", false);
    }
    Idle();
}

void Lumo_AnimationController::Idle() {
    if (lumo::Animator* a = Anni.Get()) {
        a->SetBool("Idle", true);
        a->SetBool("Walk", false);
    }
}

void Lumo_AnimationController::Walk() {
    if (lumo::Animator* a = Anni.Get()) {
        a->SetBool("Idle", false);
        a->SetBool("Walk", true);
    }
}
