/*
 * Draws the engine's frame with OpenGL. RenderFrame chooses the window or an own framebuffer as
 * target, runs DrawCamera for the cameras and then the canvas pass; ReadFrame and BlitToWindow use
 * the result. DrawCamera culls and sorts the meshes, then draws them through DrawItemNow or,
 * batched by material, DrawMerged, with particles last. GPU copies of textures and meshes are
 * cached by address, renewed when the version changes and freed once their owner is gone. The
 * cur... fields mirror the bound GL state to skip repeated calls, so code that binds something
 * directly must update or forget them. Init comes first, Shutdown while the context still exists.
 */
#include "hosts/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "hosts/gl/gl_api.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace lumo {

using namespace gl;

namespace {

// Mesh programs: "#define TEXTURED" is put in front for the textured one. Lighting is
// worked out per vertex: one directional light plus ambient, the same per pixel as before
// on flat faces, and far cheaper for the software rasteriser, which then interpolates one
// colour per pixel.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform int uLit;
uniform int uVertexColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
#ifdef TEXTURED
uniform vec4 uUvTransform;
out vec2 vUv;
#endif
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vec4 c = uVertexColor == 1 ? uColor * aColor : uColor;
    if (uLit == 1) {
        vec3 n = normalize(uNormal * aNormal);
        c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
    }
    vColor = c;
#ifdef TEXTURED
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // textures are stored top row first
#endif
}
)";

// The lighting is already in vColor, so the texel just multiplies it, alpha included.
const char* kMeshFs = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    oColor = texture(uTex, vUv) * vColor;
#else
    oColor = vColor;
#endif
}
)";

