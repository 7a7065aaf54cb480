/*
 * Drives the advertising card, the icon view, the polling button and the simulated channel through
 * their public calls, one frame at a time. The tests build an advertisement, pass it to
 * showNativeAD, then check which objects are active, which addresses were asked for and which
 * messages were sent. A finished download reaches its sprite when a later frame runs, so the order
 * is show, answer, Frames, expect. Asked addresses and sent messages pile up across calls, which
 * is why tests clear them before counting.
 */
#include <gtest/gtest.h>

#include "engine/net/net.h"
#include "engine/ui/ui.h"
#include "game/bridge/ad_canvas_icon_info.h"
#include "game/bridge/ad_canvas_info.h"
#include "game/bridge/ad_show.h"
#include "game/bridge/channel_simulator.h"
#include "game/bridge/k_automatic_polling_ad.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::GameObject;
using lumo::LogCapture;

// A host that records the addresses asked for and answers each at once with the same
// picture (a 404 while it has none), or holds them until the test answers.
struct FakeService : lumo::DownloadService {
    std::vector<std::string> asked;
    std::vector<uint8_t> body;
    bool hold = false;
    // Sharing ownership keeps a job alive here even after the card has moved on to another
    // advertisement, so a test can still answer it late.
    std::vector<std::shared_ptr<lumo::PictureJob>> held;

    // The address is recorded before the hold check, so held jobs count as asked too. Without hold
    // the job is already finished when this call returns.
    void StartDownload(std::shared_ptr<lumo::PictureJob> job) override {
        asked.push_back(job->Source());
        if (hold) held.push_back(job);
        else Answer(*job);
    }
    // Bytes that are already at hand are decoded straight away: they add nothing to asked, and
    // hold does not delay them.
    void StartDecode(std::shared_ptr<lumo::PictureJob> job, std::vector<uint8_t> bytes) override {
        Decode(*job, bytes);
    }
    void Answer(lumo::PictureJob& job) {
        if (body.empty()) job.Finish("HTTP 404");
        else Decode(job, body);
    }
    // Finish is called whether or not the bytes could be decoded, with the error text passed
    // along, so bad bytes end the job instead of leaving it pending.
    void Decode(lumo::PictureJob& job, const std::vector<uint8_t>& bytes) {
        lumo::Picture picture;
        std::string error;
        lumo::DecodePictureBytes(bytes.data(), bytes.size(), Limits(), picture, error);
        job.Finish(error, std::move(picture));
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
    // Object names and parents matter here: the layout test looks the groups up by path, such as
    // NativeAd/AdImageGroup, and dereferences the result.
    v->NativeAd = card;
    v->AdImageGroup = Child(card, "AdImageGroup");
    v->AdImage = ImageOn(v->AdImageGroup.Get(), "AdImage");
    v->AdTextGroup = Child(card, "AdTextGroup");
    v->AdSmallGroup = Child(card, "AdSmallGroup");
    v->AdSmallImage = ImageOn(v->AdSmallGroup.Get(), "AdSmallImage");
    // The group object carries an Image of its own besides its three children, so a three-picture
    // advertisement can fill four images.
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
    // The card starts hidden, so a test that finds it active knows that a show call did it.
    card->SetActive(false);
    return v;
}

// Builds an advertisement with code 200 and a single entry. The close area numbers, 60 x 40 at
// (12, 8), are the ones the close area test reads back; tests that need the click or test flags
// set them on the result.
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
    // Each test gets a new service with nothing asked or held, and it is made current before the
    // test body creates a card.
    void SetUp() override {
        BridgeTest::SetUp();
        fetcher = std::make_shared<FakeService>();
        fetcher->body = PngBytesAsVector();
        lumo::Net::SetCurrent(fetcher);
    }
    // The sides differ, 6 x 3, so a width and height swapped on the way to the sprite would fail
    // the size checks.
    static std::vector<uint8_t> PngBytesAsVector() {
        std::string png = PngBytes(6, 3);
        return {png.begin(), png.end()};
    }
    // Name and parameter must both match; each comparison adds 1 or 0 to the count.
    int SentCount(const std::string& name, const std::string& param) const {
        int n = 0;
        for (const SentMessage& m : Sent()) n += m.name == name && m.parameter == param;
        return n;
    }
    std::shared_ptr<FakeService> fetcher;
};

