/*
 * Draws the cameras' views and the UI canvases with OpenGL into an offscreen framebuffer, which
 * can then be read back as a texture or copied to the window. RenderFrame sizes and clears the
 * target, runs DrawCamera for each camera and puts the canvases on top. Textures and meshes reach
 * the GPU when first needed and again when their version changes; the caches are keyed by address
 * and hold weak references, so they keep nothing alive. Init must succeed first, and Shutdown
 * needs the GL context still current.
 */
#include "engine/platform/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/gl_api.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace lumo {

using namespace gl;

namespace {

// The attribute locations must match the VertexAttribPointer calls in MeshBuffers and Init.
// uUvTransform holds the scale in xy and the offset in zw. Mesh buffers carry no colours, so
// uVertexColor is 1 just for particles and white stands in otherwise.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat3 uNormal;
uniform vec4 uUvTransform;
uniform int uVertexColor;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = uNormal * aNormal;
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // textures are stored top row first
    vColor = uVertexColor == 1 ? aColor : vec4(1.0);
}
)";

// uLightDir is the way the light travels, hence the minus: light going (0,-1,0) on a normal of
// (0,1,0) gives a full 1, and a face turned away gets the ambient part alone. Lighting leaves
// alpha as it is.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    // Plain colours skip the texture fetch: the software rasteriser pays for each one.
    vec4 c = (uTextured == 1 ? texture(uTex, vUv) : vec4(1.0)) * uColor * vColor;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float lambert = max(dot(n, -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * lambert;
    }
    oColor = c;
}
)";

// Positions come in pixels with y upwards from the bottom left: on a screen 800 wide, x 0 maps to
// -1, 400 to 0 and 800 to 1.
const char* kUiVs = R"(#version 330 core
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

// A one-channel texture has its value in red. It is used as coverage, so the vertex gives the
// colour and the texture just scales its alpha.
const char* kUiFs = R"(#version 330 core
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

// Returns 0 on failure, which GL does not use as a shader name, and puts the driver's log into
// error. The failed shader is deleted here, so the caller has nothing to free.
unsigned Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = CreateShader(type);
    ShaderSource(s, 1, &src, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        GetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader: ") + buf;
        DeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) { DeleteShader(v); return 0; }
    GLuint p = CreateProgram();
    AttachShader(p, v);
    AttachShader(p, f);
    LinkProgram(p);
    // GL keeps an attached shader until its program goes, so deleting both now leaves the program
    // whole and spares later bookkeeping.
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


void SetBlend(Shader::Blend b) {
    if (b == Shader::Blend::Opaque) {
        Disable(GL_BLEND);
        return;
    }
    Enable(GL_BLEND);
    // Additive adds the colour times its alpha and leaves the target's alpha alone. Alpha mode
    // mixes the colours and builds up coverage: alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (b == Shader::Blend::Additive) BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A soft round dot for particles without a material texture.
std::shared_ptr<Texture> MakeParticleTexture() {
    const int n = 32;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1, so the dot is symmetric: x 0 gives -0.96875 and x
            // 31 gives 0.96875.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // A smooth step from rim to centre, without a visible edge: a 0.5 stays 0.5, and 0.25
            // drops to about 0.16. The corners lie farther than 1 from the centre and were clamped
            // to 0.
            t->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return t;
}

}  // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Needs a current GL context with its functions loaded. ready_ is set at the very end, so after a
// failure RenderFrame, ReadFrame and BlitToWindow do nothing.
bool GlRenderer::Init(std::string& error) {
    meshProgram_ = Link(kMeshVs, kMeshFs, error);
    if (!meshProgram_) return false;
    uiProgram_ = Link(kUiVs, kUiFs, error);
    if (!uiProgram_) return false;

    GenTextures(1, &whiteTex_);
    BindTexture(GL_TEXTURE_2D, whiteTex_);
    // One white pixel stands in for a missing texture: multiplying by it changes no colour, so
    // draws need no case of their own.
    const uint8_t white[4] = {255, 255, 255, 255};
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants mipmaps. Without this line the texture, having none,
    // would count as incomplete.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    particleTexture_ = MakeParticleTexture();

    GenVertexArrays(1, &uiVao_);
    GenBuffers(1, &uiVbo_);
    BindVertexArray(uiVao_);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The offsets below count floats: position at 0, uv at 2, colour at 4. They must follow the
    // layout of UiVertexGl.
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
    // Twelve floats per vertex, in the order DrawParticles writes them; a change there has to be
    // made here too.
    const GLsizei pstride = 12 * sizeof(float);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, (void*)0);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, pstride, (void*)(3 * sizeof(float)));
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, pstride, (void*)(6 * sizeof(float)));
    VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, pstride, (void*)(8 * sizeof(float)));
    for (int i = 0; i < 4; ++i) EnableVertexAttribArray(GLuint(i));
    BindVertexArray(0);

    GenTextures(1, &atlasTex_);
    BindTexture(GL_TEXTURE_2D, atlasTex_);
    // The atlas starts at zero coverage, so texels without a glyph draw nothing.
    std::vector<uint8_t> zero(size_t(atlasSize_) * atlasSize_, 0);
    // Rows of single bytes are packed tightly. At GL's default alignment of 4, a width that is no
    // multiple of 4 would be read with padding and come out slanted.
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ready_ = true;
    return true;
}

