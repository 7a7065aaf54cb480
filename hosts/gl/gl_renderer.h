#pragma once
// Internal to the hosts: the OpenGL back end (3.3 core on the desktop; the shaders and entry
// points are kept to what OpenGL ES 3.0 / WebGL 2 also has).
//
// Every frame is drawn into a framebuffer of the screen's size (lumo::Screen): the 3D scene
// for each camera by depth, then every root canvas by sorting order. Hidden windows and
// SDL's offscreen driver draw offscreen, which keeps screenshots independent of the window
// system; the window blits that to its own surface, and screenshots read it back. A shown
// window of the screen's size with a depth buffer is drawn into directly.
//
// GPU copies of textures and meshes are cached by object and dropped when the object
// dies; nothing in the scene model holds GL names.
//
// Frames drawn and never shown (screenshots, rendered play-testing scripts) must still be
// finished: only a swap bounds how far the driver may queue ahead, and Mesa's software
// renderer otherwise kept every frame's commands and buffers (about 1.6 MB a frame at
// 1920x1080). A frame not handed to the window is waited for before the next one is
// drawn; a shown one is left to the swap, so a real GPU keeps working in parallel.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/screen.h"
#include "engine/render/mesh.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture.h"

namespace lumo {

class Mesh;
class MeshRenderer;
class Material;
class Font;
class Camera;
class Canvas;
class GameObject;
class ParticleSystem;
struct UiVertex;

// The shading language the programs are compiled as. They are written once, in the subset
// both share; only the header in front differs: the desktop's "#version 330 core", or
// OpenGL ES 3.0 / WebGL 2's "#version 300 es" with the precisions ES asks for.
enum class GlDialect { Desktop33, Es30 };
const char* ShaderHeader(GlDialect dialect);

class GlRenderer : public RenderBackend {
public:
    explicit GlRenderer(GlDialect dialect = GlDialect::Desktop33);
    ~GlRenderer() override;
    // With a current context of the dialect; false and a reason when the programs do not build.
    bool Init(std::string& error);
    void Shutdown();

    const char* Name() const override { return "gl"; }
    void RenderFrame() override;
    // The framebuffer's size in pixels (the screen's size at the last frame).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The last frame, rows from the top; null before the first frame.
    std::shared_ptr<Texture> ReadFrame();
    // Copies the last frame onto the default framebuffer of the given size (nothing to do
    // when it was drawn there).
    void BlitToWindow(int width, int height);
    // A shown window with a depth buffer of its own, drawable width x height: frames of
    // that size are drawn straight into it, sparing the copy (a full-screen pass for a
    // software rasteriser). Others (hidden windows, screenshots, another size) go offscreen.
    void SetWindowTarget(bool usable, int width, int height);

private:
    struct GpuTexture { std::weak_ptr<Texture> ref; unsigned id = 0; int version = -1; };
    // twoSided: drawn without back-face culling, as some triangle's normals do not tell
    // which side faces out (or it has none); the others were wound to face their normals.
    struct GpuMesh {
        std::weak_ptr<Mesh> ref;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int version = -1;
        int count = 0;
        size_t vertexCount = 0;
        bool twoSided = true;
        Bounds bounds;
        // Small meshes keep their wound indices here, to be merged into one draw with the
        // other small meshes of their material each frame (empty for large meshes).
        std::vector<uint32_t> smallIndices;
    };
    // A mesh program and its uniforms, with the values last set (-1 or "not known" when
    // unknown), so a draw only sends what changed.
    struct MeshProgram {
        unsigned id = 0;
        int mvp = -1, normal = -1, color = -1, uv = -1, lit = -1, vertexColor = -1;
        int lightDir = -1, lightColor = -1, ambient = -1, tex = -1;
        int lastLit = -1, lastVertexColor = -1;
        float lastColor[4] = {}, lastUv[4] = {};
        bool colorKnown = false, uvKnown = false;
    };
    // One mesh renderer to draw this frame.
    struct DrawItem {
        MeshRenderer* r;
        GpuMesh* g;
        Mat4 model;
        float dist;
        int group;  // its merged draw (-1: drawn alone)
    };
    // Small opaque meshes of one material (and sidedness), drawn as one mesh in world
    // space: traffic cars' parts and signal lamps would otherwise cost a draw each.
    struct MergedDraw {
        const Material* material;
        bool twoSided;
        std::vector<int> items;  // into opaque_, nearest first
    };
    struct Glyph { int x = 0, y = 0, w = 0, h = 0, offsetX = 0, offsetY = 0; };
    struct UiVertexGl { float x, y, u, v, r, g, b, a; };

