/*
 * Collects line segments in one list shared by the whole program and shows them as stretched
 * cubes. Other code may call the draw functions at any time, as they add nothing while the flag is
 * off. DebugRayView flips the flag in Update, turns the list into bars in LateUpdate and then
 * empties it. The bars are pooled and kept from frame to frame, while the lines are not.
 */
#include "game/controllers/debug_rays.h"

#include "engine/input/input.h"
#include "engine/render/render.h"

namespace {
bool enabled = false;
std::vector<DebugRays::Line> lines;
}  // namespace

bool DebugRays::Enabled() { return enabled; }

void DebugRays::SetEnabled(bool on) {
    enabled = on;
    // Drops lines recorded earlier in this frame, so LateUpdate finds an empty list and hides the
    // bars.
    if (!on) lines.clear();
}

void DebugRays::DrawRay(lumo::Vec3 origin, lumo::Vec3 direction, lumo::Color color) {
    if (enabled) lines.push_back({origin, origin + direction, color});
}

void DebugRays::DrawLine(lumo::Vec3 from, lumo::Vec3 to, lumo::Color color) {
    if (enabled) lines.push_back({from, to, color});
}

const std::vector<DebugRays::Line>& DebugRays::Lines() { return lines; }

void DebugRays::Clear() { lines.clear(); }

void DebugRayView::Update() {
    if (lumo::Input::GetKeyDown(lumo::KeyCode::F3)) {
        DebugRays::SetEnabled(!DebugRays::Enabled());
        lumo::Log::Info(DebugRays::Enabled() ? "debug view on" : "debug view off");
    }
}

void DebugRayView::LateUpdate() {
    const auto& all = DebugRays::Lines();
    size_t used = 0;
    for (const DebugRays::Line& line : all) {
        lumo::Vec3 d = line.to - line.from;
        float length = d.Length();
        // The direction is divided by the length below, so a line of almost no length has to be
        // skipped.
        if (length < 1e-4f) continue;
        // A new bar is needed when the pool is too short or when the object in this slot no longer
        // exists.
        if (used == bars_.size() || !bars_[used]) {
            auto material = lumo::Material::Create(line.color, "Unlit/Color");
            lumo::GameObject* bar = lumo::CreatePrimitive(lumo::PrimitiveType::Cube, "debugRay", nullptr, material);
            if (used == bars_.size()) bars_.emplace_back(bar);
            else bars_[used] = bar;
        }
        lumo::GameObject* bar = bars_[used++].Get();
        bar->SetActive(true);
        auto* renderer = bar->GetComponent<lumo::MeshRenderer>();
        if (renderer->SharedMaterial()->color != line.color) renderer->GetMaterial()->color = line.color;
        lumo::Transform* t = bar->transform();
        t->SetPosition(line.from + d * 0.5f);
        // The up vector must not run along the line, so a nearly vertical line takes forward
        // instead.
        t->SetRotation(lumo::Quat::LookRotation(d / length, std::abs(d.y) > 0.99f * length ? lumo::Vec3::Forward()
                                                                                                : lumo::Vec3::Up()));
        t->SetLocalScale({kThickness, kThickness, length});
    }
    // Bars left over from a frame with more lines are hidden and wait for reuse.
    for (size_t i = used; i < bars_.size(); ++i)
        if (lumo::GameObject* bar = bars_[i].Get()) bar->SetActive(false);
    DebugRays::Clear();
}

void DebugRayView::OnDestroy() {
    // The view leaves with its scene; the next scene starts without the debug view.
    DebugRays::SetEnabled(false);
}
