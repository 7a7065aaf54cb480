/*
 * Checks the receiver of the native side's replies: how it outlives scene loads, how it parses and
 * stores what arrives, and how it hands each reply to a waiting request or a view in the scene. A
 * request made through ClientIdeSystem::Control leaves its callback with the receiver. A reply is
 * then given by calling the receiver's method directly, or through ScriptedTransport::Reply, which
 * needs a frame. Configuration, picture and yes/no requests wait in queues, oldest first, while a
 * video has the single slot Action. Unreadable input must leave the stored configuration as it
 * was.
 */
#include "game/bridge/client_ide_message.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <functional>
#include <optional>

#include "engine/net/net.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/bridge/base64.h"
#include "tests/engine/net/picture_bytes.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::GameObject;
using lumo::LogCapture;

class ClientIdeMessageTest : public BridgeTest {};

// The receiver's own child prefabs come and go with a switch, since the asset registry
// outlives each test.
bool g_childPrefabs = false;
// The builders read the switch when they run, not when they are registered, so a test decides
// about the children by setting g_childPrefabs just before MakeReceiver. Returning null plays a
// prefab that cannot be loaded.
void RegisterChildPrefabs() {
    lumo::Assets::RegisterPrefab("Prefabs/DPrivacyPolicy", [](lumo::Transform* parent) -> GameObject* {
        return g_childPrefabs ? GameObject::Create("DPrivacyPolicy", parent) : nullptr;
    });
    lumo::Assets::RegisterPrefab("Prefabs/KOperate", [](lumo::Transform* parent) -> GameObject* {
        if (!g_childPrefabs) return nullptr;
        GameObject* obj = GameObject::Create("KOperate", parent);
        auto* op = obj->AddComponent<FakeOperate>();
        // Filled in while the prefab is built, so this list is in place before the receiver first
        // handles a configuration.
        op->entrance = {true, true};
        op->pictures = {lumo::Sprite::Create(lumo::Texture::Solid(4, 4, lumo::Color::White())),
                        lumo::Sprite::Create(lumo::Texture::Solid(8, 2, lumo::Color::White()))};
        return obj;
    });
}

// Makes one receiver and then loads a scene whose set-up makes another. The second has to find the
// first, destroy itself and send no onReady, so the native side hears a single announcement. The
// first lives in the persistent scene, which the load leaves alone.
TEST_F(ClientIdeMessageTest, OneReceiverSurvivesSceneLoadsAndAnnouncesItselfOnce) {
    RegisterChildPrefabs();
    g_childPrefabs = false;
    LogCapture log;
    ClientIdeMessage* first = MakeReceiver();
    EXPECT_TRUE(log.Contains("赋值自身instance"));
    EXPECT_TRUE(log.Contains("没有添加隐私政策UI!"));
    EXPECT_TRUE(log.Contains("Failed to load prefab from Resources!"));
    EXPECT_EQ(ClientIdeMessage::Instance(), first);
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"onReady", ""}}));

    lumo::SceneManager::Register("BridgeTestScene", -1, [this] { MakeReceiver(); });
    lumo::SceneManager::LoadScene("BridgeTestScene");
    // The frames give the scene load and the queued destruction of the duplicate time to finish
    // before receivers are counted.
    Frames(2);
    EXPECT_TRUE(log.Contains("销毁自身"));
    EXPECT_EQ(ClientIdeMessage::Instance(), first);
    EXPECT_EQ(lumo::FindObjectsOfType<ClientIdeMessage>().size(), 1u);
    EXPECT_EQ(transport->CountSent("onReady"), 1);
    EXPECT_EQ(first->gameObject()->scene(), lumo::SceneManager::PersistentScene());

    // Replies by name reach the survivor.
    std::vector<bool> got;
    ClientIdeSystem::Control(ClientIde::hasShortcut, [&](bool b) { got.push_back(b); });
    ScriptedTransport::Reply("callBool", "true");
    EXPECT_TRUE(got.empty()) << "replies arrive through the inbox, not at once";
    Frames(1);
    EXPECT_EQ(got, std::vector<bool>{true});
}

