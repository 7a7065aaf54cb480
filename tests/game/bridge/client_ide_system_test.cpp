/*
 * Drives ClientIdeSystem::Control through its overloads and compares the messages that reach the
 * recording transport. A request that expects an answer leaves its callback on the receiver; the
 * tests then play the native side by calling callMsg, callFail, callBool, callChannel, callYSVal
 * or callImgArr themselves. An answer names no request, so what matters is where the callback
 * waits: a single slot that a newer request overwrites, or a list served from its oldest entry.
 * The later tests cover logging and observers, a missing receiver, requests made from inside a
 * callback, and a transport that refuses to send.
 */
#include "game/bridge/client_ide_system.h"

#include <gtest/gtest.h>

#include "game/bridge/channel_obj.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::LogCapture;

class ClientIdeSystemTest : public BridgeTest {
   protected:
    void SetUp() override {
        // The base runs first because the transport cleared below comes from it. Clearing after
        // the receiver exists lets the tests compare the full list of sent messages without
        // allowing for the start message.
        BridgeTest::SetUp();
        receiver = MakeReceiver();
        transport->ClearSent();  // drop the receiver's "onReady"
    }
    // Borrowed: the component belongs to its game object, so the pointer is dead once a test
    // destroys that object.
    ClientIdeMessage* receiver = nullptr;
};

TEST_F(ClientIdeSystemTest, VideoWithTestPrefixKeepsItsCallbackUntilOneNonEmptyAnswer) {
    std::vector<bool> answers;
    // The flag after the parameter puts "Test" in front of the message name, so ADShowVideo goes
    // out as TestADShowVideo. The callback is kept in the same Action slot either way.
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool ok) { answers.push_back(ok); });
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], (SentMessage{"TestADShowVideo", "Coins"}));
    EXPECT_TRUE(receiver->Action);

    receiver->callMsg("");
    EXPECT_TRUE(answers.empty()) << "an empty success text answers nothing";
    receiver->callMsg("done");
    // The repeated answer finds the slot empty. Were the callback still there, answers would hold
    // two entries.
    receiver->callMsg("done");
    EXPECT_EQ(answers, std::vector<bool>{true}) << "called once, slot emptied";
    EXPECT_FALSE(receiver->Action);

    ClientIdeSystem::Control(ClientIde::Video, "buy", [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(Sent().back(), (SentMessage{"ADShowVideo", "buy"})) << "the untested form keeps the name";
    // A failure answers the waiting callback with false. The vector still holds the true from the
    // first video, hence two entries below.
    receiver->callFail("no fill");
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_F(ClientIdeSystemTest, SingleSlotsKeepTheNewestListsAnswerTheOldestFirst) {
    std::vector<std::string> calls;
    // Video: the second request replaces the first, which is never called.
    ClientIdeSystem::Control(ClientIde::TestVideo, "first", [&](bool) { calls.push_back("video first"); });
    ClientIdeSystem::Control(ClientIde::TestVideo, "second", [&](bool) { calls.push_back("video second"); });
    // Privacy text: single slot too.
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string&) { calls.push_back("text first"); });
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string& t) { calls.push_back("text second " + t); });
    // Channel and shortcut requests queue.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { calls.push_back("channel 1"); });
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { calls.push_back("channel 2"); });
    // These two requests have different names but share one list of bool callbacks. The reply
    // carries only its text, so the first callBool goes to hasShortcut and the second to
    // installShortcut, purely by order.
    ClientIdeSystem::Control(ClientIde::hasShortcut,
                             [&](bool b) { calls.push_back(std::string("bool 1 ") + (b ? "t" : "f")); });
    ClientIdeSystem::Control(ClientIde::installShortcut,
                             [&](bool b) { calls.push_back(std::string("bool 2 ") + (b ? "t" : "f")); });
    // Pictures queue.
    ClientIdeSystem::Control(ClientIde::Img, 1, [&](std::shared_ptr<lumo::Sprite>) { calls.push_back("img 1"); });
    // The picture number may be given as an int or as text; both forms send it as text, here "1"
    // and "2".
    ClientIdeSystem::Control(ClientIde::Img, "2", [&](std::shared_ptr<lumo::Sprite>) { calls.push_back("img 2"); });

    receiver->callMsg("ok");
    receiver->callYSVal("policy");
    receiver->callChannel("");
    receiver->callBool("true");
    auto png = PngBytes(2, 2);
    // A picture reply is one string: the picture number, the separator _KoL_, then the PNG bytes
    // in Base64.
    receiver->callImgArr("1_KoL_" + EncodeBase64(png));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"video second", "text second policy", "channel 1", "bool 1 t", "img 1"}));
    calls.clear();
    receiver->callChannel("");
    receiver->callBool("false");
    receiver->callImgArr("2_KoL_" + EncodeBase64(png));
    EXPECT_EQ(calls, (std::vector<std::string>{"channel 2", "bool 2 f", "img 2"}));
    EXPECT_TRUE(receiver->ActionCh.empty() && receiver->ActionBool.empty() && receiver->ActionIMG.empty());

    std::vector<std::string> sentNames;
    for (auto& m : Sent()) sentNames.push_back(m.name + " " + m.parameter);
    // Overwriting a callback does not withdraw its message: both video and both privacy requests
    // were sent, in call order. Messages without a parameter show up here with a trailing space.
    EXPECT_EQ(sentNames, (std::vector<std::string>{"TestADShowVideo first", "TestADShowVideo second",
                                                   "YinSiZhengCeVal ", "YinSiZhengCeVal ", "onChannelInfo ",
                                                   "onChannelInfo ", "onHasShortcutInstalled ", "onInstallShortcut ",
                                                   "CustomizeImg 1", "CustomizeImg 2"}));
}

