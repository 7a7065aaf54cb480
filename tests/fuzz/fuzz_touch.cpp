// The web page's touch messages, as they enter through the inbox to the object
// "EventSystem". Each line of the input is one message: its first character picks the
// kind (by value modulo 4: start, move, end, cancel), the rest is the text the page
// sends ("identifier,x,y,timeStamp"); the first 16 lines count. A frame runs after each,
// so the event system and the buttons under the fingers see every state the table goes
// through.
#include <cmath>
#include <string_view>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/ui/ui.h"
#include "game/input/ko_webgl_touch_input_override.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using Source = KoWebGLTouchInputOverride;

struct Page {
    Source* source = nullptr;
    lumo::EventSystem* events = nullptr;
    int clicks = 0;
};

Page& TheGame() {
    static Page page = [] {
        Page p;
        fuzz::QuietLog();
        Source::ForceWebGL(true);
        lumo::Engine::Reset();
        lumo::Screen::SetSize(1920, 1080);
        lumo::GameObject* canvas = lumo::CreateCanvas("Canvas");
        // A button over most of the screen, so fingers press, drag and click something.
        lumo::GameObject* button = lumo::CreateUIObject("playBtn", canvas->transform());
        static_cast<lumo::RectTransform*>(button->transform())->SetSizeDelta({1600, 900});
        button->AddComponent<lumo::Image>();
        button->AddComponent<lumo::Button>()->onClick.AddListener([] { ++TheGame().clicks; });
        lumo::GameObject* go = lumo::GameObject::Create("Events");
        p.events = go->AddComponent<lumo::EventSystem>();
        p.source = go->AddComponent<Source>();
        lumo::Engine::Step(1.0 / 60);
        return p;
    }();
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Page& page = TheGame();
    static const char* const kMethods[] = {"OnWebGLTouchStart", "OnWebGLTouchMove", "OnWebGLTouchEnd",
                                           "OnWebGLTouchCancel"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (int n = 0; n < 16 && !rest.empty(); ++n) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        lumo::Engine::PostMessage("EventSystem", kMethods[uint8_t(line[0]) % 4], std::string(line.substr(1)));
        lumo::Engine::Step(1.0 / 60);
        for (int i = 0; i < page.source->TouchCount(); ++i) {
            lumo::Touch t = page.source->GetTouch(i);
            if (!std::isfinite(t.position.x) || !std::isfinite(t.position.y)) fuzz::Fail("a finger stands at no number");
        }
    }
    // Every finger lifts before the next input, as a page that lost its touches would say.
    for (int i = page.source->TouchCount() - 1; i >= 0; --i) {
        lumo::Touch t = page.source->GetTouch(i);
        page.source->OnWebGLTouchCancel(t.fingerId, t.position.x, t.position.y, 0);
    }
    lumo::Engine::Step(1.0 / 60);
    if (page.source->TouchCount() != 0) fuzz::Fail("fingers stayed after they were cancelled");
    return 0;
}
