/*
 * Records what the receiver passes on. Each fake is a component, so that it can be placed in a
 * scene and found there, and at the same time implements one view interface, whose calls it keeps
 * in plain fields for the test to compare.
 */
#pragma once
// Shared pieces of the bridge tests: a fresh engine with a scripted channel layer, the
// receiver, and stand-ins for the views the receiver forwards to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/net/net.h"
#include "engine/render/texture.h"
#include "game/bridge/base64.h"
#include "game/bridge/bridge_views.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "tests/game/channel_fixture.h"

namespace bridge_test {

// Adds the resource root after the base has been set up, and drops the current download service
// before the base is taken down.
class BridgeTest : public game_test::ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        lumo::SetResourceRoot(LUMO_TEST_RESOURCES);
    }
    void TearDown() override {
        lumo::Net::SetCurrent(nullptr);  // a test's own download service goes with it
        ChannelTest::TearDown();
    }

    const std::vector<SentMessage>& Sent() const { return transport->Sent(); }
};

using game_test::PngBytes;

// EntranceArr hands out a reference to the component's own list, so a test can fill it beforehand
// and read what a configuration wrote into it.
struct FakeOperate : lumo::Component, OperateEventsView {
    std::vector<bool> entrance;
    std::vector<std::shared_ptr<lumo::Sprite>> pictures;
    std::vector<std::string> accepted;
    std::vector<bool>& EntranceArr() override { return entrance; }
    const std::vector<std::shared_ptr<lumo::Sprite>>& CustomizeImgArr() const override { return pictures; }
    void AcceptOperate(const std::string& type) override { accepted.push_back(type); }
};

struct FakeCard : lumo::Component, NativeAdCardView {
    std::vector<KoLNaviteAdData> shown;
    int closed = 0;
    void showNativeAD(const KoLNaviteAdData& d) override { shown.push_back(d); }
    void onCallNativeClose() override { ++closed; }
};

struct FakeIcon : lumo::Component, NativeAdIconView {
    std::vector<KoLNaviteAdData> shown;
    int closed = 0;
    void showNativeAD(const KoLNaviteAdData& d) override { shown.push_back(d); }
    void onCallNativeClose() override { ++closed; }
    // This really switches the object, which lets a test check that a hidden icon is still found
    // and shown again.
    void setIconShow(bool show) override { gameObject()->SetActive(show); }
};

struct FakeMask : lumo::Component, AdMaskView {
    std::vector<std::string> shown;
    void Show(const std::string& v) override { shown.push_back(v); }
};

struct FakeAutoVideo : lumo::Component, AutoVideoAdView {
    std::vector<std::string> times;
    // Both arguments go into one text: a show with "45" is kept as "show 45".
    void OnChengeShow(bool show, const std::string& t) override { times.push_back((show ? "show " : "hide ") + t); }
};

struct FakePrivacyScreen : lumo::Component, PrivacySceneView {
    std::vector<std::string> calls;
    void openGame() override { calls.push_back("openGame"); }
    void showPPScene() override { calls.push_back("showPPScene"); }
};

}  // namespace bridge_test
