// The browser host: the page drives the game through apps/lumo/game.h. Frames come from
// the page's animation callback and never block; drawing is WebGL 2 through the GL back
// end's ES 3.0 shaders; sound through SDL's Web Audio back end; the store is a folder kept in the browser's IndexedDB; touches come
// from the page script (page.js) as messages to "EventSystem"; keys from the window.
//
// The store: the game writes /store/prefs.json in memory (atomically, as everywhere); after
// every write and whenever the page is hidden the folder is synced to IndexedDB. A save
// counts as done when the browser reports the sync stored ("store synced" in the log,
// and Module.lumoStoreSynced counts them), so a tab closed after that loses nothing.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apps/lumo/game.h"
#include "apps/web/browser_download_service.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/net/net.h"
#include "engine/platform/platform.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_backend.h"
#include "engine/ui/ui.h"
#include "game/shell/ui_manager.h"
#include "hosts/desktop/sdl_audio.h"
#include "hosts/gl/gl_api.h"
#include "hosts/gl/gl_renderer.h"

namespace {

struct Page {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<lumo::GlRenderer> renderer;
    double lastFrameMs = 0;
    int width = 0, height = 0;
    int writesSynced = 0;
    bool syncing = false, syncAgain = false;
    // The game's own work per frame (the frame and the drawing calls), over the last
    // kFrameWindow frames: what the page's callback costs, apart from the browser's pacing.
    static constexpr int kFrameWindow = 120;
    double workMs[kFrameWindow] = {};
    int workCount = 0;
    // The page test's picture ("decode HEX").
    std::vector<uint8_t> decodeBytes;
    std::shared_ptr<lumo::PictureJob> decodeJob;
};
Page page;

void* GlLoader(const char* name) { return emscripten_webgl_get_proc_address(name); }

void SyncStore();

}  // namespace

