// The canvas pass of the GL back end: images (sprites, tints, fills) and texts (glyphs
// rasterised by the UI layer's Font into an atlas), drawn over the 3D scene in the
// canvases' sorting order and, within a canvas, in hierarchy order.
#include <algorithm>
#include <cmath>

#include "hosts/gl/gl_api.h"
#include "hosts/gl/gl_renderer.h"
#include "engine/ui/ui.h"

namespace lumo {

using namespace gl;

void GlRenderer::DrawCanvases() {
    auto canvases = Canvas::AllCanvases();
    if (canvases.empty()) return;
    BindFramebuffer(GL_FRAMEBUFFER, target_);
    Viewport(0, 0, width_, height_);
    Disable(GL_DEPTH_TEST);
    Disable(GL_SCISSOR_TEST);
    Disable(GL_CULL_FACE);
    DepthMask(GL_FALSE);
    Enable(GL_BLEND);
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(uiProgram_);
    Uniform1i(uiTexUniform_, 0);
    Uniform2f(uiScreenUniform_, float(width_), float(height_));
    ActiveTexture(GL_TEXTURE0);
    BindVertexArray(uiVao_);
    uiVerts_.clear();
    clipRoots_.clear();
    clipping_ = false;
    for (Canvas* c : canvases) DrawCanvasTree(c->gameObject());
    FlushUi();
    Disable(GL_SCISSOR_TEST);
    BindSampler(0, 0);
    BindVertexArray(0);
    DepthMask(GL_TRUE);
    Disable(GL_BLEND);
}

void GlRenderer::DrawCanvasTree(GameObject* obj) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroying()) return;
    // A scroll view shows its content only inside its viewport: the viewport object and
    // everything under it is clipped to the viewport's rectangle on the screen.
    if (auto* scroll = obj->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled())
        clipRoots_.push_back(scroll->viewport ? scroll->viewport->gameObject() : obj);
    bool clipped = false;
    Rect savedClip = clip_;
    bool savedClipping = clipping_;
    if (std::find(clipRoots_.begin(), clipRoots_.end(), obj) != clipRoots_.end()) {
        Rect r = GetRect(obj) ? GetRect(obj)->ScreenRect() : Rect{};
        if (clipping_) {
            float x0 = std::max(r.x, clip_.x), y0 = std::max(r.y, clip_.y);
            float x1 = std::min(r.XMax(), clip_.XMax()), y1 = std::min(r.YMax(), clip_.YMax());
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        FlushUi();
        clip_ = r;
        clipping_ = true;
        clipped = true;
        ApplyClip();
    }
    for (const auto& comp : obj->Components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Color col = g->DrawColor();
        if (col.a <= 0.0f) continue;
        Mat4 m = rt->CanvasMatrix();
        if (auto* img = dynamic_cast<Image*>(g)) {
            scratchUi_.clear();
            img->BuildMesh(scratchTriangles_);
            for (const UiVertex& v : scratchTriangles_) {
                Vec3 p = m.MultiplyPoint({v.position.x, v.position.y, 0});
                scratchUi_.push_back({p.x, p.y, v.uv.x, 1.0f - v.uv.y, col.r, col.g, col.b, col.a});
            }
            const std::shared_ptr<Texture> none;
            PushTriangles(scratchUi_, TextureId(img->sprite ? img->sprite->GetTexture() : none), false);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            if (text->text.empty()) continue;
            auto font = text->ResolvedFont();
            if (!font || !font->Loaded()) continue;
            // Rasterise at the on-screen size so glyphs stay crisp under canvas scaling.
            float scale = m.MultiplyVector({1, 0, 0}).Length();
            int px = std::clamp(int(std::lround(float(text->fontSize) * scale)), 1, 400);
            float k = float(text->fontSize) / float(px);  // local units per atlas pixel
            TextLayoutResult lay = text->Layout();
            // Quads go straight into the batch: when the atlas fills up in the middle of
            // this text, the glyphs already placed are drawn before their atlas cells are
            // reused.
            BeginBatch(atlasTex_, true);
            float inv = 1.0f / float(atlasSize_);
            for (const TextLine& line : lay.lines)
                for (const GlyphPlacement& gp : line.glyphs) {
                    const Glyph* gl = GlyphFor(font, gp.codepoint, px);
                    if (!gl || gl->w == 0) continue;
                    float x0 = gp.x + float(gl->offsetX) * k, y0 = line.baseline - float(gl->offsetY) * k;
                    float x1 = x0 + float(gl->w) * k, y1 = y0 - float(gl->h) * k;
                    float u0 = float(gl->x) * inv, v0 = float(gl->y) * inv;
                    float u1 = float(gl->x + gl->w) * inv, v1 = float(gl->y + gl->h) * inv;
                    Vec3 a = m.MultiplyPoint({x0, y0, 0}), b = m.MultiplyPoint({x1, y0, 0});
                    Vec3 c = m.MultiplyPoint({x1, y1, 0}), d = m.MultiplyPoint({x0, y1, 0});
                    UiVertexGl q[4] = {{a.x, a.y, u0, v0, col.r, col.g, col.b, col.a},
                                       {b.x, b.y, u1, v0, col.r, col.g, col.b, col.a},
                                       {c.x, c.y, u1, v1, col.r, col.g, col.b, col.a},
                                       {d.x, d.y, u0, v1, col.r, col.g, col.b, col.a}};
                    for (int i : {0, 1, 2, 0, 2, 3}) uiVerts_.push_back(q[i]);
                }
        }
    }
    // Drawing never changes the hierarchy, so the child list can be walked in place.
    const auto& children = obj->transform()->Children();
    for (size_t i = 0; i < children.size(); ++i) DrawCanvasTree(children[i]->gameObject());
    if (clipped) {
        FlushUi();
        clip_ = savedClip;
        clipping_ = savedClipping;
        ApplyClip();
    }
    if (auto* scroll = obj->GetComponent<ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) clipRoots_.pop_back();
}

