/*
 * Asks hasShortcut once and shows the entry on false, through a weak handle that may have expired.
 */
#include "game/bridge/ad_show_desktop.h"

#include "game/bridge/client_ide_system.h"

void AdShowDesktop::Start() {
    lumo::Ref<AdShowDesktop> self(this);
    ClientIdeSystem::Control(ClientIde::hasShortcut, BoolCallback([self](bool installed) {
        if (self) self->ChengeShow(!installed);
    }));
}
