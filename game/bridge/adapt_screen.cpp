/*
 * Requests the channel's safe-area size at start and writes it into the panel's offsets.
 */
#include "game/bridge/adapt_screen.h"

#include "engine/core/log.h"

#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

void AdaptScreen::Start() {
    lumo::Ref<AdaptScreen> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([self](const ChannelObj& obj) {
        if (self) self->Apply(obj.safeSize);
    }));
}

void AdaptScreen::Apply(int s) {
    // Returns before hight or width is recorded, so those keep describing an inset that was really
    // applied.
    if (!formTransForm) {
        lumo::Log::Warning("AdaptScreen on '" + name() + "' has no panel to inset");
        return;
    }
    float f = float(s);
    if (IsPortrait) {
        hight = s;
        formTransForm->SetOffsetMax({0, f});
        formTransForm->SetOffsetMin({0, 0});
    } else {
        width = s;
        // Offsets are set, not added, so repeated calls do not accumulate; s = 40 gives 40 on the
        // left and -40 on the right.
        formTransForm->SetOffsetMax({-f, 0});
        formTransForm->SetOffsetMin({f, 0});
    }
}