TEST_F(ClientIdeSystemTest, CallbackOfAPlainMessageIsDroppedShortcutsGoToTheBoolList) {
    int nativeCalls = 0;
    ClientIdeSystem::Control(ClientIde::Native, "101", [&](bool) { ++nativeCalls; });
    EXPECT_EQ(Sent().back(), (SentMessage{"ADShowNative", "101"}));
    EXPECT_FALSE(receiver->Action);
    // Both kinds of reply that could reach a bool callback are tried, to show that the native ad's
    // callback was stored in neither place although its message was sent.
    receiver->callMsg("x");
    receiver->callBool("true");
    EXPECT_EQ(nativeCalls, 0);

    std::vector<bool> got;
    for (const char* name : {ClientIde::hasShortcut, ClientIde::installShortcut, ClientIde::isShortcut})
        ClientIdeSystem::Control(name, [&](bool b) { got.push_back(b); });
    EXPECT_EQ(receiver->ActionBool.size(), 3u);
    receiver->callBool("true");
    receiver->callBool("True");  // exact comparison
    // Text other than "true" still uses up a waiting callback and hands it false, so three replies
    // empty the list and give true, false, false.
    receiver->callBool("1");
    EXPECT_EQ(got, (std::vector<bool>{true, false, false}));
}

TEST_F(ClientIdeSystemTest, PlainFormsAndTheTestPrefix) {
    ClientIdeSystem::Control(ClientIde::Ready);
    // A bool directly after the name is the test flag, and the parameter stays empty.
    ClientIdeSystem::Control(ClientIde::Native, true);
    ClientIdeSystem::Control(ClientIde::Native, "103", true);
    ClientIdeSystem::Control(ClientIde::Native, "104", false);
    // C++ prefers the built-in conversion from const char* to bool over building a std::string.
    // Without a form that takes literals, this call would pick the flag overload and send
    // TestADShowNative with an empty parameter.
    ClientIdeSystem::Control(ClientIde::Native, "105");  // a literal is a parameter, never the test flag
    ClientIdeSystem::Control(ClientIde::Img, 2);
    ClientIdeSystem::Control(ClientIde::ReqOperate, std::string("2"));
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"onReady", ""},
                                                {"TestADShowNative", ""},
                                                {"TestADShowNative", "103"},
                                                {"ADShowNative", "104"},
                                                {"ADShowNative", "105"},
                                                {"CustomizeImg", "2"},
                                                {"onReqOperate", "2"}}));
}

