/*
 * Plays the distributor's side of the bridge from a JSON file. Send records a message, picks the
 * reply by the message's name and passes it to Answer, which posts it to the receiver through the
 * engine inbox. Replies built from channel settings go through LoadChannelFile, whose parsed file
 * is shared by all simulators in the process. Videos and operation events finish later through
 * ScheduleCall, and generation numbers let a late call notice that a newer video or an engine
 * reset has made it stale.
 */
#include "game/bridge/channel_simulator.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/net/net.h"
#include "engine/time/time.h"
#include "game/bridge/base64.h"
#include "game/bridge/client_ide.h"
#include "game/bridge/client_ide_message.h"
#include "game/bridge/client_ide_system.h"
#include "game/bridge/json_fields.h"
#include "game/bridge/toast.h"


using bridge_json::json;
using lumo::Log;

namespace {

constexpr const char* kChannelDir = "content/channels/";
constexpr const char* kPictureDir = "assets/channels/";

// The name is joined into a file path, so dots and slashes are refused: "oppo_rpk" passes, "../x"
// does not. The cast matters because isalnum is undefined for negative char values, which UTF-8
// bytes can be.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// Unlike IsPlainName this admits dots, for extensions, but not at the front and not two in a row:
// "vivo_1.png" passes, ".png" and "a..png" fail.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 96 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return name.find("..") == std::string_view::npos;
}

std::string Short(const std::string& text) {
    constexpr size_t kMax = 160;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The channel file, read fresh for every answer so an edited file takes effect at once;
// it is parsed again only when its text changed (the parse was most of an answer's cost).
// Main thread only, as every answer is.
const json* LoadChannelFile(const std::string& channel) {
    struct Parsed {
        std::string channel, text;
        json file;
    };
    static Parsed cache;
    static std::string text;
    std::string path = std::string(kChannelDir) + channel + ".json";
    if (!lumo::ReadResourceFile(path, text)) {
        Log::Error("channel simulator: cannot read " + path + "; not answered");
        return nullptr;
    }
    if (!cache.channel.empty() && cache.channel == channel && cache.text == text) return &cache.file;
    // An empty channel marks the cache as unusable. It is filled in again last, after both checks
    // have passed, so a rejected text is never served and is reported anew at each answer.
    cache.channel.clear();
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("channel simulator: " + path + " is not a JSON object; not answered");
        return nullptr;
    }
    auto cfg = j.find("config");
    if (cfg == j.end() || !cfg->is_object()) {
        Log::Error("channel simulator: " + path + " has no \"config\" object; not answered");
        return nullptr;
    }
    cache.file = std::move(j);
    cache.text = text;
    cache.channel = channel;
    return &cache.file;
}

// A missing key and a value of the wrong type both give null, so callers treat a mistyped section
// as absent. The result points into the file passed in and lives no longer than it.
const json* Section(const json& file, const char* key, bool (json::*is)() const noexcept) {
    auto it = file.find(key);
    if (it == file.end() || !((*it).*is)()) return nullptr;
    return &*it;
}

constexpr std::string_view kPicturesPrefix = "{pictures}/";

}  // namespace

std::optional<VideoOutcome> VideoOutcomeFromName(std::string_view name) {
    if (name == "ok") return VideoOutcome::Ok;
    if (name == "fail") return VideoOutcome::Fail;
    if (name == "never") return VideoOutcome::Never;
    return std::nullopt;
}

ChannelSimulator::ChannelSimulator(std::string channel, VideoOutcome video) : video_(video) {
    // On a bad name SetConfigName leaves channel_ empty, and its log line already names "test" as
    // the fallback that is set here.
    if (!SetConfigName(channel)) channel_ = "test";
}

std::shared_ptr<ChannelSimulator> ChannelSimulator::Install(const std::string& channel, const std::string& video) {
    auto outcome = VideoOutcomeFromName(video);
    if (!outcome) Log::Error("channel simulator: video setting '" + video + "' is not ok, fail or never; using ok");
    auto sim = std::make_shared<ChannelSimulator>("test", outcome.value_or(VideoOutcome::Ok));
    // The simulator already stands on "test", so a refused name leaves a usable channel and
    // Install still goes on.
    sim->SetConfigName(channel);
    sim->SetToastSink(Toast::Show);  // alerts and toasts appear on screen
    ClientIdeSystem::SetTransport(sim);
    Log::Info("channel simulator: channel " + sim->ConfigName() + ", videos " + (video.empty() ? "ok" : video));
    return sim;
}