// Positions come in screen pixels with the origin at the bottom left and are mapped to -1..1: on a
// screen 1280 wide, x = 320 gives 320 / 1280 * 2 - 1 = -0.5.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// The glyph atlas has a single channel, so with uAlphaTex set the red value is taken as coverage
// that scales the vertex alpha, while the colour comes from the vertex alone. Sprites multiply all
// four channels.
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    oColor = uAlphaTex == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Returns the shader's name, or 0 with the driver's log in error; a failed shader is deleted here,
// so the caller has nothing to free.
unsigned Compile(GLenum type, const char* header, const char* src, const char* defines, std::string& error) {
    GLuint s = CreateShader(type);
    // GLSL wants #version before anything else, so the header leads and the defines follow it,
    // ahead of the source that tests them.
    const char* parts[3] = {header, defines, src};
    ShaderSource(s, 3, parts, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to 1023 characters and its terminator.
        char buf[1024] = {};
        GetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader: ") + buf;
        DeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with the reason in error. Both stages get the
// same defines, which keeps the vertex outputs and fragment inputs (vUv under TEXTURED) matched.
// Attribute locations come from the layout qualifiers in the sources, so nothing has to be bound
// before linking.
unsigned Link(GlDialect dialect, const char* vs, const char* fs, const char* defines, std::string& error) {
    const char* header = ShaderHeader(dialect);
    GLuint v = Compile(GL_VERTEX_SHADER, header, vs, defines, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, defines, error);
    if (!f) { DeleteShader(v); return 0; }
    GLuint p = CreateProgram();
    AttachShader(p, v);
    AttachShader(p, f);
    LinkProgram(p);
    // A shader still attached is only marked for deletion; it goes away together with the program,
    // so these calls are right whether or not the link succeeded.
    DeleteShader(v);
    DeleteShader(f);
    GLint ok = 0;
    GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        GetProgramInfoLog(p, sizeof buf, nullptr, buf);
        error = std::string("program: ") + buf;
        DeleteProgram(p);
        return 0;
    }
    return p;
}


// Colour and alpha get separate factors so that the target's own alpha stays meaningful: blending
// alpha 0.5 over an opaque pixel gives 0.5 + 1 * (1 - 0.5) = 1, and additive drawing leaves the
// stored alpha as it was.
void SetBlend(Shader::Blend b) {
    if (b == Shader::Blend::Opaque) {
        Disable(GL_BLEND);
        return;
    }
    Enable(GL_BLEND);
    if (b == Shader::Blend::Additive) BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A soft round dot for particles without a material texture.
std::shared_ptr<Texture> MakeParticleTexture() {
    // The texture is white throughout and only its alpha varies, so the particle and material
    // colours come through unchanged.
    const int n = 32;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1 = -0.97, x = 31 gives
            // 0.97, which keeps the dot symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // The smoothstep curve flattens the fade at the centre and at the rim: at distance 0.5
            // the alpha is 0.5, at 0.75 it is 0.0625 * 2.5 = 0.16, and from 1 outwards it is 0.
            t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return t;
}

// Meshes up to this many vertices are merged with the others of their material (their
// vertices moved to world space on this thread, which is cheap at this size).
constexpr size_t kMergedMeshVertices = 300;
// About this many triangles queued make the rasteriser start (see MaybeFlush).
constexpr int kFlushTriangles = 12000;

}  // namespace

// The one place where the two dialects differ in the shaders; the sources keep to syntax both
// versions accept. The text ends in a newline because Compile puts the defines straight after it.
const char* ShaderHeader(GlDialect dialect) {
    // ES has no default float precision in fragment shaders; highp everywhere keeps the
    // colours and the lighting what the desktop computes.
    return dialect == GlDialect::Es30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                      : "#version 330 core\n";
}

// Makes no GL call itself, so a renderer can be created before there is a context; the GL objects
// wait for Init.
GlRenderer::GlRenderer(GlDialect dialect) : dialect_(dialect) {}
GlRenderer::~GlRenderer() = default;

// Links one variant of the mesh program and looks up its uniforms. In the untextured variant uv
// and tex come back as -1, a location glUniform calls silently ignore.
bool GlRenderer::BuildMeshProgram(MeshProgram& p, bool textured, std::string& error) {
    // Starting from a fresh value also drops remembered uniform values, which would not hold for a
    // newly linked program.
    p = MeshProgram{};
    p.id = Link(dialect_, kMeshVs, kMeshFs, textured ? "#define TEXTURED\n" : "", error);
    if (!p.id) return false;
    p.mvp = UniformAt(p.id, "uMvp");
    p.normal = UniformAt(p.id, "uNormal");
    p.color = UniformAt(p.id, "uColor");
    p.uv = UniformAt(p.id, "uUvTransform");
    p.lit = UniformAt(p.id, "uLit");
    p.vertexColor = UniformAt(p.id, "uVertexColor");
    p.lightDir = UniformAt(p.id, "uLightDir");
    p.lightColor = UniformAt(p.id, "uLightColor");
    p.ambient = UniformAt(p.id, "uAmbient");
    p.tex = UniformAt(p.id, "uTex");
    // glUniform acts on the program in use, hence the bind first. The sampler uniform is set this
    // once, since mesh textures are always bound to unit 0.
    UseProgram(p.id);
    if (p.tex >= 0) Uniform1i(p.tex, 0);
    return true;
}

// Creates the programs, samplers, fixed textures and streaming buffers. It needs a current context
// with the entry points loaded; on a program that fails to build it returns false with the reason
// in error, and ready_ stays unset.
bool GlRenderer::Init(std::string& error) {
    if (!BuildMeshProgram(plain_, false, error) || !BuildMeshProgram(textured_, true, error)) return false;
    uiProgram_ = Link(dialect_, kUiVs, kUiFs, "", error);
    if (!uiProgram_) return false;
    uiTexUniform_ = UniformAt(uiProgram_, "uTex");
    uiScreenUniform_ = UniformAt(uiProgram_, "uScreen");
    uiAlphaTexUniform_ = UniformAt(uiProgram_, "uAlphaTex");
    UseProgram(0);

    // A bound sampler object overrides the filter and wrap settings of the texture itself, so one
    // texture can repeat on a mesh and be clamped in a canvas without being changed or stored
    // twice.
    auto sampler = [](GLint wrap, GLint minFilter) {
        GLuint id = 0;
        GenSamplers(1, &id);
        SamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter);
        SamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        SamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap);
        SamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap);
        return id;
    };
    repeatSampler_ = sampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
    clampSampler_ = sampler(GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR);
    atlasSampler_ = sampler(GL_CLAMP_TO_EDGE, GL_LINEAR);  // the atlas has no mipmaps

    // Returned by TextureId where there is no usable texture: multiplying by white leaves the
    // vertex colour as it is. A single texel is a complete mipmap chain, so the mipmapping
    // samplers accept it too.
    GenTextures(1, &whiteTex_);
    BindTexture(GL_TEXTURE_2D, whiteTex_);
    const uint8_t white[4] = {255, 255, 255, 255};
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // An ordinary engine texture; it reaches the GPU through TextureId when particles first need
    // it.
    particleTexture_ = MakeParticleTexture();

    // A vertex array remembers the layout and the buffer bound when each VertexAttribPointer is
    // called, so the buffer must be bound before those calls, and drawing later needs just the
    // array.
    GenVertexArrays(1, &uiVao_);
    GenBuffers(1, &uiVbo_);
    BindVertexArray(uiVao_);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Eight floats a vertex: position at byte 0, uv at 8 and colour at 16. The order has to match
    // UiVertexGl and the locations in kUiVs.
    const GLsizei stride = sizeof(UiVertexGl);
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)0);
    VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)(2 * sizeof(float)));
    VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(4 * sizeof(float)));
    for (int i = 0; i < 3; ++i) EnableVertexAttribArray(GLuint(i));

    // Particles: position, normal (unused), uv, colour.
    GenVertexArrays(1, &particleVao_);
    GenBuffers(1, &particleVbo_);
    BindVertexArray(particleVao_);
    BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // 48 bytes a vertex, with the parts at bytes 0, 12, 24 and 32. The locations are those of
    // kMeshVs, so the textured mesh program draws particles as well, and this is the layout that
    // feeds its colour input.
    const GLsizei pstride = 12 * sizeof(float);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, (void*)0);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, pstride, (void*)(3 * sizeof(float)));
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, pstride, (void*)(6 * sizeof(float)));
    VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, pstride, (void*)(8 * sizeof(float)));
    for (int i = 0; i < 4; ++i) EnableVertexAttribArray(GLuint(i));
    BindVertexArray(0);

    // Merged small meshes: the mesh layout, streamed each frame.
    GenVertexArrays(1, &mergedVao_);
    GenBuffers(1, &mergedVbo_);
    GenBuffers(1, &mergedIbo_);
    BindVertexArray(mergedVao_);
    BindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
    // The index buffer binding is stored in the vertex array bound at the time, so this has to
    // follow BindVertexArray. DrawMerged relies on it: it uploads indices after binding just the
    // array.
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIbo_);
    const GLsizei mstride = 8 * sizeof(float);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, mstride, (void*)0);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, mstride, (void*)(3 * sizeof(float)));
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, mstride, (void*)(6 * sizeof(float)));
    for (int i = 0; i < 3; ++i) EnableVertexAttribArray(GLuint(i));
    BindVertexArray(0);

    GenTextures(1, &atlasTex_);
    BindTexture(GL_TEXTURE_2D, atlasTex_);
    // Zeros make the unused parts of the atlas transparent, so the gaps around glyphs add nothing
    // when filtering reaches them.
    std::vector<uint8_t> zero(size_t(atlasSize_) * atlasSize_, 0);
    // Atlas rows are one byte a pixel, and the default alignment of 4 would misread uploads whose
    // width is not a multiple of four.
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set last: RenderFrame, ReadFrame, BlitToWindow and Shutdown return at once until the whole
    // set exists.
    ready_ = true;
    return true;
}

