/*
 * Keeps the ambient colour in one global and finds the scene's light by walking the registry on
 * each call, so when the first light is disabled the next usable one takes over.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/render/registry.h"
#include "engine/render/render_backend.h"

namespace lumo {
namespace {
constexpr Color kDefaultAmbient{0.42f, 0.45f, 0.5f, 1};
Color g_ambient = kDefaultAmbient;
}  // namespace

void Light::Awake() {
    detail::Register(this);
    detail::EnsureRenderHooks();
}
void Light::OnDestroy() { detail::Unregister(this); }
Vec3 Light::Direction() const { return transform()->Forward().Normalized(); }

Light* Light::Main() {
    for (Light* l : detail::Registry<Light>())
        if (l->IsActiveAndEnabled() && !l->gameObject()->IsDestroying()) return l;
    return nullptr;
}

Color RenderSettings::AmbientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(Color c) {
    detail::EnsureRenderHooks();  // so an engine reset restores the default
    g_ambient = c;
}

namespace detail {
// Restores the same constant that the global starts from.
void ResetRenderSettings() { g_ambient = kDefaultAmbient; }
}  // namespace detail

}  // namespace lumo
