/*
 * Runs the shooting round frame by frame. Update winds down the gun's timers, reads the controls
 * and calls Fire on each frame that fire is held. Fire refuses until the timers allow a shot, then
 * bends it by the current spread and hands a strike to the RangeTarget, which keeps its own
 * timers. Restart sets up the round and needs the gun chosen first, as it fills that gun's
 * magazine. Changed values show only once Refresh has run.
 */
#include "game/controllers/target_range.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/bridge/ad_show.h"
#include "game/controllers/debug_rays.h"
#include "game/controllers/fist_player_controller.h"
#include "game/controllers/player_autoshoot.h"
#include "game/rewards/gun_shop_panel.h"
#include "game/shell/game_freeze.h"
#include "game/shell/ui_manager.h"

namespace {
constexpr float kGoldenAngle = 137.5f;  // degrees between the spread's successive shots
constexpr float kMarkerSeconds = 0.25f;
constexpr float kShotRayLength = 40.0f;
constexpr float kRecoilBack = 0.06f;   // units the gun in hand kicks back
constexpr float kRecoilSettle = 10.0f; // of the kick, per second
}  // namespace

// ---- a target ----

bool RangeTarget::Hit(float damage) {
    // A popped target takes no hits until it is back, so a pop cannot be scored twice. With 2.5
    // damage a hit, health goes 4, 1.5, -1, and the second hit returns true.
    if (!IsUp()) return false;
    health -= damage;
    flashFor_ = kFlash;
    if (flash) flash->SetActive(true);
    if (health > 0) return false;
    backIn_ = kBackAfter;
    if (body) body->SetActive(false);
    if (flash) flash->SetActive(false);
    return true;
}

void RangeTarget::ResetTarget() {
    health = kHealth;
    backIn_ = 0;
    flashFor_ = 0;
    if (body) body->SetActive(true);
    if (flash) flash->SetActive(false);
}

void RangeTarget::Update() {
    float dt = lumo::Time::DeltaTime();
    // The timer is tested before dt is taken off, so the hiding runs once, on the frame that
    // crosses zero.
    if (flashFor_ > 0 && (flashFor_ -= dt) <= 0 && flash) flash->SetActive(false);
    if (backIn_ > 0 && (backIn_ -= dt) <= 0) ResetTarget();
}

// ---- the fire button ----

void FireButton::OnPointerDown(lumo::PointerEventData&) {
    if (TargetRange* r = range.Get()) {
        r->SetFireHeld(true);
        r->Fire();
    }
}

void FireButton::OnPointerUp(lumo::PointerEventData&) {
    if (TargetRange* r = range.Get()) r->SetFireHeld(false);
}

void FireButton::OnDisable() {
    if (TargetRange* r = range.Get()) r->SetFireHeld(false);
}

// ---- the range ----

void TargetRange::Awake() {
    // Tools' ways in: `send TargetRange SelectGun 2`.
    RegisterMessage("SelectGun", [this](const std::string& arg) {
        try {
            SelectGun(std::stoi(arg));
        } catch (const std::exception&) {
            lumo::Log::Warning("range: no gun " + arg);
        }
    });
}

void TargetRange::Start() {
    if (!player) player = transform();
    if (PlayerAutoshoot* probe = autoshoot.Get()) probe->isEnabled = true;
    gun_ = 0;
    int chosen = lumo::Prefs::GetInt(kGunKey, 0);
    // A stored gun counts only if it is still in the list and owned; otherwise gun 0 stays.
    for (const RangeGun& g : guns)
        if (g.id == chosen && GunShopPanel::IsOwned(chosen)) gun_ = chosen;
    Restart();
}

const RangeGun* TargetRange::Gun() const {
    // The result points into guns, so it holds only until that vector changes. It is null when no
    // entry has the id gun_.
    for (const RangeGun& g : guns)
        if (g.id == gun_) return &g;
    return nullptr;
}

bool TargetRange::Paused() const {
    // A panel that is already leaving no longer counts, so play resumes while it goes out.
    for (const auto& [name, panel] : UIManager::Instance().panelDic)
        if (panel && !panel->IsLeaving()) return true;
    return false;
}

