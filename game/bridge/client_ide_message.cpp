/*
 * Turns the native side's text replies into answers for waiting callbacks or calls on views in the
 * scene. One receiver object stays registered: Awake wires message names to methods and then sends
 * the Ready message. Callbacks wait either in a single slot (video, privacy text, asset paths) or
 * in a queue answered oldest first, because no reply is matched to its request by an id. A
 * callback leaves its slot or queue before it runs, so it may ask again from inside. A malformed
 * reply is mostly logged and leaves the request waiting, but a picture that cannot be decoded is
 * answered with a null sprite.
 */
#include "game/bridge/client_ide_message.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "engine/assets/assets.h"
#include "engine/net/net.h"
#include "engine/render/render.h"
#include "game/bridge/base64.h"
#include "game/bridge/bridge_views.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/json_fields.h"
#include "game/bridge/native_ad_view.h"

using lumo::Log;

namespace {

// A function-local static is built on first use, so the name can be read or set during static
// initialisation of other files too.
std::string& ObjectNameStore() {
    static std::string name = ClientIdeMessage::kDefaultObjectName;
    return name;
}

// Holds the one receiver that won in Awake. It is a Ref, not an owning pointer, so Instance() has
// to be checked for null by its callers.
lumo::Ref<ClientIdeMessage>& InstanceRef() {
    static lumo::Ref<ClientIdeMessage> instance;
    return instance;
}

constexpr const char* kPicMarker = "_KoL_";
// Must equal the length of kPicMarker: callImgArr skips this many characters to reach the picture
// text.
constexpr size_t kPicMarkerLength = 5;

// Outside text in a log line: bounded, so a megabyte reply stays one readable line.
std::string Excerpt(const std::string& text) {
    constexpr size_t kMax = 120;
    // Up to 120 bytes the text is shown whole; a 500-byte text shows its first 120 bytes followed
    // by "...' (500 bytes)".
    if (text.size() <= kMax) return "'" + text + "'";
    return "'" + text.substr(0, kMax) + "...' (" + std::to_string(text.size()) + " bytes)";
}

// Reads a whole decimal number or nothing: " +7 " gives 7, while "7a", "" and a value outside int
// give nullopt. The plus sign is removed by hand because std::from_chars does not accept one.
std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text; otherwise "12px" would pass as 12.
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Keeps empty parts, so positions are preserved: "a__b" split on "_" gives "a", "" and "b". Empty
// text gives one empty part, never an empty list.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    // An empty separator is found at every position and would never advance start, so the loop
    // below would not end.
    if (sep.empty()) return {text};
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + sep.size();
    }
}

// Every key of the configuration, with the value an absent key stands for.
struct ChannelConfig {
    Channel initChannel = Channel::Null;
    std::string mail;
    bool moreGames = false, ysclBtn = false, showMail = false, showAdIcon = false, showExit = false;
    bool showLogout = false, showSideCard = false;
    Platform platform = Platform::Null;
    int safeSize = 0;
    // Tells an absent entrance key from one that is present; callChannel parses the text only in
    // the second case.
    bool hasEntrance = false;
    std::string entrance;
    std::string SCIauthor, SCInumber;
    int AGE = 0;
};

// All or nothing: the first bad value rejects the whole configuration.
std::optional<ChannelConfig> ParseChannelConfig(const std::string& info, std::string& error) {
    bridge_json::json j;
    if (!bridge_json::ParseObject(info, j, error)) return std::nullopt;
    ChannelConfig c;
    // The reader gathers failures into error, so the reads below run without checks between them
    // and Ok() is asked once at the end.
    bridge_json::FieldReader r(j, error);
    std::string channelName, platformName;
    r.Text("channelName", channelName);
    r.Text("mail", c.mail);
    r.Bool("moreGames", c.moreGames);
    r.Bool("ysclBtn", c.ysclBtn);
    r.Bool("showMail", c.showMail);
    r.Bool("showAdIcon", c.showAdIcon);
    r.Bool("showExit", c.showExit);
    r.Bool("showLogout", c.showLogout);
    r.Text("platform", platformName);
    r.Bool("showSideCard", c.showSideCard);
    r.Int("safeSize", c.safeSize);
    c.hasEntrance = r.Has("entrance");
    r.Text("entrance", c.entrance);
    r.Text("SCIauthor", c.SCIauthor);
    r.Text("SCInumber", c.SCInumber);
    r.Int("AGE", c.AGE);
    if (!r.Ok()) return std::nullopt;
    // An absent name keeps Channel::Null, but a name that is present and unknown rejects
    // everything. Without the Has test, an absent key would look up the empty text and fail. The
    // platform below follows the same rule.
    if (r.Has("channelName")) {
        auto ch = ChannelFromName(channelName);
        if (!ch) {
            error = "unknown channel '" + channelName + "'";
            return std::nullopt;
        }
        c.initChannel = *ch;
    }
    if (r.Has("platform")) {
        auto p = PlatformFromName(platformName);
        if (!p) {
            error = "unknown platform '" + platformName + "'";
            return std::nullopt;
        }
        c.platform = *p;
    }
    return c;
}

