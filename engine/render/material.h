#pragma once
// Materials and shaders.
//
// A shader here is a named lighting and blending model, not program text: the back end
// owns the programs. Built-in names: "Standard" (lit: one directional light plus ambient),
// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent" (alpha blended), "Particles/Alpha
// Blended" and "Particles/Additive". Materials are shared by default; a renderer's
// GetMaterial() gives it its own copy (see MeshRenderer).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace lumo {

class Shader {
public:
    enum class Blend { Opaque, Alpha, Additive };
    Shader(std::string name, bool lit, Blend blend) : name_(std::move(name)), lit_(lit), blend_(blend) {}
    // The built-in shader of that name; null and one log line for an unknown name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::shared_ptr<Shader> Standard();

    const std::string& Name() const { return name_; }
    bool IsLit() const { return lit_; }
    Blend GetBlend() const { return blend_; }
    bool IsTransparent() const { return blend_ != Blend::Opaque; }

private:
    std::string name_;
    bool lit_;
    Blend blend_;
};

class Material {
public:
    Material();                                   // "Standard", white
    explicit Material(std::shared_ptr<Shader> shader);
    static std::shared_ptr<Material> Create(Color color, const std::string& shaderName = "Standard");

    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;        // null: plain colour
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> s) { shader_ = s ? std::move(s) : Shader::Standard(); }
    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

private:
    std::shared_ptr<Shader> shader_;
};

}  // namespace lumo
