/*
 * Shows or hides the active AdShowTurn objects by one test on the answered channel.
 */
#include "game/bridge/ad_show_turn.h"

#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide_system.h"

// Lists the hidden channels, so a newly added channel shows the entry until named here.
bool AdShowTurn::HiddenUnder(Channel channel) {
    return channel == Channel::oppo || channel == Channel::oppo_rpk || channel == Channel::oppo_o_rpk;
}

void AdShowTurn::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([](const ChannelObj& obj) {
        ShowEveryActive<AdShowTurn>([&](AdShowTurn*) { return !HiddenUnder(obj.initChannel); });
    }));
}