extern "C" {

// IndexedDB answered a sync of the store folder.
EMSCRIPTEN_KEEPALIVE void lumo_web_store_synced(int ok) {
    page.syncing = false;
    if (ok) lumo::Log::Info("store synced");
    else lumo::Log::Error("store: the browser could not keep the save in IndexedDB");
    if (page.syncAgain) SyncStore();
}

// A message from the page to a scene object, delivered at the start of the next frame.
EMSCRIPTEN_KEEPALIVE void lumo_web_message(const char* object, const char* method, const char* arg) {
    lumo::Engine::PostMessage(object ? object : "", method ? method : "", arg ? arg : "");
}

// The page was hidden (another tab, the phone's home button, closing) or shown again.
EMSCRIPTEN_KEEPALIVE void lumo_web_visible(int visible) {
    lumo::Application::SetFocused(visible != 0);
    if (!visible) {
        lumo::Prefs::Save();
        SyncStore();
    }
}

// What the page's tests (and a curious player in the console) may read of the game, as text:
//   "scene"          the active scene's name
//   "center PATH"    the screen pixel (origin bottom-left) at the centre of an active UI
//                    object, "x y"; empty when it is missing or inactive
//   "position PATH"  an object's world position, "x y z"; empty when missing
//   "pref KEY"       a stored integer
//   "screen"         the game's screen size in pixels, "w h"
//   "work"           the game's work per frame over the last 120 frames, "median worst" ms
//   "decoding"       "1" while the picture lumo_web_decode_test was given is decoded, else "0"
//   "decoded"        how that picture ended (once): "" while it is decoded, "ok W H same|differs R G B A" (whether every pixel is the engine
//                    decoder's, and the top left pixel) or "failed ERROR|ENGINE_ERROR" (the
//                    host's reason and the engine decoder's for the same bytes)
// Hands picture bytes to the host's decoder, as the game hands it a picture reply; the
// "decoded" query tells how it ended.
EMSCRIPTEN_KEEPALIVE void lumo_web_decode_test(const uint8_t* bytes, int size) {
    page.decodeBytes.assign(bytes, bytes + size);
    page.decodeJob = lumo::Net::Current().Decode(page.decodeBytes, "test picture");
}

EMSCRIPTEN_KEEPALIVE const char* lumo_web_query(const char* what) {
    static std::string answer;
    std::string q = what ? what : "";
    std::string arg = q.find(' ') == std::string::npos ? "" : q.substr(q.find(' ') + 1);
    char buf[96];
    answer.clear();
    if (q == "scene") {
        answer = lumo::SceneManager::ActiveSceneName();
    } else if (q == "screen") {
        std::snprintf(buf, sizeof buf, "%d %d", lumo::Screen::Width(), lumo::Screen::Height());
        answer = buf;
    } else if (q == "work") {
        int n = std::min(page.workCount, Page::kFrameWindow);
        std::vector<double> ms(page.workMs, page.workMs + n);
        std::sort(ms.begin(), ms.end());
        std::snprintf(buf, sizeof buf, "%.2f %.2f", n ? ms[size_t(n / 2)] : 0.0, n ? ms.back() : 0.0);
        answer = buf;
    } else if (q.rfind("center ", 0) == 0) {
        lumo::GameObject* obj = lumo::GameObject::FindPath(arg);
        auto* rect = obj && obj->ActiveInHierarchy() ? dynamic_cast<lumo::RectTransform*>(obj->transform()) : nullptr;
        if (rect) {
            lumo::Vec2 c = rect->ScreenRect().Center();
            std::snprintf(buf, sizeof buf, "%.1f %.1f", double(c.x), double(c.y));
            answer = buf;
        }
    } else if (q.rfind("position ", 0) == 0) {
        if (lumo::GameObject* obj = lumo::GameObject::FindPath(arg)) {
            lumo::Vec3 p = obj->transform()->Position();
            std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", double(p.x), double(p.y), double(p.z));
            answer = buf;
        }
    } else if (q.rfind("pref ", 0) == 0) {
        answer = std::to_string(lumo::Prefs::GetInt(arg));
    } else if (q == "decoding") {
        answer = page.decodeJob && !page.decodeJob->IsDone() ? "1" : "0";
    } else if (q == "decoded" && page.decodeJob && page.decodeJob->IsDone()) {
        lumo::Picture engine;
        std::string engineError;
        lumo::DecodePictureBytes(page.decodeBytes.data(), page.decodeBytes.size(), lumo::Net::Current().Limits(),
                                 engine, engineError);
        if (!page.decodeJob->Ok()) {
            answer = "failed " + page.decodeJob->Error() + "|" + engineError;
        } else {
            lumo::Picture got = page.decodeJob->TakePicture();
            std::snprintf(buf, sizeof buf, "ok %d %d %s %d %d %d %d", got.width, got.height,
                          got.rgba == engine.rgba && got.width == engine.width ? "same" : "differs",
                          got.rgba.size() >= 4 ? got.rgba[0] : -1, got.rgba.size() >= 4 ? got.rgba[1] : -1,
                          got.rgba.size() >= 4 ? got.rgba[2] : -1, got.rgba.size() >= 4 ? got.rgba[3] : -1);
            answer = buf;
        }
        page.decodeJob.reset();
    }
    return answer.c_str();
}

}  // extern "C"

namespace {

void SyncStore() {
    if (page.syncing) {
        page.syncAgain = true;  // a write landed while the last sync ran
        return;
    }
    page.syncing = true;
    page.syncAgain = false;
    page.writesSynced = lumo::Prefs::FileWrites();
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error("store sync failed:", err);
            else Module.lumoStoreSynced = (Module.lumoStoreSynced || 0) + 1;
            Module._lumo_web_store_synced(err ? 0 : 1);
        });
    });
}

lumo::KeyCode KeyFromCode(const char* code) {
    std::string c = code;
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0 && c[3] >= 'A' && c[3] <= 'Z')
        return lumo::KeyCode(int(lumo::KeyCode::A) + (c[3] - 'A'));
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0 && c[5] >= '0' && c[5] <= '9')
        return lumo::KeyCode(int(lumo::KeyCode::Alpha0) + (c[5] - '0'));
    static const std::pair<const char*, lumo::KeyCode> named[] = {
        {"Space", lumo::KeyCode::Space},          {"Enter", lumo::KeyCode::Return},
        {"NumpadEnter", lumo::KeyCode::Return},   {"Escape", lumo::KeyCode::Escape},
        {"Tab", lumo::KeyCode::Tab},              {"Backspace", lumo::KeyCode::Backspace},
        {"ShiftLeft", lumo::KeyCode::LeftShift},  {"ShiftRight", lumo::KeyCode::RightShift},
        {"ControlLeft", lumo::KeyCode::LeftControl}, {"ControlRight", lumo::KeyCode::RightControl},
        {"AltLeft", lumo::KeyCode::LeftAlt},      {"AltRight", lumo::KeyCode::RightAlt},
        {"ArrowUp", lumo::KeyCode::UpArrow},      {"ArrowDown", lumo::KeyCode::DownArrow},
        {"ArrowLeft", lumo::KeyCode::LeftArrow},  {"ArrowRight", lumo::KeyCode::RightArrow},
    };
    for (auto& [name, key] : named)
        if (c == name) return key;
    return lumo::KeyCode::None;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    lumo::KeyCode k = KeyFromCode(e->code);
    if (k == lumo::KeyCode::None) return EM_FALSE;  // the browser's own keys keep working
    lumo::Input::Key(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    lumo::Input::ReleaseAll();  // releases made elsewhere never arrive
    return EM_FALSE;
}

