/*
 * Runs the bridge against the channel simulator. Requests leave through ClientIdeSystem, the
 * simulator queues the reply for the chosen channel, and the receiver hands it to the waiting
 * callback in a later frame; videos and operation events come on timers. The tests therefore ask,
 * run frames or seconds, and look at callbacks, the receiver's fields and the log. The simulator's
 * channel, video outcome and automatic answers can be changed while the same receiver goes on.
 */
#include "game/bridge/channel_simulator.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/time/time.h"
#include "tests/game/bridge/bridge_fixture.h"

namespace bridge_test {
namespace {

using lumo::LogCapture;

class ChannelSimulatorTest : public BridgeTest {
   protected:
    // The app's set-up: a simulator for a channel, then the boot scene's receiver.
    ClientIdeMessage* Boot(const std::string& channel, const std::string& video = "ok") {
        // The simulator has to be in place before the receiver is made: the receiver sends onReady
        // while it is created, and that message is what brings the first configuration. Sharing
        // the object with transport lets the fixture's helpers read the same record.
        sim = ChannelSimulator::Install(channel, video);
        transport = sim;
        return MakeReceiver();
    }
    std::shared_ptr<ChannelSimulator> sim;
};

// A configuration arrives in two ways: pushed after onReady, which fills the receiver's fields
// without anyone asking, and as the answer to ChannelInfo, which also reaches the callback.
// Neither comes in the frame that caused it.
TEST_F(ChannelSimulatorTest, PushesTheConfigurationAfterOnReadyAndAnswersRequestsNextFrame) {
    LogCapture log;
    ClientIdeMessage* r = Boot("vivo");
    EXPECT_EQ(ChannelSimulator::Current(), sim);
    EXPECT_EQ(r->initChannel, Channel::Null) << "nothing answers within the same frame";
    Frames(1);
    EXPECT_EQ(r->initChannel, Channel::vivo);
    EXPECT_EQ(r->platform, Platform::Android);
    // These values belong to the vivo channel's own configuration, so a change there has to be
    // made here too.
    EXPECT_EQ(r->safeSize, 40);
    EXPECT_TRUE(r->showMail);
    EXPECT_FALSE(r->showExit) << "vivo leaves through its own exit dialog";
    EXPECT_EQ(r->EntranceArr(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(log.Contains("channel simulator: callChannel {"));

    std::optional<ChannelObj> got;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { got = c; });
    EXPECT_FALSE(got);
    Frames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->initChannel, Channel::vivo);
    EXPECT_EQ(got->AGE, 2);
    EXPECT_FALSE(got->SCInumber.empty());
}

TEST_F(ChannelSimulatorTest, EveryShippedChannelIsAConfigurationTheReceiverAccepts) {
    struct Case {
        const char* file;
        Channel channel;
        Platform platform;
        bool showExit;
    };
    const Case cases[] = {
        {"test", Channel::test, Platform::Pc, true},           {"vivo", Channel::vivo, Platform::Android, false},
        {"oppo", Channel::oppo, Platform::Android, true},      {"oppo_rpk", Channel::oppo_rpk, Platform::Rpk, true},
        {"huawei", Channel::huawei, Platform::Android, false}, {"xiaomi", Channel::xiaomi, Platform::Android, false},
        {"douyin", Channel::douyin, Platform::Android, true},  {"google", Channel::google, Platform::Android, true},
    };
    ClientIdeMessage* r = MakeReceiver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // This simulator is not installed and only supplies its text. The question below is
        // answered by handing that text to callChannel directly, so no frame is needed.
        ChannelSimulator s(c.file);
        auto text = s.ConfigurationText();
        ASSERT_TRUE(text);
        LogCapture log;
        std::optional<ChannelObj> got;
        ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& o) { got = o; });
        r->callChannel(*text);
        ASSERT_TRUE(got) << log.Lines().size();
        EXPECT_EQ(got->initChannel, c.channel);
        EXPECT_EQ(got->platform, c.platform);
        EXPECT_EQ(got->showExit, c.showExit);
        EXPECT_EQ(got->entranceArr.size(), 3u);
        // This text is logged for an entrance part that is neither true nor false; none of it
        // means that all three parts were readable.
        EXPECT_EQ(log.Count("转换为布尔值"), 0);
    }
}