// Frees the GL objects, so the context must still be current. A second call, or one before Init
// has succeeded, does nothing.
void GlRenderer::Shutdown() {
    if (!ready_) return;
    for (auto& [k, t] : textures_) DeleteTextures(1, &t.id);
    for (auto& [k, m] : meshes_) {
        DeleteVertexArrays(1, &m.vao);
        DeleteBuffers(1, &m.vbo);
        DeleteBuffers(1, &m.ibo);
    }
    textures_.clear();
    meshes_.clear();
    glyphs_.clear();
    fontIds_.clear();
    DeleteTextures(1, &whiteTex_);
    DeleteTextures(1, &atlasTex_);
    DeleteVertexArrays(1, &uiVao_);
    DeleteBuffers(1, &uiVbo_);
    DeleteVertexArrays(1, &particleVao_);
    DeleteBuffers(1, &particleVbo_);
    DeleteVertexArrays(1, &mergedVao_);
    DeleteBuffers(1, &mergedVbo_);
    DeleteBuffers(1, &mergedIbo_);
    mergedVao_ = mergedVbo_ = mergedIbo_ = 0;
    DeleteProgram(plain_.id);
    DeleteProgram(textured_.id);
    DeleteProgram(uiProgram_);
    for (unsigned* sm : {&repeatSampler_, &clampSampler_, &atlasSampler_}) {
        DeleteSamplers(1, sm);
        *sm = 0;
    }
    plain_ = textured_ = MeshProgram{};
    // This points at one of the mesh programs just deleted; left in place, it could make
    // DrawItemNow skip UseProgram.
    curProgram_ = nullptr;
    if (fbo_) {
        DeleteFramebuffers(1, &fbo_);
        DeleteRenderbuffers(1, &colorRb_);
        DeleteRenderbuffers(1, &depthRb_);
    }
    fbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = fboWidth_ = fboHeight_ = 0;
    target_ = 0;
    ready_ = false;
}

// Makes the own framebuffer w x h, keeping it untouched while the size stays the same. The object
// names are created once; a resize just gives the renderbuffers new storage, which discards the
// old picture.
void GlRenderer::EnsureTarget(int w, int h) {
    if (fbo_ && w == fboWidth_ && h == fboHeight_) return;
    if (!fbo_) {
        GenFramebuffers(1, &fbo_);
        GenRenderbuffers(1, &colorRb_);
        GenRenderbuffers(1, &depthRb_);
    }
    // Renderbuffers are enough because the frame is read back or blitted and never sampled as a
    // texture.
    BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("GL: the offscreen framebuffer is incomplete");
    fboWidth_ = w;
    fboHeight_ = h;
}

// Records whether the window's own framebuffer may be drawn to and how large it is; the next
// RenderFrame acts on it.
void GlRenderer::SetWindowTarget(bool usable, int w, int h) {
    windowUsable_ = usable;
    windowWidth_ = w;
    windowHeight_ = h;
}

// Returns the GL texture for t, creating it or uploading the pixels again when the version has
// moved on. An upload leaves that texture bound to the active unit, so callers bind what they need
// after this call.
unsigned GlRenderer::TextureId(const std::shared_ptr<Texture>& t) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return whiteTex_;
    auto it = textures_.find(t.get());
    if (it != textures_.end() && it->second.ref.expired()) {
        // A freed texture's address reused by a new one.
        DeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        GpuTexture g;
        g.ref = t;
        GenTextures(1, &g.id);
        it = textures_.emplace(t.get(), g).first;
    }
    GpuTexture& g = it->second;
    if (g.version != t->Version()) {
        BindTexture(GL_TEXTURE_2D, g.id);
        // Rows are width * 4 bytes, always a multiple of four. The value is set explicitly because
        // glyph uploads leave it at 1.
        PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
        GenerateMipmap(GL_TEXTURE_2D);  // filtering and wrapping come from the samplers
        g.version = t->Version();
        curTexture_ = g.id;
    }
    return g.id;
}

