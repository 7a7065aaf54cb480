/*
 * Requests the channel configuration at start and applies it to the row's controls when the answer
 * arrives; clicks are passed on to AdShow.
 */
#include "game/bridge/ad_show_view.h"

#include "game/bridge/ad_show.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

namespace {
template <class T>
void ShowIf(const lumo::Ref<T>& control, bool show) {
    // A layout may leave a control unassigned; it is then skipped.
    if (control) control->gameObject()->SetActive(show);
}
}  // namespace

void AdShowView::Start() {
    lumo::Ref<AdShowView> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& obj) {
        // The screen may be destroyed before the answer comes.
        if (!self) return;
        ShowIf(self->policyButton, obj.ysclBtn);
        ShowIf(self->moreButton, obj.moreGames);
        ShowIf(self->resButton, obj.showLogout);
        ShowIf(self->emailText, obj.showMail);
        if (self->emailText) self->emailText->SetText(AdShow::AdFanYi("客服邮箱:", "Email:") + obj.mail);
    }));
}

void AdShowView::OnClickPolicyButton() { AdShow::AdYscl(); }
void AdShowView::OnClickMoreButton() { AdShow::AdMore(); }
