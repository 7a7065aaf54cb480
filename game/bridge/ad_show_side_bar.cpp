/*
 * Applies one showSideCard answer to each active AdShowSideBar, including those that did not ask.
 */
#include "game/bridge/ad_show_side_bar.h"

#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

void AdShowSideBar::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([](const ChannelObj& obj) {
        ShowEveryActive<AdShowSideBar>([&](AdShowSideBar*) { return obj.showSideCard; });
    }));
}