TEST_F(ClientIdeMessageTest, ChildViewsAreBuiltUnderTheReceiver) {
    RegisterChildPrefabs();
    g_childPrefabs = true;
    LogCapture log;
    ClientIdeMessage* r = MakeReceiver();
    // The registry keeps these builders after the test, so the switch goes off as soon as the
    // receiver has its children; a later test then starts without them.
    g_childPrefabs = false;
    EXPECT_NE(r->transform()->Find("DPrivacyPolicy"), nullptr);
    EXPECT_NE(r->transform()->Find("KOperate"), nullptr);
    EXPECT_FALSE(log.Contains("Failed to load prefab"));

    // The operation component owns the entrance list and the default pictures.
    std::optional<ChannelObj> got;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { got = c; });
    // An empty text means the stored values are used again. Nothing has been stored yet, so the
    // callback gets the defaults together with the list the component brought along.
    r->callChannel("");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->entranceArr, (std::vector<bool>{true, true})) << "the list it was created with";
    // Nobody is waiting for this reply, yet its entrance list is written through to the component,
    // three parts replacing the two it had.
    r->callChannel(R"({"entrance":"false_true_false"})");
    auto* op = r->GetComponentInChildren<FakeOperate>();
    EXPECT_EQ(op->entrance, (std::vector<bool>{false, true, false}));

    std::vector<std::shared_ptr<lumo::Sprite>> pictures;
    // Pictures 1 and 2 are requested in that order, but the replies come as 2 and then 1. A reply
    // goes to the oldest request whatever its index, so pictures[0] is the second default. Indexes
    // in a reply count from 1: "2_KoL_" means op->pictures[1].
    for (int i = 0; i < 2; ++i) ClientIdeSystem::Control(ClientIde::Img, i + 1, [&](std::shared_ptr<lumo::Sprite> s) { pictures.push_back(s); });
    r->callImgArr("2_KoL_");
    EXPECT_TRUE(log.Contains("没有自定义图片使用默认参数"));
    r->callImgArr("1_KoL_");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], op->pictures[1]);
    EXPECT_EQ(pictures[1], op->pictures[0]);

    r->callAcceptOperate("Lucky bag rain");
    EXPECT_EQ(op->accepted, std::vector<std::string>{"Lucky bag rain"});
}

// The rows run in order on one receiver and build on each other. An empty text repeats what the
// row before stored, while "{}" is a real configuration with all keys absent and puts the values
// back to their defaults. Moving a row changes what the next empty reply should give.
TEST_F(ClientIdeMessageTest, ConfigurationTable) {
    ClientIdeMessage* r = MakeReceiver();
    ChannelObj defaults;  // Null channel and platform, all off, no entrance list
    ChannelObj oppo = defaults;
    oppo.initChannel = Channel::oppo;
    oppo.showExit = true;
    // The expected list for "true_x_false": the unreadable middle part becomes false and is logged
    // once, and the parts around it keep their places.
    oppo.entranceArr = {true, false, false};
    ChannelObj full;
    full.initChannel = Channel::oppo_rpk;
    full.platform = Platform::Rpk;
    full.entranceArr = {false, true};
    full.moreGames = full.ysclBtn = full.showMail = full.showAdIcon = full.showLogout = full.showExit =
        full.showSideCard = true;
    full.safeSize = 40;
    full.AGE = 3;
    full.mail = "kefu@example.com";
    full.SCIauthor = "著作权人";
    full.SCInumber = "登记号";

    struct Case {
        const char* what;
        std::string info;
        ChannelObj expected;
        int conversionErrors;
    };
    const Case cases[] = {
        {"empty reply on a fresh receiver", "", defaults, 0},
        {"oppo with a bad entrance part", R"({"channelName":"oppo","showExit":true,"entrance":"true_x_false"})", oppo, 1},
        {"empty reply reuses the stored values", "", oppo, 0},
        {"every key, in any order, blanks and letter case in the entrance",
         R"({"SCInumber":"登记号","AGE":3,"SCIauthor":"著作权人","entrance":" False _TRUE","safeSize":40,
             "showSideCard":true,"platform":"Rpk","showLogout":true,"showExit":true,"showAdIcon":true,
             "showMail":true,"ysclBtn":true,"moreGames":true,"mail":"kefu@example.com","channelName":"oppo_rpk",
             "unknownKey":[1,2]})",
         full, 0},
        {"absent keys go back to their defaults", "{}", defaults, 0},
        {"a whole float counts as an integer", R"({"safeSize":12.0,"channelName":"Null"})",
         [] { ChannelObj c; c.safeSize = 12; return c; }(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::optional<ChannelObj> got;
        // A new question is opened for each row, so that a reply always has one to answer and got
        // shows that row's result alone.
        ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& o) { got = o; });
        r->callChannel(c.info);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.expected);
        // The copy given to the callback and the receiver's own state are both compared, so a
        // value cannot reach one without the other.
        EXPECT_EQ(r->Snapshot(), c.expected);
        EXPECT_EQ(log.Count("转换为布尔值"), c.conversionErrors);
    }
    EXPECT_TRUE(r->ActionCh.empty());

    // Without a pending request the configuration is stored for later.
    r->callChannel(R"({"channelName":"vivo","safeSize":8})");
    EXPECT_EQ(r->initChannel, Channel::vivo);
    EXPECT_EQ(r->safeSize, 8);
}

