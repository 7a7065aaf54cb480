/*
 * Owns the fixed list of built-in shaders and creates materials that point into it. Lookups hand
 * out the same shared Shader objects each time.
 */
#include "engine/render/material.h"

#include <vector>

#include "engine/core/log.h"

namespace lumo {
namespace {
// Built on first use, so materials created during static initialisation can rely on it. "Standard"
// must stay first, because Shader::Standard() takes entry 0.
const std::vector<std::shared_ptr<Shader>>& Builtins() {
    static const std::vector<std::shared_ptr<Shader>> list = {
        std::make_shared<Shader>("Standard", true, Shader::Blend::Opaque),
        std::make_shared<Shader>("Unlit/Color", false, Shader::Blend::Opaque),
        std::make_shared<Shader>("Unlit/Texture", false, Shader::Blend::Opaque),
        std::make_shared<Shader>("Unlit/Transparent", false, Shader::Blend::Alpha),
        std::make_shared<Shader>("Transparent/Diffuse", true, Shader::Blend::Alpha),
        std::make_shared<Shader>("Particles/Alpha Blended", false, Shader::Blend::Alpha),
        std::make_shared<Shader>("Particles/Additive", false, Shader::Blend::Additive),
    };
    return list;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    for (auto& s : Builtins())
        if (s->Name() == name) return s;
    Log::Warning("Shader not found: " + name);
    return nullptr;
}

std::shared_ptr<Shader> Shader::Standard() { return Builtins()[0]; }

Material::Material() : shader_(Shader::Standard()) {}
Material::Material(std::shared_ptr<Shader> shader) { SetShader(std::move(shader)); }

// An unknown shader name is logged by Find and yields null, which SetShader turns into "Standard",
// so the result has a shader either way.
std::shared_ptr<Material> Material::Create(Color color, const std::string& shaderName) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->color = color;
    return m;
}

// The copy shares the shader and the texture with the original; only the material's own fields
// become independent.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

}  // namespace lumo
