#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/net.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_canvas_icon_info.h"
#include "game/bridge/ad_canvas_info.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/channel_simulator.h"
#include "game/bridge/k_automatic_polling_ad.h"
#include "game/bridge/local_http_server.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::GameObject;
using lumo::LogCapture;

// Records the addresses asked for and answers each at once with the same result.
struct FakeFetcher : lumo::Fetcher {
    std::vector<std::string> asked;
    std::vector<uint8_t> body;
    std::shared_ptr<lumo::FetchJob> Get(const std::string& url) override {
        asked.push_back(url);
        auto job = std::make_shared<lumo::FetchJob>(url);
        job->Finish(!body.empty(), body.empty() ? "HTTP 404" : "", body.empty() ? 404 : 200, body);
        return job;
    }
};

GameObject* Child(GameObject* parent, const std::string& name) {
    return lumo::CreateUIObject(name, parent->transform());
}
lumo::Image* ImageOn(GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<lumo::Image>();
}

// A card view with every reference set, as the layout makes it.
ADCanvasInfo* MakeCard(lumo::Transform* parent = nullptr) {
    GameObject* root = lumo::CreateCanvas("AdCanvas", 0, parent);
    auto* v = root->AddComponent<ADCanvasInfo>();
    GameObject* card = Child(root, "NativeAd");
    v->NativeAd = card;
    v->AdImageGroup = Child(card, "AdImageGroup");
    v->AdImage = ImageOn(v->AdImageGroup.Get(), "AdImage");
    v->AdTextGroup = Child(card, "AdTextGroup");
    v->AdSmallGroup = Child(card, "AdSmallGroup");
    v->AdSmallImage = ImageOn(v->AdSmallGroup.Get(), "AdSmallImage");
    v->AdThreeGroup = ImageOn(card, "AdThreeGroup")->gameObject();
    for (int i = 0; i < 3; ++i) v->AdThreeImages.push_back(ImageOn(v->AdThreeGroup.Get(), "AdThreeImages" + std::to_string(i)));
    v->AdVideoGroup = Child(card, "AdVideoGroup");
    v->Advideo = ImageOn(v->AdVideoGroup.Get(), "Advideo");
    v->AdCloseBtn = ImageOn(card, "AdCloseBtn")->gameObject();
    v->AdCloseIcon = Child(card, "AdCloseIcon");
    v->AdBtn = Child(card, "AdBtn");
    v->AdBtnText = Child(v->AdBtn.Get(), "AdBtnText")->AddComponent<lumo::Text>();
    v->AdSourceText = Child(v->AdTextGroup.Get(), "AdSourceText")->AddComponent<lumo::Text>();
    v->AdTitle = Child(v->AdTextGroup.Get(), "AdTitle")->AddComponent<lumo::Text>();
    card->SetActive(false);
    return v;
}

KoLNaviteAdData Ad(int creativeType, std::vector<std::string> pictures, std::string id = "ad-1") {
    KoLNaviteAdData d;
    d.code = 200;
    KoLNaviteAdItem item;
    item.adId = std::move(id);
    item.title = "Title";
    item.source = "Source";
    item.clickBtnTxt = "Get";
    item.creativeType = creativeType;
    item.imgUrlList = std::move(pictures);
    d.adList.push_back(item);
    d.config.closeBtnWidth = 60;
    d.config.closeBtnHeight = 40;
    d.config.closePosX = 12;
    d.config.closePosY = 8;
    return d;
}

class NativeAdViewTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        fetcher = std::make_shared<FakeFetcher>();
        fetcher->body = PngBytesAsVector();
        lumo::Net::SetCurrent(fetcher);
    }
    void TearDown() override {
        lumo::Net::SetCurrent(nullptr);
        BridgeTest::TearDown();
    }
    static std::vector<uint8_t> PngBytesAsVector() {
        std::string png = PngBytes(6, 3);
        return {png.begin(), png.end()};
    }
    int SentCount(const std::string& name, const std::string& param) const {
        int n = 0;
        for (const SentMessage& m : Sent()) n += m.name == name && m.parameter == param;
        return n;
    }
    std::shared_ptr<FakeFetcher> fetcher;
};

