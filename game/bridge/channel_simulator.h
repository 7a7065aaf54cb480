#pragma once
// The channel layer of desktop and headless runs: answers the game's bridge messages as a
// distributor's native layer would, from content/channels/<channel>.json.
//
//   onReady                      pushes the configuration (callChannel), as devices do
//   onChannelInfo                callChannel with the configuration
//   CustomizeImg n               callImgArr "n_KoL_<Base64>" with the channel's picture n,
//                                or "n_KoL_" (the default picture) when it has none
//   YinSiZhengCeVal              callYSVal with the channel's policy text ("-1": none)
//   the three shortcut questions callBool with the channel's "true"/"false"
//   ADShowVideo, TestADShowVideo after the video's length of real time: callMsg (ok),
//                                callFail (fail), or nothing (never); a new video
//                                supersedes one still playing
//   showIconNavtive              callIconNaviteData with the channel's icon ad, or
//                                IconSetActive "false" when it has none
//   ADShowNative and its forms   callNaviteData with the channel's native ad card when the
//                                placement code is one of its "nativeAdCodes"
//   ADHideNative                 hideNavite
//   ADShowQuit                   the quit sink (the window closes), or a log line
//   onAbPath                     callAbPath with the channel's list
//   ADShowAlert, ADShowTost      a toast (the sink, or a log line without one)
//   YinSiZhengCe                 the message "show" to the game's policy view ("DPrivacyPolicy")
//   onReqOperate                 callAcceptOperate with the channel's operation event,
//                                when its "operate" section asks for answers on request
// Every other message is only recorded. Answers enter the engine inbox, so they reach the
// receiver on the main thread one frame later.
//
// Every message is recorded as by ScriptedTransport. In manual mode nothing is answered by
// itself (toasts still show); the harness then replies with ScriptedTransport::Reply.
//
// A channel file is one JSON object:
//   "config"    the configuration exactly as callChannel receives it (required)
//   "pictures"  {"1": "vivo_1.png", ...}: picture file per index, under assets/channels/
//   "policy"    the privacy-policy text
//   "shortcut"  {"onHasShortcutInstalled": false, ...}: the answer per question (absent: false)
//   "iconAd"    a native icon advertisement record
//   "abPath"    a list of texts
//   "operate"   {"type": "Lucky bag rain", "onRequest": true, "everySeconds": 90}: the
//               operation event sent on each onReqOperate and/or every N real seconds
//               after onReady
//   "adCanvas"  true: the advertising canvas is asked for (ADDetailsShow) after onReady
//   "nativeAd"  a native advertisement card record; "nativeAdCodes" the placement codes
//               (texts) it answers
// In the ad records, a text "{pictures}/NAME" is a picture of assets/channels/ (a plain
// file name): the simulator publishes its bytes with the download service and sends the
// address they are published at instead, so the card's download takes the same way as a
// real channel's picture, with no server and no network.
// Other keys (such as "_about") are notes for people and ignored.
//
// A channel file that cannot be read or parsed is logged and answers nothing, so the
// receiver keeps the configuration it has. Picture files are named by plain file names
// under assets/channels/; the channel name must be a plain name too (no paths).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/bridge/channel_transport.h"

enum class VideoOutcome { Ok, Fail, Never };
// "ok", "fail", "never".
std::optional<VideoOutcome> VideoOutcomeFromName(std::string_view name);

class ChannelSimulator : public ScriptedTransport, public std::enable_shared_from_this<ChannelSimulator> {
public:
    using ToastSink = std::function<void(const std::string& text)>;
    using QuitSink = std::function<void()>;
    static constexpr double kDefaultVideoSeconds = 1.0;
    static constexpr const char* kPolicyViewObject = "DPrivacyPolicy";

    explicit ChannelSimulator(std::string channel = "test", VideoOutcome video = VideoOutcome::Ok);

    // A simulator for the app's --channel and --video, installed as the bridge's transport.
    // A bad video setting is logged and plays as "ok".
    static std::shared_ptr<ChannelSimulator> Install(const std::string& channel, const std::string& video);
    // The installed simulator, or null when the transport is of another kind.
    static std::shared_ptr<ChannelSimulator> Current();

    bool Send(const std::string& name, const std::string& parameter) override;
    void OnEngineReset() override;

    // On by default; off records only, for replies by hand.
    void SetAutoAnswer(bool automatic) { auto_ = automatic; }
    bool AutoAnswer() const { return auto_; }
    void SetVideoOutcome(VideoOutcome outcome) { video_ = outcome; }
    VideoOutcome GetVideoOutcome() const { return video_; }
    // Real seconds a simulated video plays before it ends.
    void SetVideoSeconds(double seconds) { videoSeconds_ = seconds < 0 ? 0 : seconds; }
    double VideoSeconds() const { return videoSeconds_; }
    // The file under content/channels/ without ".json"; false (logged, unchanged) for a name
    // that is not plain letters, digits, '_' or '-'.
    bool SetConfigName(const std::string& channel);
    const std::string& ConfigName() const { return channel_; }
    // Where toasts go (the on-screen toast); without a sink they are log lines.
    void SetToastSink(ToastSink sink) { toastSink_ = std::move(sink); }
    // What the distributor's exit does on this desktop (the window app ends its loop).
    void SetQuitSink(QuitSink sink) { quitSink_ = std::move(sink); }

    // The configuration text answered to onChannelInfo; nothing (logged) when the channel
    // file cannot be read.
    std::optional<std::string> ConfigurationText() const;

private:
    void Answer(const std::string& method, const std::string& arg) const;
    void AnswerPicture(const std::string& parameter) const;
    void StartVideo(const std::string& name, const std::string& tag);
    void ShowToast(const std::string& text) const;
    struct Operate {
        std::string type;
        bool onRequest = false;
        double everySeconds = 0;
    };
    std::optional<Operate> OperateSettings() const;
    void StartOperateTimer();
    void ScheduleOperate(int generation, double seconds);
    // The record as text, its "{pictures}/NAME" texts replaced by published addresses.
    std::string WithPictures(nlohmann::json record);
    void AnswerNativeAd(const std::string& code);

    std::string channel_;
    VideoOutcome video_;
    double videoSeconds_ = kDefaultVideoSeconds;
    bool auto_ = true;
    int videoGeneration_ = 0;  // answers of superseded videos carry an older number
    int operateGeneration_ = 0;  // the operation timer of an engine run before a reset stops
    bool operateTimerStarted_ = false;
    ToastSink toastSink_;
    QuitSink quitSink_;
};
