/*
 * Thin static calls through which the harness steers the channel simulator, watches bridge
 * messages and uses a hidden render window. The bridge observer's id is the one piece of state
 * kept here between calls.
 */
#include "apps/lumo/harness_hooks.h"

#include "hosts/desktop/window.h"
#include "game/bridge/channel_simulator.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"

namespace lumo_app {
namespace {
// Id of the registered observer; 0 means none is registered.
int g_observer = 0;
}

std::string HarnessHooks::ReceiverName() { return ClientIdeMessage::ObjectName(); }

bool HarnessHooks::SetChannelAuto(bool automatic) {
    auto sim = ChannelSimulator::Current();
    if (!sim) return false;
    sim->SetAutoAnswer(automatic);
    return true;
}

void HarnessHooks::ObserveBridge(std::function<void(const std::string&, const std::string&)> fn) {
    // Removing the old observer first keeps at most one registered, so a message is not reported
    // twice.
    if (g_observer) ClientIdeSystem::RemoveCellObserver(g_observer);
    g_observer = fn ? ClientIdeSystem::AddCellObserver(std::move(fn)) : 0;
}

bool HarnessHooks::Screenshot(const std::string& path) {
    if (!lumo::Window::IsOpen()) return false;
    return lumo::TakeScreenshot(path);
}

bool HarnessHooks::OpenRenderer(int width, int height, std::string& why) {
    lumo::WindowOptions w;
    w.width = width;
    w.height = height;
    w.hidden = true;
    w.resizable = false;
    w.vsync = false;
    return lumo::Window::Open(w, &why);
}

void HarnessHooks::CloseRenderer() {
    if (lumo::Window::IsOpen()) lumo::Window::Close();
}

}  // namespace lumo_app