TEST_F(NativeAdViewTest, TheCreativeTypePicksTheLayoutAndWhetherTheCardShows) {
    struct Case {
        int creativeType;
        std::vector<std::string> pictures;
        bool shown;
        const char* group;  // the one group that shows, or ""
        size_t downloads;
    };
    // The 105 row carries an address yet expects no download, since none of the picture groups
    // shows for it.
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
    // One card serves every row, so each row also checks that the group shown by the row before it
    // has been switched off.
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creativeType);
        transport->ClearSent();
        fetcher->asked.clear();
        card->showNativeAD(Ad(c.creativeType, c.pictures));
        EXPECT_EQ(card->NativeAd->ActiveSelf(), c.shown);
        EXPECT_EQ(SentCount("reportAdShow", "ad-1"), c.shown ? 1 : 0);
        // ActiveSelf reads a group's own flag, so the check holds while the card above it is
        // hidden. A row whose group is "" matches none of the names and so expects all four to be
        // off.
        for (const char* g : {"AdImageGroup", "AdSmallGroup", "AdThreeGroup", "AdVideoGroup"})
            EXPECT_EQ(GameObject::FindPath(std::string("NativeAd/") + g)->ActiveSelf(), std::string(g) == c.group) << g;
        // No frame runs between the show call and this count, so the requests have to go out
        // within showNativeAD itself.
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
    // The fake has already answered, but no frame has run since, so the image must still be
    // disabled.
    EXPECT_FALSE(card->AdThreeImages[0]->Enabled());
    Frames(2);
    for (auto& image : card->AdThreeImages) {
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->sprite->Pivot(), (lumo::Vec2{0, 0}));
        EXPECT_EQ(image->sprite->Size(), (lumo::Vec2{6, 3}));
    }
    // With four addresses for three child images the last request is for the third; the fourth is
    // not downloaded.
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
    // The configured vertical position counts downwards while the anchored one counts upwards, so
    // closePosY 8 becomes -8.
    EXPECT_EQ(area->AnchoredPosition(), (lumo::Vec2{12, -8}));
    EXPECT_NEAR(card->AdCloseBtn->GetComponent<lumo::Image>()->color.a, 120.0f / 255.0f, 1e-4);
    EXPECT_TRUE(card->AdCloseIconBtn);
    // Showing the same card again without the test flag proves that the tint is set anew each time
    // and does not linger from the first show.
    d.config.isTest = false;
    card->showNativeAD(d);
    EXPECT_EQ(card->AdCloseBtn->GetComponent<lumo::Image>()->color.a, 0.0f);
}

TEST_F(NativeAdViewTest, ClicksReportOnlyWhatTheFlagsAllowAndACloseAlwaysReports) {
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    // With no advertisement yet, the click and the download must send nothing, while the close
    // still reports, with an empty id.
    card->onNativeClose();  // before any advertisement
    card->clickNativeBtn();
    card->onNativeDownload();
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"reportAdclose", ""}}));

    card->showNativeAD(Ad(105, {}, "ad-9"));
    transport->ClearSent();
    // The captured log proves that the two handlers ran, so the empty message list below comes
    // from the flags and not from calls that did nothing.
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
    // The whole list is compared, so order matters as well as content. Both click areas report
    // under the same message name.
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"reportAdClick", "ad-9"}, {"reportAdClick", "ad-9"},
                                                {"startDownload", "ad-9"}, {"reportAdclose", "ad-9"}}));
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->adId, "ad-9");  // kept after the close
    EXPECT_EQ(card->AdTitle->text, "");
}

TEST_F(NativeAdViewTest, ABadCodeOrANewAdReplacesTheShownOneAndItsLateDownloads) {
    fetcher->hold = true;
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    card->showNativeAD(Ad(2, {"http://a/1.png"}));
    KoLNaviteAdData bad = Ad(2, {"http://a/1.png"}, "ad-2");
    bad.code = 500;
    // Drops the first advertisement's show report, so the empty list at the end speaks for the
    // rejected one.
    transport->ClearSent();
    card->showNativeAD(bad);
    Frames(1);
    // The second advertisement has an address too, yet one job in total means that its code 500
    // stopped it before any request.
    ASSERT_EQ(fetcher->held.size(), 1u);
    EXPECT_TRUE(fetcher->held[0]->CancelRequested());  // the service may stop it
    fetcher->Answer(*fetcher->held[0]);                // and if it lands all the same
    Frames(2);
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->AdImage->sprite, nullptr);
    EXPECT_TRUE(Sent().empty());
}

