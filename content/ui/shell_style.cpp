/*
 * Builds the widgets the shell's screens are made of and registers a loader for each picture they
 * show. Picture finds a sprite by name, so RegisterPictures has to run before any widget with a
 * picture is built. Node and Fill create the rectangles, PictureNode and MakeText put an image or
 * a text on one, and the buttons, captions and cards are composed from these. Later siblings are
 * drawn over earlier ones, so the order of creation is also the drawing order. Texts in two
 * languages carry a LanguageTextComponent; a plain Label does not.
 */
#include "content/ui/shell_style.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "game/shell/language_text_component.h"

namespace content::shell {

namespace {
// Each name is both the file's stem and the end of its asset key: "coin" is read from
// assets/pictures/coin.png and loaded as "Pictures/coin". A picture used by a layout needs an
// entry here to get its loader.
const char* const kPictures[] = {
    "coin", "brawn", "lock", "star", "star_empty", "panel_big", "panel_small", "pill",
    "btn_green", "btn_orange", "btn_blue", "btn_red", "btn_purple",
    "round_blue", "round_orange", "round_red", "round_green", "round_purple",
    "level_tile", "lock_cover", "bar_track", "bar_fill",
    "icon_gear", "icon_calendar", "icon_wheel", "icon_gift", "icon_shield", "icon_games", "icon_plus",
    "icon_pause", "icon_play", "icon_home", "icon_restart", "icon_next", "icon_close", "icon_arrow_left",
    "icon_arrow_right", "icon_video", "icon_unlock", "icon_clock",
    "icon_target", "icon_gun", "icon_car", "icon_rocket", "icon_plane", "icon_shotgun", "icon_grenade",
    "icon_tank", "icon_sun", "icon_smg", "icon_grenades", "icon_bullets",
    "bg_menu", "bg_start", "bg_loading",
    "wheel", "wheel_pointer", "day_tile", "day_tile_big", "day_today", "check", "gift_pack",
    "prize_trailer3", "prize_truck3", "prize_trailer4", "prize_trailer5",
    "age_8", "age_12", "age_16", "age_18",
    "fd_bag", "fd_bag_small", "fd_chest", "fd_balloon", "fd_shake",
    "radar_frame", "radar_arrow", "marker_wash", "marker_pick", "marker_drop", "marker_destination",
    "stick_base", "stick_knob", "icon_jump", "icon_grid", "icon_walk",
    "icon_shop", "icon_shirt", "icon_palette",
};

// Leaves the text empty for the caller to fill. Raycasts are off so that words lying over a button
// do not take its clicks.
lumo::Text* MakeText(lumo::Transform* parent, const std::string& name, int fontSize, lumo::Color color,
                     lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size) {
    lumo::GameObject* obj = Node(parent, name, anchor, pos, size);
    auto* text = obj->AddComponent<lumo::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->alignment = lumo::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

void Translate(lumo::Text* text, const std::string& zh, const std::string& en) {
    auto* lang = text->gameObject()->AddComponent<LanguageTextComponent>();
    lang->mText = text;
    lang->ChineseText = zh;
    lang->EnglishText = en;
    // The caption is right before the first language pass, so nothing shows empty.
    text->text = LanguageManager::mLanguage == Language::Chinese ? zh : en;
}
}  // namespace

void RegisterPictures() {
    for (const char* name : kPictures) {
        std::string file = std::string("assets/pictures/") + name + ".png";
        // Only the loader is stored here; the file is read when the loader runs. The path is
        // captured by value because the lambda outlives this turn of the loop. A texture that
        // cannot be read ends the loader with null before a sprite is made from it.
        lumo::Assets::RegisterLoader<lumo::Sprite>(std::string("Pictures/") + name, [file]() -> std::shared_ptr<lumo::Sprite> {
            auto texture = lumo::Texture::FromFile(lumo::ResourceRoot() + "/" + file);
            if (!texture) return nullptr;
            auto sprite = lumo::Sprite::Create(texture);
            sprite->name = file;
            return sprite;
        });
    }
}

std::shared_ptr<lumo::Sprite> Picture(const std::string& name) { return lumo::Assets::Load<lumo::Sprite>("Pictures/" + name); }

// Both anchors are the same point, so the size delta is the node's real size, and pos leads from
// that point of the parent to the node's centre. At the bottom anchor, a height of 140 at y 105
// covers 35 to 175 above the parent's edge.
lumo::GameObject* Node(lumo::Transform* parent, const std::string& name, lumo::Vec2 anchor, lumo::Vec2 pos,
                       lumo::Vec2 size) {
    lumo::GameObject* obj = lumo::CreateUIObject(name, parent);
    lumo::RectTransform* rect = lumo::GetRect(obj);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    return obj;
}

// Anchored to opposite corners with no size delta, the node takes its parent's size and follows it
// when that changes.
lumo::GameObject* Fill(lumo::Transform* parent, const std::string& name) {
    lumo::GameObject* obj = lumo::CreateUIObject(name, parent);
    lumo::RectTransform* rect = lumo::GetRect(obj);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return obj;
}

lumo::Image* PictureNode(lumo::Transform* parent, const std::string& name, const std::string& picture,
                         lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size, bool takesClicks) {
    auto* image = Node(parent, name, anchor, pos, size)->AddComponent<lumo::Image>();
    image->sprite = Picture(picture);
    image->raycastTarget = takesClicks;
    return image;
}

lumo::Image* ColourBox(lumo::Transform* parent, const std::string& name, lumo::Color color, lumo::Vec2 pos,
                       lumo::Vec2 size, float angle) {
    lumo::GameObject* part = Node(parent, name, kCenter, pos, size);
    auto* image = part->AddComponent<lumo::Image>();
    image->color = color;
    image->raycastTarget = false;
    // Degrees about z; a positive angle turns the box counterclockwise.
    if (angle != 0) part->transform()->SetLocalEulerAngles({0, 0, angle});
    return image;
}

lumo::Image* Backdrop(lumo::Transform* parent) {
    lumo::GameObject* obj = Fill(parent, "backdrop");
    // Larger than the screen: the dialog's fall-out moves and shrinks it with the card.
    lumo::RectTransform* rect = lumo::GetRect(obj);
    // On stretched anchors the delta is added to the parent's size, so the backdrop reaches 1200
    // past each side and 700 past the top and bottom.
    rect->SetSizeDelta({2400, 1400});
    auto* image = obj->AddComponent<lumo::Image>();
    image->color = kDim;
    // Takes the clicks that miss the card, so they do not reach the screen beneath.
    image->raycastTarget = true;
    return image;
}

// Makes up to six sibling texts: four edges, a shadow and the caption itself, created in that
// order so the caption is on top. Only the last is returned, so changing its words or colour
// leaves the copies as they were; each copy has its own language component. Code that relies on
// child positions must allow for the extra siblings.
lumo::Text* Caption(lumo::Transform* parent, const std::string& name, const std::string& zh, const std::string& en,
                    int fontSize, lumo::Color color, lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size, Edge edge) {
    float drop = std::max(2.0f, float(fontSize) / 16.0f);
    if (edge == Edge::Outline) {
        // Four diagonal copies make an outline thick enough to read on a bright sky.
        float w = std::max(2.0f, float(fontSize) / 22.0f);
        const lumo::Vec2 offsets[] = {{-w, -w}, {w, -w}, {-w, w}, {w, w}};
        int i = 0;
        for (lumo::Vec2 o : offsets) {
            lumo::Text* line = MakeText(parent, name + "Edge" + std::to_string(i++), fontSize, kTextOutline, anchor,
                                        {pos.x + o.x, pos.y + o.y}, size);
            Translate(line, zh, en);
        }
        // The lowest outline copies already sit w below the text, so the shadow moves down by the
        // same amount to show beyond them. At size 60 that is 3.75 + 2.73, about 6.5.
        drop += w;
    }
    if (edge != Edge::None) {
        lumo::Text* back = MakeText(parent, name + "Shadow", fontSize, kTextShadow, anchor, {pos.x, pos.y - drop}, size);
        Translate(back, zh, en);
    }
    lumo::Text* text = MakeText(parent, name, fontSize, color, anchor, pos, size);
    Translate(text, zh, en);
    return text;
}

lumo::Text* Label(lumo::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                  lumo::Color color, lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size) {
    lumo::Text* label = MakeText(parent, name, fontSize, color, anchor, pos, size);
    label->text = text;
    return label;
}

lumo::Button* PictureButton(lumo::Transform* parent, const std::string& name, const std::string& picture,
                            lumo::Vec2 anchor, lumo::Vec2 pos, lumo::Vec2 size) {
    // Clicks must be on for this image, since it is the button's only surface; icons and captions
    // laid over it let them through.
    lumo::Image* image = PictureNode(parent, name, picture, anchor, pos, size, true);
    auto* button = image->gameObject()->AddComponent<lumo::Button>();
    button->targetGraphic = image;
    return button;
}

lumo::Button* RoundButton(lumo::Transform* parent, const std::string& name, const std::string& round,
                          const std::string& icon, lumo::Vec2 anchor, lumo::Vec2 pos, float size) {
    lumo::Button* button = PictureButton(parent, name, round, anchor, pos, {size, size});
    PictureNode(button->transform(), "icon", icon, kCenter, {0, size * 0.03f}, {size * 0.56f, size * 0.56f});
    return button;
}

lumo::Button* CaptionButton(lumo::Transform* parent, const std::string& name, const std::string& picture,
                            const std::string& icon, const std::string& zh, const std::string& en, lumo::Vec2 anchor,
                            lumo::Vec2 pos, lumo::Vec2 size, int fontSize) {
    lumo::Button* button = PictureButton(parent, name, picture, anchor, pos, size);
    float lift = size.y * 0.04f;  // the face sits above the button's darker lip
    float textX = 0;
    if (!icon.empty()) {
        // On a 400 by 140 button the icon is 77 square with its centre 77 from the left edge, and
        // the caption moves 39.2 to the right to make room. Without an icon the caption stays
        // centred.
        float s = size.y * 0.55f;
        PictureNode(button->transform(), "icon", icon, kLeft, {size.y * 0.55f, lift}, {s, s});
        textX = size.y * 0.28f;
    }
    Caption(button->transform(), "caption", zh, en, fontSize, kTitleWhite, kCenter, {textX, lift},
            {size.x - size.y * 0.5f, size.y});
    return button;
}

// Reads the button's size from its size delta, which is the true size only because Node sets equal
// anchors. The "-1" is fixed text; nothing is charged here.
void BrawnCost(lumo::Button* button) {
    lumo::RectTransform* rect = lumo::GetRect(button->gameObject());
    lumo::Vec2 size = rect->SizeDelta();
    // A dark tag on the button's top edge, readable on the cream cards and clear of the
    // caption: over the upper-right corner of a wide button, over the top of a round one
    // (at a round button's corner it would cover the icon and touch its neighbour).
    bool round = size.x < size.y * 1.2f;
    // A 130 by 130 button counts as round (130 < 156) and gets the tag at its top middle. A 400 by
    // 140 one does not (400 > 168), so its tag hangs at the right corner, moved 16.8 to the left.
    lumo::Image* badge = PictureNode(button->transform(), "cost", "pill", round ? kTop : kTopRight,
                                     {round ? 0.0f : -size.y * 0.12f, 8}, {118, 54});
    PictureNode(badge->transform(), "icon", "brawn", kLeft, {26, 2}, {50, 50});
    Label(badge->transform(), "amount", "-1", 34, kTitleWhite, kRight, {-34, 0}, {60, 50});
}

lumo::Transform* Card(lumo::Transform* parent, const std::string& picture, lumo::Vec2 size, const std::string& zh,
                      const std::string& en) {
    // The card takes clicks itself, so a press between its buttons stops there and does not reach
    // the backdrop.
    lumo::Image* card = PictureNode(parent, "card", picture, kCenter, {0, 0}, size, true);
    float header = picture == "panel_big" ? 110.0f : 100.0f;
    // The title's box starts 18 below the card's top edge, so its centre is 73 down on the big
    // panel and 68 on the others. The 160 taken off the width keeps 80 clear at each side.
    Caption(card->transform(), "title", zh, en, 60, kTitleWhite, kTop, {0, -18 - header / 2}, {size.x - 160, header});
    return card->transform();
}

}  // namespace content::shell
