#pragma once
// The target range: a short timed round of shooting at targets that circle in front of
// the player. The aim probe (PlayerAutoshoot) says which target is under the sights; a
// shot can only strike that one, and the held gun shapes every shot:
//   fire rate    2 shots a second at 0, 12 at 1 (the fire button repeats while held)
//   accuracy     the first shot after a pause flies true; each further shot of a burst
//                widens the spread by (1 − accuracy) × 2.5°, up to 1° + (1 − accuracy) × 6°,
//                and the spread settles back at 8° a second. A shot that the spread takes
//                off the target misses.
//   bullets      a magazine of 5 + 25 × bullets rounds; an empty gun reloads by itself
//   portability  reloads take 2.2 − 1.4 × portability seconds
//   damage       each hit takes 1 + 3 × damage of a target's 4 health; a target brought to
//                0 pops for a bonus and comes back 1.5 s later
// A hit scores the target's points (farther and faster targets are worth more), a pop 50.
//
// The round's clock runs on game time and stands still while a panel (the gun shop, the
// coin dialog, a message) is open over the range. At its end the result card shows score,
// hits, shots, hit rate and the best score ("RangeBestScore" in the store). The player
// picks among the guns they own; the choice is kept as "RangeGun".
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

class PlayerAutoshoot;

// What a gun of the shop does in the range (the shop's five attributes, 0..1).
struct RangeGun {
    int id = 0;
    std::string name, nameCh;
    float damage = 0, accuracy = 0, fireRate = 0, portablity = 0, bullets = 0;

    float ShotInterval() const { return 1.0f / (2.0f + 10.0f * fireRate); }
    int Magazine() const { return 5 + int(std::lround(25.0f * bullets)); }
    float ReloadSeconds() const { return 2.2f - 1.4f * portablity; }
    float HitDamage() const { return 1.0f + 3.0f * damage; }
    float SpreadKick() const { return (1.0f - accuracy) * 2.5f; }
    float MaxSpread() const { return 1.0f + (1.0f - accuracy) * 6.0f; }
};

// A target: health, the flash of a hit, the pop and the way back.
class RangeTarget : public lumo::Component {
public:
    static constexpr float kHealth = 4;
    static constexpr float kBackAfter = 1.5f;  // seconds after a pop
    static constexpr float kFlash = 0.12f;

    int points = 10;                     // per hit
    lumo::Ref<lumo::GameObject> body;    // what shows; hidden while popped
    lumo::Ref<lumo::GameObject> flash;   // shown for a moment on a hit
    float health = kHealth;

    bool IsUp() const { return backIn_ <= 0; }
    // Returns true when the hit popped it.
    bool Hit(float damage);
    void ResetTarget();
    void Update() override;

private:
    float backIn_ = 0;
    float flashFor_ = 0;
};

class TargetRange;

// The fire button: fires while a finger or the mouse holds it.
class FireButton : public lumo::Component, public lumo::IPointerDownHandler, public lumo::IPointerUpHandler {
public:
    lumo::Ref<TargetRange> range;
    void OnPointerDown(lumo::PointerEventData&) override;
    void OnPointerUp(lumo::PointerEventData&) override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

class TargetRange : public lumo::Component {
public:
    static constexpr const char* kBestKey = "RangeBestScore";
    static constexpr const char* kGunKey = "RangeGun";
    static constexpr int kPopBonus = 50;
    static constexpr float kSpreadSettle = 8.0f;  // degrees per second
    static constexpr float kMouseLook = 0.15f;    // degrees per pixel, right button held
    static constexpr float kPadLook = 2.0f;       // degrees per frame at full deflection

    float roundSeconds = 45;
    std::vector<RangeGun> guns;  // every gun of the shop, by id
    lumo::Ref<PlayerAutoshoot> autoshoot;
    lumo::Ref<lumo::Transform> player;
    std::vector<lumo::Ref<RangeTarget>> targets;
    // The gun in hand, one model per gun by id (only the held one shows), at handPosition
    // under the camera; each shot kicks it back for a moment.
    std::vector<lumo::Ref<lumo::GameObject>> gunModels;
    lumo::Vec3 handPosition;

    lumo::Ref<lumo::Text> scoreText, hitsText, timeText, ammoText, gunText;
    lumo::Ref<lumo::GameObject> hitMarker;    // over the crosshair after a hit
    lumo::Ref<lumo::GameObject> resultPanel;  // the card at the round's end
    lumo::Ref<lumo::Text> resultText, bestText;

    // Held fire: the fire button (pointer down / up), the mouse, a trigger, Space.
    void SetFireHeld(bool held) { buttonHeld_ = held; }
    // One shot now if the gun is ready; true when it went off.
    bool Fire();
    void NextGun();
    bool SelectGun(int id);  // false (logged) for a gun the player does not own
    void Reload();
    void Restart();
    void OpenGunShop();
    void Home();

    bool RoundOver() const { return over_; }
    bool Paused() const;
    int Score() const { return score_; }
    int Hits() const { return hits_; }
    int Shots() const { return shots_; }
    int Ammo() const { return ammo_; }
    float Spread() const { return spread_; }
    const RangeGun* Gun() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void EndRound();
    void DesktopControls();
    lumo::Vec3 ShotDirection(lumo::Vec3 forward, lumo::Vec3 up) const;

    int gun_ = 0;
    int score_ = 0, hits_ = 0, shots_ = 0;
    int ammo_ = 0;
    int burst_ = 0;            // shots since the spread last settled
    float spread_ = 0;         // degrees
    float cooldown_ = 0;       // seconds to the next shot
    float reloading_ = 0;      // seconds of reload left
    float timeLeft_ = 0;
    float markerFor_ = 0;
    float recoil_ = 0;         // 1 at a shot, back to 0 within a tenth of a second
    bool over_ = false;
    bool buttonHeld_ = false;
    bool mouseFiring_ = false;
    lumo::Vec2 lastMouse_;
    std::vector<lumo::RaycastHit2D> uiHits_;
};