// A video ends one second after its request: there is no result at 0.9 s, the result is there at
// 1.1 s, and it is still the same at 2.6 s. With Never the callback is not called at all.
TEST_F(ChannelSimulatorTest, VideosEndAfterASecondOfRealTimeAsSet) {
    ClientIdeMessage* r = Boot("test");
    struct Case {
        VideoOutcome outcome;
        const char* name;
        std::optional<bool> result;
    };
    const Case cases[] = {
        {VideoOutcome::Ok, ClientIde::Video, true},
        {VideoOutcome::Ok, ClientIde::TestVideo, true},
        {VideoOutcome::Fail, ClientIde::TestVideo, false},
        {VideoOutcome::Never, ClientIde::Video, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->SetVideoOutcome(c.outcome);
        std::optional<bool> got;
        ClientIdeSystem::Control(c.name, "Coins", [&](bool ok) { got = ok; });
        lumo::Time::SetTimeScale(0.0f);  // a dialog holds game time: real time still runs
        RunFor(0.9);
        EXPECT_FALSE(got);
        RunFor(0.2);
        EXPECT_EQ(got, c.result);
        RunFor(1.5);
        EXPECT_EQ(got, c.result);
        // After Never the callback still sits in the receiver's video slot. It refers to this
        // round's got, so it must not stay behind when the round ends.
        r->Action = nullptr;
        lumo::Time::SetTimeScale(1.0f);
    }

    // A new video supersedes one still playing; only the newest is answered, once.
    sim->SetVideoOutcome(VideoOutcome::Ok);
    // The first video starts at 0 s and the second at 0.5 s. At 1.2 s the first would have ended,
    // yet nobody is answered; at 1.7 s the second is past its own end at 1.5 s and has been
    // answered once.
    int firstCalls = 0, secondCalls = 0;
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, [&](bool) { ++firstCalls; });
    RunFor(0.5);
    ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, [&](bool) { ++secondCalls; });
    RunFor(0.7);
    EXPECT_EQ(secondCalls, 0) << "the first video's end does not answer the second";
    RunFor(0.5);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

// With automatic answers off, requests are still recorded, but two seconds bring no reply. Only
// what the test queues itself gets through.
TEST_F(ChannelSimulatorTest, ManualModeRecordsAndAnswersOnlyWhenTold) {
    ClientIdeMessage* r = Boot("oppo");
    Frames(1);
    sim->SetAutoAnswer(false);
    // Drops the messages of the start, so that the record below holds just the two requests.
    sim->ClearSent();
    std::optional<ChannelObj> channel;
    std::optional<bool> video;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { channel = c; });
    ClientIdeSystem::Control(ClientIde::Video, "Lucky bag rain", [&](bool ok) { video = ok; });
    RunFor(2.0);
    EXPECT_FALSE(channel);
    EXPECT_FALSE(video);
    EXPECT_EQ(sim->Sent(), (std::vector<SentMessage>{{"onChannelInfo", ""}, {"ADShowVideo", "Lucky bag rain"}}));

    // Two replies of different kinds are queued together and both are delivered in the one frame.
    ScriptedTransport::Reply("callFail", "closed early");
    ScriptedTransport::Reply("callChannel", R"({"channelName":"google"})");
    Frames(1);
    EXPECT_EQ(video, false);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->initChannel, Channel::google);
    EXPECT_EQ(r->initChannel, Channel::google);

    sim->SetAutoAnswer(true);
    channel.reset();
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj& c) { channel = c; });
    Frames(1);
    ASSERT_TRUE(channel);
    // The google reply changed the receiver but not the simulator's chosen channel, so the next
    // automatic answer is oppo again.
    EXPECT_EQ(channel->initChannel, Channel::oppo);
}

// Goes through the smaller requests by changing the simulator's channel under a receiver that
// stays; each answer follows the channel chosen at the time.
TEST_F(ChannelSimulatorTest, PicturesPolicyShortcutsAndToasts) {
    ClientIdeMessage* r = Boot("vivo");
    Frames(1);
    std::vector<std::shared_ptr<lumo::Sprite>> pictures;
    ClientIdeSystem::Control(ClientIde::Img, 2, [&](std::shared_ptr<lumo::Sprite> s) { pictures.push_back(s); });
    Frames(1);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_TRUE(pictures[0]);
    EXPECT_EQ(pictures[0]->Size(), lumo::Vec2(64, 36));

    // The test channel has no picture 2: the empty form asks for the game's default.
    sim->SetConfigName("test");
    LogCapture log;
    ClientIdeSystem::Control(ClientIde::Img, 2, [&](std::shared_ptr<lumo::Sprite> s) { pictures.push_back(s); });
    Frames(1);
    EXPECT_TRUE(log.Contains("channel simulator: callImgArr 2_KoL_"));
    EXPECT_TRUE(log.Contains("no default picture")) << "no operation component in this scene";
    // The request is still waiting, as there was no default picture to give. It is dropped so that
    // it cannot take a later picture.
    r->ActionIMG.clear();

    std::string policy;
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string& t) { policy = t; });
    Frames(1);
    EXPECT_NE(policy.find("隐私政策"), std::string::npos);
    sim->SetConfigName("douyin");
    ClientIdeSystem::Control(ClientIde::YsclVal, [&](const std::string& t) { policy = t; });
    Frames(1);
    EXPECT_EQ(policy, "-1") << "a channel without its own text";

    sim->SetConfigName("oppo");
    std::vector<bool> answers;
    // The three questions share one queue and are answered in the order asked, so the list maps to
    // them one by one.
    for (const char* q : {ClientIde::hasShortcut, ClientIde::installShortcut, ClientIde::isShortcut})
        ClientIdeSystem::Control(q, [&](bool b) { answers.push_back(b); });
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));

    std::vector<std::string> toasts;
    sim->SetToastSink([&](const std::string& t) { toasts.push_back(t); });
    // Toasts reach the sink inside the call, with no frame in between, unlike the replies above.
    ClientIdeSystem::Control(ClientIde::Alert, "奖励已发放");
    ClientIdeSystem::Control(ClientIde::Toast, "restart ok");
    EXPECT_EQ(toasts, (std::vector<std::string>{"奖励已发放", "restart ok"}));
}

