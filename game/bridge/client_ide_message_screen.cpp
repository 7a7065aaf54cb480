// The receiver's screen fitting: user-interface scale and orthographic camera size for the
// screen's aspect ratio, applied on every scene load and on the native side's request.
#include <algorithm>
#include <charconv>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/bridge/client_ide_message.h"

using lumo::Log;

namespace {

std::optional<int> ParsePixels(std::string_view s) {
    int v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void ClientIdeMessage::OnSceneLoaded() {
    if (lumo::Camera* cam = lumo::Camera::Main(); cam && cam->orthographic) OldorthographicSize = cam->orthographicSize;
    AdjustCanvasScalers("");
}

void ClientIdeMessage::AdjustCanvasScalers(const std::string& info) {
    int w = lumo::Screen::Width(), h = lumo::Screen::Height();
    if (!info.empty()) {
        size_t sep = info.find('_');
        std::optional<int> pw, ph;
        if (sep != std::string::npos) {
            std::string_view rest = std::string_view(info).substr(sep + 1);
            pw = ParsePixels(std::string_view(info).substr(0, sep));
            ph = ParsePixels(rest.substr(0, rest.find('_')));
        }
        if (!pw || !ph) {
            Log::Error("AdjustCanvasScalers: '" + info.substr(0, 60) + "' is not WIDTH_HEIGHT; ignored");
            return;
        }
        w = *pw;
        h = *ph;
    }
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) {
        Log::Error("AdjustCanvasScalers: sizes must be positive (screen " + std::to_string(w) + "x" +
                   std::to_string(h) + ", design " + std::to_string(width) + "x" + std::to_string(height) +
                   "); ignored");
        return;
    }
    float design = float(width) / float(height);
    float screen = float(w) / float(h);
    // A screen at least as wide as the design scales by height, a narrower one by width.
    float match = design <= screen ? 1.0f : 0.0f;

    if (lumo::Camera* cam = lumo::Camera::Main(); cam && cam->orthographic) {
        // Nothing remembered yet (a fit asked for before any scene load was seen): the
        // camera's size is the authored one, rather than fitting from 0 to a blank view.
        if (OldorthographicSize <= 0) OldorthographicSize = cam->orthographicSize;
        cam->orthographicSize = std::max(OldorthographicSize, OldorthographicSize * design / screen);
    }

    for (lumo::Canvas* canvas : lumo::Canvas::AllCanvases()) {
        auto* scaler = canvas->GetComponent<lumo::CanvasScaler>();
        if (!scaler) continue;
        scaler->matchWidthOrHeight = match;
        scaler->Apply();
        Log::Info("Canvas ReferenceResolution: (" + Number(scaler->referenceResolution.x) + ", " +
                  Number(scaler->referenceResolution.y) + ")");
    }
}
