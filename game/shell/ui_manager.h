#pragma once
// The panel registry: the only way to create, find, show and hide panels.
//
//   class MainPanel : public BasePanel { void Init() override; ... };
//   RegisterPanelLayout<MainPanel>([](MainPanel& p) { ... build under p.formTransForm ... });
//   MainPanel* main = UIManager::Instance().ShowPanel<MainPanel>();
//   UIManager::Instance().HidePanel<MainPanel>();
//
// A panel type's name is its simple class name ("MainPanel"), or T::kPanelName when the
// type declares one; its layout is the prefab "UI/" + name. Each type exists at most once.
// The manager owns the persistent canvas ("UI/Canvas"); panels live under it, so they
// survive scene loads until they are hidden. Panels are created on first show and
// destroyed when their fall-out ends; there is no pool.
//
// One instance, made on first access. Engine::Reset destroys the canvas, so a reset also
// drops the instance and the next access builds a fresh one (tests rely on this).
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/shell/base_panel.h"

namespace panel_detail {
// "MainPanel" for class MainPanel, namespaces and nesting stripped.
std::string SimpleTypeName(const std::type_info& type);
}  // namespace panel_detail

template <class T>
std::string PanelTypeName() {
    if constexpr (requires { T::kPanelName; }) return std::string(T::kPanelName);
    else return panel_detail::SimpleTypeName(typeid(T));
}
template <class T>
std::string PanelPath() { return "UI/" + PanelTypeName<T>(); }

class UIManager {
public:
    static UIManager& Instance();

    lumo::Ref<lumo::Transform> canvasTrans;                // root of the persistent canvas
    std::map<std::string, lumo::Ref<BasePanel>> panelDic;  // live panels by type name

    // Any state to shown: an existing panel is brought to the front (log "显示"), a missing
    // one is created from its layout; a panel falling out is kept (BasePanel::CancelFallOut);
    // then its ShowPanel() runs. Null only when the layout is missing or has no T (a
    // packaging fault, logged).
    template <class T> T* ShowPanel() {
        return dynamic_cast<T*>(Show(PanelTypeName<T>(), [](lumo::GameObject* o) -> BasePanel* { return o->GetComponent<T>(); }));
    }
    // The same for a panel known only by its type name: the shell opens panels whose types
    // live in libraries built on top of it (rewards, the in-game HUD) or are not in this
    // build yet. With no layout "UI/" + name one line is logged and nothing is shown, so a
    // menu button whose screen comes later is harmless.
    BasePanel* ShowPanel(const std::string& name);

    // The live T panel, or, when absent, a new one created hidden (inactive, not shown, its
    // Init waits for its first activation). Null when the entry under T's name is not a T.
    template <class T> T* GetPanel() {
        const std::string name = PanelTypeName<T>();
        if (BasePanel* panel = Find(name)) return dynamic_cast<T*>(panel);
        BasePanel* panel = Create(name, [](lumo::GameObject* o) -> BasePanel* { return o->GetComponent<T>(); });
        if (!panel) return nullptr;
        panel->transform()->SetAsLastSibling();
        panel->gameObject()->SetActive(false);
        return dynamic_cast<T*>(panel);
    }

    // Present to fading out; the end of the fall-out destroys the panel (log "删除面板")
    // and removes its entry. Nothing happens for a type that is not present.
    template <class T> void HidePanel() { HidePanel(PanelTypeName<T>()); }

    void HidePanel(const std::string& name);
    // Gone at once, without its fall-out (inactive now, destroyed at the end of the frame);
    // the next show or get builds a new one. Nothing happens for a type that is not present.
    void DestroyPanel(const std::string& name);

    // What a scene is home to: the menu, a level, or neither (the start and loading screens).
    enum class SceneKind { Menu, Level, Loading };
    // A scene of kind `scene` starts: every live panel whose home is another kind is hidden
    // (panels already falling out are left to it); panels living everywhere stay. The scene
    // scripts call this first thing when their scene starts.
    void EnterScene(SceneKind scene);
    // The live panel under name; dead entries (a panel destroyed behind the manager's
    // back) are dropped.
    BasePanel* Find(const std::string& name);

private:
    UIManager();
    BasePanel* Create(const std::string& name, BasePanel* (*pick)(lumo::GameObject*));
    BasePanel* Show(const std::string& name, BasePanel* (*pick)(lumo::GameObject*));
};

// ---- layouts ----

// Registers "UI/" + T's name. The helper makes the skeleton every panel shares and hands
// it to build, which adds the content and sets the layout fields (OpenButtnAnime,
// buttons, IsPortrait, the panel's own fields):
//   <name>              full-screen rect, CanvasGroup, the T component (rectTransform)
//     formTransForm     full-screen rect, CanvasGroup: the content frame, first child
// The builder runs inside the prefab's build scope, so the panel's Awake sees its fields.
template <class T>
void RegisterPanelLayout(std::function<void(T& panel)> build) {
    const std::string name = PanelTypeName<T>();
    lumo::Assets::RegisterPrefab("UI/" + name, [name, build](lumo::Transform* parent) -> lumo::GameObject* {
        lumo::GameObject* root = lumo::CreateUIObject(name, parent);
        lumo::RectTransform* rect = lumo::GetRect(root);
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        root->AddComponent<lumo::CanvasGroup>();
        lumo::GameObject* form = lumo::CreateUIObject("formTransForm", root->transform());
        lumo::RectTransform* formRect = lumo::GetRect(form);
        formRect->SetAnchors({0, 0}, {1, 1});
        formRect->SetSizeDelta({0, 0});
        form->AddComponent<lumo::CanvasGroup>();
        T* panel = root->AddComponent<T>();
        panel->rectTransform = rect;
        panel->formTransForm = formRect;
        if (build) build(*panel);
        return root;
    });
}

// The same under an explicit name, which must be T's panel name (the manager finds
// layouts by type name only); a different name is logged and not registered.
template <class T>
void RegisterPanelLayout(const std::string& name, std::function<void(T& panel)> build) {
    if (name != PanelTypeName<T>()) {
        lumo::Log::Error("面板布局名称与类型不符: " + name + " / " + PanelTypeName<T>());
        return;
    }
    RegisterPanelLayout<T>(std::move(build));
}
