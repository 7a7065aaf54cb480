#pragma once
// The base of the game's tests that talk to the native channel layer: a fresh engine with a
// scripted channel layer that records what the game sends and answers only when a test
// tells it to. The channel state is global, so it is reset on both sides of every test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/render/texture.h"
#include "game/bridge/channel_transport.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "tests/support/engine_fixture.h"

namespace game_test {

class ChannelTest : public lumo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ClientIdeSystem::ResetForTests();  // installs a fresh scripted transport
        transport = std::static_pointer_cast<ScriptedTransport>(ClientIdeSystem::Transport());
    }
    void TearDown() override {
        EngineTest::TearDown();
        ClientIdeSystem::ResetForTests();
    }

    // The receiver as the boot scene makes it, on an object with the receiver's name.
    ClientIdeMessage* MakeReceiver() {
        lumo::GameObject* obj = lumo::GameObject::Create(ClientIdeMessage::ObjectName());
        return obj->AddComponent<ClientIdeMessage>();
    }

    std::shared_ptr<ScriptedTransport> transport;
};

// A picture of w x h pixels in one colour, encoded as PNG bytes. The scratch file is named
// per process: ctest runs test processes side by side in one temporary folder.
inline std::string PngBytes(int w, int h, lumo::Color color = lumo::Color{1, 0, 0, 1}) {
    auto tex = lumo::Texture::Solid(w, h, color);
    auto path = ::testing::TempDir() + "channel_picture_" + std::to_string(::getpid()) + ".png";
    EXPECT_TRUE(tex->EncodePng(path));
    std::string bytes;
    EXPECT_TRUE(lumo::ReadFile(path, bytes));
    return bytes;
}

}  // namespace game_test