void GlRenderer::ApplyClip() {
    if (!clipping_) {
        Disable(GL_SCISSOR_TEST);
        return;
    }
    Enable(GL_SCISSOR_TEST);
    int x0 = int(std::floor(clip_.x)), y0 = int(std::floor(clip_.y));
    int x1 = int(std::ceil(clip_.XMax())), y1 = int(std::ceil(clip_.YMax()));
    Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlRenderer::BeginBatch(unsigned texture, bool alphaTexture) {
    if (!uiVerts_.empty() && (texture != uiTexture_ || alphaTexture != uiAlphaTexture_)) FlushUi();
    uiTexture_ = texture;
    uiAlphaTexture_ = alphaTexture;
}

void GlRenderer::PushTriangles(const std::vector<UiVertexGl>& verts, unsigned texture, bool alphaTexture) {
    if (verts.empty()) return;
    BeginBatch(texture, alphaTexture);
    uiVerts_.insert(uiVerts_.end(), verts.begin(), verts.end());
}

void GlRenderer::FlushUi() {
    if (uiVerts_.empty()) return;
    BindTexture(GL_TEXTURE_2D, uiTexture_);
    // Sprites stop at their edges: a repeating sampler would bleed the opposite border in.
    BindSampler(0, uiTexture_ == atlasTex_ ? atlasSampler_ : clampSampler_);
    Uniform1i(uiAlphaTexUniform_, uiAlphaTexture_ ? 1 : 0);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVerts_.size() * sizeof(UiVertexGl)), uiVerts_.data(), GL_STREAM_DRAW);
    DrawArrays(GL_TRIANGLES, 0, GLsizei(uiVerts_.size()));
    uiVerts_.clear();
}

void GlRenderer::ResetAtlas() {
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

const GlRenderer::Glyph* GlRenderer::GlyphFor(const std::shared_ptr<Font>& font, uint32_t cp, int px) {
    auto fit = fontIds_.find(font.get());
    if (fit == fontIds_.end() || fit->second.ref.expired()) {
        fontIds_[font.get()] = {font, nextFontId_++};
        fit = fontIds_.find(font.get());
    }
    uint64_t key = uint64_t(fit->second.id) << 40 | uint64_t(px) << 21 | (cp & 0x1FFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;

    GlyphBitmap bm = font->Rasterize(cp, float(px));
    Glyph g;
    g.offsetX = bm.offsetX;
    g.offsetY = bm.offsetY;
    if (bm.width > 0 && bm.height > 0 && int(bm.alpha.size()) >= bm.width * bm.height) {
        // One empty pixel around each glyph keeps filtering from bleeding between them.
        int w = bm.width + 2, h = bm.height + 2;
        if (w > atlasSize_ || h > atlasSize_) return nullptr;
        if (shelfX_ + w > atlasSize_) { shelfX_ = 0; shelfY_ += shelfH_; shelfH_ = 0; }
        if (shelfY_ + h > atlasSize_) {
            // Full: draw what uses the old glyphs, then start over.
            FlushUi();
            ResetAtlas();
        }
        std::vector<uint8_t> padded(size_t(w) * h, 0);
        for (int y = 0; y < bm.height; ++y)
            std::copy_n(&bm.alpha[size_t(y) * bm.width], bm.width, &padded[size_t(y + 1) * w + 1]);
        BindTexture(GL_TEXTURE_2D, atlasTex_);
        PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        TexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, padded.data());
        BindTexture(GL_TEXTURE_2D, uiTexture_);
        g.x = shelfX_ + 1;
        g.y = shelfY_ + 1;
        g.w = bm.width;
        g.h = bm.height;
        shelfX_ += w;
        shelfH_ = std::max(shelfH_, h);
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace lumo
