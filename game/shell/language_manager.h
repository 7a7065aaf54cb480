#pragma once
// The game's language: English or Chinese, decided once from the system language (or the
// app's --lang override) by the first LanguageManager, and re-applied to every language
// text and image after each scene load.
//
// Lifetime: LanguageManager is a scene component that survives scene loads; a copy created
// while another is live destroys its own object at once. When the live copy is freed (only
// at an engine reset) the next copy decides again, so tests start from a clean slate.
#include <string>

#include "engine/core/core.h"

enum class Language { English = 0, Chinese = 1 };

// "English" or "Chinese".
const char* LanguageName(Language language);

class LanguageManager : public lumo::Component {
public:
    // The current language, read by every user; English until a manager decides.
    static inline Language mLanguage = Language::English;
    // A live copy exists.
    static inline bool isLoad = false;

    // The app's --lang: "en" or "zh" fix the language instead of the system's, "" goes
    // back to the system language. Sets mLanguage at once, so texts picked before the
    // first manager exists already follow the run's language. Returns false (and logs,
    // and uses the system language) for other codes.
    static bool SetLanguageOverride(const std::string& code);
    static bool HasLanguageOverride();
    // The current language is Chinese (any other value reads as English).
    static bool IsChinese() { return mLanguage == Language::Chinese; }
    // Chinese for a Chinese system locale (simplified or traditional), English otherwise.
    static Language SystemLanguage();

    void Awake() override;
    void OnDestroy() override;

    // Logs the language and applies it to every language image, then every language text,
    // of all loaded objects, active or not.
    void ChangLanguge();

private:
    bool owner_ = false;  // this copy set isLoad
    int sceneLoadedId_ = 0;
};
