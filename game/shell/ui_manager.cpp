/*
 * Finds, creates, shows and hides panels through panelDic, which maps a panel's name to a
 * reference that reads null once the panel is gone. Show reuses the entry Find returns or has
 * Create build one from the layout, then cancels a running fall-out before the panel's own
 * ShowPanel. HidePanel keeps the entry until the fall-out ends, so a show in between gets the same
 * panel back, while DestroyPanel drops it at once. EnterScene hides the panels that are not at
 * home in the new scene.
 */
#include "game/shell/ui_manager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace panel_detail {
std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // The caller owns the buffer __cxa_demangle allocates with malloc, hence std::free as the
    // deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Cuts after the last "::", so "game::MainPanel" gives "MainPanel".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace panel_detail

namespace {
UIManager* g_instance = nullptr;
}

UIManager& UIManager::Instance() {
    // The static initialiser runs once, so the reset hook is added once however often the instance
    // is rebuilt.
    static bool hooked = [] {
        // Reset destroys every object, the canvas included; the next access rebuilds.
        lumo::Engine::AddResetHook([] {
            delete g_instance;
            g_instance = nullptr;
        });
        return true;
    }();
    (void)hooked;
    if (!g_instance) g_instance = new UIManager();
    return *g_instance;
}

UIManager::UIManager() {
    lumo::GameObject* canvas = lumo::Assets::Instantiate("UI/Canvas");
    if (!canvas) return;  // logged by the registry; panels then have no canvas to live on
    canvasTrans = canvas->transform();
    lumo::SceneManager::DontDestroyOnLoad(canvas);
}

BasePanel* UIManager::Find(const std::string& name) {
    auto it = panelDic.find(name);
    if (it == panelDic.end()) return nullptr;
    BasePanel* panel = it->second.Get();
    // A panel already due for destruction counts as gone, so the caller builds a new one instead
    // of reviving it.
    if (!panel || panel->gameObject()->IsDestroying()) {
        panelDic.erase(it);
        return nullptr;
    }
    return panel;
}

BasePanel* UIManager::Create(const std::string& name, BasePanel* (*pick)(lumo::GameObject*)) {
    lumo::Transform* parent = canvasTrans.Get();
    lumo::GameObject* obj = lumo::Assets::Instantiate("UI/" + name, parent);
    if (!obj) return nullptr;
    // Layouts keep their authored local layout under the canvas.
    if (obj->transform()->Parent() != parent) obj->transform()->SetParent(parent, false);
    BasePanel* panel = pick(obj);
    if (!panel) {
        lumo::Log::Error("面板布局缺少面板组件: UI/" + name);
        // The object is already under the canvas here and would stay there if it were not
        // destroyed.
        lumo::GameObject::Destroy(obj);
        return nullptr;
    }
    panelDic[name] = panel;
    return panel;
}

BasePanel* UIManager::Show(const std::string& name, BasePanel* (*pick)(lumo::GameObject*)) {
    BasePanel* panel = Find(name);
    if (panel) {
        lumo::Log::Info("显示");
        panel->transform()->SetAsLastSibling();
    } else {
        panel = Create(name, pick);
        if (!panel) return nullptr;
    }
    panel->CancelFallOut();
    panel->ShowPanel();
    return panel;
}

BasePanel* UIManager::ShowPanel(const std::string& name) {
    if (!Find(name) && !lumo::Assets::HasPrefab("UI/" + name)) {
        lumo::Log::Info(name + " is not in this build yet; nothing to show");
        return nullptr;
    }
    return Show(name, [](lumo::GameObject* o) { return o->GetComponent<BasePanel>(); });
}

void UIManager::DestroyPanel(const std::string& name) {
    BasePanel* panel = Find(name);
    if (!panel) return;
    // The entry goes first, because the object itself lives on until the end of the frame.
    panelDic.erase(name);
    panel->gameObject()->SetActive(false);
    lumo::GameObject::Destroy(panel->gameObject());
}

void UIManager::HidePanel(const std::string& name) {
    BasePanel* panel = Find(name);
    if (!panel) return;
    // The panel may be gone by the time the callback runs, so the callback holds a Ref and not the
    // raw pointer.
    lumo::Ref<BasePanel> ref(panel);
    panel->HidePanel([this, name, ref] {
        lumo::Log::Info("删除面板");
        BasePanel* p = ref.Get();
        if (p) lumo::GameObject::Destroy(p->gameObject());
        auto it = panelDic.find(name);
        // If DestroyPanel ran during the fall-out and a new panel took the name, the entry refers
        // to that one and stays.
        if (it != panelDic.end() && (it->second == p || !it->second)) panelDic.erase(it);
    });
}

void UIManager::EnterScene(SceneKind scene) {
    // For Loading both the Menu and the Level home fail this test, so only Everywhere panels stay.
    auto belongs = [scene](PanelHome home) {
        switch (home) {
            case PanelHome::Menu:
                return scene == SceneKind::Menu;
            case PanelHome::Level:
                return scene == SceneKind::Level;
            case PanelHome::Everywhere:
                return true;
        }
        return true;
    };
    // Names first: hiding may run panel code that shows or hides others.
    std::vector<std::string> leaving;
    for (auto& [name, ref] : panelDic) {
        BasePanel* panel = ref.Get();
        if (panel && !panel->gameObject()->IsDestroying() && !panel->IsLeaving() && !belongs(panel->Home()))
            leaving.push_back(name);
    }
    for (const std::string& name : leaving) HidePanel(name);
}