void TargetRange::Restart() {
    score_ = hits_ = shots_ = 0;
    over_ = false;
    timeLeft_ = roundSeconds;
    const RangeGun* g = Gun();
    ammo_ = g ? g->Magazine() : 0;
    reloading_ = cooldown_ = spread_ = 0;
    burst_ = 0;
    buttonHeld_ = false;
    for (const lumo::Ref<RangeTarget>& t : targets)
        if (t) t->ResetTarget();
    if (resultPanel) resultPanel->SetActive(false);
    Refresh();
}

lumo::Vec3 TargetRange::ShotDirection(lumo::Vec3 forward, lumo::Vec3 up) const {
    if (spread_ <= 0) return forward;
    lumo::Vec3 right = lumo::Vec3::Cross(up, forward).Normalized();
    // The axis lies at right angles to the view and turns 137.5° with each shot of the burst, so
    // burst_ 1, 2 and 3 give 137.5°, 275° and 52.5°. Successive shots thus scatter round the
    // centre, while spread_ alone sets how far off they go.
    float a = kGoldenAngle * float(burst_) * lumo::kDeg2Rad;
    lumo::Vec3 axis = up * std::cos(a) + right * std::sin(a);
    return lumo::Quat::AngleAxis(spread_, axis) * forward;
}

bool TargetRange::Fire() {
    const RangeGun* g = Gun();
    if (!g || over_ || Paused() || reloading_ > 0 || cooldown_ > 0) return false;
    if (ammo_ <= 0) {
        Reload();
        return false;
    }
    --ammo_;
    ++shots_;
    cooldown_ = g->ShotInterval();
    recoil_ = 1;

    // Only the target under the sights can be struck, and only if the spread keeps the
    // shot on it.
    lumo::Transform* aimed = autoshoot ? autoshoot->FireHitObject() : nullptr;
    bool struck = false;
    if (lumo::Camera* camera = lumo::Camera::Main()) {
        lumo::Ray centre = camera->ScreenPointToRay({lumo::Screen::Width() * 0.5f, lumo::Screen::Height() * 0.5f});
        lumo::Vec3 dir = ShotDirection(centre.direction, camera->transform()->Up());
        DebugRays::DrawRay(centre.origin, dir * kShotRayLength, lumo::Color{1, 0.85f, 0.1f, 1});
        lumo::RaycastHit hit;
        // Only colliders on the enemy layer can stop this ray, and the first one it meets must be
        // the aimed one. A spread that carries the shot onto a neighbouring target is a miss.
        if (aimed && lumo::Physics::Raycast(centre.origin, dir, &hit, lumo::Physics::kInfinity,
                                            lumo::LayerMask::GetMask({PlayerAutoshoot::kEnemyLayer})))
            struck = hit.collider->transform() == aimed;
    }
    // Grows after the direction was taken, so it affects the next shot. At accuracy 0.5 the kick
    // is 1.25° and the limit 4°, so a held burst flies at 0, 1.25, 2.5, 3.75 and then 4°.
    spread_ = std::min(spread_ + g->SpreadKick(), g->MaxSpread());
    ++burst_;

    RangeTarget* target = struck ? aimed->gameObject()->GetComponentInParent<RangeTarget>() : nullptr;
    if (target && target->IsUp()) {
        ++hits_;
        score_ += target->points;
        bool popped = target->Hit(g->HitDamage());
        if (popped) score_ += kPopBonus;
        markerFor_ = kMarkerSeconds;
        if (hitMarker) hitMarker->SetActive(true);
        lumo::Log::Info("range: hit " + target->gameObject()->name() + (popped ? " (down)" : "") + ", score " +
                        std::to_string(score_));
    } else {
        lumo::Log::Info("range: miss");
    }
    if (ammo_ == 0) Reload();
    Refresh();
    return true;
}

void TargetRange::Reload() {
    const RangeGun* g = Gun();
    // A reload under way is not started over, and a full magazine is left alone. The rounds arrive
    // in Update when the timer runs out; until then Fire refuses.
    if (!g || reloading_ > 0 || ammo_ == g->Magazine()) return;
    reloading_ = g->ReloadSeconds();
    Refresh();
}