// Returns the GPU copy of a mesh, or null when it has no vertices or no indices. The pointer leads
// into meshes_, and DrawCamera holds such pointers while it adds further meshes, so the container
// must not move its elements on insertion.
GlRenderer::GpuMesh* GlRenderer::MeshBuffers(const std::shared_ptr<Mesh>& m) {
    if (!m || m->vertices.empty() || m->indices.empty()) return nullptr;
    auto it = meshes_.find(m.get());
    if (it != meshes_.end() && it->second.ref.expired()) {
        DeleteVertexArrays(1, &it->second.vao);
        DeleteBuffers(1, &it->second.vbo);
        DeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        GpuMesh g;
        g.ref = m;
        GenVertexArrays(1, &g.vao);
        GenBuffers(1, &g.vbo);
        GenBuffers(1, &g.ibo);
        it = meshes_.emplace(m.get(), g).first;
    }
    GpuMesh& g = it->second;
    if (g.version != m->Version()) {
        size_t n = m->vertices.size();
        // Position, normal and uv interleaved as eight floats; vertices beyond the end of a
        // shorter normal or uv list keep zeros.
        std::vector<float> data(n * 8, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * 8];
            d[0] = m->vertices[i].x; d[1] = m->vertices[i].y; d[2] = m->vertices[i].z;
            if (i < m->normals.size()) { d[3] = m->normals[i].x; d[4] = m->normals[i].y; d[5] = m->normals[i].z; }
            if (i < m->uv.size()) { d[6] = m->uv[i].x; d[7] = m->uv[i].y; }
        }
        // Indices past the last vertex are dropped, as the GPU would otherwise fetch outside the
        // buffer, and the count is cut to a multiple of three, so the loop below can read idx[t +
        // 2].
        std::vector<uint32_t> idx;
        idx.reserve(m->indices.size());
        for (uint32_t k : m->indices)
            if (k < n) idx.push_back(k);
        idx.resize(idx.size() - idx.size() % 3);
        // Each triangle is wound to face the side its normals point to (counter-clockwise
        // on screen when seen from there), so back faces can be culled. A triangle whose
        // normals lie along it, or a mesh without normals, leaves the mesh two-sided.
        // Triangles with two corners in one place (a sphere's poles) cover no pixel and
        // are left out.
        g.twoSided = m->normals.size() < n;
        // The kept triangles are packed to the front in place. kept never runs ahead of t, so no
        // triangle is overwritten before it has been read.
        size_t kept = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 &a = m->vertices[idx[t]], &b = m->vertices[idx[t + 1]], &c = m->vertices[idx[t + 2]];
            if (a == b || b == c || a == c) continue;
            for (int k = 0; k < 3; ++k) idx[kept + size_t(k)] = idx[t + size_t(k)];
            kept += 3;
            if (g.twoSided) continue;
            Vec3 face = Vec3::Cross(b - a, c - a);
            float fl = face.Length();
            if (fl < 1e-12f) continue;  // a sliver: too thin to tell its side
            // The sum of the three corner normals stands for the side the triangle should face;
            // its length is divided out below, making d the cosine between the two directions.
            Vec3 ns = m->normals[idx[t]] + m->normals[idx[t + 1]] + m->normals[idx[t + 2]];
            float nl = ns.Length();
            // In this left-handed space a triangle seen counter-clockwise has its cross
            // product pointing away from the viewer.
            float d = nl > 1e-6f ? Vec3::Dot(face, ns) / (fl * nl) : 0.0f;
            // With corners (0,0,0), (1,0,0), (0,1,0) and normals (0,0,1), the cross product is
            // (0,0,1) and d is 1, so the last two corners change places and the product turns to
            // (0,0,-1). kept has already moved on, hence kept - 2 and kept - 1. Below -0.05 the
            // order is right as it stands; in between, about three degrees either side of a right
            // angle, the side is too uncertain to cull by.
            if (d > 0.05f) std::swap(idx[kept - 2], idx[kept - 1]);
            else if (d > -0.05f) g.twoSided = true;
        }
        idx.resize(kept);
        BindVertexArray(g.vao);
        BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
        VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
        for (int i = 0; i < 3; ++i) EnableVertexAttribArray(GLuint(i));
        BindVertexArray(0);
        // No vertex array is bound now, and the mirror has to say so, or DrawItemNow might skip a
        // bind it needs.
        curVao_ = 0;
        g.count = int(idx.size());
        // DrawCamera compares this with the mesh's current vertex count before merging from the
        // live vertices.
        g.vertexCount = n;
        g.version = m->Version();
        g.bounds = m->GetBounds();
        // Small meshes keep the cleaned and rewound indices in memory for DrawMerged, which builds
        // its triangles on the CPU. The count was taken above, before this move empties idx.
        if (n <= kMergedMeshVertices) g.smallIndices = std::move(idx);
        else g.smallIndices.clear();
    }
    return &g;
}

// Adds up triangles and hands the queued work to the driver once the threshold is reached, without
// waiting for it. Draws of 5000, 5000 and 3000 triangles flush after the third, at 13000.
void GlRenderer::MaybeFlush(int triangles) {
    sinceFlush_ += triangles;
    if (sinceFlush_ < kFlushTriangles) return;
    Flush();
    sinceFlush_ = 0;
}

// Frees the GL objects of textures and meshes that no longer exist. TextureId and MeshBuffers
// notice a dead entry only when its address is used again, so without this pass the others would
// pile up.
void GlRenderer::Sweep() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.ref.expired()) { DeleteTextures(1, &it->second.id); it = textures_.erase(it); }
        else ++it;
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.ref.expired()) {
            DeleteVertexArrays(1, &it->second.vao);
            DeleteBuffers(1, &it->second.vbo);
            DeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else ++it;
    }
}

void GlRenderer::RenderFrame() {
    if (!ready_) return;
    // The last frame was never swapped: wait for it here, or the driver queues frame after
    // frame (see the header).
    if (unshown_) Finish();
    // At least one pixel each way, since the sizes go into framebuffer storage and the canvas
    // shader divides by them.
    int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
    // Drawing straight into the window saves a copy, but needs the exact same size; otherwise the
    // frame goes to the own framebuffer and BlitToWindow fits it.
    if (windowUsable_ && w == windowWidth_ && h == windowHeight_) {
        target_ = 0;
    } else {
        EnsureTarget(w, h);
        target_ = fbo_;
    }
    width_ = w;
    height_ = h;
    BindFramebuffer(GL_FRAMEBUFFER, target_);
    Viewport(0, 0, width_, height_);
    // glClear obeys the scissor rectangle and the write masks, so these are opened first for the
    // clear to reach the whole target.
    Disable(GL_SCISSOR_TEST);
    ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DepthMask(GL_TRUE);
    ClearColor(0, 0, 0, 1);  // depth clears to 1, the default of GL and ES alike
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderStats& stats = detail::MutableRenderStats();
    // The counters start afresh here and add up over the frame's cameras.
    stats = {};
    for (Camera* cam : Camera::AllCameras()) DrawCamera(cam);
    DrawCanvases();
    unshown_ = true;
    // Runs after the drawing because the draw lists hold pointers into the mesh cache that Sweep
    // erases from.
    if (++frames_ % 300 == 0) Sweep();
}