template <class T>
T* FindView() {
    return lumo::FindObjectOfType<T>(true);
}

// Runs a pending callback; an escaping exception becomes one error line.
template <class Fn, class... Args>
void Answer(const char* what, Fn& fn, Args&&... args) {
    // Requests may be made without a callback; calling an empty std::function would throw.
    if (!fn) return;
    // The lambda captures by reference, and callers pass callbacks that live on their own stack,
    // so it has to run before Answer returns.
    lumo::Engine::Guard(what, [&] { fn(std::forward<Args>(args)...); });
}

// The sprite of a decoded picture reply, pivot at the centre; null (and why) when it failed.
std::shared_ptr<lumo::Sprite> ReplySprite(lumo::PictureJob& job) {
    if (!job.Ok()) {
        Log::Warning("ConvertFromBase64: " + job.Error());
        return nullptr;
    }
    return lumo::Sprite::Create(PictureTexture(job.TakePicture()));
}

// The list must not be empty; each caller tests that first. Popping before the callback runs lets
// the callback append a new request without disturbing the one being answered.
template <class Fn>
Fn TakeFront(std::deque<Fn>& list) {
    Fn fn = std::move(list.front());
    list.pop_front();
    return fn;
}

}  // namespace

const std::string& ClientIdeMessage::ObjectName() { return ObjectNameStore(); }
void ClientIdeMessage::SetObjectName(std::string name) { ObjectNameStore() = std::move(name); }
ClientIdeMessage* ClientIdeMessage::Instance() { return InstanceRef().Get(); }

// ---- lifecycle ----

void ClientIdeMessage::Awake() {
    ClientIdeMessage* other = Instance();
    // A receiver that is already being destroyed does not count, so a new one can take its place
    // during that time. Otherwise the later object gives way to the earlier one.
    if (other && other != this && !other->gameObject()->IsDestroying()) {
        Log::Info("销毁自身");
        // Start reads this flag, so a duplicate that still gets there adds no scene listener. The
        // return below also keeps it from registering replies or sending Ready a second time.
        duplicate_ = true;
        lumo::GameObject::Destroy(gameObject());
        return;
    }
    Log::Info("赋值自身instance");
    InstanceRef() = this;
    lumo::SceneManager::DontDestroyOnLoad(gameObject());
    // Has to come before Ready is sent at the end: the native side may start replying after that
    // message, and the handlers must exist by then.
    RegisterReplies();

    if (!CreateChild("Prefabs/DPrivacyPolicy")) Log::Error("没有添加隐私政策UI!");
    if (!CreateChild("Prefabs/KOperate")) Log::Error("Failed to load prefab from Resources!");

    // Puts the configuration back to "nothing received yet" before the native side is told that
    // the receiver exists.
    initChannel = Channel::Null;
    showSideCard = showMail = moreGames = ysclBtn = showAdIcon = showLogout = false;
    platform = Platform::Null;
    safeSize = 0;
    mail.clear();

    ClientIdeSystem::Control(ClientIde::Ready);
}

void ClientIdeMessage::Start() {
    if (duplicate_) return;
    // The listener holds a Ref instead of this, so a scene event that arrives after the receiver
    // is gone finds null and does nothing.
    sceneLoadedId_ = lumo::SceneManager::AddSceneLoaded([self = lumo::Ref<ClientIdeMessage>(this)](lumo::Scene*) {
        if (self) self->OnSceneLoaded();
    });
}