// The card shows at once and frames go on while its picture is on the way; the picture
// lands in the frame after its job ends, and a refused one leaves the card up and says
// which address and why.
TEST_F(NativeAdViewTest, TheCardNeverWaitsForItsPictureAndARefusedOneIsLoggedWithItsAddress) {
    fetcher->hold = true;
    ADCanvasInfo* card = MakeCard();
    Frames(1);
    LogCapture log;
    card->showNativeAD(Ad(2, {"http://a/slow.png"}));
    EXPECT_TRUE(card->NativeAd->ActiveSelf());
    // Frames run while the job is still held, so a card that blocked on its picture would hang
    // here.
    Frames(5);
    EXPECT_EQ(card->AdImage->sprite, nullptr);
    EXPECT_FALSE(log.Contains("请求完毕"));
    fetcher->Answer(*fetcher->held.at(0));
    Frames(1);
    ASSERT_NE(card->AdImage->sprite, nullptr);
    EXPECT_EQ(card->AdImage->sprite->Size(), (lumo::Vec2{6, 3}));
    EXPECT_TRUE(log.Contains("图片加载完成http://a/slow.png"));

    // The first picture has landed by now, so the null sprite expected below also shows that a new
    // advertisement clears the old picture.
    card->showNativeAD(Ad(2, {"http://a/huge.png"}));
    // 8000 x 8000 is 64,000,000 pixels, well over 16,777,216. Finishing with a text and no picture
    // is how the fake reports a failure.
    fetcher->held.at(1)->Finish("the picture is 8000 x 8000 pixels, more than the 16777216 allowed");
    Frames(1);
    EXPECT_TRUE(card->NativeAd->ActiveSelf());
    EXPECT_EQ(card->AdImage->sprite, nullptr);
    EXPECT_TRUE(log.Contains("http://a/huge.png: the picture is 8000 x 8000 pixels, more than the 16777216 allowed-----------------"));
}

TEST(IconPlacementTest, EdgesOffsetsAndTheClampToTheScreen) {
    struct Case {
        const char* h;
        const char* v;
        int hx, vy;
        lumo::Vec2 anchor, position;
    };
    // The size passed below, {50, 20}, acts as half the icon's extent. Right with offset 10 gives
    // -(10 + 50) = -60, and top with 5 gives -(5 + 20) = -25. Middle and centre take the offsets
    // as they are. Left with 5000 would be 5050 and is held at 1920 - 50 = 1870; bottom with -3000
    // ends at -(1080 - 20) = -1060.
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
    // Half of 100 x 40 is 50 x 20, so the offsets 10 and 5 set below lead to the same (-60, -25)
    // as the first row of the placement test.
    lumo::GetRect(icon->Icon_miniAD.Get())->SetSizeDelta({100, 40});
    icon->Icon_miniAdImage = ImageOn(icon->Icon_miniAD.Get(), "Icon_miniAdImage");
    icon->Icon_miniAdCloseBtn = ImageOn(icon->Icon_miniAD.Get(), "Icon_miniAdCloseBtn")->gameObject();
    group->SetActive(false);
    Frames(1);

    KoLNaviteAdData d = Ad(2, {"http://a/big.png"}, "icon-1");
    // Type 2 selects the mini picture, so Icon_NativeAd has to stay hidden.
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
    // The text "2" is the period in seconds: the button is still hidden 1.5 seconds after
    // ShowReward and back at 2.5.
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

// The simulator's own pictures are published with the download service, which decodes
// them as any downloaded picture: no server, no network.
TEST_F(NativeAdViewTest, TheSimulatedChannelDrawsItsCardWithAPictureItPublishesItself) {
    lumo::Net::SetCurrent(nullptr);  // the inline service: it downloads nothing
    // The prefab has to be registered before the frames below run, because the canvas is created
    // during them.
    lumo::Assets::RegisterPrefab("Prefabs/AdCanvas", [](lumo::Transform* parent) { return MakeCard(parent)->gameObject(); });
    auto sim = ChannelSimulator::Install("vivo", "ok");
    // The fixture's transport is replaced by the simulator, so the counts below read the messages
    // that the simulator received.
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
    // A count of one also covers the earlier AdHome call, which must not have reported a show.
    EXPECT_EQ(transport->CountSent("reportAdShow"), 1);
    Frames(1);
    ASSERT_NE(card->AdImage->sprite, nullptr);
    // 480 x 240 is not the fake's 6 x 3, so this picture comes from the simulator.
    EXPECT_EQ(card->AdImage->sprite->Size(), (lumo::Vec2{480, 240}));
    EXPECT_EQ(card->AdImage->sprite->name, "http://published.invalid/ad_banner.png");

    ClientIdeSystem::Control(ClientIde::HideNative);
    Frames(2);
    EXPECT_FALSE(card->NativeAd->ActiveSelf());
    AdShow::AdQuit();
    // No frame runs after AdQuit, so the quit has to reach the sink within the call itself.
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace bridge_test