// Puts the mirrored state to values no real state has, so the next draw sets everything again.
// Forgetting too much costs a few repeated calls; forgetting too little would draw with the wrong
// state.
void GlRenderer::ForgetDrawState() {
    curProgram_ = nullptr;
    curTexture_ = curVao_ = 0;
    curCull_ = -1;
    for (MeshProgram* p : {&plain_, &textured_}) {
        p->lastLit = p->lastVertexColor = -1;
        p->colorKnown = p->uvKnown = false;
    }
}

namespace {

// The normal matrix (inverse transpose of the model's 3x3) up to a positive factor: the
// columns are the cross products of the model's columns, signed by its determinant.
// Column-major, for glUniformMatrix3fv. Returns the determinant's sign (-1: mirrored).
float NormalMatrix(const Mat4& m, float out[9]) {
    // For a scale of (2, 1, 1) the columns come out as (1,0,0), (0,2,0) and (0,0,2): the inverse
    // transpose (0.5, 1, 1) times 2. The vertex shader normalises, so the factor does not matter,
    // and no division is needed for a flattened model.
    Vec3 a{m.At(0, 0), m.At(1, 0), m.At(2, 0)}, b{m.At(0, 1), m.At(1, 1), m.At(2, 1)}, c{m.At(0, 2), m.At(1, 2), m.At(2, 2)};
    Vec3 bc = Vec3::Cross(b, c), ca = Vec3::Cross(c, a), ab = Vec3::Cross(a, b);
    // The cross products carry the determinant's sign, which would turn the normals of a mirrored
    // model inwards; multiplying by it again cancels that.
    float sign = Vec3::Dot(a, bc) < 0 ? -1.0f : 1.0f;
    const Vec3 cols[3] = {bc * sign, ca * sign, ab * sign};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = cols[i].x;
        out[i * 3 + 1] = cols[i].y;
        out[i * 3 + 2] = cols[i].z;
    }
    return sign;
}

}  // namespace

// Issues one indexed draw, sending only the state that differs from what the last draw left.
// Blending, depth writes and the sampler are the caller's to set; opaque merely decides whether
// back faces may be culled.
void GlRenderer::DrawItemNow(const DrawItem& it, const Mat4& vp, bool opaque) {
    // Shared by renderers that have no material.
    static const std::shared_ptr<Material> kDefault = std::make_shared<Material>();
    const std::shared_ptr<Material>& matPtr = it.r->DrawnMaterial() ? it.r->DrawnMaterial() : kDefault;
    const Material& mat = *matPtr;
    const std::shared_ptr<Texture>& tex = mat.mainTexture;
    bool textured = tex && tex->Width() > 0 && tex->Height() > 0;
    MeshProgram& p = textured ? textured_ : plain_;
    if (curProgram_ != &p) {
        UseProgram(p.id);
        curProgram_ = &p;
    }
    RenderStats& stats = detail::MutableRenderStats();
    ++stats.drawCalls;
    stats.triangles += it.g->count / 3;
    Mat4 mvp = vp * it.model;
    float nm[9];
    float det = NormalMatrix(it.model, nm);
    UniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
    UniformMatrix3fv(p.normal, 1, GL_FALSE, nm);
    const float col[4] = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
    // Uniforms stay with their program, so an unchanged colour need not be sent again, even after
    // the other program was used in between.
    if (!p.colorKnown || std::memcmp(col, p.lastColor, sizeof col) != 0) {
        Uniform4f(p.color, col[0], col[1], col[2], col[3]);
        std::memcpy(p.lastColor, col, sizeof col);
        p.colorKnown = true;
    }
    int lit = mat.GetShader()->IsLit() ? 1 : 0;
    if (p.lastLit != lit) {
        Uniform1i(p.lit, lit);
        p.lastLit = lit;
    }
    // Mesh vertex arrays have no colour attribute, and a disabled attribute reads as black, so the
    // multiplication by aColor must be off. DrawParticles turns it on.
    if (p.lastVertexColor != 0) {
        Uniform1i(p.vertexColor, 0);
        p.lastVertexColor = 0;
    }
    if (textured) {
        const float uv[4] = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x, mat.mainTextureOffset.y};
        if (!p.uvKnown || std::memcmp(uv, p.lastUv, sizeof uv) != 0) {
            Uniform4f(p.uv, uv[0], uv[1], uv[2], uv[3]);
            std::memcpy(p.lastUv, uv, sizeof uv);
            p.uvKnown = true;
        }
        // May upload and thereby bind the texture, in which case curTexture_ already matches
        // below.
        unsigned id = TextureId(tex);
        if (id != curTexture_) {
            BindTexture(GL_TEXTURE_2D, id);
            curTexture_ = id;
        }
    }
    // Opaque closed meshes drop their back faces; mirrored ones wind the other way.
    int cull = opaque && !it.g->twoSided ? (det < 0 ? 2 : 1) : 0;
    // 0 draws both sides, 1 takes counter-clockwise as the front, 2 clockwise. Transparent items
    // always get 0.
    if (cull != curCull_) {
        if (cull == 0) Disable(GL_CULL_FACE);
        else {
            Enable(GL_CULL_FACE);
            CullFace(GL_BACK);
            FrontFace(cull == 1 ? GL_CCW : GL_CW);
        }
        curCull_ = cull;
    }
    if (it.g->vao != curVao_) {
        BindVertexArray(it.g->vao);
        curVao_ = it.g->vao;
    }
    // The null pointer is offset 0 into the index buffer that the vertex array remembers.
    DrawElements(GL_TRIANGLES, it.g->count, GL_UNSIGNED_INT, nullptr);
    MaybeFlush(it.g->count / 3);
}