void ClientIdeMessage::OnDestroy() {
    // Zero means no listener was added, as with a duplicate whose Start returned early.
    if (sceneLoadedId_) lumo::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void ClientIdeMessage::RegisterReplies() {
    // Binds a message name to a member function taking the text. The names are the exact strings
    // the native side sends, odd spellings included, so changing one here alone cuts off that
    // reply. Messages without a useful argument are registered directly with a lambda that drops
    // the text.
    auto on = [this](const char* method, void (ClientIdeMessage::*fn)(const std::string&)) {
        RegisterMessage(method, [this, fn](const std::string& arg) { (this->*fn)(arg); });
    };
    on("callMsg", &ClientIdeMessage::callMsg);
    on("callFail", &ClientIdeMessage::callFail);
    on("callChannel", &ClientIdeMessage::callChannel);
    on("callRpkAdInfo", &ClientIdeMessage::callRpkAdInfo);
    on("callImgArr", &ClientIdeMessage::callImgArr);
    on("callBool", &ClientIdeMessage::callBool);
    on("callYSVal", &ClientIdeMessage::callYSVal);
    on("callAbPath", &ClientIdeMessage::callAbPathText);
    on("abMask", &ClientIdeMessage::abMask);
    on("callAcceptOperate", &ClientIdeMessage::callAcceptOperate);
    on("callNaviteData", &ClientIdeMessage::callNaviteData);
    on("callIconNaviteData", &ClientIdeMessage::callIconNaviteData);
    RegisterMessage("hideNavite", [this](const std::string&) { hideNavite(); });
    RegisterMessage("hideIconNavite", [this](const std::string&) { hideIconNavite(); });
    on("IconSetActive", &ClientIdeMessage::IconSetActive);
    on("callSHowPP", &ClientIdeMessage::callSHowPP);
    on("OpenPrivacyPolicy", &ClientIdeMessage::OpenPrivacyPolicy);
    on("SetAutoVideoAd", &ClientIdeMessage::SetAutoVideoAd);
    on("AdjustCanvasScalers", &ClientIdeMessage::AdjustCanvasScalers);
    RegisterMessage("ADDetailsShow", [this](const std::string&) { ADDetailsShow(); });
    on("AgentVivoAd", &ClientIdeMessage::AgentVivoAd);
    // Two numbers as one text: "WIDTH_HEIGHT".
    RegisterMessage("OnScreenResize", [this](const std::string& arg) {
        // "1920_1080" gives two parts and calls OnScreenResize(1920, 1080). "1920", "1920_1080_1"
        // and "1920_x" all leave w or h empty and are rejected below.
        auto parts = Split(arg, "_");
        auto w = parts.size() == 2 ? ParseInt(parts[0]) : std::nullopt;
        auto h = parts.size() == 2 ? ParseInt(parts[1]) : std::nullopt;
        if (!w || !h) {
            Log::Error("OnScreenResize: " + Excerpt(arg) + " is not WIDTH_HEIGHT; ignored");
            return;
        }
        OnScreenResize(*w, *h);
    });
}

// ---- configuration ----

OperateEventsView* ClientIdeMessage::OperateComponent() const {
    // An operation component among the receiver's own children wins over one found elsewhere in
    // the scene.
    if (auto* own = gameObject()->GetComponentInChildren<OperateEventsView>(true)) return own;
    return FindView<OperateEventsView>();
}

std::vector<bool> ClientIdeMessage::EntranceArr() const {
    // The component's list takes precedence while one exists; entranceArr_ is the fallback when
    // there is none.
    if (OperateEventsView* op = OperateComponent()) return op->EntranceArr();
    return entranceArr_;
}

void ClientIdeMessage::SetEntranceArr(std::vector<bool> list) {
    // The component gets its copy first, since the move below empties list. Writing both keeps the
    // flags readable if the component goes away later.
    if (OperateEventsView* op = OperateComponent()) op->EntranceArr() = list;
    entranceArr_ = std::move(list);
}

// Copies the configuration by value, so what a callback receives does not change when a later
// reply alters the fields.
ChannelObj ClientIdeMessage::Snapshot() const {
    ChannelObj o;
    o.initChannel = initChannel;
    o.platform = platform;
    o.entranceArr = EntranceArr();
    o.moreGames = moreGames;
    o.ysclBtn = ysclBtn;
    o.showMail = showMail;
    o.showAdIcon = showAdIcon;
    o.showLogout = showLogout;
    o.showExit = showExit;
    o.showSideCard = showSideCard;
    o.safeSize = safeSize;
    o.AGE = AGE;
    o.mail = mail;
    o.SCIauthor = SCIauthor;
    o.SCInumber = SCInumber;
    return o;
}

// Applies a configuration and answers the oldest waiting request. Empty text changes no field but
// still answers, with the values currently held. Oversized or invalid text does neither, so the
// request waits for a later reply. With nobody waiting, the new values are still stored.
void ClientIdeMessage::callChannel(const std::string& info) {
    if (info.empty()) {
        Log::Info("使用默认参数");
    } else {
        // Tested before parsing, so an oversized text costs no parse.
        if (info.size() > kMaxConfigBytes) {
            Log::Error("callChannel: configuration of " + std::to_string(info.size()) +
                       " bytes is over the limit; configuration kept, request not answered");
            return;
        }
        std::string error;
        auto c = ParseChannelConfig(info, error);
        if (!c) {
            Log::Error("callChannel: " + error + " in " + Excerpt(info) + "; configuration kept, request not answered");
            return;
        }
        // Fields are written only once the whole text has parsed. Absent keys overwrite too: a
        // configuration without "mail" clears the mail set by an earlier one.
        initChannel = c->initChannel;
        mail = c->mail;
        moreGames = c->moreGames;
        ysclBtn = c->ysclBtn;
        showMail = c->showMail;
        showAdIcon = c->showAdIcon;
        showExit = c->showExit;
        showLogout = c->showLogout;
        platform = c->platform;
        showSideCard = c->showSideCard;
        safeSize = c->safeSize;
        SetEntranceArr(c->hasEntrance ? StringToBoolList(c->entrance, "_") : std::vector<bool>{});
        SCIauthor = c->SCIauthor;
        SCInumber = c->SCInumber;
        AGE = c->AGE;
    }
    if (ActionCh.empty()) return;  // kept for the next request
    ChannelCallback cb = TakeFront(ActionCh);
    ChannelObj snapshot = Snapshot();
    Answer("callChannel", cb, snapshot);
}

// Case and surrounding spaces are ignored: "true_ False_x" split on "_" gives true, false, false,
// with one error logged for "x". The bad entry still takes its place as false, so the entries
// after it keep their positions.
std::vector<bool> ClientIdeMessage::StringToBoolList(const std::string& input, const std::string& splitter) {
    std::vector<bool> list;
    if (input.empty()) return list;
    for (const std::string& part : Split(input, splitter)) {
        std::string t = part;
        auto notSpace = [](unsigned char ch) { return !std::isspace(ch); };
        t.erase(t.begin(), std::find_if(t.begin(), t.end(), notSpace));
        t.erase(std::find_if(t.rbegin(), t.rend(), notSpace).base(), t.end());
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (t == "true")
            list.push_back(true);
        else if (t == "false")
            list.push_back(false);
        else {
            Log::Error("无法将字符串 '" + part + "' 转换为布尔值");
            list.push_back(false);
        }
    }
    return list;
}

// ---- videos, booleans, texts ----

void ClientIdeMessage::callMsg(const std::string& info) {
    Log::Info("接收成功");
    if (!Action) {
        Log::Info("callMsg: no video is waiting for an answer");
        return;
    }
    if (info.empty()) {
        Log::Info("callMsg: empty answer; the video stays pending");
        return;
    }
    // The slot is cleared before the callback runs. Cleared afterwards, it would wipe out a new
    // video request made from inside the callback. The other single-slot replies use the same
    // order.
    BoolCallback cb = std::move(Action);
    Action = nullptr;
    Answer("callMsg", cb, true);
}

// Unlike callMsg, empty text also counts here: any failure message ends the pending video with
// false.
void ClientIdeMessage::callFail(const std::string& info) {
    Log::Info("err：" + info);
    if (!Action) {
        Log::Info("callFail: no video is waiting for an answer");
        return;
    }
    BoolCallback cb = std::move(Action);
    Action = nullptr;
    Answer("callFail", cb, false);
}

void ClientIdeMessage::callBool(const std::string& info) {
    if (ActionBool.empty()) {
        Log::Info("callBool: no question is waiting for an answer; " + Excerpt(info) + " ignored");
        return;
    }
    BoolCallback cb = TakeFront(ActionBool);
    // Only the exact text "true" means yes; "True", "1" and empty text all answer false.
    Answer("callBool", cb, info == "true");
}

// Empty text is logged but still delivered, so the asker gets an answer either way.
void ClientIdeMessage::callYSVal(const std::string& text) {
    if (text.empty()) Log::Info("没有接收到参数");
    if (!ActionString) {
        Log::Info("callYSVal: no privacy text was asked for");
        return;
    }
    TextCallback cb = std::move(ActionString);
    ActionString = nullptr;
    Answer("callYSVal", cb, text);
}

void ClientIdeMessage::callAbPath(const std::vector<std::string>& paths) {
    if (!ActionAb) {
        Log::Info("callAbPath: no asset paths were asked for");
        return;
    }
    TextsCallback cb = std::move(ActionAb);
    ActionAb = nullptr;
    Answer("callAbPath", cb, paths);
}

void ClientIdeMessage::callAbPathText(const std::string& paths) {
    // With exceptions turned off, malformed text yields a discarded value, for which is_array() is
    // false, so it falls into the same error path as a non-list.
    auto j = bridge_json::json::parse(paths, nullptr, false);
    std::vector<std::string> list;
    bool ok = j.is_array();
    if (ok)
        for (const auto& e : j) {
            // One entry that is not text rejects the whole list: ["a", 1] leaves the request
            // waiting, while [] is valid and answers with an empty list.
            if (!e.is_string()) {
                ok = false;
                break;
            }
            list.push_back(e.get<std::string>());
        }
    if (!ok) {
        Log::Error("callAbPath: " + Excerpt(paths) + " is not a JSON list of texts; ignored");
        return;
    }
    callAbPath(list);
}

void ClientIdeMessage::callRpkAdInfo(const std::string& info) {
    std::string error;
    // Parsed before the queue is looked at, so a bad reply is reported even with nobody waiting,
    // and uses up no request.
    auto parsed = ParseRpkADInfo(info, &error);
    if (!parsed) {
        Log::Info("未获取到参数");
        Log::Error("callRpkAdInfo: " + error + " in " + Excerpt(info));
        return;
    }
    if (ActionRpkAd.empty()) {
        Log::Info("callRpkAdInfo: no ad units were asked for");
        return;
    }
    RpkAdCallback cb = TakeFront(ActionRpkAd);
    Answer("callRpkAdInfo", cb, *parsed);
}

// ---- pictures ----

bool ClientIdeMessage::PictureRequest::RequesterGone() const {
    // Separates a request made without a requester, which stays valid, from one whose requester
    // has been destroyed. In both cases the reference itself is null.
    if (!hasRequester) return false;
    lumo::Component* c = requester.Get();
    return !c || c->gameObject()->IsDestroying();
}

// The text is an index, the marker and then the picture in Base64. "2_KoL_QUJD" carries the
// picture text "QUJD"; "2_KoL_" carries none and selects default picture 2. The index is used only
// in that second case.
void ClientIdeMessage::callImgArr(const std::string& imgStr) {
    size_t marker = imgStr.find(kPicMarker);
    if (marker == std::string::npos) {
        Log::Error("callImgArr: " + Excerpt(imgStr) + " has no picture marker; ignored");
        return;
    }
    // Dropped before the front request is taken, so the picture goes to the oldest request that
    // can still use it.
    if (size_t gone = std::erase_if(ActionIMG, [](const PictureRequest& q) { return q.RequesterGone(); }))
        Log::Info("callImgArr: " + std::to_string(gone) + " picture request(s) of screens that are gone dropped");
    if (ActionIMG.empty()) {
        Log::Info("callImgArr: no picture was asked for");
        return;
    }
    std::string indexText = imgStr.substr(0, marker);
    std::string picture = imgStr.substr(marker + kPicMarkerLength);
    // Anything from a second marker on is cut off: "2_KoL_QUJD_KoL_x" still gives "QUJD".
    if (size_t next = picture.find(kPicMarker); next != std::string::npos) picture.resize(next);

    if (!picture.empty()) {
        // From here the request is used up: every path below answers it, with null on failure, or
        // drops it when its requester has gone.
        PictureRequest request = TakeFront(ActionIMG);
        std::optional<std::vector<uint8_t>> bytes;
        // The length is tested before decoding, so an oversized text allocates no picture bytes;
        // bytes stays empty and leads to the null answer.
        if (picture.size() > kMaxPictureTextBytes)
            Log::Error("callImgArr: picture of " + std::to_string(picture.size()) + " bytes is over the limit");
        else if (bytes = DecodeBase64(picture); !bytes || bytes->empty())
            Log::Warning("ConvertFromBase64: the text is not Base64");
        if (!bytes || bytes->empty()) {
            Answer("callImgArr", request.callback, std::shared_ptr<lumo::Sprite>());
            return;
        }
        auto job = lumo::Net::Current().Decode(std::move(*bytes), "picture reply");
        if (job->IsDone()) {  // a service that decodes at once
            SpriteCallback cb = std::move(request.callback);
            Answer("callImgArr", cb, ReplySprite(*job));
            return;
        }
        // Request and job move into the routine, which keeps both alive across the frames the
        // decoding takes.
        StartRoutine(AwaitPicture(std::move(request), std::move(job)));
        return;
    }

    std::optional<int> n = ParseInt(indexText);
    OperateEventsView* op = OperateComponent();
    size_t count = op ? op->CustomizeImgArr().size() : 0;
    // The test for values below 1 comes first, because a negative number cast to size_t would
    // become huge. Without a component count is 0, so every index fails here and op is not null
    // afterwards.
    if (!n || *n < 1 || size_t(*n) > count) {
        Log::Error("callImgArr: no default picture " + Excerpt(indexText) + " (" + std::to_string(count) +
                   " default pictures); the request stays pending");
        return;
    }
    // Indices in the message start at 1: "3" picks element 2. The sprite pointer is copied before
    // the callback runs, so it stays valid if the callback changes the list.
    std::shared_ptr<lumo::Sprite> sprite = op->CustomizeImgArr()[size_t(*n - 1)];
    SpriteCallback cb = TakeFront(ActionIMG).callback;
    Answer("callImgArr", cb, sprite);
    Log::Info("没有自定义图片使用默认参数");
}

// Parameters are taken by value so that they live in the coroutine's own frame; references would
// dangle after the first suspension.
lumo::Routine ClientIdeMessage::AwaitPicture(PictureRequest request, std::shared_ptr<lumo::PictureJob> job) {
    // Declared inside the body, so it is destroyed before the job parameter that its raw pointer
    // refers to. It covers a routine that is ended before the job is.
    lumo::CancelIfUnfinished guard{job.get()};
    co_await PictureJobEnded(job.get());
    // Asked again, since the screen may have closed while the picture was being decoded.
    if (request.RequesterGone()) {
        Log::Info("callImgArr: the screen that asked for the picture is gone; dropped");
        co_return;
    }
    Answer("callImgArr", request.callback, ReplySprite(*job));
}

// Decodes within the call, blocking the caller until the picture is ready, where callImgArr hands
// the bytes to a job. Failure gives null and a warning.
std::shared_ptr<lumo::Sprite> ClientIdeMessage::ConvertFromBase64(const std::string& base64String) {
    auto bytes = DecodeBase64(base64String);
    if (!bytes || bytes->empty()) {
        Log::Warning("ConvertFromBase64: the text is not Base64");
        return nullptr;
    }
    lumo::Picture picture;
    std::string error;
    if (!lumo::DecodePictureBytes(bytes->data(), bytes->size(), lumo::Net::Current().Limits(), picture, error)) {
        Log::Warning("ConvertFromBase64: " + error);
        return nullptr;
    }
    return lumo::Sprite::Create(PictureTexture(std::move(picture)));
}

// ---- views ----

void ClientIdeMessage::abMask(const std::string& val) {
    if (auto* mask = FindView<AdMaskView>())
        mask->Show(val);
    else
        Log::Info("abMask: the scene has no ad mask");
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
    if (OperateEventsView* op = OperateComponent())
        op->AcceptOperate(type);
    else
        Log::Info("callAcceptOperate: no operation component for " + Excerpt(type));
}

// The data is parsed before the view is searched for, so a bad advertisement leaves the card as it
// was. Nothing is queued: without a card in the scene the data is dropped.
void ClientIdeMessage::callNaviteData(const std::string& ad) {
    Log::Info("接受到调用命令================>");
    std::string error;
    auto data = ParseNativeAdData(ad, &error);
    if (!data) {
        Log::Info("原生加载失败");
        Log::Error("callNaviteData: " + error + " in " + Excerpt(ad));
        return;
    }
    if (auto* view = FindView<NativeAdCardView>())
        view->showNativeAD(*data);
    else
        Log::Info("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& ad) {
    std::string error;
    auto data = ParseNativeAdData(ad, &error);
    if (!data) {
        Log::Info("原生ICON加载失败");
        Log::Error("callIconNaviteData: " + error + " in " + Excerpt(ad));
        return;
    }
    if (auto* view = FindView<NativeAdIconView>())
        view->showNativeAD(*data);
    else
        Log::Info("请添加广告预制体");
}

void ClientIdeMessage::hideNavite() {
    if (auto* view = FindView<NativeAdCardView>())
        view->onCallNativeClose();
    else
        Log::Info("请添加广告预制体");
}

void ClientIdeMessage::hideIconNavite() {
    if (auto* view = FindView<NativeAdIconView>())
        view->onCallNativeClose();
    else
        Log::Info("请添加ICON广告预制体");
}

void ClientIdeMessage::IconSetActive(const std::string& type) {
    auto* view = FindView<NativeAdIconView>();
    if (!view) {
        Log::Info("请添加ICON广告预制体");
        return;
    }
    // Only the exact text "true" shows the icon; any other text hides it.
    view->setIconShow(type == "true");
}

void ClientIdeMessage::callSHowPP(const std::string& j) {
    auto* screen = FindView<PrivacySceneView>();
    if (!screen) {
        Log::Info("callSHowPP: the scene has no privacy screen");
        return;
    }
    // "jump" goes on into the game; any other text, including empty, shows the privacy screen.
    if (j == "jump")
        screen->openGame();
    else
        screen->showPPScene();
}

void ClientIdeMessage::OpenPrivacyPolicy(const std::string&) {
    // Checked first, so a build without this scene logs an error and stays in the current one.
    if (!lumo::SceneManager::IsRegistered("KPrivacyPolicy")) {
        Log::Error("OpenPrivacyPolicy: the build has no scene KPrivacyPolicy");
        return;
    }
    lumo::SceneManager::LoadScene("KPrivacyPolicy");
}

void ClientIdeMessage::SetAutoVideoAd(const std::string& time) {
    if (auto* ad = FindView<AutoVideoAdView>())
        ad->OnChengeShow(true, time);
    else
        Log::Info("SetAutoVideoAd: the scene has no automatic video button");
}

void ClientIdeMessage::ADDetailsShow() {
    if (!CreateChild("Prefabs/AdCanvas")) Log::Error("没有添加广告UI!");
}

// Returns null for a missing prefab and leaves the log line to the caller. The new object hangs
// under the receiver, so it stays with it when scenes change.
lumo::GameObject* ClientIdeMessage::CreateChild(const std::string& path) {
    // Asked first, so a missing resource is reported once, in the receiver's words.
    if (!lumo::Assets::HasPrefab(path)) return nullptr;
    return lumo::Assets::Instantiate(path, transform());
}

void ClientIdeMessage::AgentVivoAd(const std::string&) {}

void ClientIdeMessage::OnScreenResize(int newWidth, int newHeight) {
    Log::Info("Window resized to: " + std::to_string(newWidth) + "x" + std::to_string(newHeight));
}