TEST_F(ClientIdeSystemTest, AudioCommandsSendTheMethodAndTheFourPartText) {
    LogCapture log;
    // With no arguments the text is built from defaults: an empty name, true, 0 and 0, joined by
    // underscores into "_true_0_0".
    ClientIdeSystem::Control(ClientIde::PlayMusic);
    ClientIdeSystem::Control(ClientIde::PlaySound, "Sounds/Button");
    ClientIdeSystem::Control(ClientIde::SetMusic, false);
    ClientIdeSystem::Control(ClientIde::StopSound, "Sounds/Win", false);
    // In the three-argument call above, false becomes the second part of the text. In this longer
    // form the same position is the loop argument, which is left out, so the second part stays
    // true and the result is "Sounds/Win_true_1.5_0.25".
    ClientIdeSystem::Control(ClientIde::PauseSound, "Sounds/Win", false, 1.5f, 0.25f);  // loop not forwarded
    ClientIdeSystem::Control(ClientIde::SetSound, true);
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"PlayMusic", "_true_0_0"},
                                                {"PlaySound", "Sounds/Button_true_0_0"},
                                                {"OpenMusic", "_false_0_0"},
                                                {"StopSound", "Sounds/Win_false_0_0"},
                                                {"PauseSound", "Sounds/Win_true_1.5_0.25"},
                                                {"OpenSound", "_true_0_0"}}));
    EXPECT_EQ(log.Count("Cell:"), 0) << "audio commands are not logged";
}

TEST_F(ClientIdeSystemTest, RoutesLogTheirLineBeforeSending) {
    LogCapture log;
    std::vector<std::string> order;
    int id = ClientIdeSystem::AddCellObserver([&](const std::string& n, const std::string& p) {
        // The count is taken while the observer runs, so logged=1 proves the log line was written
        // before the observer was told; the reverse order would give 0.
        order.push_back("observer " + n + " " + p + " logged=" + std::to_string(log.Count(n)));
    });
    ClientIdeSystem::Control(ClientIde::Native, "106");
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [](const ChannelObj&) {});
    ClientIdeSystem::Control(ClientIde::Img, 3, [](std::shared_ptr<lumo::Sprite>) {});
    ClientIdeSystem::Control(ClientIde::YsclVal, [](const std::string&) {});
    ClientIdeSystem::Control("getAdInfo", [](const RpkADInfo&) {});
    // The observer refers to the locals log and order, so it has to be removed before they go out
    // of scope. Quit is sent afterwards to show that it no longer gets an entry.
    ClientIdeSystem::RemoveCellObserver(id);
    ClientIdeSystem::Control(ClientIde::Quit);

    EXPECT_TRUE(log.Contains("<color=#005aff> ============== Cell: ADShowNative , parame: 106 ============ </color>"));
    EXPECT_TRUE(log.Contains("<color=#fbff00> ============== Cell: onChannelInfo , parame:  ============ </color>"));
    EXPECT_TRUE(log.Contains("<color=#fbff11> ============== Cell: CustomizeImg , parame: 3 ============ </color>"));
    // This line shows a description in the parameter's place, while the message itself has an
    // empty parameter, as the observer's entry for it shows.
    EXPECT_TRUE(log.Contains(
        "<color=#fbff00> ============== Cell: YinSiZhengCeVal , parame: 隐私政策内容 ============ </color>"));
    EXPECT_TRUE(log.Contains("<color=#fbff00> ============== Cell: 请求AD参数 ============ </color>"));
    EXPECT_EQ(order, (std::vector<std::string>{"observer ADShowNative 106 logged=1", "observer onChannelInfo  logged=1",
                                               "observer CustomizeImg 3 logged=1", "observer YinSiZhengCeVal  logged=1",
                                               "observer getAdInfo  logged=0"}))
        << "observers see every message (the ad-unit line names no message); a removed one stops";
    EXPECT_EQ(Sent().back(), (SentMessage{"ADShowQuit", ""}));
}