    void EnsureTarget(int w, int h);
    unsigned TextureId(const std::shared_ptr<Texture>& t);
    GpuMesh* MeshBuffers(const std::shared_ptr<Mesh>& m);
    void Sweep();
    bool BuildMeshProgram(MeshProgram& p, bool textured, std::string& error);
    void ForgetDrawState();
    void DrawItemNow(const DrawItem& it, const Mat4& vp, bool opaque);
    void DrawMerged(const MergedDraw& m, const Mat4& vp);
    // Starts the software rasteriser on what is queued once enough has piled up, so it
    // fills pixels while this thread still prepares the rest of the frame.
    void MaybeFlush(int triangles);
    void DrawCamera(Camera* cam);
    void DrawParticles(ParticleSystem* ps, Camera* cam, const float* viewProj);
    void DrawCanvases();
    void DrawCanvasTree(GameObject* obj);
    // Flushes the batch when the texture changes, then draws with texture from here on.
    void BeginBatch(unsigned texture, bool alphaTexture);
    void PushTriangles(const std::vector<UiVertexGl>& verts, unsigned texture, bool alphaTexture);
    void FlushUi();
    void ApplyClip();
    const Glyph* GlyphFor(const std::shared_ptr<Font>& font, uint32_t codepoint, int pixelSize);
    void ResetAtlas();

    bool ready_ = false;
    int width_ = 0, height_ = 0;    // the last frame's size
    int fboWidth_ = 0, fboHeight_ = 0;
    bool windowUsable_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    unsigned target_ = 0;  // the framebuffer the last frame went to (0: the window's)
    unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    // Meshes without and with a texture: lighting is worked out per vertex, so a pixel
    // costs one interpolated colour (and a texture fetch when textured); the software
    // rasteriser pays for every shaded pixel.
    MeshProgram plain_, textured_;
    unsigned uiProgram_ = 0;
    int uiTexUniform_ = -1, uiScreenUniform_ = -1, uiAlphaTexUniform_ = -1;
    // Samplers: meshes tile their textures; sprites and the glyph atlas stop at the edge,
    // so a sprite's border never takes colour from its opposite side.
    unsigned repeatSampler_ = 0, clampSampler_ = 0, atlasSampler_ = 0;
    // What the mesh pass has bound (0: nothing known).
    const MeshProgram* curProgram_ = nullptr;
    unsigned curTexture_ = 0, curVao_ = 0;
    int curCull_ = -1;  // 0 off, 1 counter-clockwise fronts, 2 clockwise (mirrored)
    unsigned whiteTex_ = 0;
    std::shared_ptr<Texture> particleTexture_;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned mergedVao_ = 0, mergedVbo_ = 0, mergedIbo_ = 0;
    std::vector<MergedDraw> merged_;  // reused each frame; only the first mergedCount_ count
    size_t mergedCount_ = 0;
    std::vector<float> mergedVerts_;
    std::vector<uint32_t> mergedIndices_;
    int sinceFlush_ = 0;  // triangles queued since the last flush
    long frames_ = 0;
    bool unshown_ = false;  // the last frame was drawn but not blitted to the window
    GlDialect dialect_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<float> particleVerts_;
    std::vector<DrawItem> transparent_;  // reused each frame, drawn back to front
    std::vector<DrawItem> opaque_;       // reused each frame, drawn front to back

    // Canvas batching: consecutive quads with the same texture go out in one draw.
    std::vector<UiVertexGl> uiVerts_;
    std::vector<UiVertexGl> scratchUi_;
    std::vector<UiVertex> scratchTriangles_;
    unsigned uiTexture_ = 0;
    bool uiAlphaTexture_ = false;
    // Scroll views' viewports clip what is under them (scissor, screen pixels).
    std::vector<GameObject*> clipRoots_;
    Rect clip_;
    bool clipping_ = false;

    // Glyph atlas: one-channel coverage, packed in shelves; cleared when full.
    unsigned atlasTex_ = 0;
    int atlasSize_ = 2048, shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    struct FontId { std::weak_ptr<Font> ref; int id = 0; };
    std::unordered_map<const Font*, FontId> fontIds_;
    int nextFontId_ = 1;
};

}  // namespace lumo
