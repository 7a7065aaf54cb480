// Graphics: the base hit test and colour, images with their fill geometry, texts.
#include <cmath>

#include "engine/ui/ui_internal.h"

namespace lumo {

// ---- Graphic ----

RectTransform* Graphic::rectTransform() const { return GetRect(gameObject()); }

// Tests the rectangle alone. raycastTarget and the fill are not consulted, so a partly filled
// image is hit over its whole rect.
bool Graphic::Raycast(Vec2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

Color Graphic::DrawColor() const {
    Color c = color;
    for (const auto& comp : gameObject()->Components())
        if (auto* s = comp->HasTag(kSelectableTag) ? static_cast<Selectable*>(comp.get()) : nullptr; s && s->TintTarget() == this) {
            c = c * s->CurrentTint();
            break;
        }
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

// ---- Image ----

void Image::SetFillAmount(float v) { fillAmount = Clamp01(v); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSizeDelta(sprite->Size());
}

namespace {

// Ties texture coordinates to the whole drawn rect, so a partial fill uncovers the texture instead
// of squeezing it. With x from 0 to 100 and uv.x 0.5, uv.width 0.25, the point x = 50 gets u =
// 0.625.
struct UvMap {
    Rect rect;   // the drawn rect in local units
    Rect uv;     // its texture coordinates
    UiVertex At(Vec2 p) const {
        float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
        float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
        return {p, {uv.x + u * uv.width, uv.y + v * uv.height}};
    }
};

void Quad(const UvMap& m, Rect r, std::vector<UiVertex>& out) {
    Vec2 a{r.x, r.y}, b{r.x, r.YMax()}, c{r.XMax(), r.YMax()}, d{r.XMax(), r.y};
    // Two triangles sharing the diagonal a to c, clockwise with y up.
    for (Vec2 p : {a, b, c, a, c, d}) out.push_back(m.At(p));
}

// Point where a ray from the rect's centre at angle (radians) leaves the rect.
Vec2 Boundary(Rect r, float angle) {
    // The smaller distance to a vertical or horizontal side is where the ray leaves. In a 100 by
    // 50 rect at 45 degrees, t is 70.7 against 35.4, so it exits through the top, 25 right of the
    // centre.
    Vec2 c = r.Center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float cx = std::cos(angle), sy = std::sin(angle);
    float t = 1e30f;
    if (std::fabs(cx) > 1e-7f) t = std::min(t, hw / std::fabs(cx));
    if (std::fabs(sy) > 1e-7f) t = std::min(t, hh / std::fabs(sy));
    return {c.x + cx * t, c.y + sy * t};
}

// Builds a fan of triangles around the centre. A square filled 0.25 clockwise from the bottom has
// sweep pi/2 and meets the bottom-left corner at pi/4, so steps is 0, pi/4, pi/2 and two triangles
// cover the bottom-left quarter.
void Radial(const UvMap& m, Rect r, float fill, int origin, bool clockwise, std::vector<UiVertex>& out) {
    static constexpr float kStart[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    float sweep = fill * 2 * kPi;
    float dir = clockwise ? -1.0f : 1.0f;
    // Corner angles, so every edge between two consecutive points is straight.
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    std::vector<float> steps{0.0f};  // offsets along the sweep
    for (float ca : corners) {
        // Turns the corner's angle into a distance from the start in the fill direction, within
        // one turn. Corners at either end of the sweep are left out, as they would add triangles
        // of no area.
        float off = std::fmod((ca - start) * dir, 2 * kPi);
        if (off < 0) off += 2 * kPi;
        if (off > 1e-6f && off < sweep - 1e-6f) steps.push_back(off);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    Vec2 centre = r.Center();
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vec2 p0 = Boundary(r, start + dir * steps[i]);
        Vec2 p1 = Boundary(r, start + dir * steps[i + 1]);
        out.push_back(m.At(centre));
        out.push_back(m.At(p0));
        out.push_back(m.At(p1));
    }
}

}  // namespace

void Image::BuildMesh(std::vector<UiVertex>& out) const {
    out.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->GetTexture()) {
        const auto& tex = sprite->GetTexture();
        Rect tr = sprite->TextureRect();
        // At least 1, so an empty texture does not divide by zero.
        float tw = float(std::max(1, tex->Width())), th = float(std::max(1, tex->Height()));
        uv = {tr.x / tw, tr.y / th, tr.width / tw, tr.height / th};
        if (preserveAspect && tr.width > 0 && tr.height > 0) {
            float aspect = tr.width / tr.height;
            Vec2 piv = rt->Pivot();
            // The rect is wider than the sprite, so the width shrinks and the pivot shares out the
            // spare room. A square sprite in a 200 by 100 rect with pivot 0.5 becomes 100 wide,
            // moved right by 50.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * piv.x;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * piv.y;
                r.height = h;
            }
        }
    }
    UvMap m{r, uv};
    if (type != Type::Filled) {
        Quad(m, r, out);
        return;
    }
    // fillAmount is a public field and can be set without SetFillAmount, so it is clamped again
    // here.
    float f = Clamp01(fillAmount);
    if (f <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect v = r;
            v.width = r.width * f;
            if (fillOrigin == 1) v.x = r.XMax() - v.width;
            Quad(m, v, out);
            break;
        }
        case FillMethod::Vertical: {
            Rect v = r;
            v.height = r.height * f;
            if (fillOrigin == 1) v.y = r.YMax() - v.height;
            Quad(m, v, out);
            break;
        }
        case FillMethod::Radial360:
            // A full circle is the whole rect, which two triangles cover; Radial therefore gets
            // fills strictly between 0 and 1.
            if (f >= 1) Quad(m, r, out);
            else Radial(m, r, f, fillOrigin, fillClockwise, out);
            break;
    }
}

// ---- Text ----

std::shared_ptr<Font> Text::ResolvedFont() const { return font ? font : Font::Default(); }

TextLayoutResult Text::Layout() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    auto f = ResolvedFont();
    TextLayoutResult lay = f->Layout(text, float(fontSize), wrap && r.width > 0 ? r.width : 0.0f, lineSpacing);
    int a = int(alignment);
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, giving
    // column 2 and row 1. Reordering the enum would misplace text.
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Y of the block's top edge. For a rect from -50 to 50 and a block 40 high, it is 50, 20 or
    // -10 for upper, middle and lower. Text taller than the rect spills over both ends when
    // centred.
    float top = row == 0 ? r.YMax() : row == 1 ? r.y + (r.height + lay.height) * 0.5f : r.y + lay.height;
    for (auto& line : lay.lines) {
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.XMax() - line.width;
        line.x = x;
        line.baseline += top;
        for (auto& g : line.glyphs) g.x += x;
    }
    return lay;
}

// Runs a full layout on each call; nothing is kept between calls.
std::vector<std::string> Text::Lines() const {
    std::vector<std::string> out;
    for (auto& l : Layout().lines) out.push_back(l.text);
    return out;
}

// A maximum width of 0 turns wrapping off, so this is the widest line between explicit breaks.
float Text::PreferredWidth() const { return ResolvedFont()->Layout(text, float(fontSize), 0, lineSpacing).width; }

float Text::PreferredHeight() const {
    RectTransform* rt = rectTransform();
    float w = wrap && rt ? rt->GetRect().width : 0.0f;
    // Wraps under the same condition as Layout, so the height agrees with what is drawn at the
    // rect's current width.
    return ResolvedFont()->Layout(text, float(fontSize), w > 0 ? w : 0.0f, lineSpacing).height;
}

}  // namespace lumo