// Draws several small meshes of one material in a single call, by moving their vertices to world
// space and joining them in one buffer. md.items must not be empty and holds positions in opaque_,
// so that list must keep its order until the merged draws are out.
void GlRenderer::DrawMerged(const MergedDraw& md, const Mat4& vp) {
    mergedVerts_.clear();
    mergedIndices_.clear();
    for (int index : md.items) {
        const DrawItem& it = opaque_[size_t(index)];
        const Mesh& mesh = *it.r->mesh;
        const Mat4& m = it.model;
        float nm[9];
        float det = NormalMatrix(m, nm);
        // Vertices already in the buffer, at eight floats each: after a first mesh of 24 vertices
        // there are 192 floats, so base is 24 and index 5 of the second mesh becomes 29.
        uint32_t base = uint32_t(mergedVerts_.size() / 8);
        size_t n = mesh.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            Vec3 p = m.MultiplyPoint(mesh.vertices[i]);
            Vec3 q = i < mesh.normals.size() ? mesh.normals[i] : Vec3{};
            // nm is column-major, hence the steps of three. The result is left unnormalised, which
            // the vertex shader makes up for.
            Vec3 w{nm[0] * q.x + nm[3] * q.y + nm[6] * q.z, nm[1] * q.x + nm[4] * q.y + nm[7] * q.z,
                   nm[2] * q.x + nm[5] * q.y + nm[8] * q.z};
            Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
            const float v[8] = {p.x, p.y, p.z, w.x, w.y, w.z, uv.x, uv.y};
            mergedVerts_.insert(mergedVerts_.end(), v, v + 8);
        }
        const std::vector<uint32_t>& idx = it.g->smallIndices;
        // A mirrored piece turns its triangles round, so all face out the same way.
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            mergedIndices_.push_back(base + idx[t]);
            mergedIndices_.push_back(base + idx[det < 0 ? t + 2 : t + 1]);
            mergedIndices_.push_back(base + idx[det < 0 ? t + 1 : t + 2]);
        }
    }
    if (mergedIndices_.empty()) return;
    // Drawn like the first piece, placed at the origin.
    DrawItem first = opaque_[size_t(md.items.front())];
    // The vertices are in world space already; with the identity, the mvp is plain vp and the
    // normal matrix changes nothing.
    first.model = Mat4::Identity();
    // Binding the array also brings back mergedIbo_ as the index buffer, which the second upload
    // below writes to. Noting it in curVao_ lets DrawItemNow skip the bind.
    BindVertexArray(mergedVao_);
    curVao_ = mergedVao_;
    BindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(mergedVerts_.size() * sizeof(float)), mergedVerts_.data(), GL_STREAM_DRAW);
    BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mergedIndices_.size() * sizeof(uint32_t)), mergedIndices_.data(), GL_STREAM_DRAW);
    GpuMesh stream;
    stream.vao = mergedVao_;
    stream.count = int(mergedIndices_.size());
    stream.twoSided = md.twoSided;
    first.g = &stream;
    DrawItemNow(first, vp, true);
}

