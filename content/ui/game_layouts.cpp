#include "content/ui/game_layouts.h"

#include "content/ui/shell_style.h"
#include "game/input/touch_button_manager.h"
#include "game/levels/game_panel.h"
#include "game/shell/ui_manager.h"

namespace content::level {

using namespace content::shell;

namespace {

// A round picture with a routed button on it; the picture is the button's tinted image
// (white at rest, a shade darker while held, half faded when disabled).
TouchButton* RoundTouchButton(lumo::Transform* parent, const std::string& name, const std::string& round,
                              lumo::Vec2 anchor, lumo::Vec2 pos, float size) {
    lumo::Image* face = PictureNode(parent, name, round, anchor, pos, {size, size}, true);
    auto* button = face->gameObject()->AddComponent<TouchButton>();
    button->buttonTransform = lumo::GetRect(face->gameObject());
    button->normalColor = lumo::Color::White();
    button->pressedColor = lumo::Color(0.72f, 0.72f, 0.72f, 1);
    button->disabledColor = lumo::Color(1, 1, 1, 0.45f);
    return button;
}

TouchButton* IconTouchButton(lumo::Transform* parent, const std::string& name, const std::string& round,
                             const std::string& icon, float iconTurn, lumo::Vec2 anchor, lumo::Vec2 pos, float size) {
    TouchButton* button = RoundTouchButton(parent, name, round, anchor, pos, size);
    lumo::Image* mark = PictureNode(button->transform(), "icon", icon, kCenter, {0, size * 0.03f}, {size * 0.5f, size * 0.5f});
    mark->transform()->SetLocalEulerAngles({0, 0, iconTurn});
    return button;
}

TouchButton* PedalButton(lumo::Transform* parent, const std::string& name, const std::string& round,
                         const std::string& zh, const std::string& en, lumo::Vec2 anchor, lumo::Vec2 pos, float size,
                         int fontSize) {
    TouchButton* button = RoundTouchButton(parent, name, round, anchor, pos, size);
    Caption(button->transform(), "caption", zh, en, fontSize, kTitleWhite, kCenter, {0, size * 0.03f},
            {size * 0.9f, size * 0.5f});
    return button;
}

}  // namespace

void RegisterGameLayouts() {
    RegisterPanelLayout<GamePanel>([](GamePanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        // The countdown: a dark pill with a clock, top centre.
        lumo::Image* pill = PictureNode(form, "timeBar", "pill", kTop, {0, -70}, {360, 104});
        PictureNode(pill->transform(), "clock", "icon_clock", kLeft, {58, 0}, {64, 64});
        p.timeText = Label(pill->transform(), "timeText", "00:00", 60, kTitleWhite, kCenter, {28, 2}, {240, 90});

        p.pauseBtn = IconTouchButton(form, "pauseBtn", "round_blue", "icon_pause", 0, kTopRight, {-100, -100}, 130);
        // Left thumb: steering.
        p.leftBtn = IconTouchButton(form, "leftBtn", "round_purple", "icon_arrow_left", 0, {0, 0}, {170, 180}, 230);
        p.rightBtn = IconTouchButton(form, "rightBtn", "round_purple", "icon_arrow_right", 0, {0, 0}, {430, 180}, 230);
        // Right thumb: accelerate at the edge, brake inside it, handbrake above.
        p.accelBtn = PedalButton(form, "accelBtn", "round_green", "油门", "GAS", {1, 0}, {-180, 200}, 260, 54);
        p.barkeBtn = PedalButton(form, "barkeBtn", "round_red", "刹车", "BRAKE", {1, 0}, {-450, 150}, 210, 42);
        p.handBarkeBtn = PedalButton(form, "handBarkeBtn", "round_orange", "手刹", "HAND", {1, 0}, {-180, 460}, 170, 36);

        auto* router = p.gameObject()->AddComponent<TouchButtonManager>();
        router->touchButtons = {p.pauseBtn, p.leftBtn, p.rightBtn, p.accelBtn, p.barkeBtn, p.handBarkeBtn};
        // The router stands on the panel canvas's ray-caster and the game scene's event
        // system (the persistent canvas's, the one in charge).
        if (lumo::Transform* canvas = UIManager::Instance().canvasTrans.Get())
            router->graphicRaycaster = canvas->gameObject()->GetComponent<lumo::GraphicRaycaster>();
        router->eventSystem = lumo::EventSystem::Current();
    });
}

}  // namespace content::level
