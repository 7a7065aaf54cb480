#include "content/ui/canvas.h"

#include "engine/assets/assets.h"
#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/input/ko_webgl_touch_input_override.h"

namespace content {

void RegisterCanvas() {
    lumo::Assets::RegisterPrefab("UI/Canvas", [](lumo::Transform* parent) {
        lumo::GameObject* canvas = lumo::CreateCanvas("Canvas", 0, parent);
        auto* scaler = canvas->GetComponent<lumo::CanvasScaler>();
        scaler->uiScaleMode = lumo::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {kDesignWidth, kDesignHeight};
        // Landscape phones are wider than 16:9: matching the height keeps every layout's
        // full 1080 units on screen and gives the extra width to the sides, where the
        // safe-area inset takes the notch out.
        scaler->matchWidthOrHeight = 1.0f;
        lumo::GameObject* events = lumo::GameObject::Create("EventSystem", canvas->transform());
        events->AddComponent<lumo::EventSystem>();
        // In a browser the page's touches come in as messages to this object.
        events->AddComponent<KoWebGLTouchInputOverride>();
        return canvas;
    });
}

}  // namespace content