TEST_F(NativeAdViewTest, TheCreativeTypePicksTheLayoutAndWhetherTheCardShows) {
    struct Case {
        int creativeType;
        std::vector<std::string> pictures;
        bool shown;
        const char* group;  // the one group that shows, or ""
        size_t downloads;
    };
    const Case cases[] = {
        {2, {""}, false, "", 0},                          // big picture without its address
        {2, {"http://a/1.png"}, true, "AdImageGroup", 1},
        {106, {}, false, "", 0},                          // video cover without its address
        {7, {""}, true, "AdSmallGroup", 0},               // small picture: shown without it
        {8, {}, false, "", 0},
        {8, {"http://a/1.png", "http://a/2.png"}, true, "AdThreeGroup", 3},  // group's own + two
        {105, {"http://a/1.png"}, true, "", 0},           // texts only
        {42, {}, true, "", 0},
    };
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creativeType);
        transport->ClearSent();
        fetcher->asked.clear();
        card->showNativeAD(Ad(c.creativeType, c.pictures));
        EXPECT_EQ(card->NativeAd->ActiveSelf(), c.shown);
        EXPECT_EQ(SentCount("reportAdShow", "ad-1"), c.shown ? 1 : 0);
        for (const char* g : {"AdImageGroup", "AdSmallGroup", "AdThreeGroup", "AdVideoGroup"})
            EXPECT_EQ(GameObject::FindPath(std::string("NativeAd/") + g)->ActiveSelf(), std::string(g) == c.group) << g;
        EXPECT_EQ(fetcher->asked.size(), c.downloads);
        EXPECT_EQ(card->AdTitle->text, "Title");
        EXPECT_EQ(card->AdBtnText->text, "Get");
    }
}

TEST_F(NativeAdViewTest, DownloadedPicturesLandWithTheirPivotAtTheLowerLeft) {
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    card->showNativeAD(Ad(8, {"http://a/1.png", "http://a/2.png", "http://a/3.png", "http://a/4.png"}));
    EXPECT_EQ(card->num, 4);  // the group's own picture and three of the four addresses
    EXPECT_FALSE(card->AdThreeImages[0]->Enabled());
    Frames(2);
    for (auto& image : card->AdThreeImages) {
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->sprite->Pivot(), (lumo::Vec2{0, 0}));
        EXPECT_EQ(image->sprite->Size(), (lumo::Vec2{6, 3}));
    }
    EXPECT_EQ(fetcher->asked.back(), "http://a/3.png");
}

TEST_F(NativeAdViewTest, TheCloseAreaIsSizedPlacedAndTintedFromTheConfiguration) {
    ADCanvasInfo* card = MakeCard();
    KoLNaviteAdData d = Ad(105, {});
    d.config.isTest = true;
    d.config.closeBgBtn = true;
    card->showNativeAD(d);
    lumo::RectTransform* area = lumo::GetRect(card->AdCloseBtn.Get());
    EXPECT_EQ(area->SizeDelta(), (lumo::Vec2{60, 40}));
    EXPECT_EQ(area->AnchoredPosition(), (lumo::Vec2{12, -8}));
    EXPECT_NEAR(card->AdCloseBtn->GetComponent<lumo::Image>()->color.a, 120.0f / 255.0f, 1e-4);
    EXPECT_TRUE(card->AdCloseIconBtn);
    d.config.isTest = false;
    card->showNativeAD(d);
    EXPECT_EQ(card->AdCloseBtn->GetComponent<lumo::Image>()->color.a, 0.0f);
}

TEST_F(NativeAdViewTest, ClicksReportOnlyWhatTheFlagsAllowAndACloseAlwaysReports) {
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    card->onNativeClose();  // before any advertisement
    card->clickNativeBtn();
    card->onNativeDownload();
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"reportAdclose", ""}}));

    card->showNativeAD(Ad(105, {}, "ad-9"));
    transport->ClearSent();
    LogCapture log;
    card->clickNativeCloseBg();  // closeBgBtn false
    card->clickNativeTextGroup();
    EXPECT_TRUE(log.Contains("点击关闭"));
    EXPECT_TRUE(log.Contains("点击文字"));
    EXPECT_TRUE(Sent().empty());

    KoLNaviteAdData d = Ad(105, {}, "ad-9");
    d.config.closeBgBtn = d.config.isTextBtn = true;
    card->showNativeAD(d);
    transport->ClearSent();
    card->clickNativeCloseBg();
    card->clickNativeTextGroup();
    card->onNativeDownload();
    card->onNativeClose();
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"reportAdClick", "ad-9"}, {"reportAdClick", "ad-9"},
                                                {"startDownload", "ad-9"}, {"reportAdclose", "ad-9"}}));
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->adId, "ad-9");  // kept after the close
    EXPECT_EQ(card->AdTitle->text, "");
}

