#pragma once
// The service places' texts, kept in step by events rather than read every frame:
//   BillBalance     on a wash station's bill: the player's coins, shown as the bill opens
//                   and again whenever they change while it is open (an accept without
//                   enough coins gives them and leaves the bill up)
//   WashBanner      on a station's wash camera: the wash banner shows while the camera is
//                   on, and the dirty car's floating text gives way to it
//   PopTextOnEntry  on a dirt zone: the player's car driving in pops the floating text
//   PopIn           on the floating text: it rises into place with a small bounce each time
//                   it is shown
#include "engine/core/core.h"
#include "engine/ui/ui.h"

class Lumo_SetPopDirtText;

class BillBalance : public lumo::Component {
public:
    lumo::Ref<lumo::Text> coins;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    void Show(int count);
    int listener_ = 0;
};

class WashBanner : public lumo::Component {
public:
    lumo::Ref<lumo::GameObject> banner;
    lumo::Ref<lumo::GameObject> floatingText;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

class PopTextOnEntry : public lumo::Component {
public:
    lumo::Ref<Lumo_SetPopDirtText> text;
    void OnTriggerEnter(lumo::Collider* other) override;
    bool WantsUpdate() const override { return false; }
};

class PopIn : public lumo::Component {
public:
    static constexpr float kStartScale = 0.4f;
    static constexpr float kSeconds = 0.35f;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }
};