// A second call, or one without a successful Init, returns at once.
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
    // The glyph entries go together with the atlas texture that holds their pixels.
    glyphs_.clear();
    fontIds_.clear();
    DeleteTextures(1, &whiteTex_);
    DeleteTextures(1, &atlasTex_);
    DeleteVertexArrays(1, &uiVao_);
    DeleteBuffers(1, &uiVbo_);
    DeleteVertexArrays(1, &particleVao_);
    DeleteBuffers(1, &particleVbo_);
    DeleteProgram(meshProgram_);
    DeleteProgram(uiProgram_);
    if (fbo_) {
        DeleteFramebuffers(1, &fbo_);
        DeleteRenderbuffers(1, &colorRb_);
        DeleteRenderbuffers(1, &depthRb_);
    }
    // Zeroed names and sizes make EnsureTarget build a new target after another Init.
    fbo_ = colorRb_ = depthRb_ = 0;
    width_ = height_ = 0;
    ready_ = false;
}

// The names are made once; a new size just gives the two renderbuffers new storage, which loses
// their contents. RenderFrame clears right after, so nothing old is missed.
void GlRenderer::EnsureTarget(int w, int h) {
    if (fbo_ && w == width_ && h == height_) return;
    if (!fbo_) {
        GenFramebuffers(1, &fbo_);
        GenRenderbuffers(1, &colorRb_);
        GenRenderbuffers(1, &depthRb_);
    }
    BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    // The failure is logged and drawing goes on.
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("GL: the offscreen framebuffer is incomplete");
    width_ = w;
    height_ = h;
}

// Gives a texture name that can be bound in every case: white for a null or empty texture, else
// the cached copy, uploaded first if its version is out of date. An upload changes the current
// binding, so callers bind the result themselves.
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
        // The glyph atlas sets this to 1; RGBA rows are multiples of 4 bytes, so 4 fits at any
        // width.
        PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
        // The smaller levels are made from level 0 and must follow each upload, or a distant
        // surface would still show the old pixels.
        GenerateMipmap(GL_TEXTURE_2D);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        g.version = t->Version();
    }
    return g.id;
}

