#pragma once
// What the play-testing harness needs from the game and the platform, in one place, so
// the harness itself stays generic.
#include <functional>
#include <string>

namespace lumo_app {

struct HarnessHooks {
    // Object name of the native channel layer's receiver.
    static std::string ReceiverName();
    // Switches the channel simulator between answering by itself and only on `reply`.
    static bool SetChannelAuto(bool automatic);
    // Called for every outbound bridge message (null stops observing).
    static void ObserveBridge(std::function<void(const std::string& name, const std::string& param)> fn);
    // Writes a PNG of the current frame where a renderer runs.
    static bool Screenshot(const std::string& path);
    // A hidden window with the GL renderer, for scripts that take screenshots (--render).
    static bool OpenRenderer(int width, int height, std::string& why);
    static void CloseRenderer();
};

}  // namespace lumo_app