std::shared_ptr<ChannelSimulator> ChannelSimulator::Current() {
    return std::dynamic_pointer_cast<ChannelSimulator>(ClientIdeSystem::Transport());
}

bool ChannelSimulator::SetConfigName(const std::string& channel) {
    if (!IsPlainName(channel)) {
        Log::Error("channel simulator: '" + Short(channel) + "' is not a channel name; keeping " +
                   (channel_.empty() ? std::string("test") : channel_));
        return false;
    }
    channel_ = channel;
    return true;
}

void ChannelSimulator::OnEngineReset() {
    ScriptedTransport::OnEngineReset();
    // Scheduled calls are not cancelled; raising the numbers makes those still pending return
    // without answering. Clearing the flag lets the next onReady start a fresh operation timer.
    ++videoGeneration_;
    ++operateGeneration_;
    operateTimerStarted_ = false;
}

std::optional<std::string> ChannelSimulator::ConfigurationText() const {
    auto file = LoadChannelFile(channel_);
    if (!file) return std::nullopt;
    // LoadChannelFile returns only files with a "config" object, so at() finds the key.
    return bridge_json::Dump(file->at("config"));
}

void ChannelSimulator::Answer(const std::string& method, const std::string& arg) const {
    // Configurations are logged whole (a run's log shows what the game was told); picture
    // data and other long answers are cut short.
    bool whole = method != "callImgArr" && arg.size() <= 4096;
    Log::Info("channel simulator: " + method + " " + (whole ? arg : Short(arg)));
    lumo::Engine::PostMessage(ClientIdeMessage::ObjectName(), method, arg);
}

void ChannelSimulator::ShowToast(const std::string& text) const {
    if (toastSink_)
        lumo::Engine::Guard("toast", [&] { toastSink_(text); });
    else
        Log::Info("toast: " + text);
}

// Returns true on every path, also when the message gets no answer.
bool ChannelSimulator::Send(const std::string& name, const std::string& parameter) {
    ScriptedTransport::Send(name, parameter);
    if (name == ClientIde::Alert || name == ClientIde::Toast) {
        ShowToast(parameter);
        return true;
    }
    // Stands after the recording and the toasts, so manual mode still does both, but before quit,
    // which manual mode therefore only records.
    if (!auto_) return true;

    if (name == ClientIde::Quit) {
        if (quitSink_) {
            Log::Info("channel simulator: the distributor's exit closes the game");
            lumo::Engine::Guard("quit", [&] { quitSink_(); });
        } else {
            Log::Info("channel simulator: the distributor's exit would close the game here");
        }
        return true;
    }
    if (ClientIde::IsVideoName(name)) {
        StartVideo(name, parameter);
    } else if (name == ClientIde::Ready || name == ClientIde::ChannelInfo) {
        // The configuration is posted before the canvas request below, so the settings are queued
        // ahead of the message that follows them.
        if (auto text = ConfigurationText()) Answer("callChannel", *text);
        if (name == ClientIde::Ready) {
            StartOperateTimer();
            if (auto file = LoadChannelFile(channel_)) {
                const json* canvas = Section(*file, "adCanvas", &json::is_boolean);
                if (canvas && canvas->get<bool>()) Answer("ADDetailsShow", "");
            }
        }
    } else if (name == ClientIde::Native || name == ClientIde::NativeNt || name == ClientIde::TestNative) {
        AnswerNativeAd(parameter);
    } else if (name == ClientIde::HideNative) {
        Answer("hideNavite", "");
    } else if (name == ClientIde::Yscl) {
        // A distributor shows its policy on its own screen; here the game's details view
        // stands in for it.
        Log::Info("channel simulator: showing the privacy policy");
        lumo::Engine::PostMessage(kPolicyViewObject, "show", "");
    } else if (name == ClientIde::ReqOperate) {
        if (auto op = OperateSettings(); op && op->onRequest) Answer("callAcceptOperate", op->type);
    } else if (name == ClientIde::Img) {
        AnswerPicture(parameter);
    } else if (name == ClientIde::YsclVal) {
        if (auto file = LoadChannelFile(channel_)) {
            const json* policy = Section(*file, "policy", &json::is_string);
            Answer("callYSVal", policy ? policy->get<std::string>() : "-1");
        }
    } else if (ClientIde::IsShortcutName(name)) {
        if (auto file = LoadChannelFile(channel_)) {
            bool yes = false;
            if (const json* s = Section(*file, "shortcut", &json::is_object)) {
                // The message name itself is the key. A missing section, a missing key or a value
                // that is not a boolean answers "false", while an unreadable channel file sends no
                // answer at all.
                auto it = s->find(name);
                yes = it != s->end() && it->is_boolean() && it->get<bool>();
            }
            Answer("callBool", yes ? "true" : "false");
        }
    } else if (name == ClientIde::iconNative) {
        if (auto file = LoadChannelFile(channel_)) {
            if (const json* ad = Section(*file, "iconAd", &json::is_object))
                Answer("callIconNaviteData", WithPictures(*ad));
            else
                Answer("IconSetActive", "false");
        }
    } else if (name == ClientIde::ABPath) {
        if (auto file = LoadChannelFile(channel_)) {
            const json* paths = Section(*file, "abPath", &json::is_array);
            Answer("callAbPath", paths ? bridge_json::Dump(*paths) : "[]");
        }
    }
    return true;
}

