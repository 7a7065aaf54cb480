#pragma once
// Where ClientIdeSystem::ClientCell hands outbound messages: the distributor's native layer
// on a device, the channel simulator on desktop and headless runs, or a scripted transport
// in tests. Replies never come back through the transport's call: they enter the engine
// inbox (Engine::PostMessage to the receiver's object name) and reach the receiver on the
// main thread at the start of a later frame.
#include <string>
#include <string_view>
#include <vector>

struct SentMessage {
    std::string name;
    std::string parameter;
    bool operator==(const SentMessage&) const = default;
};

class ChannelTransport {
public:
    virtual ~ChannelTransport() = default;
    // Hands one message to the native side; false when the call failed there.
    virtual bool Send(const std::string& name, const std::string& parameter) = 0;
    // Engine::Reset: drops per-run state (records, answers still on their way).
    virtual void OnEngineReset() {}
};

// Records every message, in order, and answers only when told.
class ScriptedTransport : public ChannelTransport {
public:
    bool Send(const std::string& name, const std::string& parameter) override;
    void OnEngineReset() override { ClearSent(); }

    const std::vector<SentMessage>& Sent() const { return sent_; }
    void ClearSent() { sent_.clear(); }
    int CountSent(std::string_view name) const;
    // The newest message with that name (any name when empty), or null.
    const SentMessage* LastSent(std::string_view name = {}) const;

    // Answers as the native side would: receiver method `method` runs with `arg` at the
    // start of the next frame.
    static void Reply(const std::string& method, const std::string& arg = "");

private:
    std::vector<SentMessage> sent_;
};
