/*
 * Drives one camera through several views of the city. view_ selects the branch LateUpdate runs,
 * and it is changed by the "View" message or the C key. Both also set snap_, which only the chase
 * view reads and clears, so that its eased heading starts right behind the car. The map and
 * crossing views stand at fixed places and need no car.
 */
#include "game/controllers/city_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/time/time.h"
#include "game/levels/traffic/traffic_system.h"

using lumo::Vec3;

void CityCamera::Awake() {
    RegisterMessage("View", [this](const std::string& arg) { SetView(arg); });
}

void CityCamera::SetView(const std::string& arg) {
    if (arg == "chase") view_ = View::Chase;
    else if (arg == "driver") view_ = View::Driver;
    else if (arg == "map") view_ = View::Map;
    else if (arg == "crossing") {
        // The busiest crossing with lights, for a picture with traffic in it.
        auto* traffic = lumo::FindObjectOfType<traffic::TrafficSystem>();
        // Starts below zero so that a crossing with no cars near it can still win; it stays -1
        // only without crossings or a traffic system, and then the view is kept.
        int best = -1;
        size_t bestIndex = 0;
        for (size_t i = 0; i < crossings.size() && traffic; ++i) {
            int n = 0;
            // Distance is measured on the ground plane, the crossing's x and z against the car's
            // 2D position.
            for (const traffic::TrafficCar& c : traffic->Sim().Cars())
                if (c.driving && lumo::Vec2::Distance(c.pos, {crossings[i].x, crossings[i].z}) < 30) ++n;
            // On equal counts the earlier crossing stays chosen.
            if (n > best) best = n, bestIndex = i;
        }
        if (best < 0) return;
        crossing_ = crossings[bestIndex];
        view_ = View::Crossing;
    } else if (arg.rfind("crossing ", 0) == 0) {
        // The prefix is 9 characters long, so "crossing 4" looks for the object "Crossing4".
        lumo::GameObject* node = lumo::GameObject::Find("Crossing" + arg.substr(9));
        if (!node) {
            lumo::Log::Warning("CityCamera: no crossing " + arg.substr(9));
            return;
        }
        crossing_ = node->transform()->Position();
        view_ = View::Crossing;
    } else {
        lumo::Log::Warning("CityCamera: unknown view " + arg);
        return;
    }
    snap_ = true;
}

void CityCamera::Update() {
    if (lumo::Input::GetKeyDown(lumo::KeyCode::C)) {
        // The key reaches only the views numbered 0 to 2.
        view_ = View((int(view_) + 1) % 3);
        snap_ = true;
    }
}

void CityCamera::LateUpdate() {
    lumo::Transform* t = transform();
    // A Camera on the same object is a precondition of every view.
    auto* cam = GetComponent<lumo::Camera>();
    lumo::Transform* c = car.Get();
    switch (view_) {
        case View::Map:
            cam->fieldOfView = 50;
            cam->nearClipPlane = 2.0f;
            t->SetPosition({40, 360, -390});
            t->LookAt({10, 0, -50});
            return;
        case View::Crossing:
            cam->fieldOfView = 55;
            cam->nearClipPlane = 0.5f;
            t->SetPosition(crossing_ + Vec3{-1.5f, 11.0f, -32});
            t->LookAt(crossing_ + Vec3{0, 0, 2});
            return;
        case View::Driver:
            // With no car the camera keeps its last place and lens.
            if (!c) return;
            cam->fieldOfView = 62;
            cam->nearClipPlane = 0.2f;
            // At the front of the bonnet, looking down the road: the bonnet keeps out of the view.
            t->SetPosition(c->TransformPoint({0, 1.35f, 2.0f}));
            // The small pitch is applied in the car's own frame, so the view also leans and dips
            // with the car.
            t->SetRotation(c->Rotation() * lumo::Quat::Euler(1.5f, 0, 0));
            return;
        case View::Chase: {
            if (!c) return;
            cam->fieldOfView = 58;
            cam->nearClipPlane = 0.5f;
            // Eases the heading so turns do not jerk the view.
            Vec3 fwd = c->Forward();
            float target = std::atan2(fwd.x, fwd.z) * lumo::kRad2Deg;
            float dt = lumo::Time::DeltaTime();
            // Makes the difference below 0, so the heading is right at once, even with a time step
            // of 0.
            if (snap_) yaw_ = target;
            float diff = std::remainder(target - yaw_, 360.0f);
            // At 1/60 s a step covers 1/15 of the difference, 6 degrees of 90; from 0.25 s on it
            // covers all of it.
            yaw_ += diff * std::min(1.0f, dt * 4.0f);
            lumo::Quat q = lumo::Quat::AngleAxis(yaw_, {0, 1, 0});
            Vec3 base = c->Position();
            // q holds the heading alone, so the car's pitch and roll do not swing the camera.
            t->SetPosition(base + q * Vec3{0, 3.0f, -7.5f});
            t->LookAt(base + q * Vec3{0, 1.2f, 4.0f});
            // Cleared only after a chase frame with a car, so a snap requested earlier waits for
            // one.
            snap_ = false;
            return;
        }
    }
}
