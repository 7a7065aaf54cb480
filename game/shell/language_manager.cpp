#include "game/shell/language_manager.h"

#include <optional>

#include "engine/platform/platform.h"
#include "game/shell/language_image_component.h"
#include "game/shell/language_text_component.h"

namespace {
std::optional<Language> g_override;
}

const char* LanguageName(Language language) {
    return language == Language::Chinese ? "Chinese" : "English";
}

bool LanguageManager::SetLanguageOverride(const std::string& code) {
    if (code.empty()) {
        g_override.reset();
        return true;
    }
    if (code != "en" && code != "zh") {
        lumo::Log::Warning("unknown language '" + code + "', using the system language");
        g_override.reset();
        return false;
    }
    g_override = code == "zh" ? Language::Chinese : Language::English;
    mLanguage = *g_override;
    return true;
}

bool LanguageManager::HasLanguageOverride() { return g_override.has_value(); }

void LanguageManager::Awake() {
    if (isLoad) {
        lumo::GameObject::Destroy(gameObject());
        return;
    }
    isLoad = true;
    owner_ = true;
    lumo::SceneManager::DontDestroyOnLoad(gameObject());
    if (g_override)
        mLanguage = *g_override;
    else
        mLanguage = lumo::SystemLanguageIsChinese() ? Language::Chinese : Language::English;
    lumo::Ref<LanguageManager> self(this);
    sceneLoadedId_ = lumo::SceneManager::AddSceneLoaded([self](lumo::Scene*) {
        if (self) self->ChangLanguge();
    });
}

void LanguageManager::OnDestroy() {
    if (!owner_) return;
    lumo::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    isLoad = false;
}

void LanguageManager::ChangLanguge() {
    lumo::Log::Info(std::string(LanguageName(mLanguage)) + "=======================");
    for (LanguageImageComponent* c : lumo::FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
    for (LanguageTextComponent* c : lumo::FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
}