// Null means there is nothing to draw. Otherwise the result points into meshes_, so it must not be
// kept past a Sweep, which may erase the entry.
GlRenderer::GpuMesh* GlRenderer::MeshBuffers(const std::shared_ptr<Mesh>& m) {
    if (!m || m->vertices.empty() || m->indices.empty()) return nullptr;
    auto it = meshes_.find(m.get());
    // The address now belongs to another mesh, so the buffers of the freed one must not be taken
    // for it.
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
        // Eight floats per vertex: position, normal, uv. Where the normals or uv are fewer than
        // the vertices, the rest stay 0.
        std::vector<float> data(n * 8, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float* d = &data[i * 8];
            d[0] = m->vertices[i].x; d[1] = m->vertices[i].y; d[2] = m->vertices[i].z;
            if (i < m->normals.size()) { d[3] = m->normals[i].x; d[4] = m->normals[i].y; d[5] = m->normals[i].z; }
            if (i < m->uv.size()) { d[6] = m->uv[i].x; d[7] = m->uv[i].y; }
        }
        std::vector<uint32_t> idx;
        idx.reserve(m->indices.size());
        // An index past the last vertex would make the GPU read outside the buffer.
        for (uint32_t k : m->indices)
            if (k < n) idx.push_back(k);
        // Keeps whole triangles: 8 indices become 6.
        idx.resize(idx.size() - idx.size() % 3);
        BindVertexArray(g.vao);
        BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        // The vertex array remembers the index buffer bound while it is current, so this must
        // follow BindVertexArray; DrawCamera later binds just the vertex array.
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
        VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
        for (int i = 0; i < 3; ++i) EnableVertexAttribArray(GLuint(i));
        BindVertexArray(0);
        g.count = int(idx.size());
        g.version = m->Version();
        // Kept with the buffers, so culling uses the box of the version that was uploaded.
        g.bounds = m->GetBounds();
    }
    return &g;
}

// Frees the GPU copies of textures and meshes that no longer exist. The lookups notice this just
// when an address is used again, so without a sweep the others would pile up.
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
    // At least one pixel each way, as a minimised window may report 0.
    EnsureTarget(std::max(1, Screen::Width()), std::max(1, Screen::Height()));
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Viewport(0, 0, width_, height_);
    // Clear obeys the scissor box and the write masks, so whatever state was left behind is reset
    // before it.
    Disable(GL_SCISSOR_TEST);
    ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    DepthMask(GL_TRUE);
    ClearColor(0, 0, 0, 1);
    ClearDepth(1.0);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    RenderStats& stats = detail::MutableRenderStats();
    // Reset once per frame; the cameras then add to the same counts.
    stats = {};
    // The cameras share one target, so a later one draws over an earlier one where their
    // rectangles overlap.
    for (Camera* cam : Camera::AllCameras()) DrawCamera(cam);
    DrawCanvases();
    // Stays set until BlitToWindow, and makes the next frame wait if this one was never shown.
    unshown_ = true;
    // At 60 frames a second this sweeps every 5 seconds.
    if (++frames_ % 300 == 0) Sweep();
}

