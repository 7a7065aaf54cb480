#pragma once
// The look of the menu shell's screens, in one place: the generated pictures
// (assets/pictures, made by scripts/make_pictures) as sprites "Pictures/<name>", the
// palette, and small builders for the pieces every layout uses (framed dialogs, picture
// buttons, two-language captions, counters).
//
// Layout units are canvas units of the 1920 × 1080 design (the canvas scales them to the
// screen). Positions are anchored positions relative to an anchor point of the parent:
// Node(parent, "x", kCenter, {0, -200}, {400, 120}) is a 400 × 120 rect 200 units below
// the parent's centre.
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace content::shell {

// ---- pictures ----

// Registers a loader "Pictures/<name>" for every picture the shell's layouts use.
void RegisterPictures();
// The sprite "Pictures/<name>", or null (logged once by the loader) when the file is missing.
std::shared_ptr<lumo::Sprite> Picture(const std::string& name);

// ---- palette ----

constexpr lumo::Color kCaptionDark = lumo::Color::Hex(0x6d4c41);  // text on the cream cards
constexpr lumo::Color kTitleWhite = lumo::Color::White();
constexpr lumo::Color kTextShadow{0.18f, 0.10f, 0.05f, 0.55f};
constexpr lumo::Color kTextOutline{0.08f, 0.12f, 0.30f, 0.85f};
constexpr lumo::Color kDim{0.02f, 0.04f, 0.10f, 0.62f};           // backdrop behind dialogs

// ---- anchors ----

constexpr lumo::Vec2 kCenter{0.5f, 0.5f};
constexpr lumo::Vec2 kTop{0.5f, 1.0f};
constexpr lumo::Vec2 kBottom{0.5f, 0.0f};
constexpr lumo::Vec2 kTopLeft{0.0f, 1.0f};
constexpr lumo::Vec2 kTopRight{1.0f, 1.0f};
constexpr lumo::Vec2 kLeft{0.0f, 0.5f};
constexpr lumo::Vec2 kRight{1.0f, 0.5f};
constexpr lumo::Vec2 kBottomLeft{0.0f, 0.0f};
constexpr lumo::Vec2 kBottomRight{1.0f, 0.0f};

// ---- builders ----

// A rect anchored at one point of its parent, pivot at its centre.
lumo::GameObject* Node(lumo::Transform* parent, const std::string& name, lumo::Vec2 anchor, lumo::Vec2 pos,
                       lumo::Vec2 size);
// A rect covering its parent.
lumo::GameObject* Fill(lumo::Transform* parent, const std::string& name);
// An image of picture on a new rect; decorative images take no clicks.
lumo::Image* PictureNode(lumo::Transform* parent, const std::string& name, const std::string& picture,
                         lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size, bool takesClicks = false);
// A plain rect of one colour, turned by angle degrees, that takes no clicks: the pieces of
// box-drawn pictures (the gun shop's guns, the shops' characters).
lumo::Image* ColourBox(lumo::Transform* parent, const std::string& name, lumo::Color color, lumo::Vec2 pos,
                       lumo::Vec2 size, float angle = 0);
// A full-screen dim layer that also keeps clicks from reaching the screen underneath.
lumo::Image* Backdrop(lumo::Transform* parent);

// How a caption stands off what lies behind it.
enum class Edge {
    None,     // plain (dark text on the cream cards, captions that fade in)
    Shadow,   // a soft drop shadow (white text on buttons)
    Outline,  // a dark outline and the shadow (white text straight on the city picture)
};
// A caption in both languages (LanguageTextComponent). The outline and shadow are copies
// of the caption drawn before it, named name + "Edge" and name + "Shadow".
lumo::Text* Caption(lumo::Transform* parent, const std::string& name, const std::string& zh, const std::string& en,
                    int fontSize, lumo::Color color, lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size,
                    Edge edge = Edge::Shadow);
// A text the code fills (counters, messages); no language component.
lumo::Text* Label(lumo::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                  lumo::Color color, lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size);

// A button drawn with picture; the button's object is named name.
lumo::Button* PictureButton(lumo::Transform* parent, const std::string& name, const std::string& picture,
                            lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size);
// A round button with a white icon on it.
lumo::Button* RoundButton(lumo::Transform* parent, const std::string& name, const std::string& round,
                          const std::string& icon, lumo::Vec2 anchor, lumo::Vec2 pos, float size);
// A wide button with an optional icon on its left and a two-language caption.
lumo::Button* CaptionButton(lumo::Transform* parent, const std::string& name, const std::string& picture,
                            const std::string& icon, const std::string& zh, const std::string& en, lumo::Vec2 anchor,
                            lumo::Vec2 pos, lumo::Vec2 size, int fontSize = 50);
// "-1" with a brawn picture in the button's upper-right corner: what the button costs.
void BrawnCost(lumo::Button* button);

// The centred card of a dialog (panel_big or panel_small) with its title in the header
// band; returns the card, under which the dialog's content goes.
lumo::Transform* Card(lumo::Transform* parent, const std::string& picture, lumo::Vec2 size, const std::string& zh,
                      const std::string& en);

}  // namespace content::shell
