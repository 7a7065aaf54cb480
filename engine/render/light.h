#pragma once
// Lighting: one directional light (the first active one) plus an ambient colour.
#include "engine/core/object.h"

namespace lumo {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    bool WantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;
    // Direction the light travels, in world space (its transform's forward).
    Vec3 Direction() const;
    // The light the scene is lit by: the first active and enabled one, or null.
    static Light* Main();
};

class RenderSettings {
public:
    // Added to every lit surface; reset with the engine.
    static Color AmbientLight();
    static void SetAmbientLight(Color c);
};

}  // namespace lumo
