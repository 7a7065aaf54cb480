#pragma once
// The game's one receiver of everything the native channel layer sends back.
//
// Lifetime: created by the first scene on an object named ObjectName() (the name the
// native side addresses), it survives every scene load; a second copy destroys itself when
// created, so exactly one exists. On creation it builds the privacy details view and the
// operation-event object under itself, resets the configuration and announces itself with
// "onReady".
//
// The native side calls the reply methods by name with one text argument (Engine's inbox,
// main thread). Each reply answers the pending callbacks of ClientIdeSystem's requests:
// single slots are emptied before their callback runs, list slots answer the oldest first,
// and a callback that registers a new request is safe.
//
// Outside input is parsed defensively: a configuration that is not JSON, has a value of the
// wrong type or names an unknown channel or platform changes nothing stored and answers
// nothing; picture replies that cannot be decoded answer "no picture"; malformed replies
// and replies that find nothing pending are logged and ignored.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/bridge/ad_records.h"
#include "game/bridge/channel_obj.h"
#include "game/bridge/client_ide.h"

namespace lumo {
class PictureJob;
class Routine;
class Sprite;
}
class OperateEventsView;

class ClientIdeMessage : public lumo::Component {
public:
    static constexpr const char* kDefaultObjectName = "ClientIdeMessage";
    // Object name the native side sends its replies to; set before the first scene builds.
    static const std::string& ObjectName();
    static void SetObjectName(std::string name);
    // The receiver that survives, or null before the first scene made one.
    static ClientIdeMessage* Instance();

    // Limits on outside input; larger replies are refused with a log line.
    static constexpr size_t kMaxConfigBytes = 64 * 1024;
    static constexpr size_t kMaxPictureTextBytes = 16 * 1024 * 1024;

    // ---- pending callbacks ----
    BoolCallback Action;                      // video: newest only
    // A picture request; one made for a component (a panel) gives up its place in the
    // queue once that component is gone, so an answer never lands on a screen that left.
    struct PictureRequest {
        SpriteCallback callback;
        lumo::Ref<lumo::Component> requester;
        bool hasRequester = false;
        bool RequesterGone() const;
    };
    std::deque<PictureRequest> ActionIMG;     // pictures, oldest first
    std::deque<ChannelCallback> ActionCh;     // channel configuration, oldest first
    std::deque<RpkAdCallback> ActionRpkAd;    // ad units, oldest first
    std::deque<BoolCallback> ActionBool;      // shortcut questions, oldest first
    TextCallback ActionString;                // privacy-policy text: newest only
    TextsCallback ActionAb;                   // asset paths: newest only

    // ---- the channel configuration (last one received) ----
    Channel initChannel = Channel::Null;
    std::string mail;
    int AGE = 0;
    std::string SCIauthor;
    std::string SCInumber;
    bool showMail = false;
    bool moreGames = false;
    bool ysclBtn = false;
    bool showAdIcon = false;
    bool showLogout = false;
    bool showExit = false;
    bool showAdView = false;
    bool showAdIconView = false;
    bool showSideCard = false;
    Platform platform = Platform::Null;
    int safeSize = 0;
    // Design resolution of the user interface, set by the scene; both must be positive.
    int width = 1920;
    int height = 1080;
    int lastWidth = 0;
    int lastHeight = 0;
    // Authored size of the current scene's orthographic main camera, remembered at each
    // scene load so the aspect fit never compounds.
    static inline float OldorthographicSize = 0.0f;

    // Entrance list: kept by the operation component when the scene has one, here otherwise.
    std::vector<bool> EntranceArr() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- reply methods ----
    void callMsg(const std::string& info);
    void callFail(const std::string& info);
    void callChannel(const std::string& info);
    void callRpkAdInfo(const std::string& info);
    // "n_KoL_<Base64 picture>", or "n_KoL_" for the default picture n (counted from 1).
    // A picture sent along is decoded by the download service, away from the frame; the
    // oldest request gets it when it lands (no picture when it cannot be decoded), unless
    // its screen has gone by then.
    void callImgArr(const std::string& imgStr);
    void callBool(const std::string& info);
    void callYSVal(const std::string& text);
    void callAbPath(const std::vector<std::string>& paths);
    // The message form of callAbPath: a JSON list of texts.
    void callAbPathText(const std::string& paths);
    void abMask(const std::string& val);
    void callAcceptOperate(const std::string& type);
    void callNaviteData(const std::string& ad);
    void callIconNaviteData(const std::string& ad);
    void hideNavite();
    void hideIconNavite();
    void IconSetActive(const std::string& type);
    void callSHowPP(const std::string& j);
    void OpenPrivacyPolicy(const std::string& j);
    void SetAutoVideoAd(const std::string& time);
    // "" for the screen's size, or "WIDTH_HEIGHT" in pixels.
    void AdjustCanvasScalers(const std::string& info);
    void ADDetailsShow();
    void AgentVivoAd(const std::string& info);
    void OnScreenResize(int newWidth, int newHeight);

    // ---- helpers ----
    // A picture covering the whole decoded image, pivot at the centre; null when the text
    // is not Base64 or the bytes are no PNG or JPEG picture within the download service's
    // pixel limit. Decodes here and now; replies go through the service instead.
    static std::shared_ptr<lumo::Sprite> ConvertFromBase64(const std::string& base64String);
    // "true"/"false" in any letter case, blanks around allowed; other parts log an error
    // and count as false. An empty input gives an empty list.
    static std::vector<bool> StringToBoolList(const std::string& input, const std::string& splitter);
    // The configuration as a channel callback receives it.
    ChannelObj Snapshot() const;

private:
    void RegisterReplies();
    // The prefab at path built under the receiver; null when missing or its build failed.
    lumo::GameObject* CreateChild(const std::string& path);
    void OnSceneLoaded();
    lumo::Routine AwaitPicture(PictureRequest request, std::shared_ptr<lumo::PictureJob> job);
    OperateEventsView* OperateComponent() const;
    void SetEntranceArr(std::vector<bool> list);

    bool duplicate_ = false;
    int sceneLoadedId_ = 0;
    std::vector<bool> entranceArr_;  // used while no operation component exists
};
