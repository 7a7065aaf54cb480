/*
 * Runs the consent flow and its neighbours against a scripted channel layer that answers when a
 * test calls Reply. Agreement is kept in Prefs, which outlives a scene, so the fixture clears it
 * and registers a next scene whose name shows that the flow has moved on. The boot screen goes
 * from consent to health advice to that next scene, with the channel's reply filling in the age
 * badge and registration lines. The remaining tests cover the consent-only screen, the policy text
 * view, event copies made from prefabs, and base64 pictures. Tests that expect a reply to arrive
 * make the receiver first.
 */
#include "game/bridge/privacy_policy.h"

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::GameObject;
using lumo::LogCapture;

class PrivacyTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        // An agreement left from an earlier test would make the boot screen skip its question, so
        // every test begins as a first start.
        lumo::Prefs::Clear();
        // The builder is empty because the tests look only at the active scene's name.
        lumo::SceneManager::Register("PrivacyTestNext", KPP::kNextSceneIndex, [] {});
    }

    // The boot screen with bare views: consent, advice, badge and the two lines.
    KPP* MakeBootScreen() {
        // All views hang below the root, so destroying the KPP object takes them along. The
        // component is added before its views are assigned, so callers let frames pass only after
        // this method has returned.
        GameObject* root = GameObject::Create("KPPCanvas");
        auto* kpp = root->AddComponent<KPP>();
        kpp->ppView = GameObject::Create("ppView", root->transform());
        GameObject* hd = GameObject::Create("hdView", root->transform());
        kpp->hdView = hd;
        GameObject* age = GameObject::Create("AGE", hd->transform());
        age->AddComponent<lumo::Image>();
        kpp->AGE = age;
        GameObject* author = GameObject::Create("SCI_author", hd->transform());
        author->AddComponent<lumo::Text>();
        kpp->SCI_author = author;
        GameObject* number = GameObject::Create("SCI_number", hd->transform());
        number->AddComponent<lumo::Text>();
        kpp->SCI_number = number;
        // The sprites are 2, 3, 4 and 5 pixels wide, so a width tells which entry was picked.
        // Rating 2 takes index 1, which is 3 wide.
        for (int i = 0; i < 4; ++i)
            kpp->AGEImgArr.push_back(lumo::Sprite::Create(lumo::Texture::Solid(2 + i, 2, lumo::Color::White())));
        return kpp;
    }

    std::string Scene() const { return lumo::SceneManager::ActiveSceneName(); }
    // Name and parameter must both match, so a message sent with a different parameter does not
    // count.
    int CountSent(const std::string& name, const std::string& param) const {
        int n = 0;
        for (const SentMessage& m : Sent()) n += m.name == name && m.parameter == param;
        return n;
    }
};

TEST_F(PrivacyTest, FirstStartAsksOnceThenTheAdviceLeadsOnAfterOneAndAHalfSeconds) {
    MakeReceiver();
    KPP* kpp = MakeBootScreen();
    Frames(2);
    EXPECT_TRUE(kpp->ppView->ActiveSelf());
    // Nothing may be reported to the channel before the player has agreed.
    EXPECT_EQ(transport->CountSent("onEnterGame"), 0);

    kpp->onEnter();
    EXPECT_EQ(lumo::Prefs::GetString("Agree to the privacy policy"), "Agreed");
    EXPECT_EQ(CountSent("onEnterGame", ""), 1);
    EXPECT_EQ(transport->CountSent("onChannelInfo"), 1);
    EXPECT_FALSE(kpp->ppView->ActiveSelf());
    EXPECT_TRUE(kpp->hdView->ActiveSelf());
    EXPECT_FALSE(kpp->AGE->ActiveSelf());

    // The two runs bracket the delay: at 1.4 s the advice still stands, and at 1.6 s the 1.5 s are
    // over.
    RunFor(1.4);
    EXPECT_NE(Scene(), "PrivacyTestNext");
    RunFor(0.2);
    EXPECT_EQ(Scene(), "PrivacyTestNext");
    EXPECT_EQ(CountSent("ADShowNative", "102"), 1);
}