// Draws one camera's view in a fixed order: opaque meshes, transparent meshes, then particles. The
// program and the light uniforms set here stay in force for DrawParticles, which relies on them.
void GlRenderer::DrawCamera(Camera* cam) {
    Rect r = cam->PixelRect();
    int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    int w = int(std::lround(r.width)), h = int(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    Viewport(x, y, w, h);
    // The viewport does not limit Clear, the scissor box does; without it this camera would wipe
    // the views of the others.
    Scissor(x, y, w, h);
    Enable(GL_SCISSOR_TEST);
    DepthMask(GL_TRUE);
    if (cam->clearFlags == Camera::ClearFlags::SolidColor) {
        Color c = cam->backgroundColor;
        ClearColor(c.r, c.g, c.b, 1);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam->clearFlags == Camera::ClearFlags::Depth) {
        // The colours drawn so far stay and just the depth goes, so this camera's meshes appear on
        // top of them. Other flags clear nothing.
        Clear(GL_DEPTH_BUFFER_BIT);
    }
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    Disable(GL_CULL_FACE);

    Mat4 view = cam->WorldToCameraMatrix();
    Mat4 vp = cam->ProjectionMatrix() * view;
    UseProgram(meshProgram_);
    Uniform1i(UniformAt(meshProgram_, "uTex"), 0);
    Uniform1i(UniformAt(meshProgram_, "uVertexColor"), 0);
    ActiveTexture(GL_TEXTURE0);
    Light* light = Light::Main();
    Vec3 ld = light ? light->Direction() : Vec3{0, -1, 0};
    Color lc = light ? light->color : Color::Black();
    // With no light the intensity is 0, and lit materials show the ambient colour alone.
    float li = light ? light->intensity : 0.0f;
    Color amb = RenderSettings::AmbientLight();
    Uniform3f(UniformAt(meshProgram_, "uLightDir"), ld.x, ld.y, ld.z);
    Uniform3f(UniformAt(meshProgram_, "uLightColor"), lc.r * li, lc.g * li, lc.b * li);
    Uniform3f(UniformAt(meshProgram_, "uAmbient"), amb.r, amb.g, amb.b);
    // Looked up once per camera and not per mesh, since they stay the same while the program does.
    GLint uMvp = UniformAt(meshProgram_, "uMvp"), uNormal = UniformAt(meshProgram_, "uNormal"), uColor = UniformAt(meshProgram_, "uColor");
    GLint uLit = UniformAt(meshProgram_, "uLit"), uUv = UniformAt(meshProgram_, "uUvTransform");
    GLint uTextured = UniformAt(meshProgram_, "uTextured");

    static const std::shared_ptr<Material> kDefault = std::make_shared<Material>();
    std::vector<Transparent>& transparent = transparent_;
    transparent.clear();
    Vec3 camPos = cam->transform()->Position();
    RenderStats& stats = detail::MutableRenderStats();
    // 2 * tan(fov / 2) / h is the size of one pixel at distance 1. With a field of view of 60
    // degrees and 1080 rows the limit is about 0.0016, so at distance 100 a mesh with a radius
    // under 0.16 is skipped.
    const float minAngular = 1.5f * 2.0f * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad) / float(std::max(1, h));
    // Frustum planes of vp (rows combined), for culling whole meshes by their world box.
    float planes[6][4];
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        // A point is in view when -w <= x <= w, and likewise for y and z. Each of these is one
        // plane, row 3 plus or minus row 0, 1 or 2, and is not negative on the inner side.
        for (int c = 0; c < 4; ++c) planes[i][c] = vp.At(3, c) + sign * vp.At(row, c);
    }
    auto visible = [&](const Bounds& local, const Mat4& model) {
        // The local box's world-space box: centre moved, extents through |rotation*scale|.
        Vec3 c = model.MultiplyPoint(local.center), e = local.extents;
        // A quarter turn about y takes extents (3,1,1) to (1,1,3). The absolute values keep the
        // terms from cancelling, so the box can come out too large but not too small.
        Vec3 we{std::fabs(model.At(0, 0)) * e.x + std::fabs(model.At(0, 1)) * e.y + std::fabs(model.At(0, 2)) * e.z,
                std::fabs(model.At(1, 0)) * e.x + std::fabs(model.At(1, 1)) * e.y + std::fabs(model.At(1, 2)) * e.z,
                std::fabs(model.At(2, 0)) * e.x + std::fabs(model.At(2, 1)) * e.y + std::fabs(model.At(2, 2)) * e.z};
        for (const auto& pl : planes) {
            float d = pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3];
            float r = std::fabs(pl[0]) * we.x + std::fabs(pl[1]) * we.y + std::fabs(pl[2]) * we.z;
            // d + r belongs to the corner farthest inside this plane; if even that is negative,
            // the whole box is out. The planes need no unit length, as d and r scale alike and
            // just the sign counts.
            if (d + r < 0) return false;
        }
        // Far and small: under about a pixel and a half on screen, not worth a draw.
        if (!cam->orthographic) {
            float dist = Vec3::Distance(c, camPos), radius = we.Length();
            // While the camera is within the radius, the mesh is kept whatever its size.
            if (dist > radius && radius < dist * minAngular) return false;
        }
        return true;
    };
    auto draw = [&](MeshRenderer* mr) {
        GpuMesh* g = MeshBuffers(mr->mesh);
        // The count can be 0 when the bad indices were dropped.
        if (!g || g->count == 0) return;
        const std::shared_ptr<Material>& mat = mr->DrawnMaterial() ? mr->DrawnMaterial() : kDefault;
        Mat4 model = mr->transform()->LocalToWorldMatrix();
        if (!visible(g->bounds, model)) {
            ++stats.culled;
            return;
        }
        ++stats.drawCalls;
        stats.triangles += g->count / 3;
        Mat4 mvp = vp * model;
        Mat4 inv = model.Inverse();
        float nm[9];
        // Normals need the inverse transpose to stay at right angles to a surface under uneven
        // scale: stretched by 2 along x, a normal's x part is halved. The shader brings the length
        // back to 1.
        for (int c = 0; c < 3; ++c)
            for (int rr = 0; rr < 3; ++rr) nm[c * 3 + rr] = inv.At(c, rr);  // transpose of the inverse
        UniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m);
        UniformMatrix3fv(uNormal, 1, GL_FALSE, nm);
        Color col = mat->color;
        Uniform4f(uColor, col.r, col.g, col.b, col.a);
        Uniform1i(uLit, mat->GetShader()->IsLit() ? 1 : 0);
        Uniform4f(uUv, mat->mainTextureScale.x, mat->mainTextureScale.y, mat->mainTextureOffset.x, mat->mainTextureOffset.y);
        Uniform1i(uTextured, mat->mainTexture ? 1 : 0);
        BindTexture(GL_TEXTURE_2D, TextureId(mat->mainTexture));
        BindVertexArray(g->vao);
        DrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    };
    SetBlend(Shader::Blend::Opaque);
    // Opaque meshes nearest first, so the depth test spares the fill of what lies behind
    // (the software rasteriser pays for every shaded pixel).
    std::vector<Transparent>& opaque = opaque_;
    opaque.clear();
    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (!mr->IsActiveAndEnabled() || mr->gameObject()->IsDestroying() || !mr->mesh) continue;
        // The mask has one bit per layer: layer 3 is drawn if bit 3 (value 8) is set. The & 31
        // keeps the shift within 32 bits.
        if (!(cam->cullingMask & (1 << (mr->gameObject()->layer() & 31)))) continue;
        const auto& mat = mr->DrawnMaterial();
        if (mat && mat->GetShader()->IsTransparent()) {
            // Transparent meshes are ordered by their transform's position, opaque ones by the
            // centre of their box. The lists are sorted apart, so plain and squared distances
            // never meet.
            transparent.push_back({mr, Vec3::Distance(mr->transform()->Position(), camPos)});
            continue;
        }
        GpuMesh* g = MeshBuffers(mr->mesh);
        if (!g) continue;
        // The box centre is used because a mesh can lie far from its transform's origin.
        // MeshBuffers may already upload here, as the box comes from its entry.
        Vec3 centre = mr->transform()->LocalToWorldMatrix().MultiplyPoint(g->bounds.center);
        opaque.push_back({mr, (centre - camPos).SqrLength()});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Transparent& a, const Transparent& b) { return a.dist < b.dist; });
    for (const Transparent& it : opaque) draw(it.r);
    // Farthest first, because blending depends on order: a near pane has to mix with what is
    // already drawn behind it.
    std::sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) { return a.dist > b.dist; });
    // Transparent surfaces are still tested against the opaque depth, but write none, so they do
    // not cut holes into each other.
    DepthMask(GL_FALSE);
    for (const Transparent& it : transparent) {
        // A renderer without a material went to the opaque list, so the material is not null here.
        SetBlend(it.r->DrawnMaterial()->GetShader()->GetBlend());
        draw(it.r);
    }
    // Particles are not sorted in with the transparent meshes; coming later, they blend over them.
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
        if (!(cam->cullingMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
        DrawParticles(ps, cam, vp.m);
    }
    // Depth writing must be on again, or a later depth clear would have no effect.
    DepthMask(GL_TRUE);
    BindVertexArray(0);
    Disable(GL_DEPTH_TEST);
    Disable(GL_SCISSOR_TEST);
}

