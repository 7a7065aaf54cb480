/*
 * Small components that react to being switched on or off, to a coin change or to a trigger, and
 * pass it on to a text or an object.
 */
#include "game/levels/service_texts.h"

#include <string>

#include "engine/tween/tween.h"
#include "game/levels/lumo_clean_textures.h"
#include "game/levels/lumo_dsuty_textures.h"
#include "game/shell/brawn_manager.h"

void BillBalance::OnEnable() {
    BrawnManager& profile = BrawnManager::Instance();
    Show(profile.Coins());
    // The listener holds a Ref instead of a bare this, so a call after the component is gone does
    // nothing.
    lumo::Ref<BillBalance> self(this);
    listener_ = profile.AddCoinsListener([self](int count) {
        if (BillBalance* b = self.Get()) b->Show(count);
    });
}

void BillBalance::OnDisable() {
    BrawnManager::Instance().RemoveCoinsListener(listener_);
    listener_ = 0;
}

void BillBalance::Show(int count) {
    if (lumo::Text* t = coins.Get()) t->text = std::to_string(count);
}

void WashBanner::OnEnable() {
    if (lumo::GameObject* b = banner.Get()) b->SetActive(true);
    // OnDisable does not bring this text back.
    if (lumo::GameObject* f = floatingText.Get()) f->SetActive(false);
}

void WashBanner::OnDisable() {
    if (lumo::GameObject* b = banner.Get()) b->SetActive(false);
}

void PopTextOnEntry::OnTriggerEnter(lumo::Collider* other) {
    if (IsPlayerCar(other) && text) text->ShowFloatingText();
}

void PopIn::OnEnable() {
    // Setting the scale first makes every showing start from 0.4.
    transform()->SetLocalScale({kStartScale, kStartScale, 1});
    lumo::Tweens::Scale(transform(), 1.0f, kSeconds).SetEase(lumo::Ease::OutBack);
}