// Draws what one camera sees into its rectangle: opaque meshes, then transparent ones, then
// particles. The order matters, as the blended passes need the opaque colours and depth in place.
// A rectangle that rounds to nothing is skipped.
void GlRenderer::DrawCamera(Camera* cam) {
    Rect r = cam->PixelRect();
    int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    int w = int(std::lround(r.width)), h = int(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    Viewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor keeps this camera's clear off the areas
    // of the others.
    Scissor(x, y, w, h);
    Enable(GL_SCISSOR_TEST);
    DepthMask(GL_TRUE);
    if (cam->clearFlags == Camera::ClearFlags::SolidColor) {
        Color c = cam->backgroundColor;
        ClearColor(c.r, c.g, c.b, 1);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearFlags == Camera::ClearFlags::Depth) {
        Clear(GL_DEPTH_BUFFER_BIT);
    }
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    Disable(GL_CULL_FACE);
    ForgetDrawState();
    // ForgetDrawState marks culling as unknown, but it was switched off just above, so the known
    // value goes back in.
    curCull_ = 0;

    Mat4 view = cam->WorldToCameraMatrix();
    Mat4 vp = cam->ProjectionMatrix() * view;
    Light* light = Light::Main();
    // Without a light the colour and intensity are black and zero, leaving ambient light; the
    // direction is then just a valid placeholder.
    Vec3 ld = light ? light->Direction() : Vec3{0, -1, 0};
    Color lc = light ? light->color : Color::Black();
    float li = light ? light->intensity : 0.0f;
    Color amb = RenderSettings::AmbientLight();
    // Lighting is the same for the camera's whole pass, so it is set once in both programs. These
    // binds bypass curProgram_, which is null at this point, so the first item still binds its
    // own.
    for (MeshProgram* p : {&plain_, &textured_}) {
        UseProgram(p->id);
        Uniform3f(p->lightDir, ld.x, ld.y, ld.z);
        Uniform3f(p->lightColor, lc.r * li, lc.g * li, lc.b * li);
        Uniform3f(p->ambient, amb.r, amb.g, amb.b);
    }
    ActiveTexture(GL_TEXTURE0);
    BindSampler(0, repeatSampler_);

    Vec3 camPos = cam->transform()->Position();
    RenderStats& stats = detail::MutableRenderStats();
    // The size of 1.5 pixels at distance 1. With a 60 degree view and 720 rows it is 1.5 * 2 *
    // 0.577 / 720 = 0.0024, so at distance 100 a box whose half diagonal is below 0.24 is dropped.
    const float minAngular = 1.5f * 2.0f * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad) / float(std::max(1, h));
    // Frustum planes of vp (rows combined), for culling whole meshes by their world box.
    float planes[6][4];
    // A point is inside when -w <= x <= w, and likewise for y and z, so the fourth row plus or
    // minus another row is not negative on the inner side. i = 0 gives w + x, i = 1 gives w - x.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        for (int c = 0; c < 4; ++c) planes[i][c] = vp.At(3, c) + sign * vp.At(row, c);
    }
    // Whether the local box, placed by model, is worth a draw; dist: its centre's squared
    // distance from the camera.
    auto visible = [&](const Bounds& local, const Mat4& model, float& dist) {
        // The local box's world-space box: centre moved, extents through |rotation*scale|.
        Vec3 c = model.MultiplyPoint(local.center), e = local.extents;
        // Absolute values give the box's largest reach along each world axis: half sizes of 1
        // turned 45 degrees about z reach 0.707 + 0.707 = 1.41 in x.
        Vec3 we{std::fabs(model.At(0, 0)) * e.x + std::fabs(model.At(0, 1)) * e.y + std::fabs(model.At(0, 2)) * e.z,
                std::fabs(model.At(1, 0)) * e.x + std::fabs(model.At(1, 1)) * e.y + std::fabs(model.At(1, 2)) * e.z,
                std::fabs(model.At(2, 0)) * e.x + std::fabs(model.At(2, 1)) * e.y + std::fabs(model.At(2, 2)) * e.z};
        dist = (c - camPos).SqrLength();
        for (const auto& pl : planes) {
            float d = pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3];
            // rr is how far the box reaches towards the inner side, so d + rr < 0 means all of it
            // lies outside this plane. The planes need no normalising, as both terms scale alike.
            // A box near a corner of the view may still pass, which costs a draw but loses
            // nothing.
            float rr = std::fabs(pl[0]) * we.x + std::fabs(pl[1]) * we.y + std::fabs(pl[2]) * we.z;
            if (d + rr < 0) return false;
        }
        // Far and small: under about a pixel and a half on screen, not worth a draw.
        if (!cam->orthographic) {
            // The first test keeps a box whose surrounding sphere holds the camera.
            float d = std::sqrt(dist), radius = we.Length();
            if (d > radius && radius < d * minAngular) return false;
        }
        return true;
    };
    // The lists are members so that their memory is reused from camera to camera and frame to
    // frame.
    std::vector<DrawItem>& opaque = opaque_;
    std::vector<DrawItem>& transparent = transparent_;
    opaque.clear();
    transparent.clear();
    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (!mr->IsActiveAndEnabled() || mr->gameObject()->IsDestroying() || !mr->mesh) continue;
        // The mask with 31 keeps the shift within the 32 bits of an int.
        if (!(cam->cullingMask & (1 << (mr->gameObject()->layer() & 31)))) continue;
        GpuMesh* g = MeshBuffers(mr->mesh);
        // A count of zero is possible for a mesh with indices, when each of its triangles was left
        // out as degenerate.
        if (!g || g->count == 0) continue;
        DrawItem it{mr, g, mr->transform()->LocalToWorldMatrix(), 0, -1};
        if (!visible(g->bounds, it.model, it.dist)) {
            ++stats.culled;
            continue;
        }
        const auto& mat = mr->DrawnMaterial();
        (mat && mat->GetShader()->IsTransparent() ? transparent : opaque).push_back(it);
    }
    // Opaque meshes nearest first, so the depth test spares the fill of what lies behind
    // (the software rasteriser pays for every shaded pixel).
    SetBlend(Shader::Blend::Opaque);
    // Squared distances sort like the distances themselves and spare the square roots.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) { return a.dist < b.dist; });
    // Small meshes join the merged draw of their material, which goes out where its
    // nearest piece stands in that order.
    mergedCount_ = 0;
    // Groups share a material and the two-sided flag, as one draw has one culling state. The walk
    // is nearest first, so the first item of a group is its nearest piece.
    for (size_t i = 0; i < opaque.size(); ++i) {
        DrawItem& it = opaque[i];
        it.group = -1;
        // (A mesh edited without MarkChanged() no longer matches its indices: drawn alone.)
        if (it.g->smallIndices.empty() || it.r->mesh->vertices.size() != it.g->vertexCount) continue;
        const Material* mat = it.r->DrawnMaterial().get();
        size_t k = 0;
        while (k < mergedCount_ && !(merged_[k].material == mat && merged_[k].twoSided == it.g->twoSided)) ++k;
        if (k == mergedCount_) {
            // merged_ only grows, and mergedCount_ says how many entries count for this camera, so
            // the item lists keep their memory.
            if (merged_.size() == mergedCount_) merged_.emplace_back();
            merged_[k].material = mat;
            merged_[k].twoSided = it.g->twoSided;
            merged_[k].items.clear();
            ++mergedCount_;
        }
        merged_[k].items.push_back(int(i));
        it.group = int(k);
    }
    sinceFlush_ = 0;
    // A group of one gains nothing from merging and is drawn directly. If pieces 0, 2 and 3 share
    // a group and 1 has none, the merged draw goes out at 0, then 1 follows, and 2 and 3 are
    // passed over.
    for (size_t i = 0; i < opaque.size(); ++i) {
        const DrawItem& it = opaque[i];
        if (it.group < 0 || merged_[size_t(it.group)].items.size() == 1) DrawItemNow(it, vp, true);
        else if (merged_[size_t(it.group)].items.front() == int(i)) DrawMerged(merged_[size_t(it.group)], vp);
    }
    // Farthest first, because blending needs the colours behind to be there already.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) { return a.dist > b.dist; });
    // Blended surfaces are still hidden by nearer opaque ones, but write no depth, so they do not
    // cut out others drawn after them.
    DepthMask(GL_FALSE);
    for (const DrawItem& it : transparent) {
        // The material cannot be null here: items without one were put in the opaque list.
        SetBlend(it.r->DrawnMaterial()->GetShader()->GetBlend());
        DrawItemNow(it, vp, false);
    }
    BindSampler(0, clampSampler_);
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
        if (!(cam->cullingMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
        DrawParticles(ps, cam, vp.m);
    }
    DepthMask(GL_TRUE);
    BindVertexArray(0);
    BindSampler(0, 0);
    Disable(GL_CULL_FACE);
    Disable(GL_DEPTH_TEST);
    Disable(GL_SCISSOR_TEST);
    // The binds above went past the mirror, so nothing remembered holds any longer.
    ForgetDrawState();
}

