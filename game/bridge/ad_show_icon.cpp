/*
 * One answer sets every active AdShowIcon, so the callback needs no handle to the asker.
 */
#include "game/bridge/ad_show_icon.h"

#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

void AdShowIcon::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([](const ChannelObj& obj) {
        ShowEveryActive<AdShowIcon>([&](AdShowIcon*) { return obj.showAdIcon; });
    }));
}
