#include "game/shell/language_text_component.h"

#include <algorithm>

void LanguageTextComponent::OnEnable() {
    size_t n = std::min(TextArr.size(), TextArr2.size());
    for (size_t i = 0; i < n; ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage);
}

std::string LanguageTextComponent::BreakLines(const std::string& caption) {
    // A caption typed in a layout editor carries backslash-n as two characters; '*' is
    // the designers' own mark. One pass, built anew (in-place replace trips g++ 12 -O3).
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\\' && i + 1 < caption.size() && caption[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += caption[i] == '*' ? '\n' : caption[i];
        }
    }
    return out;
}

void LanguageTextComponent::ChangLanguage(Language language) {
    if (!mText) mText = GetComponent<lumo::Text>();
    const std::string& caption = language == Language::Chinese ? ChineseText : EnglishText;
    if (caption.empty() || !mText) return;
    mText->SetText(BreakLines(caption));
}
