/*
 * Dirties the player's car in one kind of trigger zone, plays dust in another and shows a timed
 * text. Both zones cache the stored level slot in Start, and that index later picks the car body
 * and material, or one effect from each dust list. Entering a dirt zone starts a routine that
 * swaps the material and stores the flag as 0, which Lumo_Gameplay reads in its Update to raise
 * the wash hint.
 */
#include "game/levels/lumo_dsuty_textures.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "game/levels/lumo_clean_textures.h"

namespace {

constexpr const char* kLevelKey = "CurrentLevelNumber";

// An empty list fails for every index and logs its range as "0..-1".
template <class T>
bool InRange(const std::vector<T>& list, int index, const char* owner, const char* field) {
    if (index >= 0 && index < int(list.size())) return true;
    lumo::Log::Error(std::string(owner) + "." + field + ": index " + std::to_string(index) + " outside 0.." +
                     std::to_string(int(list.size()) - 1));
    return false;
}

}  // namespace

// ---- dirt zone ----

void Lumo_DsutyTextures::Start() {
    currentLevel = vehicleIndex = lumo::Prefs::GetInt(kLevelKey, 0);
    if (lumo::GameObject* camera = DriveCamera.Get()) camera->SetActive(true);
}

void Lumo_DsutyTextures::OnTriggerEnter(lumo::Collider* other) {
    if (!IsPlayerCar(other)) return;
    lumo::Log::Info("___isDirty");
    StartRoutine(MakeDirty());
}

lumo::Routine Lumo_DsutyTextures::MakeDirty() {
    co_await lumo::WaitForSecondsRealtime{0};
    // Both lists are checked before anything changes, so an index missing from either leaves the
    // paint and the stored flag as they were.
    if (!InRange(vehiclesRenderers, vehicleIndex, "Lumo_DsutyTextures", "vehiclesRenderers") ||
        !InRange(dirtyMaterials, vehicleIndex, "Lumo_DsutyTextures", "dirtyMaterials"))
        co_return;
    lumo::GameObject* body = vehiclesRenderers[size_t(vehicleIndex)].Get();
    if (auto* renderer = body ? body->GetComponent<lumo::MeshRenderer>() : nullptr)
        renderer->SetSharedMaterial(dirtyMaterials[size_t(vehicleIndex)]);
    lumo::Prefs::SetInt("isDirtyTexture", 0);
    lumo::Prefs::Save();
}

// ---- dust zone ----

void Lumo_PlayDustParticles::Start() {
    currentLevel = lumo::Prefs::GetInt(kLevelKey, 0);
    // Silences all ten slots, not just the current one. A list of 7 stops its entries 0 to 6, logs
    // index 7 and ends Start, so the lists after it are not reached.
    for (auto* list : {&dust1, &dust2, &dust3, &dust4})
        for (int i = 0; i < kSlots; ++i) {
            if (!InRange(*list, i, "Lumo_PlayDustParticles", "dust")) return;
            if (lumo::ParticleSystem* dust = (*list)[size_t(i)].Get()) dust->Stop();
        }
}

void Lumo_PlayDustParticles::OnTriggerStay(lumo::Collider* other) {
    if (!IsPlayerCar(other)) return;
    for (auto* list : {&dust1, &dust2, &dust3, &dust4}) {
        if (!InRange(*list, currentLevel, "Lumo_PlayDustParticles", "dust")) return;
        if (lumo::ParticleSystem* dust = (*list)[size_t(currentLevel)].Get()) dust->Play();
    }
}

void Lumo_PlayDustParticles::OnTriggerExit(lumo::Collider* other) {
    if (IsPlayerCar(other)) StopAllParticles();
}

// Lumo_Drop_paarking calls this too when it starts; only the current slot's effects are stopped.
void Lumo_PlayDustParticles::StopAllParticles() {
    for (auto* list : {&dust1, &dust2, &dust3, &dust4}) {
        if (!InRange(*list, currentLevel, "Lumo_PlayDustParticles", "dust")) return;
        if (lumo::ParticleSystem* dust = (*list)[size_t(currentLevel)].Get()) dust->Stop();
    }
}

// ---- floating text ----

void Lumo_SetPopDirtText::Start() {
    if (lumo::GameObject* text = floatingTextObject.Get()) text->SetActive(false);
}

void Lumo_SetPopDirtText::ShowFloatingText() {
    if (lumo::GameObject* text = floatingTextObject.Get()) text->SetActive(true);
    StartRoutine(ShowForAWhile());
}

lumo::Routine Lumo_SetPopDirtText::ShowForAWhile() {
    // This counts game time, so a dialog holding the time scale at 0 keeps the text up longer.
    co_await lumo::WaitForSeconds{kShowSeconds};
    if (lumo::GameObject* text = floatingTextObject.Get()) text->SetActive(false);
}