// Plays two starts in one test: the first with a stored agreement, the second with an empty store
// that the player leaves through exit.
TEST_F(PrivacyTest, SecondStartSkipsTheConsentAndExitStoresNothing) {
    {
        lumo::Prefs::SetString("Agree to the privacy policy", "Agreed");
        MakeReceiver();
        KPP* kpp = MakeBootScreen();
        Frames(1);
        EXPECT_FALSE(kpp->ppView->ActiveSelf());
        EXPECT_TRUE(kpp->hdView->ActiveSelf());
        EXPECT_EQ(transport->CountSent("onEnterGame"), 1);
        GameObject::Destroy(kpp->gameObject());  // its advice timer goes with it
    }
    // Without this the second screen would find the agreement again and never ask.
    lumo::Prefs::Clear();
    KPP* kpp = MakeBootScreen();
    Frames(1);
    kpp->onExit();
    EXPECT_EQ(transport->CountSent("ADShowQuit"), 1);
    EXPECT_FALSE(lumo::Prefs::HasKey("Agree to the privacy policy"));
    EXPECT_TRUE(kpp->ppView->ActiveSelf());
    // Two seconds is longer than the 1.5 s advice delay, so a timer started by the exit, or left
    // by the destroyed screen, would have changed the scene by now.
    RunFor(2);
    EXPECT_NE(Scene(), "PrivacyTestNext");
}

// Ratings count from 1 and there are four sprites, so 0 and 5 both fall outside and hide the
// badge. A registration line is hidden both when its text is empty and when its key is missing.
TEST_F(PrivacyTest, TheChannelsAgeBadgeAndRegistrationLinesShowOnlyForUsableValues) {
    struct Case {
        // The JSON text that the channel gives as its answer.
        const char* config;
        bool badge;
        int badgeWidth;  // the sprite picked, by its width (2 + rating - 1)
        bool author, number;
    };
    const Case cases[] = {
        {R"({"AGE":2,"SCIauthor":"著作权人：卢莫","SCInumber":"登记号 1"})", true, 3, true, true},
        {R"({"AGE":4,"SCIauthor":"","SCInumber":"登记号 2"})", true, 5, false, true},
        {R"({"AGE":0,"SCIauthor":"A"})", false, 0, true, false},
        {R"({"AGE":5})", false, 0, false, false},
    };
    // One receiver serves all cases; only the screen is built anew.
    MakeReceiver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        KPP* kpp = MakeBootScreen();
        // The advice is opened directly, without going through the consent, and the reply comes
        // while it is showing.
        kpp->showHealthAdvice();
        ScriptedTransport::Reply("callChannel", c.config);
        Frames(1);
        EXPECT_EQ(kpp->AGE->ActiveSelf(), c.badge);
        if (c.badge) {
            EXPECT_EQ(kpp->AGE->GetComponent<lumo::Image>()->sprite->Size().x, c.badgeWidth);
        }
        EXPECT_EQ(kpp->SCI_author->ActiveSelf(), c.author);
        EXPECT_EQ(kpp->SCI_number->ActiveSelf(), c.number);
        // The old screen must be gone before the next case builds its own, or two of them would be
        // there for one reply.
        GameObject::Destroy(kpp->gameObject());
        Frames(1);
    }
}

TEST_F(PrivacyTest, ConsentSceneLoadsTheNextSceneStraightAway) {
    GameObject* obj = GameObject::Create("KPrivacyPolicyCanvas");
    auto* screen = obj->AddComponent<KPrivacyPolicy>();
    // Unlike the boot screen there is no advice to wait for, so one frame is enough. The agreement
    // is stored, but onEnterGame is not sent from here.
    screen->onEnter();
    Frames(1);
    EXPECT_EQ(Scene(), "PrivacyTestNext");
    EXPECT_TRUE(PrivacyConsent::IsAgreed());
    EXPECT_EQ(transport->CountSent("onEnterGame"), 0);
}

