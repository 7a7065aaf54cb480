/*
 * Settles the language and pushes it to the loaded texts and images after each scene load. The
 * first manager to wake claims isLoad, takes the override or the system language, and registers
 * the scene callback that runs ChangLanguge.
 */
#include "game/shell/language_manager.h"

#include <optional>

#include "engine/platform/platform.h"
#include "game/shell/language_image_component.h"
#include "game/shell/language_text_component.h"

namespace {
// Empty means follow the system. Kept apart from mLanguage so a manager that wakes later still
// finds the override.
std::optional<Language> g_override;
}

const char* LanguageName(Language language) {
    return language == Language::Chinese ? "Chinese" : "English";
}

bool LanguageManager::SetLanguageOverride(const std::string& code) {
    bool known = code.empty() || code == "en" || code == "zh";
    if (!known) lumo::Log::Warning("unknown language '" + code + "', using the system language");
    if (code == "en" || code == "zh") {
        g_override = code == "zh" ? Language::Chinese : Language::English;
        mLanguage = *g_override;
    } else {
        g_override.reset();
        mLanguage = SystemLanguage();
    }
    return known;
}

Language LanguageManager::SystemLanguage() {
    return lumo::SystemLanguageIsChinese() ? Language::Chinese : Language::English;
}

bool LanguageManager::HasLanguageOverride() { return g_override.has_value(); }

void LanguageManager::Awake() {
    if (isLoad) {
        // Returns before owner_ is set, so this copy's OnDestroy leaves the live manager's flag
        // and callback alone.
        lumo::GameObject::Destroy(gameObject());
        return;
    }
    isLoad = true;
    owner_ = true;
    lumo::SceneManager::DontDestroyOnLoad(gameObject());
    mLanguage = g_override ? *g_override : SystemLanguage();
    lumo::Ref<LanguageManager> self(this);
    sceneLoadedId_ = lumo::SceneManager::AddSceneLoaded([self](lumo::Scene*) {
        if (self) self->ChangLanguge();
    });
}

void LanguageManager::OnDestroy() {
    if (!owner_) return;
    // Clearing isLoad below lets the next copy become the owner and register its own callback.
    lumo::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    isLoad = false;
}

void LanguageManager::ChangLanguge() {
    lumo::Log::Info(std::string(LanguageName(mLanguage)) + "=======================");
    for (LanguageImageComponent* c : lumo::FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
    for (LanguageTextComponent* c : lumo::FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
}