// The text is cut at the separator, and each part is trimmed and compared without regard to case.
// A part that is neither word, an empty one included, gives false and one logged error:
// "true__false" has three parts with one error, "_" has two parts with two. A wholly empty text is
// an empty list and no error.
TEST_F(ClientIdeMessageTest, StringToBoolList) {
    struct Case {
        std::string input;
        std::vector<bool> expected;
        int errors;
    };
    const Case cases[] = {
        {"", {}, 0},
        {"true", {true}, 0},
        {"true_false_true", {true, false, true}, 0},
        {" TRUE _fAlSe\t", {true, false}, 0},
        {"true__false", {true, false, false}, 1},
        {"yes_1_true", {false, false, true}, 2},
        {"_", {false, false}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        LogCapture log;
        EXPECT_EQ(ClientIdeMessage::StringToBoolList(c.input, "_"), c.expected);
        EXPECT_EQ(log.Count("无法将字符串"), c.errors);
    }
}

// A picture reply is an index, the marker "_KoL_" and the picture as Base64. The three replies
// here carry a PNG, a JPEG and nothing after the marker.
TEST_F(ClientIdeMessageTest, PictureRepliesDecodeToACentredSprite) {
    ClientIdeMessage* r = MakeReceiver();
    std::vector<std::shared_ptr<lumo::Sprite>> got;
    auto ask = [&] { ClientIdeSystem::Control(ClientIde::Img, 3, [&](std::shared_ptr<lumo::Sprite> s) { got.push_back(s); }); };
    ask();
    std::string b64 = EncodeBase64(PngBytes(6, 3));
    // Line-wrapped Base64, as some encoders write it, reads the same.
    r->callImgArr("3_KoL_" + b64.substr(0, 10) + "\n" + b64.substr(10));
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->Size(), lumo::Vec2(6, 3));
    EXPECT_EQ(got[0]->Pivot(), lumo::Vec2(0.5f, 0.5f));
    // The far corner of the 6 x 3 picture. Reading a pixel shows that the content was decoded and
    // not only the size.
    EXPECT_EQ(got[0]->GetTexture()->GetPixel(5, 2), (lumo::Color{1, 0, 0, 1}));

    // JPEG replies decode too.
    std::string jpeg;
    const std::vector<uint8_t> grey(8 * 4 * 3, 128);
    // The encoder may hand over its output in several pieces, so each is appended to the string
    // passed as context. The lambda captures nothing because the library takes a plain function
    // pointer.
    auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<char*>(data), size_t(size));
    };
    stbi_write_jpg_to_func(append, &jpeg, 8, 4, 3, grey.data(), 90);
    ask();
    r->callImgArr("3_KoL_" + EncodeBase64(jpeg));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[1]);
    EXPECT_EQ(got[1]->Size(), lumo::Vec2(8, 4));

    // Without an operation component there are no default pictures: the request waits.
    ask();
    LogCapture log;
    r->callImgArr("1_KoL_");
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(r->ActionIMG.size(), 1u);
    EXPECT_TRUE(log.Contains("no default picture"));
}

// Does nothing but stand as the requester of a picture, so that the request is tied to the life of
// a screen's object.
struct PictureScreen : lumo::Component {};

// A loading screen asks for its picture, gets "no custom picture" while there are no
// defaults (its request waits), and is destroyed; the next loading screen asks again. The
// channel's next answer is for the live screen, not for the one that is gone.
TEST_F(ClientIdeMessageTest, APictureRequestOfAScreenThatIsGoneGivesUpItsPlace) {
    ClientIdeMessage* r = MakeReceiver();
    std::vector<std::string> got;
    auto ask = [&](const char* who) {
        GameObject* screen = GameObject::Create(who);
        lumo::Component* requester = screen->AddComponent<PictureScreen>();
        // The component is passed along with the callback; through it the receiver can tell
        // whether the screen that asked is still there. The callback notes who was called and
        // whether a picture came.
        ClientIdeSystem::Control(ClientIde::Img, 2, requester, [&got, who](std::shared_ptr<lumo::Sprite> s) {
            got.push_back(std::string(who) + (s ? " picture" : " none"));
        });
        return screen;
    };
    GameObject* old = ask("old");
    r->callImgArr("2_KoL_");
    GameObject::Destroy(old);
    Frames(1);
    ask("new");
    r->callImgArr("2_KoL_" + EncodeBase64(PngBytes(2, 2)));
    // "old" is missing altogether: its callback is not called, not even with no picture.
    EXPECT_EQ(got, (std::vector<std::string>{"new picture"}));
    EXPECT_TRUE(r->ActionIMG.empty());

    // One that is only queued for destruction has left too.
    GameObject* leaving = ask("leaving");
    ask("staying");
    GameObject::Destroy(leaving);
    // No frame has run since Destroy, so the leaving object still exists here, and its older
    // request must be passed over all the same.
    r->callImgArr("2_KoL_" + EncodeBase64(PngBytes(2, 2)));
    EXPECT_EQ(got.back(), "staying picture");
}

// A host whose decoding takes its time: every picture waits until the test lets it go.
struct HeldDecodes : lumo::DownloadService {
    // Jobs are kept with their bytes in the order they arrive, so Release(i) belongs to the i-th
    // picture that was sent.
    std::vector<std::pair<std::shared_ptr<lumo::PictureJob>, std::vector<uint8_t>>> held;
    // Only decoding is held back; a download ends at once with an error text.
    void StartDownload(std::shared_ptr<lumo::PictureJob> job) override { job->Finish("no downloads here"); }
    void StartDecode(std::shared_ptr<lumo::PictureJob> job, std::vector<uint8_t> bytes) override {
        held.emplace_back(std::move(job), std::move(bytes));
    }
    // Decodes on the spot and finishes the job with the picture or with the error text. The entry
    // stays in the list, so the indexes of the others do not move when pictures are released out
    // of order.
    void Release(size_t i) {
        lumo::Picture picture;
        std::string error;
        lumo::DecodePictureBytes(held[i].second.data(), held[i].second.size(), Limits(), picture, error);
        held[i].first->Finish(error, std::move(picture));
    }
};