void TargetRange::NextGun() {
    if (guns.empty()) return;
    size_t at = 0;
    for (size_t i = 0; i < guns.size(); ++i)
        if (guns[i].id == gun_) at = i;
    // Goes once round the list from the gun after the held one: with three guns and index 1 held,
    // it tries 2, 0, 1. The last step is the held gun itself, so a player who owns no other keeps
    // it.
    for (size_t step = 1; step <= guns.size(); ++step) {
        const RangeGun& g = guns[(at + step) % guns.size()];
        if (GunShopPanel::IsOwned(g.id)) {
            SelectGun(g.id);
            return;
        }
    }
}

bool TargetRange::SelectGun(int id) {
    const RangeGun* found = nullptr;
    for (const RangeGun& g : guns)
        if (g.id == id) found = &g;
    if (!found || !GunShopPanel::IsOwned(id)) {
        lumo::Log::Warning("range: gun " + std::to_string(id) + " is not the player's");
        return false;
    }
    gun_ = id;
    ammo_ = found->Magazine();
    // These belong to the gun just put away; a reload left running would hold up the new one,
    // which starts full.
    reloading_ = cooldown_ = spread_ = 0;
    burst_ = 0;
    lumo::Prefs::SetInt(kGunKey, id);
    lumo::Prefs::Save();
    lumo::Log::Info("range: gun " + found->name);
    Refresh();
    return true;
}

void TargetRange::OpenGunShop() {
    // Without this, a hold whose release is lost under the panel would fire again once it closes.
    buttonHeld_ = false;
    UIManager::Instance().ShowPanel<GunShopPanel>();
}

void TargetRange::Home() {
    GameFreeze::ReleaseAll();
    lumo::SceneManager::LoadScene("MenuScene");
}

void TargetRange::EndRound() {
    over_ = true;
    buttonHeld_ = false;
    timeLeft_ = 0;
    int best = lumo::Prefs::GetInt(kBestKey, 0);
    bool record = score_ > best;
    if (record) {
        lumo::Prefs::SetInt(kBestKey, score_);
        lumo::Prefs::Save();
    }
    // No shots gives 0 rather than a division by zero. 100.0 makes the division floating point: 7
    // hits of 9 give 77.8, shown as 78.
    int rate = shots_ > 0 ? int(std::lround(100.0 * hits_ / shots_)) : 0;
    if (resultText)
        resultText->text = AdShow::AdFanYi("得分 ", "Score ") + std::to_string(score_) + "\n" +
                           AdShow::AdFanYi("命中 ", "Hits ") + std::to_string(hits_) + " / " + std::to_string(shots_) +
                           " (" + std::to_string(rate) + "%)";
    if (bestText)
        bestText->text = record ? AdShow::AdFanYi("新纪录!", "New best!")
                                : AdShow::AdFanYi("最高分 ", "Best ") + std::to_string(best);
    if (resultPanel) resultPanel->SetActive(true);
    lumo::Log::Info("range: round over, score " + std::to_string(score_) + ", hits " + std::to_string(hits_) + " of " +
                    std::to_string(shots_));
    Refresh();
}

void TargetRange::Refresh() {
    const RangeGun* g = Gun();
    for (size_t i = 0; i < gunModels.size(); ++i)
        if (lumo::GameObject* model = gunModels[i].Get()) model->SetActive(g && int(i) == g->id);
    if (scoreText) scoreText->text = std::to_string(score_);
    if (hitsText) hitsText->text = AdShow::AdFanYi("命中 ", "Hits ") + std::to_string(hits_);
    if (timeText) {
        // Rounded up, so the clock reads 0:01 until the time is really gone; 44.2 seconds show as
        // 0:45.
        int s = int(std::ceil(std::max(0.0f, timeLeft_)));
        std::string sec = std::to_string(s % 60);
        timeText->text = std::to_string(s / 60) + ":" + (sec.size() < 2 ? "0" : "") + sec;
    }
    if (ammoText && g)
        ammoText->text = reloading_ > 0 ? AdShow::AdFanYi("装弹中", "Reloading")
                                        : std::to_string(ammo_) + " / " + std::to_string(g->Magazine());
    if (gunText && g) gunText->text = AdShow::AdFanYi(g->nameCh, g->name);
}

