#include "game/levels/game_panel.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/shell/bk_music.h"
#include "game/shell/brawn_manager.h"
#include "game/levels/lumo_gameplay.h"
#include "game/shell/ui_manager.h"

std::string GamePanel::PickPointName(int tempLevelId) { return "parking " + std::to_string(tempLevelId + 1) + " pick"; }

lumo::VehicleInput GamePanel::DriverInput() {
    lumo::VehicleInput in;
    GamePanel* panel = UIManager::Instance().GetPanel<GamePanel>();
    if (!panel) return in;
    in.throttle = panel->gasInput;
    in.brake = panel->brakeInput;
    in.handbrake = panel->handbrakeInput;
    in.steer = panel->steerInput;
    return in;
}

void GamePanel::Init() {
    std::string name = PickPointName(BrawnManager::Instance().tempLevelId);
    // The stop may be waiting for its turn (inactive) when the HUD first shows.
    lumo::GameObject* point = lumo::GameObject::Find(name, true);
    controllerV3 = point ? point->GetComponent<Lumo_Pick_Civilian_Point>() : nullptr;
    if (controllerV3) lumo::Log::Info("___controllerV3" + point->name());
    else lumo::Log::Error("___controllerV3: no " + name + " with a pick-up point; the pedals leave the drag alone");

    lumo::Ref<GamePanel> self(this);
    auto on = [self](TouchButton* button, lumo::Event<>& (*event)(TouchButton&), std::function<void(GamePanel&)> fn) {
        if (!button) return;
        event(*button).AddListener([self, fn] {
            if (GamePanel* p = self.Get()) fn(*p);
        });
    };
    auto down = [](TouchButton& b) -> lumo::Event<>& { return b.onPointerDown; };
    auto up = [](TouchButton& b) -> lumo::Event<>& { return b.onPointerUp; };
    on(pauseBtn.Get(), down, [](GamePanel&) {
        Lumo_Gameplay::RequestPause();
        BKMusic::Instance()->PlaySound("Sounds/Button");
    });
    on(accelBtn.Get(), down, [](GamePanel& p) { p.Press(p.gasInput, 1, kDriveDrag); });
    on(accelBtn.Get(), up, [](GamePanel& p) { p.Press(p.gasInput, 0, kCoastDrag); });
    on(barkeBtn.Get(), down, [](GamePanel& p) { p.Press(p.brakeInput, 1, kDriveDrag); });
    on(barkeBtn.Get(), up, [](GamePanel& p) { p.Press(p.brakeInput, 0, kCoastDrag); });
    on(handBarkeBtn.Get(), down, [](GamePanel& p) { p.Press(p.handbrakeInput, 1, kHandbrakeDrag); });
    on(handBarkeBtn.Get(), up, [](GamePanel& p) { p.Press(p.handbrakeInput, 0, kDriveDrag); });
    on(leftBtn.Get(), down, [](GamePanel& p) { p.steerInput = -1; });
    on(leftBtn.Get(), up, [](GamePanel& p) { p.steerInput = 0; });
    on(rightBtn.Get(), down, [](GamePanel& p) { p.steerInput = 1; });
    on(rightBtn.Get(), up, [](GamePanel& p) { p.steerInput = 0; });
}

// The HUD is the level screen's ground floor: a dialog still open when it appears (a
// lucky-bag event that arrived while the first objective was up) stays over it, backdrop
// and all. Dialogs already falling out stay under it, so their backdrops never take the
// first touches on the driving buttons.
void GamePanel::ShowPanel() {
    gameObject()->SetActive(true);
    lumo::Transform* parent = transform()->Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        lumo::Transform* child = parent->GetChild(i);
        if (child == transform()) break;
        auto* panel = child->gameObject()->GetComponent<BasePanel>();
        if (panel && child->gameObject()->ActiveSelf() && !panel->IsLeaving()) {
            transform()->SetSiblingIndex(i);
            break;
        }
    }
}

void GamePanel::HidePanel(std::function<void()> cellBack) {
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}

void GamePanel::Press(float& input, float value, float drag) {
    SetDrag(drag);
    input = value;
}

void GamePanel::SetDrag(float drag) {
    Lumo_Pick_Civilian_Point* point = controllerV3.Get();
    lumo::GameObject* car = point ? point->currentVehicle.Get() : nullptr;
    if (lumo::Rigidbody* body = car ? car->GetComponent<lumo::Rigidbody>() : nullptr) body->SetDrag(drag);
}

void GamePanel::Update() {
    using lumo::Input;
    using lumo::KeyCode;
    if (Input::GetKeyDown(KeyCode::W)) Press(gasInput, 1, kDriveDrag);
    if (Input::GetKeyUp(KeyCode::W)) Press(gasInput, 0, kCoastDrag);
    if (Input::GetKeyDown(KeyCode::S)) Press(brakeInput, 1, kHandbrakeDrag);
    if (Input::GetKeyUp(KeyCode::S)) Press(brakeInput, 0, kDriveDrag);
    // R is the keyboard's brake button: brake, then reverse at the button's pace (S holds the
    // car in a drag of 10 and only crawls backwards).
    if (Input::GetKeyDown(KeyCode::R)) Press(brakeInput, 1, kDriveDrag);
    if (Input::GetKeyUp(KeyCode::R)) Press(brakeInput, 0, kCoastDrag);
    if (Input::GetKeyDown(KeyCode::J)) Press(handbrakeInput, 1, kHandbrakeDrag);
    if (Input::GetKeyUp(KeyCode::J)) Press(handbrakeInput, 0, kDriveDrag);
    if (Input::GetKeyDown(KeyCode::A)) steerInput = -1;
    if (Input::GetKeyUp(KeyCode::A)) steerInput = 0;
    if (Input::GetKeyDown(KeyCode::D)) steerInput = 1;
    if (Input::GetKeyUp(KeyCode::D)) steerInput = 0;
    GamepadStep();
}

void GamePanel::GamepadStep() {
    GamepadDriving now = GamepadDriving::Read(pad_);
    // The pedals and the handbrake set the drag as the HUD's own buttons do.
    if (now.gas != pad_.gas) Press(gasInput, now.gas ? 1 : 0, now.gas ? kDriveDrag : kCoastDrag);
    if (now.brake != pad_.brake) Press(brakeInput, now.brake ? 1 : 0, now.brake ? kDriveDrag : kCoastDrag);
    if (now.handbrake != pad_.handbrake)
        Press(handbrakeInput, now.handbrake ? 1 : 0, now.handbrake ? kHandbrakeDrag : kDriveDrag);
    if (now.steer != pad_.steer) steerInput = now.steer;
    pad_ = now;
}
