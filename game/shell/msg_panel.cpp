/*
 * An OK click hides the message first and then tells the level controller, if the scene has one,
 * to continue.
 */
#include "game/shell/msg_panel.h"

#include "engine/core/core.h"
#include "game/bridge/ad_show.h"
#include "game/shell/bk_music.h"
#include "game/shell/ui_manager.h"

void MsgPanel::Init() {
    gameplay = lumo::GameObject::Find(kGameplayObject);
    lumo::Ref<MsgPanel> self(this);
    if (okBtm) okBtm->onClick.AddListener([self] {
        if (MsgPanel* p = self.Get()) p->OnOk();
    });
}

void MsgPanel::OnOk() {
    // Copied to a local so that nothing after the hide has to read this panel's members.
    lumo::Ref<lumo::GameObject> controller = gameplay;
    UIManager::Instance().HidePanel<MsgPanel>();
    if (lumo::GameObject* go = controller.Get()) {
        if (!go->SendMessage(kOkMessage, ""))
            lumo::Log::Warning(std::string(kGameplayObject) + " does not answer " + kOkMessage);
    }
    BKMusic::Instance()->PlaySound("Sounds/Button");
}

void MsgPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}