// Builds two triangles per particle, turned to the camera, and sends them in one draw. The corners
// are already in world space, so the view-projection matrix alone serves as uMvp and the normals
// need no turning.
void GlRenderer::DrawParticles(ParticleSystem* ps, Camera* cam, const float* viewProj) {
    Vec3 right = cam->transform()->Right(), up = cam->transform()->Up(), back = -cam->transform()->Forward();
    particleVerts_.clear();
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& p : ps->Particles()) {
        Vec3 c = ps->WorldPosition(p);
        float half = ps->SizeOf(p) * 0.5f;
        Color col = ps->ColorOf(p);
        for (auto& k : corners) {
            // Corners run from -1 to 1, so half the size puts them right: size 2 and corner (1,-1)
            // give one unit right and one down. The same corner has uv (1,0).
            Vec3 v = c + right * (k[0] * half) + up * (k[1] * half);
            float vert[12] = {v.x, v.y, v.z, back.x, back.y, back.z, (k[0] + 1) * 0.5f, (k[1] + 1) * 0.5f, col.r, col.g, col.b, col.a};
            particleVerts_.insert(particleVerts_.end(), vert, vert + 12);
        }
    }
    const std::shared_ptr<Material>& mat = ps->material;
    Shader::Blend blend = mat ? mat->GetShader()->GetBlend() : Shader::Blend::Alpha;
    // Drawn opaque, the clear margin of a soft dot would show as a solid square.
    if (blend == Shader::Blend::Opaque) blend = Shader::Blend::Alpha;
    SetBlend(blend);
    Color tint = mat ? mat->color : Color::White();
    UniformMatrix4fv(UniformAt(meshProgram_, "uMvp"), 1, GL_FALSE, viewProj);
    const float ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UniformMatrix3fv(UniformAt(meshProgram_, "uNormal"), 1, GL_FALSE, ident);
    Uniform4f(UniformAt(meshProgram_, "uColor"), tint.r, tint.g, tint.b, tint.a);
    Uniform1i(UniformAt(meshProgram_, "uLit"), mat && mat->GetShader()->IsLit() ? 1 : 0);
    Uniform4f(UniformAt(meshProgram_, "uUvTransform"), 1, 1, 0, 0);
    Uniform1i(UniformAt(meshProgram_, "uVertexColor"), 1);
    Uniform1i(UniformAt(meshProgram_, "uTextured"), 1);
    BindTexture(GL_TEXTURE_2D, TextureId(mat && mat->mainTexture ? mat->mainTexture : particleTexture_));
    BindVertexArray(particleVao_);
    BindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // The whole buffer is replaced on each call, so it grows and shrinks with the particle count.
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVerts_.size() * sizeof(float)), particleVerts_.data(), GL_STREAM_DRAW);
    // Twelve floats make a vertex and six vertices a particle: 10 particles fill 720 floats and
    // draw 60 vertices.
    DrawArrays(GL_TRIANGLES, 0, GLsizei(particleVerts_.size() / 12));
    // Meshes drawn after this have no colour attribute, so the flag must not stay on.
    Uniform1i(UniformAt(meshProgram_, "uVertexColor"), 0);
}

