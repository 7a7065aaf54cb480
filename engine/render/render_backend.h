#pragma once
// The seam between the scene and whatever draws it.
//
// The engine's render phase calls the current back end once per frame. With none set (the
// null back end: tests, headless runs) nothing is drawn, while everything else (cameras,
// particles, animators, materials) works the same. The GL back end lives in
// engine/platform, since it draws both the 3D scene and the canvases.
namespace lumo {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // Draws the current frame: every camera by depth, then the canvases.
    virtual void RenderFrame() = 0;
};

// Null restores the null back end. The caller keeps ownership.
void SetRenderBackend(RenderBackend* backend);
RenderBackend* GetRenderBackend();
// Frames the render phase has passed to a real back end (0 when headless).
long RenderedFrameCount();

// What the back end drew in its last frame: meshes drawn, meshes skipped because they lay
// outside the view, triangles sent. All zero headless.
struct RenderStats {
    int drawCalls = 0;
    int culled = 0;
    int triangles = 0;
};
const RenderStats& LastRenderStats();

namespace detail {
// Registers the animation and render phase hooks once; called when render components wake.
void EnsureRenderHooks();
RenderStats& MutableRenderStats();  // written by the back end while it draws
}  // namespace detail

}  // namespace lumo