// Text that is no channel name is refused and the old name stays. A proper name without a file is
// accepted, but its requests go unanswered and the receiver keeps huawei's configuration.
TEST_F(ChannelSimulatorTest, UnreadableChannelAnswersNothingAndKeepsTheConfiguration) {
    ClientIdeMessage* r = Boot("huawei");
    Frames(1);
    ASSERT_EQ(r->initChannel, Channel::huawei);
    LogCapture log;
    EXPECT_FALSE(sim->SetConfigName("../../etc/passwd"));
    EXPECT_EQ(sim->ConfigName(), "huawei");
    EXPECT_TRUE(sim->SetConfigName("no_such_channel"));
    bool answered = false;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, [&](const ChannelObj&) { answered = true; });
    ClientIdeSystem::Control(ClientIde::Img, 1, [&](std::shared_ptr<lumo::Sprite>) { answered = true; });
    Frames(2);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.Contains("cannot read content/channels/no_such_channel.json"));
    EXPECT_TRUE(log.Contains("is not a channel name"));
    EXPECT_EQ(r->initChannel, Channel::huawei);
    // The question keeps waiting; it is not completed with an empty configuration.
    EXPECT_EQ(r->ActionCh.size(), 1u);

    // An unknown word for the video outcome is logged and Ok is used in its place.
    auto bad = ChannelSimulator::Install("test", "sometimes");
    EXPECT_EQ(bad->GetVideoOutcome(), VideoOutcome::Ok);
    EXPECT_TRUE(log.Contains("'sometimes' is not ok, fail or never"));
}

// One event answers the request in the next frame, and the channel's timer brings another by
// itself: after 179 more seconds there is still one, two seconds later there are two.
TEST_F(ChannelSimulatorTest, OperationEventsAnswerTheGamesRequestAndComeOnTheChannelsTimer) {
    Boot("douyin");
    auto* op = lumo::GameObject::Create("KOperate")->AddComponent<FakeOperate>();
    Frames(1);
    ClientIdeSystem::Control(ClientIde::ReqOperate, std::string("2"));
    Frames(1);
    EXPECT_EQ(op->accepted, (std::vector<std::string>{"Lucky bag rain"}));
    RunFor(179);
    EXPECT_EQ(op->accepted.size(), 1u);
    RunFor(2);
    EXPECT_EQ(op->accepted.size(), 2u) << "one more from the 180 s timer";

    Boot("vivo");  // a channel without events answers nothing
    auto* quiet = lumo::GameObject::Create("KOperate2")->AddComponent<FakeOperate>();
    ClientIdeSystem::Control(ClientIde::ReqOperate, std::string("2"));
    Frames(2);
    EXPECT_TRUE(quiet->accepted.empty());
    EXPECT_EQ(op->accepted.size(), 2u);
}

TEST_F(ChannelSimulatorTest, EngineResetDropsTheRecordAndVideosOnTheirWay) {
    Boot("test");
    std::optional<bool> got;
    ClientIdeSystem::Control(ClientIde::TestVideo, "Coins", [&](bool ok) { got = ok; });
    EXPECT_FALSE(sim->Sent().empty());
    lumo::Engine::Reset();
    EXPECT_TRUE(sim->Sent().empty());
    LogCapture log;
    // A new receiver is made after the reset so that a video reply left over from before would
    // have someone to reach and would show up in the log.
    MakeReceiver();
    RunFor(1.5);
    EXPECT_FALSE(got);
    EXPECT_FALSE(log.Contains("channel simulator: callMsg"));
}

}  // namespace
}  // namespace bridge_test