// Copies the last drawn frame into a new texture, or returns null before the first one. Reading
// waits until the GPU has finished drawing, so it is slow to do each frame.
std::shared_ptr<Texture> GlRenderer::ReadFrame() {
    if (!ready_ || !fbo_) return nullptr;
    BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    ReadBuffer(GL_COLOR_ATTACHMENT0);
    std::vector<uint8_t> px(size_t(width_) * height_ * 4);
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL rows start at the bottom; textures (and PNG files) start at the top.
    std::vector<uint8_t> flipped(px.size());
    size_t row = size_t(width_) * 4;
    // Row y comes from row height - 1 - y: with 4 rows, row 0 is taken from row 3.
    for (int y = 0; y < height_; ++y) std::memcpy(&flipped[size_t(y) * row], &px[size_t(height_ - 1 - y) * row], row);
    // The picture comes out opaque, whatever alpha the blending left in the target.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return Texture::FromPixels(width_, height_, std::move(flipped));
}

// Copies the frame into the window's back buffer, stretched to w by h without keeping its
// proportions. The caller still has to swap.
void GlRenderer::BlitToWindow(int w, int h) {
    if (!ready_ || !fbo_) return;
    BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would cut both the clear and the copy.
    Disable(GL_SCISSOR_TEST);
    ClearColor(0, 0, 0, 1);
    Clear(GL_COLOR_BUFFER_BIT);
    // At equal size the pixels are copied as they are; otherwise they are smoothed.
    BlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    // Makes the offscreen target current again, so later GL calls do not land in the window.
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    unshown_ = false;  // the window swaps it next, which bounds the queue
}

}  // namespace lumo