TEST_F(PrivacyTest, DetailsShowTheChannelsTextKeepItOnMinusOneAndScrollToTheTop) {
    MakeReceiver();
    GameObject* root = GameObject::Create("DPrivacyPolicy");
    auto* details = root->AddComponent<KPPDetails>();
    GameObject* view = lumo::CreateUIObject("View", root->transform());
    details->View = view;
    // Hidden at first, so that finding it active later proves that show opened it.
    view->SetActive(false);
    GameObject* port = lumo::CreateUIObject("scrollView", view->transform());
    lumo::GetRect(port)->SetSizeDelta({400, 100});
    auto* scroll = port->AddComponent<lumo::ScrollRect>();
    GameObject* content = lumo::CreateUIObject("contetText", port->transform());
    auto* text = content->AddComponent<lumo::Text>();
    // Content and viewport are both 100 high, so there is nothing to scroll until the text makes
    // the content grow.
    lumo::GetRect(content)->SetSizeDelta({400, 100});
    scroll->content = lumo::GetRect(content);
    details->contetText = text;
    details->scrollView = scroll;
    text->SetText("old text");

    details->show();
    EXPECT_EQ(transport->CountSent("YinSiZhengCeVal"), 1);
    // The reply -1 stands for no new text: the label keeps what it had, and the view opens all the
    // same.
    ScriptedTransport::Reply("callYSVal", "-1");
    Frames(1);
    EXPECT_EQ(text->text, "old text");
    EXPECT_TRUE(view->ActiveSelf());

    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "第" + std::to_string(i) + "条：我们仅处理必要的信息。\n";
    details->show();
    ScriptedTransport::Reply("callYSVal", longText);
    Frames(1);
    // Comparing inside EXPECT_TRUE keeps the long text out of a failure message.
    EXPECT_TRUE(text->text == longText);
    EXPECT_GT(lumo::GetRect(content)->SizeDelta().y, 100) << "the content grows to the text, so it can scroll";
    // A vertical position of 1 is the top and 0 the bottom, so the reader begins at the first
    // line.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);
    details->hide();
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(PrivacyTest, EveryAcceptedEventMakesACopyAndOtherTypesOnlyLog) {
    int built = 0;
    // The factory holds a reference to the local counter, so it may run only while this test is
    // running.
    lumo::Assets::RegisterPrefab("Prefabs/PrivacyTestEvent", [&built](lumo::Transform* parent) {
        ++built;
        GameObject* obj = GameObject::Create("Event", parent);
        obj->SetActive(false);  // the operation component activates its copy
        return obj;
    });
    GameObject* root = GameObject::Create("KOperate");
    auto* op = root->AddComponent<KOperateFunction>();
    op->LBR = "Prefabs/PrivacyTestEvent";

    LogCapture log;
    op->AcceptOperate("Lucky bag rain");
    op->AcceptOperate("Lucky bag rain");
    EXPECT_EQ(built, 2);
    // The copies become children of the operation component's own object, and a second event adds
    // another copy instead of reusing the first.
    EXPECT_EQ(root->transform()->ChildCount(), 2);
    EXPECT_TRUE(root->transform()->GetChild(1)->gameObject()->ActiveSelf());
    EXPECT_EQ(log.Count("福袋雨事件处理"), 2);

    // Type names are matched by exact case, so the lower-case form of a known event counts as
    // unknown. The empty and the 5000-character types check that odd input reaches the log and
    // nothing else.
    for (const std::string& type : {std::string("lucky bag rain"), std::string(), std::string(5000, 'x'),
                                    std::string("Random props")}) {
        op->AcceptOperate(type);  // no template set for the props: log only
    }
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(log.Contains("接收到类型lucky bag rain,请求显示"));
    EXPECT_TRUE(log.Contains("(5000 bytes)")) << "a huge type is cut in its log line";
    EXPECT_EQ(log.Count("随机道具事件处理"), 1);
}

TEST_F(PrivacyTest, Base64ToSpriteRefusesEmptyAndNonPictureInput) {
    LogCapture log;
    EXPECT_EQ(Base64Tool::Base64ToSprite("", 4, 4), nullptr);
    EXPECT_TRUE(log.Contains("转换失败!"));
    // The base64 is well formed here; it is the decoded bytes that are no picture.
    EXPECT_EQ(Base64Tool::Base64ToSprite(EncodeBase64("not a picture"), 4, 4), nullptr);
    // Asks for 1 x 1 but hands over a 6 x 3 picture, so the width of 6 can only come from the
    // picture.
    auto sprite = Base64Tool::Base64ToSprite(EncodeBase64(PngBytes(6, 3)), 1, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size().x, 6) << "the texture takes the picture's own size";
}

}  // namespace
}  // namespace bridge_test
