/*
 * Finds or builds a panel from its name alone, using the name both as the registry key and as the
 * layout path.
 */
#include "game/shell/panel_by_name.h"

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "game/shell/base_panel.h"
#include "game/shell/ui_manager.h"

BasePanel* ShowPanelByName(const std::string& name) {
    UIManager& ui = UIManager::Instance();
    BasePanel* panel = ui.Find(name);
    if (panel) {
        lumo::Log::Info("显示");
        panel->transform()->SetAsLastSibling();
    } else {
        const std::string path = "UI/" + name;
        // Tested before instantiating, so an absent layout ends in an info line and a null result.
        if (!lumo::Assets::HasPrefab(path)) {
            lumo::Log::Info(name + " is not in this build yet; nothing to show");
            return nullptr;
        }
        lumo::Transform* parent = ui.canvasTrans.Get();
        lumo::GameObject* obj = lumo::Assets::Instantiate(path, parent);
        if (!obj) return nullptr;
        if (obj->transform()->Parent() != parent) obj->transform()->SetParent(parent, false);
        panel = obj->GetComponent<BasePanel>();
        if (!panel) {
            lumo::Log::Error("面板布局缺少面板组件: " + path);
            // Without a BasePanel the object could not be shown or registered, so it is removed
            // instead of staying under the canvas.
            lumo::GameObject::Destroy(obj);
            return nullptr;
        }
        // Registered before ShowPanel runs, so a lookup by name from inside that call already
        // finds the panel.
        ui.panelDic[name] = panel;
    }
    panel->ShowPanel();
    return panel;
}