// The page sets the canvas's drawing size from its shown size and the device pixel ratio;
// the game's screen is that many pixels.
void FollowCanvasSize() {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    if (w <= 0 || h <= 0 || (w == page.width && h == page.height)) return;
    page.width = w;
    page.height = h;
    lumo::Screen::SetSize(w, h);
    page.renderer->SetWindowTarget(true, w, h);
}

void Frame() {
    double now = emscripten_get_now();
    // A hidden tab gets no callbacks; the first frame back is one ordinary frame, not the
    // whole time away.
    double seconds = std::clamp((now - page.lastFrameMs) / 1000.0, 0.0, 0.1);
    page.lastFrameMs = now;
    FollowCanvasSize();
    lumo_app::Frame(seconds);
    page.renderer->BlitToWindow(page.width, page.height);
    page.workMs[page.workCount++ % Page::kFrameWindow] = emscripten_get_now() - now;
    if (lumo::Prefs::FileWrites() != page.writesSynced) SyncStore();
}

bool OpenGl() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE;
    attrs.alpha = EM_FALSE;
    page.context = emscripten_webgl_create_context("#canvas", &attrs);
    if (page.context <= 0) {
        lumo::Log::Error("web: this browser has no WebGL 2");
        return false;
    }
    emscripten_webgl_make_context_current(page.context);
    const char* missing = nullptr;
    if (!lumo::gl::Load(&GlLoader, &missing)) {
        lumo::Log::Error(std::string("web: WebGL entry point missing: ") + (missing ? missing : "?"));
        return false;
    }
    page.renderer = std::make_unique<lumo::GlRenderer>(lumo::GlDialect::Es30);
    std::string why;
    if (!page.renderer->Init(why)) {
        lumo::Log::Error("web: WebGL set-up failed: " + why);
        return false;
    }
    FollowCanvasSize();
    lumo::SetRenderBackend(page.renderer.get());
    return true;
}

}  // namespace

extern "C" {

// Called by the page once the store folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void lumo_web_boot() {
    if (!OpenGl()) return;
    lumo::Net::SetCurrent(CreateBrowserDownloadService());
    // SDL's browser audio: the page's Web Audio, which starts once the player first
    // touches or clicks the page (the browser's rule for sound).
    lumo::sdl::OpenAudioDevice();
    lumo_app::Options opt;
    opt.resourceDir = "";  // the preloaded files sit at /assets and /content
    opt.dataDir = "/store";
    opt.width = page.width;
    opt.height = page.height;
    opt.headless = false;
    if (!lumo_app::Boot(opt)) {
        lumo::Log::Error("web: the game could not start");
        return;
    }
    // The panel canvas at once, before the first screen makes an event system of its own:
    // its event system carries the page's touch source, which takes the page's fingers
    // from the consent screen on.
    UIManager::Instance();
    page.writesSynced = lumo::Prefs::FileWrites();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
    page.lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, 0);  // the page's animation callback; returns at once
}

}  // extern "C"

int main() {
    // The store folder lives in IndexedDB; reading it back is asynchronous, so the game
    // boots from its callback.
    EM_ASM({
        FS.mkdir('/store');
        FS.mount(IDBFS, {}, '/store');
        FS.syncfs(true, function(err) {
            if (err) console.error("store: could not read IndexedDB:", err);
            Module._lumo_web_boot();
        });
    });
    return 0;
}