TEST_F(NativeAdViewTest, ABadCodeOrANewAdReplacesTheShownOneAndItsLateDownloads) {
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    card->showNativeAD(Ad(2, {"http://a/1.png"}));
    KoLNaviteAdData bad = Ad(2, {"http://a/1.png"}, "ad-2");
    bad.code = 500;
    transport->ClearSent();
    card->showNativeAD(bad);  // in the same frame: the first download never lands
    Frames(2);
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->AdImage->sprite, nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST(IconPlacementTest, EdgesOffsetsAndTheClampToTheScreen) {
    struct Case {
        const char* h;
        const char* v;
        int hx, vy;
        lumo::Vec2 anchor, position;
    };
    const Case cases[] = {
        {"right", "top", 10, 5, {1, 1}, {-60, -25}},
        {"left", "bottom", 10, 5, {0, 0}, {60, 25}},
        {"middle", "centre", 10, 5, {0.5f, 0.5f}, {10, 5}},
        {"left", "top", 5000, 0, {0, 1}, {1870, -20}},      // clamped to width - half width
        {"right", "bottom", 0, -3000, {1, 0}, {-50, -1060}},  // and to height - half height
    };
    for (const Case& c : cases) {
        KoLIconAd icon;
        icon.horizontal = c.h;
        icon.vertical = c.v;
        icon.horizontal_num = c.hx;
        icon.vertical_num = c.vy;
        IconPlacement p = PlaceIcon({50, 20}, icon, {1920, 1080});
        EXPECT_EQ(p.anchor, c.anchor) << c.h << " " << c.v;
        EXPECT_EQ(p.position, c.position) << c.h << " " << c.v;
    }
}

TEST_F(NativeAdViewTest, TheIconViewPlacesItsMiniPictureAndReportsWithItsOwnNames) {
    GameObject* root = lumo::CreateCanvas("AdCanvas");
    auto* icon = root->AddComponent<ADCanvasIconInfo>();
    GameObject* group = Child(root, "Icon_NativeGroup");
    icon->Icon_NativeGroup = group;
    icon->Icon_NativeAd = Child(group, "Icon_NativeAd");
    icon->Icon_miniAD = Child(group, "Icon_miniAD");
    lumo::GetRect(icon->Icon_miniAD.Get())->SetSizeDelta({100, 40});
    icon->Icon_miniAdImage = ImageOn(icon->Icon_miniAD.Get(), "Icon_miniAdImage");
    icon->Icon_miniAdCloseBtn = ImageOn(icon->Icon_miniAD.Get(), "Icon_miniAdCloseBtn")->gameObject();
    group->SetActive(false);
    Frames(1);

    KoLNaviteAdData d = Ad(2, {"http://a/big.png"}, "icon-1");
    d.icon.type = 2;
    d.icon.horizontal = "right";
    d.icon.vertical = "top";
    d.icon.horizontal_num = 10;
    d.icon.vertical_num = 5;
    icon->showNativeAD(d);
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_TRUE(icon->Icon_miniAD->ActiveSelf());
    EXPECT_FALSE(icon->Icon_NativeAd->ActiveSelf());
    EXPECT_EQ(lumo::GetRect(icon->Icon_miniAD.Get())->AnchoredPosition(), (lumo::Vec2{-60, -25}));
    EXPECT_EQ(fetcher->asked, std::vector<std::string>{"http://a/big.png"});  // no icon address: the first picture
    EXPECT_EQ(SentCount("icon_reportAdShow", "icon-1"), 1);
    Frames(2);
    EXPECT_NE(icon->Icon_miniAdImage->sprite, nullptr);

    icon->onNativeClose();
    EXPECT_FALSE(group->ActiveSelf());
    EXPECT_EQ(SentCount("icon_reportAdclose", "icon-1"), 1);
}

TEST_F(NativeAdViewTest, ThePollingButtonComesBackAfterItsPeriod) {
    MakeReceiver();
    GameObject* obj = GameObject::Create("KAutomaticPollingAd");
    auto* poll = obj->AddComponent<KAutomaticPollingAd>();
    poll->button = GameObject::Create("button", obj->transform());
    Frames(1);
    EXPECT_FALSE(poll->button->ActiveSelf());
    poll->OnChengeShow(true, "2");
    EXPECT_TRUE(poll->button->ActiveSelf());
    poll->ShowReward();
    EXPECT_FALSE(poll->button->ActiveSelf());
    EXPECT_EQ(transport->CountSent("ADShowVideo"), 1);
    ScriptedTransport::Reply("callFail", "closed");  // whatever the answer, the cycle runs
    RunFor(1.5);
    EXPECT_FALSE(poll->button->ActiveSelf());
    RunFor(1.0);
    EXPECT_TRUE(poll->button->ActiveSelf());
}

// ---- downloads against a server of the test's own, on 127.0.0.1 ----

class PictureDownloadTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        png = PngBytes(5, 4);
        server = std::make_unique<LocalHttpServer>([this](const std::string& path) { return Route(path); });
        ASSERT_TRUE(server->Running());
        lumo::FetchLimits limits;
        limits.maxBytes = 16 * 1024;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1000;  // well under the slow reply, well over a local transfer
        limits.maxRedirects = 2;
        lumo::Net::SetCurrent(lumo::CreateHttpFetcher(limits));
    }
    void TearDown() override {
        lumo::Net::SetCurrent(nullptr);  // cancels and joins what still runs
        server.reset();
        BridgeTest::TearDown();
    }

    HttpReply Route(const std::string& path) {
        HttpReply r;
        r.contentType = "image/png";
        if (path == "/good.png") r.body = png;
        else if (path == "/hop.png") { r.status = 302; r.location = server->Address("/good.png"); }
        else if (path == "/slow.png") { r.body = png; r.delayMs = 3000; }
        else if (path == "/big.png") { r.body = png + std::string(64 * 1024, 'x'); r.sendLength = false; }
        else if (path == "/to-file.png") { r.status = 302; r.location = "file:///etc/hostname"; }
        else if (path == "/page.png") { r.contentType = "text/html"; r.body = "<html>not a picture</html>"; }
        else { r.status = 404; r.contentType = "text/plain"; r.body = "missing"; }
        return r;
    }

    // Frames until the picture lands or the download has said why not; bounded in real time.
    void RunUntilSettled(ADCanvasInfo* card, LogCapture& log) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until && !card->AdImage->sprite && !log.Contains("-----------------")) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string png;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(PictureDownloadTest, OnlyAGoodPictureOverHttpLandsEveryOtherAnswerIsRefusedWithItsReason) {
    struct Case {
        std::string address;
        const char* reason;  // "" when the picture lands
    };
    const Case cases[] = {
        {server->Address("/good.png"), ""},
        {server->Address("/hop.png"), ""},  // a redirect that stays on http
        {server->Address("/missing.png"), "HTTP 404"},
        {server->Address("/slow.png"), "imed out"},
        {server->Address("/big.png"), "larger than 16384 bytes"},
        {server->Address("/to-file.png"), "Protocol \"file\" not supported"},
        {server->Address("/page.png"), "no PNG or JPEG picture"},
        {"file:///etc/hostname", "not an http or https address"},
        {"ftp://127.0.0.1/a.png", "not an http or https address"},
        {"/etc/hostname", "not an http or https address"},
    };
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        LogCapture log;
        auto start = std::chrono::steady_clock::now();
        card->showNativeAD(Ad(2, {c.address}));
        RunUntilSettled(card, log);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
        EXPECT_TRUE(card->NativeAd->ActiveSelf());  // the card stays up either way
        if (*c.reason == 0) {
            ASSERT_NE(card->AdImage->sprite, nullptr);
            EXPECT_EQ(card->AdImage->sprite->Size(), (lumo::Vec2{5, 4}));
            EXPECT_TRUE(log.Contains("图片加载完成"));
        } else {
            EXPECT_EQ(card->AdImage->sprite, nullptr);
            EXPECT_TRUE(log.Contains(c.reason)) << (log.Lines().empty() ? "" : log.Lines().back());
            EXPECT_TRUE(log.Contains("-----------------"));
        }
    }
}