// The frames go on while a picture reply is decoded; the request it answers is the one that
// was oldest when the reply came, and it gets the picture only if its screen is still there.
TEST_F(ClientIdeMessageTest, APictureReplyLandsWhenDecodedAndOnlyOnAScreenStillThere) {
    auto host = std::make_shared<HeldDecodes>();
    // The host has to be current before the first reply comes, since it is the one to hold that
    // reply's decoding.
    lumo::Net::SetCurrent(host);
    ClientIdeMessage* r = MakeReceiver();
    std::vector<std::string> got;
    auto ask = [&](const char* who) {
        GameObject* screen = GameObject::Create(who);
        ClientIdeSystem::Control(ClientIde::Img, 2, screen->AddComponent<PictureScreen>(),
                                 [&got, who](std::shared_ptr<lumo::Sprite> s) {
                                     // The width is noted as well, because it tells the pictures
                                     // apart: 6 for the first reply, 5 for the second.
                                     got.push_back(std::string(who) + (s ? " " + std::to_string(int(s->Size().x)) : " none"));
                                 });
        return screen;
    };
    ask("first");
    GameObject* second = ask("second");
    ask("third");
    r->callImgArr("2_KoL_" + EncodeBase64(PngBytes(6, 3)));
    r->callImgArr("2_KoL_" + EncodeBase64(PngBytes(5, 3)));
    // Only a header, with a claimed size that is refused, so the third request should be answered
    // with no picture.
    r->callImgArr("2_KoL_" + EncodeBase64(net_test::AsText(net_test::PngHeader(8000, 8000))));
    EXPECT_TRUE(r->ActionIMG.empty()) << "each reply took its request at once";
    Frames(3);
    EXPECT_TRUE(got.empty());

    // The pictures are let go in the order 2, 0, 1, and the second screen is destroyed before its
    // own is released. Each result must still go to the request its reply took, not to whichever
    // is oldest when the decoding ends.
    host->Release(2);
    host->Release(0);
    GameObject::Destroy(second);
    host->Release(1);
    // The capture starts after the releases, so the lines checked below come from the frames that
    // deliver the results.
    LogCapture log;
    Frames(2);
    // The first screen comes before the third although the third was released earlier: here the
    // results arrive in the order of the replies. The second screen is gone, so its callback is
    // not called at all.
    EXPECT_EQ(got, (std::vector<std::string>{"first 6", "third none"}));
    EXPECT_TRUE(log.Contains("the screen that asked for the picture is gone"));
    EXPECT_TRUE(log.Contains("8000 x 8000 pixels"));
}

// The same kinds of command are given twice: first to a scene without views, where each must end
// in a log line, and then to one holding the fakes, which record what reaches them.
TEST_F(ClientIdeMessageTest, ViewsReceiveTheirCommandsOrTheLogSaysTheyAreMissing) {
    ClientIdeMessage* r = MakeReceiver();
    const std::string ad =
        R"({"code":200,"adList":[{"adId":"a1","title":"T","creativeType":105,"imgUrlList":["https://x/y.png"]}],
            "config":{"isTest":true,"closeBtnWidth":40},"icon":{"type":2,"horizontal":"left"}})";
    {
        LogCapture log;
        r->callNaviteData(ad);
        r->callIconNaviteData(ad);
        r->hideNavite();
        r->hideIconNavite();
        r->IconSetActive("true");
        r->abMask("x");
        r->SetAutoVideoAd("30");
        r->callSHowPP("jump");
        r->callAcceptOperate("Random props");
        EXPECT_TRUE(log.Contains("接受到调用命令================>"));
        // The counts add up to the nine commands above: 3 + 2 for the five card and icon commands,
        // 3 for mask, automatic video and privacy screen, and the line below for the operation.
        EXPECT_EQ(log.Count("请添加广告预制体"), 3);
        EXPECT_EQ(log.Count("请添加ICON广告预制体"), 2);
        EXPECT_EQ(log.Count("the scene has no"), 3);
        EXPECT_TRUE(log.Contains("no operation component"));
    }

    GameObject* views = GameObject::Create("AdCanvas");
    auto* card = views->AddComponent<FakeCard>();
    auto* mask = views->AddComponent<FakeMask>();
    auto* poll = views->AddComponent<FakeAutoVideo>();
    auto* pp = views->AddComponent<FakePrivacyScreen>();
    // The icon has an object of its own because its setIconShow switches the whole object off; on
    // the shared one it would take the other views with it.
    GameObject* iconObj = GameObject::Create("IconAd");
    auto* icon = iconObj->AddComponent<FakeIcon>();

    r->callNaviteData(ad);
    ASSERT_EQ(card->shown.size(), 1u);
    EXPECT_EQ(card->shown[0].code, 200);
    ASSERT_EQ(card->shown[0].adList.size(), 1u);
    EXPECT_EQ(card->shown[0].adList[0].adId, "a1");
    EXPECT_EQ(card->shown[0].adList[0].imgUrlList, std::vector<std::string>{"https://x/y.png"});
    EXPECT_TRUE(card->shown[0].config.isTest);
    EXPECT_EQ(card->shown[0].config.closeBtnWidth, 40);
    r->callIconNaviteData(ad);
    ASSERT_EQ(icon->shown.size(), 1u);
    EXPECT_EQ(icon->shown[0].icon.type, 2);
    EXPECT_EQ(icon->shown[0].icon.horizontal, "left");
    r->hideNavite();
    r->hideIconNavite();
    EXPECT_EQ(card->closed, 1);
    EXPECT_EQ(icon->closed, 1);

    r->IconSetActive("false");
    EXPECT_FALSE(iconObj->ActiveSelf());
    r->IconSetActive("true");  // found while hidden
    EXPECT_TRUE(iconObj->ActiveSelf());
    // Only the exact text "true" shows the icon. Capitals count as no, so the visible icon is
    // hidden again.
    r->IconSetActive("TRUE");
    EXPECT_FALSE(iconObj->ActiveSelf());

    r->abMask("close");
    r->SetAutoVideoAd("45");
    // "jump" opens the game and "show" brings up the privacy screen. Both end in the same list, so
    // their order is checked too.
    r->callSHowPP("jump");
    r->callSHowPP("show");
    EXPECT_EQ(mask->shown, std::vector<std::string>{"close"});
    EXPECT_EQ(poll->times, std::vector<std::string>{"show 45"});
    EXPECT_EQ(pp->calls, (std::vector<std::string>{"openGame", "showPPScene"}));
}

