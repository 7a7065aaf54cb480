#pragma once
// The outbound bridge: every request to the distributor's native channel layer (videos,
// native ads, privacy policy, channel configuration, vibration, shortcuts, pictures) is a
// named text message with one text parameter, sent through ClientCell.
//
// A request that expects an answer registers its callback in a pending slot of the receiver
// ClientIdeMessage *before* sending, so a reply that comes at once still finds it:
//   - single slots (video, privacy text, asset paths) keep only the newest callback; an
//     older one is replaced and never called;
//   - list slots (shortcut booleans, pictures, channel configuration, ad units) answer
//     first in, first out; a picture request made for a screen leaves the queue when that
//     screen is destroyed, so its answer cannot reach the next screen;
//   - every callback runs at most once.
// A callback given to a plain message for any name but the two video names is dropped: such
// a request gets no answer. A route that must register a callback while no receiver exists
// abandons the request (an error line, nothing sent).
//
// Overloads: the flag parameters (test prefix, loop, on/off) accept only a real bool, so a
// string literal never turns into `true` and a lambda never into a flag. Pass callbacks as
// lambdas with a concrete parameter type (bool, const std::string&, ChannelObj, ...).
#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "game/bridge/client_ide.h"

class ChannelTransport;
namespace lumo {
class Component;
}

template <class T>
concept BridgeFlag = std::same_as<T, bool>;

class ClientIdeSystem {
public:
    using CellObserver = std::function<void(const std::string& name, const std::string& param)>;

    // ---- audio commands: IS_AUDIO_CLIENT(code, res, open, openTime, duration) ----
    // The loop argument of the five-argument form is not forwarded: the command is always "on".
    template <BridgeFlag B> static void Control(int name, const std::string& res, B loop, float openTime, float duration) {
        (void)loop;
        IS_AUDIO_CLIENT(name, res, true, openTime, duration);
    }
    template <BridgeFlag B> static void Control(int name, const std::string& res, B loop) { IS_AUDIO_CLIENT(name, res, loop, 0, 0); }
    static void Control(int name, const std::string& res) { IS_AUDIO_CLIENT(name, res, true, 0, 0); }
    template <BridgeFlag B> static void Control(int name, B res) { IS_AUDIO_CLIENT(name, "", res, 0, 0); }
    static void Control(int name) { IS_AUDIO_CLIENT(name, "", true, 0, 0); }

    // ---- plain messages, no answer ----
    static void Control(const std::string& name) { IS_ORBEX_CLIENT(name, "", nullptr); }
    template <BridgeFlag B> static void Control(const std::string& name, B test) { IS_ORBEX_CLIENT(WithTestPrefix(name, test), "", nullptr); }
    static void Control(const std::string& name, const std::string& parameter) { IS_ORBEX_CLIENT(name, parameter, nullptr); }
    template <BridgeFlag B> static void Control(const std::string& name, const std::string& parameter, B test) {
        IS_ORBEX_CLIENT(WithTestPrefix(name, test), parameter, nullptr);
    }
    static void Control(const std::string& name, int index) { IS_ORBEX_CLIENT(name, std::to_string(index), nullptr); }

    // ---- answered by a bool: the shortcut questions queue (callBool), the videos keep the
    // newest (callMsg / callFail); for any other name the callback is dropped ----
    static void Control(const std::string& name, BoolCallback callback) { Control(name, std::string(), std::move(callback)); }
    static void Control(const std::string& name, const std::string& parameter, BoolCallback callback);
    // The form of the shell's rewarded videos: "ADShowVideo" with test goes out as "TestADShowVideo".
    template <BridgeFlag B> static void Control(const std::string& name, const std::string& parameter, B test, BoolCallback callback) {
        IS_ORBEX_CLIENT(WithTestPrefix(name, test), parameter, std::move(callback));
    }

    // ---- answered by other kinds ----
    static void Control(const std::string& name, TextCallback callback) { Is_ORBEX_RPK_YSVAL(name, std::move(callback)); }
    static void Control(const std::string& name, TextsCallback callback) { IS_ORBEX_AB_PATH(name, "", std::move(callback)); }
    static void Control(const std::string& name, const std::string& parameter, SpriteCallback callback) {
        IS_ORBEX_CLIENT_IMG(name, parameter, std::move(callback));
    }
    static void Control(const std::string& name, int parameter, SpriteCallback callback) {
        IS_ORBEX_CLIENT_IMG(name, std::to_string(parameter), std::move(callback));
    }
    // A picture for a screen: when requester is gone (destroyed) before the answer comes,
    // its request gives up its place and the answer goes to the next live request.
    static void Control(const std::string& name, int parameter, lumo::Component* requester, SpriteCallback callback) {
        IS_ORBEX_CLIENT_IMG(name, std::to_string(parameter), std::move(callback), requester);
    }
    static void Control(const std::string& name, ChannelCallback callback) { IS_ORBEX_CLIENT_CHANNEL(name, "", std::move(callback)); }
    static void Control(const std::string& name, const std::string& parameter, ChannelCallback callback) {
        IS_ORBEX_CLIENT_CHANNEL(name, parameter, std::move(callback));
    }
    static void Control(const std::string& name, RpkAdCallback callback) { IS_ORBEX_RPK_AD(name, std::move(callback)); }

    // ---- routes: log, register, send ----
    static void IS_ORBEX_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback);
    static void IS_ORBEX_C_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback);
    static void IS_ORBEX_CLIENT_IMG(const std::string& name, const std::string& parameter, SpriteCallback callback,
                                    lumo::Component* requester = nullptr);
    static void IS_ORBEX_CLIENT_CHANNEL(const std::string& name, const std::string& parameter, ChannelCallback callback);
    static void IS_ORBEX_AB_PATH(const std::string& name, const std::string& parameter, TextsCallback callback);
    static void IS_ORBEX_RPK_AD(const std::string& name, RpkAdCallback callback);
    static void Is_ORBEX_RPK_YSVAL(const std::string& name, TextCallback callback);
    // Codes 0..8 index "", PlayMusic, PlaySound, OpenMusic, OpenSound, StopMusic, StopSound,
    // PauseMusic, PauseSound; the parameter is "res_open_openTime_duration". Not logged.
    static void IS_AUDIO_CLIENT(int name, const std::string& str, bool open, float openTime, float duration);

    // The transport: hands the message to the observers, then to the native side.
    static void ClientCell(const std::string& name, const std::string& parameter);

    static std::string WithTestPrefix(const std::string& name, bool test) { return test ? ClientIde::TestPrefix + name : name; }
    // The audio parameter text: "res_true_0_1.5".
    static std::string AudioParameter(const std::string& res, bool open, float openTime, float duration);

    // ---- the channel layer of this run ----
    // A ScriptedTransport until the app installs another (the channel simulator).
    static void SetTransport(std::shared_ptr<ChannelTransport> transport);
    static std::shared_ptr<ChannelTransport> Transport();
    // Called with every message ClientCell sends, before the transport gets it.
    static int AddCellObserver(CellObserver observer);
    static void RemoveCellObserver(int id);

    // Back to a fresh ScriptedTransport, no observers, the default receiver name. Engine::Reset
    // only clears per-run state (the transport's record and answers in flight).
    static void ResetForTests();
};