// Builds two triangles per particle on the CPU, spread along the camera's right and up axes so
// that the square faces the view, and draws the system in one call.
void GlRenderer::DrawParticles(ParticleSystem* ps, Camera* cam, const float* viewProj) {
    Vec3 right = cam->transform()->Right(), up = cam->transform()->Up(), back = -cam->transform()->Forward();
    particleVerts_.clear();
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& p : ps->Particles()) {
        Vec3 c = ps->WorldPosition(p);
        float half = ps->SizeOf(p) * 0.5f;
        Color col = ps->ColorOf(p);
        for (auto& k : corners) {
            Vec3 v = c + right * (k[0] * half) + up * (k[1] * half);
            // Corner (1, -1) of a particle of size 1 lies half a unit right of and half a unit
            // below the centre, with uv (1, 0). The direction back to the camera serves as the
            // normal if the material is lit.
            float vert[12] = {v.x, v.y, v.z, back.x, back.y, back.z, (k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f, col.r, col.g, col.b, col.a};
            particleVerts_.insert(particleVerts_.end(), vert, vert + 12);
        }
    }
    const std::shared_ptr<Material>& mat = ps->material;
    Shader::Blend blend = mat ? mat->GetShader()->GetBlend() : Shader::Blend::Alpha;
    // Without blending, the transparent corners of the dot would show as solid squares.
    if (blend == Shader::Blend::Opaque) blend = Shader::Blend::Alpha;
    SetBlend(blend);
    if (curCull_ != 0) {
        Disable(GL_CULL_FACE);
        curCull_ = 0;
    }
    Color tint = mat ? mat->color : Color::White();
    MeshProgram& p = textured_;
    UseProgram(p.id);
    curProgram_ = &p;
    // The corners are in world space, so the camera's matrix alone places them.
    UniformMatrix4fv(p.mvp, 1, GL_FALSE, viewProj);
    const float ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UniformMatrix3fv(p.normal, 1, GL_FALSE, ident);
    Uniform4f(p.color, tint.r, tint.g, tint.b, tint.a);
    Uniform1i(p.lit, mat && mat->GetShader()->IsLit() ? 1 : 0);
    Uniform4f(p.uv, 1, 1, 0, 0);
    Uniform1i(p.vertexColor, 1);
    // These uniforms were set without recording their values, so the next mesh draw has to send
    // its own.
    p.colorKnown = p.uvKnown = false;
    p.lastLit = -1;
    p.lastVertexColor = 1;
    unsigned id = TextureId(mat && mat->mainTexture ? mat->mainTexture : particleTexture_);
    BindTexture(GL_TEXTURE_2D, id);
    curTexture_ = id;
    BindVertexArray(particleVao_);
    curVao_ = particleVao_;
    BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVerts_.size() * sizeof(float)), particleVerts_.data(), GL_STREAM_DRAW);
    DrawArrays(GL_TRIANGLES, 0, GLsizei(particleVerts_.size() / 12));
}

// Reads the last rendered frame back as a texture, or returns null when none has been rendered. A
// frame drawn straight into the window sits in the back buffer, so it has to be read before the
// swap.
std::shared_ptr<Texture> GlRenderer::ReadFrame() {
    if (!ready_ || width_ <= 0) return nullptr;
    BindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    ReadBuffer(target_ == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    std::vector<uint8_t> px(size_t(width_) * height_ * 4);
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom; textures (and PNG files) start at the top.
    std::vector<uint8_t> flipped(px.size());
    size_t row = size_t(width_) * 4;
    // Row 0 of the result is the last row read, height_ - 1.
    for (int y = 0; y < height_; ++y) std::memcpy(&flipped[size_t(y) * row], &px[size_t(height_ - 1 - y) * row], row);
    // The picture is made fully opaque, whatever alpha the drawing left in the target.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return Texture::FromPixels(width_, height_, std::move(flipped));
}

// Brings the frame to the window's back buffer, scaled to w x h pixels; the swap itself is left to
// the caller.
void GlRenderer::BlitToWindow(int w, int h) {
    if (!ready_ || width_ <= 0) return;
    if (target_ == 0) {  // drawn there already
        unshown_ = false;
        return;
    }
    BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip both the clear and the blit.
    Disable(GL_SCISSOR_TEST);
    ClearColor(0, 0, 0, 1);
    Clear(GL_COLOR_BUFFER_BIT);
    // At equal size nearest copies pixel for pixel; linear smooths the picture when it is
    // stretched or shrunk.
    BlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    unshown_ = false;  // the window swaps it next, which bounds the queue
}

}  // namespace lumo