TEST_F(ClientIdeMessageTest, OtherRepliesAnswerTheirSlots) {
    ClientIdeMessage* r = MakeReceiver();
    std::vector<std::string> paths;
    ClientIdeSystem::Control(ClientIde::ABPath, [&](const std::vector<std::string>& p) { paths = p; });
    EXPECT_EQ(Sent().back(), (SentMessage{"onAbPath", ""}));
    ScriptedTransport::Reply("callAbPath", R"(["bundles/a","bundles/b"])");
    Frames(1);
    EXPECT_EQ(paths, (std::vector<std::string>{"bundles/a", "bundles/b"}));
    // The slot is emptied by the answer, so a second list of paths would find nobody waiting.
    EXPECT_FALSE(r->ActionAb);

    std::optional<RpkADInfo> info;
    ClientIdeSystem::Control("getAdInfo", [&](const RpkADInfo& i) { info = i; });
    r->callRpkAdInfo(R"({"bannerInterval":30,"RewardId":"r-1","AdMask":true})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bannerInterval, 30);
    EXPECT_EQ(info->RewardId, "r-1");
    EXPECT_TRUE(info->AdMask);

    LogCapture log;
    // Starts with a word that no reply sends, so that an empty answer can be told from no answer.
    std::string text = "unset";
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string& t) { text = t; });
    r->callYSVal("");
    EXPECT_TRUE(log.Contains("没有接收到参数"));
    EXPECT_EQ(text, "") << "an empty text still answers";

    r->OnScreenResize(800, 600);
    EXPECT_TRUE(log.Contains("Window resized to: 800x600"));
}

// Fits a 1920 x 1080 design, aspect 1.778, to a 1080 x 2400 screen, aspect 0.45. The screen is
// narrower, so the scaler matches the width and the camera grows to 5 x 1.778 / 0.45, about 19.75,
// which keeps the whole design width in view. At the design's own aspect the scaler matches the
// height and the camera keeps its size.
TEST_F(ClientIdeMessageTest, CanvasScalersAndOrthographicCameraFitTheAspect) {
    ClientIdeMessage* r = MakeReceiver();
    r->width = 1920;
    r->height = 1080;
    GameObject* ui = lumo::CreateUIObject("Canvas", nullptr);
    ui->AddComponent<lumo::Canvas>();
    auto* scaler = ui->AddComponent<lumo::CanvasScaler>();
    // Begins halfway, so that both the 0 and the 1 expected below are real changes.
    scaler->matchWidthOrHeight = 0.5f;
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<lumo::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // The fit starts from this remembered size and not from the camera's present one. That is why
    // the second call comes back to 5 although the first had left the camera at about 19.75.
    ClientIdeMessage::OldorthographicSize = 5.0f;

    LogCapture log;
    r->AdjustCanvasScalers("1080_2400");  // a tall phone: narrower than the design
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    EXPECT_NEAR(cam->orthographicSize, 5.0f * (1920.0f / 1080.0f) / (1080.0f / 2400.0f), 1e-3);
    EXPECT_TRUE(log.Contains("Canvas ReferenceResolution: (1920, 1080)"));

    r->AdjustCanvasScalers("");  // the 1920 x 1080 screen: as wide as the design
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f) << "never smaller than the authored size";

    ClientIdeMessage::OldorthographicSize = 0.0f;  // no scene load seen yet
    // With nothing remembered, the camera's present size is the only one to start from, so it is
    // set to a value the earlier steps did not use.
    cam->orthographicSize = 4.0f;
    r->AdjustCanvasScalers("");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.0f) << "the camera's own size, not 0";

    // Each scene load remembers the new scene's authored size first, so fits never compound.
    lumo::SceneManager::Register("BridgeOrthoScene", -1, [] {
        GameObject* c = GameObject::Create("Main Camera");
        c->SetTag("MainCamera");
        auto* k = c->AddComponent<lumo::Camera>();
        k->orthographic = true;
        k->orthographicSize = 3.0f;
    });
    Frames(1);  // the receiver subscribes when it starts
    // The size is changed before the load, and AdjustCanvasScalers is not called again: the load
    // alone must remember the new camera's 3 and fit it to 3 x 1.778 / 0.45, about 11.85.
    lumo::Screen::SetSize(1080, 2400);
    lumo::SceneManager::LoadScene("BridgeOrthoScene");
    Frames(1);
    EXPECT_FLOAT_EQ(ClientIdeMessage::OldorthographicSize, 3.0f);
    EXPECT_NEAR(lumo::Camera::Main()->orthographicSize, 3.0f * (1920.0f / 1080.0f) / (1080.0f / 2400.0f), 1e-3);
}