void TargetRange::DesktopControls() {
    lumo::Transform* t = player.Get();
    if (t) {
        float rx = lumo::Input::GetGamepadAxis(lumo::GamepadAxis::RightX);
        float ry = lumo::Input::GetGamepadAxis(lumo::GamepadAxis::RightY);
        if (rx != 0 || ry != 0) FistPlayerController::Look(t, rx, ry, kPadLook);
    }
    // The mouse looks while its right button is held.
    lumo::Vec2 mouse = lumo::Input::MousePosition();
    // The frame of the press is skipped, since its movement may have been made before the button
    // went down.
    if (t && lumo::Input::GetMouseButton(1) && !lumo::Input::GetMouseButtonDown(1)) {
        lumo::Vec2 d = mouse - lastMouse_;
        if (d.x != 0 || d.y != 0) FistPlayerController::Look(t, d.x * kMouseLook, d.y * kMouseLook, 1);
    }
    lastMouse_ = mouse;
    // A left click on the view (not on a button) fires while held.
    // (The window's mouse is also finger 0, so what lies under it is asked of the canvases.)
    if (lumo::Input::GetMouseButtonDown(0)) {
        lumo::GraphicRaycaster::RaycastAll(mouse, uiHits_);
        mouseFiring_ = uiHits_.empty();
    }
    // Runs before Update works out held, so a release made during a pause ends the mouse's fire
    // before another shot.
    if (!lumo::Input::GetMouseButton(0)) mouseFiring_ = false;
    if (lumo::Input::GetKeyDown(lumo::KeyCode::Q) || lumo::Input::GetGamepadButtonDown(lumo::GamepadButton::Y))
        NextGun();
    if (lumo::Input::GetKeyDown(lumo::KeyCode::R) || lumo::Input::GetGamepadButtonDown(lumo::GamepadButton::X))
        Reload();
    if (lumo::Input::GetKeyDown(lumo::KeyCode::G) || lumo::Input::GetGamepadButtonDown(lumo::GamepadButton::Back))
        OpenGunShop();
}

void TargetRange::Update() {
    float dt = lumo::Time::DeltaTime();
    if (cooldown_ > 0) cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (reloading_ > 0 && (reloading_ -= dt) <= 0) {
        reloading_ = 0;
        if (const RangeGun* g = Gun()) ammo_ = g->Magazine();
        Refresh();
    }
    if (markerFor_ > 0 && (markerFor_ -= dt) <= 0 && hitMarker) hitMarker->SetActive(false);
    if (recoil_ > 0) {
        // Falls from 1 to 0 in 0.1 s. At 60 frames a second that is six frames, the first drawing
        // the gun 0.05 units back and the last putting it at handPosition.
        recoil_ = std::max(0.0f, recoil_ - kRecoilSettle * dt);
        const RangeGun* g = Gun();
        if (g && g->id < int(gunModels.size()))
            if (lumo::GameObject* model = gunModels[size_t(g->id)].Get())
                model->transform()->SetLocalPosition(handPosition - lumo::Vec3{0, 0, kRecoilBack * recoil_});
    }
    // Taken before the controls run, since they may open the shop; the clock below goes by this
    // value. The timers above run on during a pause.
    bool paused = Paused();
    if (!paused && !over_) DesktopControls();

    bool held = buttonHeld_ || mouseFiring_ || lumo::Input::GetKey(lumo::KeyCode::Space) ||
                lumo::Input::GetGamepadAxis(lumo::GamepadAxis::RightTrigger) > 0.5f;
    bool fired = held && Fire();
    // Settling waits until the cooldown is over and no shot left this frame, so a steady burst
    // keeps its full spread. From 4° it takes half a second, and reaching 0 starts the shot
    // pattern afresh.
    if (!fired && cooldown_ <= 0 && spread_ > 0) {
        spread_ = std::max(0.0f, spread_ - kSpreadSettle * dt);
        if (spread_ == 0) burst_ = 0;
    }

    if (over_ || paused) return;
    // The labels are rebuilt only when the shown second changes: going from 44.01 to 43.99 turns
    // 45 into 44.
    int shown = int(std::ceil(timeLeft_));
    timeLeft_ -= dt;
    if (timeLeft_ <= 0) EndRound();
    else if (int(std::ceil(timeLeft_)) != shown) Refresh();
}
