#include "game/shell/language_text_component.h"

#include <algorithm>

void LanguageTextComponent::OnEnable() {
    size_t n = std::min(TextArr.size(), TextArr2.size());
    for (size_t i = 0; i < n; ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage);
}

std::string LanguageTextComponent::BreakLines(std::string caption) {
    // Backslash-n first: a caption typed in a layout editor carries the two characters.
    for (size_t at = caption.find("\\n"); at != std::string::npos; at = caption.find("\\n", at + 1))
        caption.replace(at, 2, "\n");
    for (char& c : caption)
        if (c == '*') c = '\n';
    return caption;
}

void LanguageTextComponent::ChangLanguage(Language language) {
    if (!mText) mText = GetComponent<lumo::Text>();
    const std::string& caption = language == Language::Chinese ? ChineseText : EnglishText;
    if (caption.empty() || !mText) return;
    mText->SetText(BreakLines(caption));
}
