/*
 * Looks up the image control on first use and sets its sprite by language; without one it does
 * nothing.
 */
#include "game/shell/language_image_component.h"

void LanguageImageComponent::ChangLanguage(Language language) {
    if (!mImage) mImage = GetComponent<lumo::Image>();
    if (!mImage) return;
    mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}