// Outside input the native side may get wrong. Each row sets up what is pending, sends one
// reply (or request), and checks what it answered, what it logged, and that the stored
// configuration survived.
TEST_F(ClientIdeMessageTest, BadInputIsLoggedAndSurvivedAndLosesNothingStored) {
    ClientIdeMessage* r = MakeReceiver();
    auto* op = GameObject::Create("KOperate", r->transform())->AddComponent<FakeOperate>();
    op->pictures = {lumo::Sprite::Create(lumo::Texture::Solid(2, 2, lumo::Color::White())),
                    lumo::Sprite::Create(lumo::Texture::Solid(2, 2, lumo::Color::White()))};
    const std::string goodConfig =
        R"({"channelName":"vivo","platform":"Android","mail":"m@example.com","showMail":true,"safeSize":40,
            "entrance":"true_false","AGE":2,"SCIauthor":"a","SCInumber":"n"})";
    // Goes in with no request pending, to give the receiver a configuration full of non-default
    // values. Any row that resets or partly overwrites it then differs from the snapshot taken
    // next.
    r->callChannel(goodConfig);
    const ChannelObj stored = r->Snapshot();
    ASSERT_EQ(stored.initChannel, Channel::vivo);
    ASSERT_EQ(op->entrance, (std::vector<bool>{true, false}));

    // Names the request a row opens before it sends its reply; None leaves all slots empty.
    enum class Pending { None, Channel, Picture, Bool, Video, Rpk };
    // Nothing means nobody asked and nobody is called. Pending means the request goes on waiting
    // after the reply, and Answered that its callback ran exactly once.
    enum class Expect { Nothing, Pending, Answered };
    // What the callbacks of one row leave behind. flag stays empty until a yes/no or video
    // callback runs, so "answered false" and "not answered" differ.
    struct Outcome {
        int calls = 0;
        std::optional<bool> flag;
        std::shared_ptr<lumo::Sprite> sprite;
    };
    const std::string megabyte(1 << 20, 'x');
    // The long mail value sits in well-formed JSON with a known channel, so its size is the only
    // reason to refuse it.
    const std::string bigConfig = R"({"channelName":"oppo","mail":")" + megabyte + R"("})";
    // Proper Base64 of plain words: the text decodes, and it is the picture decoder that has to
    // turn it down.
    const std::string notPicture = EncodeBase64("this is no picture at all");
    // Bytes that other image formats' loose headers accept: a 1 x 1 GIF and a headerless
    // 1 x 1 TGA. Replies carry PNG or JPEG only.
    const std::string gif = "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
    // The length 21 is given explicitly because the bytes contain zeros; taken as a plain C
    // string, the text would end before the first one.
    const std::string tga = EncodeBase64(std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x18\0\xff\xff\xff", 21));
    // A header of a few dozen bytes that claims a quarter of a gigabyte of pixels.
    const std::string hugePicture = EncodeBase64(net_test::AsText(net_test::PngHeader(8000, 8000)));
    struct Case {
        const char* what;
        Pending pending;
        std::function<void()> send;
        Expect expect;
        std::optional<bool> flag;  // for answered bool requests
        // A piece of text the log must contain; an empty one means the row does not check the log
        // for it.
        const char* logged;
    };
    // Turns a receiver method and its argument into a call that is made later. The argument is
    // copied into the closure, since the rows are run after temporaries such as "1_KoL_" + gif are
    // gone.
    auto reply = [r](void (ClientIdeMessage::*fn)(const std::string&), std::string arg) {
        return [r, fn, arg] { (r->*fn)(arg); };
    };
    using M = ClientIdeMessage;
    // An unreadable configuration or ad unit reply keeps its request waiting for a better one. So
    // does a picture reply without the marker, or one that asks for a default that does not exist.
    // A picture that cannot be decoded answers with none instead, and a yes/no text other than
    // exactly "true" answers false. An empty text keeps a video waiting as a success, but ends it
    // as a failure.
    const Case cases[] = {
        {"configuration that is not JSON", Pending::Channel, reply(&M::callChannel, "{channelName: vivo"), Expect::Pending, {}, "not JSON"},
        {"configuration that is a list", Pending::Channel, reply(&M::callChannel, R"(["oppo"])"), Expect::Pending, {}, "not a JSON object"},
        {"configuration null", Pending::Channel, reply(&M::callChannel, "null"), Expect::Pending, {}, "callChannel"},
        {"flag of the wrong type", Pending::Channel, reply(&M::callChannel, R"({"channelName":"oppo","showExit":"yes"})"), Expect::Pending, {}, "\"showExit\" is not true or false"},
        {"channel name of the wrong type", Pending::Channel, reply(&M::callChannel, R"({"channelName":7})"), Expect::Pending, {}, "\"channelName\" is not a string"},
        {"inset that is not whole", Pending::Channel, reply(&M::callChannel, R"({"safeSize":1.5})"), Expect::Pending, {}, "\"safeSize\" is not a whole number"},
        {"inset out of range", Pending::Channel, reply(&M::callChannel, R"({"safeSize":99999999999})"), Expect::Pending, {}, "\"safeSize\" is not a whole number"},
        {"entrance that is a list", Pending::Channel, reply(&M::callChannel, R"({"entrance":[true]})"), Expect::Pending, {}, "\"entrance\" is not a string"},
        {"unknown channel", Pending::Channel, reply(&M::callChannel, R"({"channelName":"OPPO"})"), Expect::Pending, {}, "unknown channel 'OPPO'"},
        {"unknown platform", Pending::Channel, reply(&M::callChannel, R"({"channelName":"oppo","platform":"Linux"})"), Expect::Pending, {}, "unknown platform 'Linux'"},
        {"configuration of a megabyte", Pending::Channel, reply(&M::callChannel, bigConfig), Expect::Pending, {}, "over the limit"},
        {"a megabyte of garbage", Pending::Channel, reply(&M::callChannel, megabyte), Expect::Pending, {}, "over the limit"},
        {"picture reply without the marker", Pending::Picture, reply(&M::callImgArr, "3"), Expect::Pending, {}, "no picture marker"},
        {"picture index 0", Pending::Picture, reply(&M::callImgArr, "0_KoL_"), Expect::Pending, {}, "no default picture"},
        {"picture index past the defaults", Pending::Picture, reply(&M::callImgArr, "9_KoL_"), Expect::Pending, {}, "no default picture"},
        {"picture index that is no number", Pending::Picture, reply(&M::callImgArr, "two_KoL_"), Expect::Pending, {}, "no default picture"},
        {"picture that is not Base64", Pending::Picture, reply(&M::callImgArr, "1_KoL_@@not*base64=="), Expect::Answered, {}, "not Base64"},
        {"picture with broken padding", Pending::Picture, reply(&M::callImgArr, "1_KoL_QQ=A"), Expect::Answered, {}, "not Base64"},
        {"bytes that are no picture", Pending::Picture, reply(&M::callImgArr, "1_KoL_" + notPicture), Expect::Answered, {}, "no PNG or JPEG"},
        {"a GIF picture", Pending::Picture, reply(&M::callImgArr, "1_KoL_" + gif), Expect::Answered, {}, "no PNG or JPEG"},
        {"bytes that pass for a TGA", Pending::Picture, reply(&M::callImgArr, "1_KoL_" + tga), Expect::Answered, {}, "no PNG or JPEG"},
        {"picture of 8000 x 8000 pixels", Pending::Picture, reply(&M::callImgArr, "1_KoL_" + hugePicture), Expect::Answered, {}, "8000 x 8000 pixels"},
        {"shortcut answer empty", Pending::Bool, reply(&M::callBool, ""), Expect::Answered, false, ""},
        {"shortcut answer in capitals", Pending::Bool, reply(&M::callBool, "TRUE"), Expect::Answered, false, ""},
        {"shortcut answer with a blank", Pending::Bool, reply(&M::callBool, "true "), Expect::Answered, false, ""},
        {"shortcut answer of a megabyte", Pending::Bool, reply(&M::callBool, megabyte), Expect::Answered, false, ""},
        {"video success with empty text", Pending::Video, reply(&M::callMsg, ""), Expect::Pending, {}, "stays pending"},
        {"video success with a line break only", Pending::Video, reply(&M::callMsg, "\n"), Expect::Answered, true, "接收成功"},
        {"video failure with empty text", Pending::Video, reply(&M::callFail, ""), Expect::Answered, false, "err："},
        {"ad units that are not JSON", Pending::Rpk, reply(&M::callRpkAdInfo, "{"), Expect::Pending, {}, "未获取到参数"},
        {"ad units null", Pending::Rpk, reply(&M::callRpkAdInfo, "null"), Expect::Pending, {}, "未获取到参数"},
        {"ad units of the wrong type", Pending::Rpk, reply(&M::callRpkAdInfo, R"({"AdMask":"yes"})"), Expect::Pending, {}, "未获取到参数"},
        {"native ad that is not an object", Pending::None, reply(&M::callNaviteData, "[]"), Expect::Nothing, {}, "原生加载失败"},
        {"icon ad with a bad list", Pending::None, reply(&M::callIconNaviteData, R"({"adList":[5]})"), Expect::Nothing, {}, "原生ICON加载失败"},
        {"asset paths that are no list", Pending::None, reply(&M::callAbPathText, "a,b"), Expect::Nothing, {}, "not a JSON list"},
        {"canvas size that is no size", Pending::None, reply(&M::AdjustCanvasScalers, "wide_tall"), Expect::Nothing, {}, "not WIDTH_HEIGHT"},
        {"canvas size of zero", Pending::None, reply(&M::AdjustCanvasScalers, "0_0"), Expect::Nothing, {}, "must be positive"},
        {"audio code above 8", Pending::None, [] { ClientIdeSystem::Control(9, "x"); }, Expect::Nothing, {}, "audio code 9"},
        {"audio code below 0", Pending::None, [] { ClientIdeSystem::Control(-1); }, Expect::Nothing, {}, "audio code -1"},
        {"video reply with nothing pending", Pending::None, reply(&M::callMsg, "ok"), Expect::Nothing, {}, "no video is waiting"},
        {"failure with nothing pending", Pending::None, reply(&M::callFail, "x"), Expect::Nothing, {}, "no video is waiting"},
        {"shortcut answer with nothing pending", Pending::None, reply(&M::callBool, "true"), Expect::Nothing, {}, "no question is waiting"},
        {"picture with nothing pending", Pending::None, reply(&M::callImgArr, "1_KoL_"), Expect::Nothing, {}, "no picture was asked for"},
        {"privacy text with nothing pending", Pending::None, reply(&M::callYSVal, "text"), Expect::Nothing, {}, "no privacy text"},
        {"ad units with nothing pending", Pending::None, reply(&M::callRpkAdInfo, "{}"), Expect::Nothing, {}, "no ad units"},
        {"asset paths with nothing pending", Pending::None, reply(&M::callAbPathText, "[]"), Expect::Nothing, {}, "no asset paths"},
        {"configuration with nothing pending still stores", Pending::None, reply(&M::callChannel, goodConfig), Expect::Nothing, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each row. The callbacks opened below hold it by reference, so none of them may
        // stay with the receiver once the row is over.
        Outcome out;
        switch (c.pending) {
            case Pending::Channel: ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { ++out.calls; }); break;
            case Pending::Picture:
                ClientIdeSystem::Control(ClientIde::Img, 1, [&](std::shared_ptr<lumo::Sprite> s) { ++out.calls; out.sprite = s; });
                break;
            case Pending::Bool: ClientIdeSystem::Control(ClientIde::hasShortcut, [&](bool b) { ++out.calls; out.flag = b; }); break;
            case Pending::Video: ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool b) { ++out.calls; out.flag = b; }); break;
            case Pending::Rpk: ClientIdeSystem::Control("getAdInfo", [&](const RpkADInfo&) { ++out.calls; }); break;
            case Pending::None: break;
        }
        // Cleared after the request has been opened, so that its own message does not count; the
        // later check is that handling the reply sends nothing.
        transport->ClearSent();
        LogCapture log;
        c.send();
        // A decoded picture may be delivered in a frame after its reply, so one is run before the
        // results are read.
        Frames(1);

        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << "log lacks '" << c.logged << "'";
        }
        EXPECT_EQ(r->Snapshot(), stored) << "stored configuration changed";
        // Applied to all rows, but the megabyte ones are the real trial: a line that quoted their
        // text in full would be over a million characters long.
        for (const auto& line : log.Lines()) EXPECT_LT(line.size(), 1000u) << "outside text is cut short in the log";
        if (c.expect == Expect::Answered) {
            EXPECT_EQ(out.calls, 1);
            if (c.pending == Pending::Picture) {
                // Null is also the starting value of sprite; it is the single call checked above
                // that shows the callback really brought no picture.
                EXPECT_EQ(out.sprite, nullptr) << "delivered as no picture";
            }
            if (c.flag) {
                EXPECT_EQ(out.flag, c.flag);
            }
        } else {
            EXPECT_EQ(out.calls, 0);
        }
        // The five places a row's request could wait in are looked at together, so an answered
        // row, or one with nothing pending, must leave all of them empty.
        bool stillPending = !r->ActionCh.empty() || !r->ActionIMG.empty() || !r->ActionBool.empty() ||
                            static_cast<bool>(r->Action) || !r->ActionRpkAd.empty();
        EXPECT_EQ(stillPending, c.expect == Expect::Pending);
        EXPECT_TRUE(Sent().empty()) << "nothing sent";

        // Clear what this row left waiting, so the next row starts empty.
        r->ActionCh.clear();
        r->ActionIMG.clear();
        r->ActionBool.clear();
        r->ActionRpkAd.clear();
        // The video callback is a single slot and not a queue, so it is emptied by assignment.
        r->Action = nullptr;
    }
}

}  // namespace
}  // namespace bridge_test
