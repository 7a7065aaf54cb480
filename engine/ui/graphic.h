#pragma once
// engine/ui: Graphic and the drawn widgets, Image and Text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace lumo {

// A vertex of a UI mesh: position in the rect's local units, texture coordinates 0..1
// over the whole texture (v up, from the texture's bottom row).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

class Graphic : public Component {
public:
    Graphic() { AddTag(kGraphicTag); }
    Color color = Color::White();
    bool raycastTarget = true;
    bool WantsUpdate() const override { return false; }
    RectTransform* rectTransform() const;
    // True when screen lies inside this graphic's rectangle.
    virtual bool Raycast(Vec2 screen) const;
    // Colour as drawn: with the canvas groups' alpha and the tint of a selectable on the
    // same object that targets this graphic.
    Color DrawColor() const;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;          // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float fillAmount = 1.0f;     // 0..1
    bool preserveAspect = false;
    void SetFillAmount(float v);
    void SetNativeSize();
    // Triangles (three vertices each) of the visible part: the rect (shrunk to the
    // sprite's aspect with preserveAspect), cut by the fill for Filled images. Sliced
    // images draw as simple ones. Empty when nothing is visible.
    void BuildMesh(std::vector<UiVertex>& triangles) const;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    std::string text;                 // UTF-8; "\n" breaks lines
    std::shared_ptr<Font> font;       // null: the default font
    int fontSize = 32;                // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;                 // wrap at the rect's width
    float lineSpacing = 1.0f;
    bool raycastTargetDefault() const { return false; }
    Text() { raycastTarget = false; }
    void SetText(std::string t) { text = std::move(t); }
    const std::string& GetText() const { return text; }
    // Laid-out lines with the font's metrics (also headless).
    std::vector<std::string> Lines() const;
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The font used: font, or the default font.
    std::shared_ptr<Font> ResolvedFont() const;
    // Glyph positions for drawing: the layout aligned in the rect, in the rect's local
    // units (x right, y up, relative to the pivot); each line's baseline and glyph x are
    // moved by the alignment.
    TextLayoutResult Layout() const;
};

}  // namespace lumo