TEST_F(PictureDownloadTest, TheSimulatedChannelDrawsItsCardWithAPictureItServesItself) {
    lumo::Net::SetCurrent(nullptr);  // the game's own limits
    lumo::Assets::RegisterPrefab("Prefabs/AdCanvas", [](lumo::Transform* parent) { return MakeCard(parent)->gameObject(); });
    auto sim = ChannelSimulator::Install("vivo", "ok");
    transport = sim;
    int quits = 0;
    sim->SetQuitSink([&] { ++quits; });
    ClientIdeMessage* receiver = MakeReceiver();
    Frames(2);  // the configuration, then the advertising canvas it asks for
    auto* card = receiver->gameObject()->GetComponentInChildren<ADCanvasInfo>(true);
    ASSERT_NE(card, nullptr);

    AdShow::AdHome();  // not one of the channel's placement codes
    Frames(2);
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    AdShow::AdCom();
    Frames(2);
    ASSERT_TRUE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->adId, "vivo-native-5120");
    EXPECT_EQ(transport->CountSent("reportAdShow"), 1);
    LogCapture log;
    RunUntilSettled(card, log);
    ASSERT_NE(card->AdImage->sprite, nullptr);
    EXPECT_EQ(card->AdImage->sprite->Size(), (lumo::Vec2{480, 240}));

    ClientIdeSystem::Control(ClientIde::HideNative);
    Frames(2);
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    AdShow::AdQuit();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace bridge_test