void ChannelSimulator::AnswerPicture(const std::string& parameter) const {
    auto file = LoadChannelFile(channel_);
    if (!file) return;
    // Built first so that every failure below ends in the same reply with nothing appended: for
    // parameter "3" that is "3_KoL_". Only an unreadable channel file sends nothing.
    std::string reply = parameter + "_KoL_";
    const json* pictures = Section(*file, "pictures", &json::is_object);
    const json* entry = nullptr;
    if (pictures) {
        auto it = pictures->find(parameter);
        if (it != pictures->end() && it->is_string()) entry = &*it;
    }
    if (entry) {
        std::string fileName = entry->get<std::string>();
        std::string bytes;
        if (!IsPlainFileName(fileName)) {
            Log::Error("channel simulator: picture '" + Short(fileName) +
                       "' is not a plain file name; default picture");
        } else if (!lumo::ReadResourceFile(kPictureDir + fileName, bytes)) {
            Log::Error("channel simulator: cannot read " + std::string(kPictureDir) + fileName + "; default picture");
        } else {
            reply += EncodeBase64(bytes);
        }
    }
    Answer("callImgArr", reply);
}

// A channel without an "operate" section is normal and gives nothing silently; a section without a
// text "type" is logged, since no event could be sent from it.
std::optional<ChannelSimulator::Operate> ChannelSimulator::OperateSettings() const {
    auto file = LoadChannelFile(channel_);
    if (!file) return std::nullopt;
    const json* section = Section(*file, "operate", &json::is_object);
    if (!section) return std::nullopt;
    Operate op;
    auto type = section->find("type");
    if (type == section->end() || !type->is_string()) {
        Log::Error("channel simulator: \"operate\" of " + channel_ + " has no text \"type\"; no events");
        return std::nullopt;
    }
    op.type = type->get<std::string>();
    if (auto it = section->find("onRequest"); it != section->end() && it->is_boolean()) op.onRequest = it->get<bool>();
    // Negative intervals become 0, which the timer code reads as no timed events; onRequest works
    // independently of that.
    if (auto it = section->find("everySeconds"); it != section->end() && it->is_number())
        op.everySeconds = std::max(0.0, it->get<double>());
    return op;
}

void ChannelSimulator::StartOperateTimer() {
    if (operateTimerStarted_) return;
    auto op = OperateSettings();
    if (!op || op->everySeconds <= 0) return;
    // Set only once a positive interval is known. Later onReady messages then add no second timer,
    // while one that found no interval leaves the next free to try.
    operateTimerStarted_ = true;
    ScheduleOperate(operateGeneration_, op->everySeconds);
}

