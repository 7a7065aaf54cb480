/*
 * Sends a single iconNative request at start and handles no answer itself.
 */
#include "game/bridge/ad_show_not_btn_view.h"

#include "game/bridge/client_ide_system.h"

void AdShowNotBtnView::Start() { ClientIdeSystem::Control(ClientIde::iconNative, std::string("0_100")); }