TEST_F(ClientIdeSystemTest, WithoutReceiverRequestsThatWaitAreAbandonedPlainOnesStillGo) {
    // The fixture's receiver pointer must not be used after this. The frame that follows lets the
    // destruction take effect before Instance() is checked.
    lumo::GameObject::Destroy(receiver->gameObject());
    Frames(1);
    ASSERT_EQ(ClientIdeMessage::Instance(), nullptr);
    LogCapture log;
    bool called = false;
    // With no receiver there is nowhere to keep a callback, so the request is given up before
    // sending and logs one line; three such requests give the count of 3.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { called = true; });
    ClientIdeSystem::Control(ClientIde::TestVideo, "Coins", [&](bool) { called = true; });
    ClientIdeSystem::Control(ClientIde::installShortcut, [&](bool) { called = true; });
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(log.Count("no ClientIdeMessage receiver"), 3);
    ClientIdeSystem::Control(ClientIde::Native, "101");
    // The callback decides, not the name: the same kind of video request was given up above
    // because it had one.
    ClientIdeSystem::Control(ClientIde::Video, "plain");  // no callback to keep: sent
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{"ADShowNative", "101"}, {"ADShowVideo", "plain"}}));
    EXPECT_FALSE(called);
}

TEST_F(ClientIdeSystemTest, CallbackMayAskAgainWhileItIsAnswered) {
    int answered = 0;
    // A std::function can name itself inside its own body, which a plain lambda held in auto
    // cannot. Answers 1 and 2 ask again and answer 3 does not, so the fourth callChannel finds
    // nobody waiting: three answers, three messages.
    std::function<void(const ChannelObj&)> ask = [&](const ChannelObj&) {
        if (++answered < 3) ClientIdeSystem::Control(ClientIde::ChannelInfo, ask);
    };
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ask);
    for (int i = 0; i < 4; ++i) receiver->callChannel("");
    EXPECT_EQ(answered, 3);
    EXPECT_EQ(transport->CountSent("onChannelInfo"), 3);

    // A video callback that starts the next video keeps the new one pending.
    int videos = 0;
    std::function<void(bool)> again = [&](bool) {
        if (++videos < 2) ClientIdeSystem::Control(ClientIde::Video, "again", again);
    };
    ClientIdeSystem::Control(ClientIde::Video, "first", again);
    receiver->callMsg("ok");
    // The slot must be emptied before the callback runs. Emptied afterwards, it would lose the
    // request just stored from inside, Action would be empty here and videos would stop at 1.
    EXPECT_TRUE(receiver->Action);
    receiver->callMsg("ok");
    EXPECT_EQ(videos, 2);
    EXPECT_FALSE(receiver->Action);
}

TEST_F(ClientIdeSystemTest, FailedNativeCallIsLoggedAndItsCallbackStaysPending) {
    struct Refusing : ChannelTransport {
        // Returning false reports that the native side did not take the message.
        bool Send(const std::string&, const std::string&) override { return false; }
    };
    ClientIdeSystem::SetTransport(std::make_shared<Refusing>());
    LogCapture log;
    bool got = false;
    // The refused send does not take the callback back off the list, which is why the reply below
    // can still reach it.
    ClientIdeSystem::Control(ClientIde::installShortcut, [&](bool b) { got = b; });
    EXPECT_TRUE(log.Contains("the native call 'onInstallShortcut' failed"));
    receiver->callBool("true");  // a later reply of its kind still finds it
    EXPECT_TRUE(got);
}

}  // namespace
}  // namespace bridge_test