// Each call schedules just one event, and the event schedules its successor. The file is read
// again every time, so an interval edited from 90 to 30 applies after the pending 90 seconds, and
// the chain ends once no positive interval is left. Manual mode skips the answer but keeps the
// chain running.
void ChannelSimulator::ScheduleOperate(int generation, double seconds) {
    // A weak pointer keeps the pending call from holding a replaced simulator alive.
    std::weak_ptr<ChannelSimulator> weak = weak_from_this();
    lumo::ScheduleCall(
        nullptr,
        [weak, generation] {
            auto self = weak.lock();
            if (!self || self->operateGeneration_ != generation) return;
            auto op = self->OperateSettings();
            if (!op || op->everySeconds <= 0) return;
            if (self->auto_) self->Answer("callAcceptOperate", op->type);
            self->ScheduleOperate(generation, op->everySeconds);
        },
        float(seconds), true);
}

void ChannelSimulator::StartVideo(const std::string& name, const std::string& tag) {
    // Raised before the outcome is looked at, so a video that never ends also silences the one
    // before it. If video 1 is still playing when video 2 starts, the first call finds 2 instead
    // of its own 1 and returns, leaving one answer for the pair.
    int generation = ++videoGeneration_;
    if (video_ == VideoOutcome::Never) {
        Log::Info("channel simulator: video '" + tag + "' (" + name + ") never ends");
        return;
    }
    Log::Info("channel simulator: playing video '" + tag + "' (" + name + ")");
    std::weak_ptr<ChannelSimulator> weak = weak_from_this();
    lumo::ScheduleCall(
        nullptr,
        [weak, generation, tag] {
            auto self = weak.lock();
            if (!self || self->videoGeneration_ != generation || !self->auto_) return;
            // The outcome is read when the video ends, not when it starts, so SetVideoOutcome can
            // still change a running video; switching to Never leaves it unanswered.
            if (self->video_ == VideoOutcome::Fail)
                self->Answer("callFail", "video failed: " + tag);
            else if (self->video_ == VideoOutcome::Ok)
                self->Answer("callMsg", "reward: " + (tag.empty() ? std::string("video") : tag));
        },
        float(videoSeconds_), true);
}

void ChannelSimulator::AnswerNativeAd(const std::string& code) {
    auto file = LoadChannelFile(channel_);
    if (!file) return;
    const json* ad = Section(*file, "nativeAd", &json::is_object);
    const json* codes = Section(*file, "nativeAdCodes", &json::is_array);
    if (!ad || !codes) return;
    // Codes are compared as texts: an entry "103" matches the code 103 sent by AdWin, a bare
    // number 103 does not. Returning at the first match keeps a code listed twice from sending two
    // cards.
    for (const json& c : *codes)
        if (c.is_string() && c.get<std::string>() == code) {
            Answer("callNaviteData", WithPictures(*ad));
            return;
        }
}

// Takes the record by value because the walk rewrites it in place; the cached channel file keeps
// its "{pictures}/" texts for the next answer.
std::string ChannelSimulator::WithPictures(json record) {
    // Visits nested objects and arrays to any depth. It is a std::function because the lambda has
    // to call itself.
    std::function<void(json&)> walk = [&](json& j) {
        if (j.is_object() || j.is_array()) {
            for (json& e : j) walk(e);
            return;
        }
        if (!j.is_string()) return;
        std::string text = j.get<std::string>();
        // Only a text that begins with the prefix is replaced: "{pictures}/a.png" becomes the
        // published address of a.png, and other texts pass unchanged.
        if (!text.starts_with(kPicturesPrefix)) return;
        std::string name = text.substr(kPicturesPrefix.size());
        std::string bytes;
        if (!IsPlainFileName(name) || !lumo::ReadResourceFile(kPictureDir + name, bytes)) {
            Log::Error("channel simulator: no picture " + Short(name) + " under " + kPictureDir + "; sent without it");
            // The key stays, with an empty text, so one missing picture does not stop the rest of
            // the record from being sent.
            j = "";
            return;
        }
        j = lumo::Net::Current().Publish(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    };
    walk(record);
    return bridge_json::Dump(record);
}
