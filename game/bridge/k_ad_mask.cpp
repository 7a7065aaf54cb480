/*
 * Deactivates the assigned cover at start and on each Show.
 */
#include "game/bridge/k_ad_mask.h"

void KADMask::Start() {
    if (View) View->SetActive(false);
}

void KADMask::Show(const std::string&) {
    if (View) View->SetActive(false);
}
