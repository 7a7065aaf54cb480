#pragma once
// An image control with a Chinese and an English picture (a title drawn as lettering).
// Applied by LanguageManager after each scene load.
#include <memory>

#include "engine/ui/ui.h"
#include "game/shell/language_manager.h"

class LanguageImageComponent : public lumo::Component {
public:
    lumo::Ref<lumo::Image> mImage;  // found on this object when not set
    std::shared_ptr<lumo::Sprite> ChineseSprite;
    std::shared_ptr<lumo::Sprite> EnglishSprite;

    bool WantsUpdate() const override { return false; }
    void ChangLanguage(Language language);
};
