/*
 * Writes the live game state out as an ordered list of key and value texts and folds that list
 * into one 64-bit number. Take rebuilds the list from the time scale, the store and the object
 * tree, then hashes it in that order, so a changed order changes the hash as much as a changed
 * value. HashText only formats the stored hash, so Take has to run first.
 */
#include "apps/lumo/playtest/state_hash.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/ui.h"

namespace playtest {

namespace {

// %.9g reads back as the same float; -0 and 0 differ on purpose (they are different bits).
void Num(std::string& out, float v) {
    // A long case such as -1.17549435e-38 takes 15 characters and a terminator, well within 32.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    out += buf;
}
void Vec(std::string& out, const char* tag, lumo::Vec3 v) {
    out += tag;
    Num(out, v.x); out += ',';
    Num(out, v.y); out += ',';
    Num(out, v.z);
}

std::string ObjectState(lumo::GameObject* obj) {
    // Interface layouts are worked out when something reads them (drawing, a ray cast);
    // reading one here first makes its local position the same whoever read it before.
    if (auto* rect = obj->GetComponent<lumo::RectTransform>()) rect->AnchoredPosition();
    // This is the object's own flag, so switching off a parent changes the parent's entry and not
    // those of its children.
    std::string s = obj->ActiveSelf() ? "on" : "off";
    lumo::Transform* t = obj->transform();
    Vec(s, " p=", t->LocalPosition());
    lumo::Quat q = t->LocalRotation();
    s += " r=";
    Num(s, q.x); s += ',';
    Num(s, q.y); s += ',';
    Num(s, q.z); s += ',';
    Num(s, q.w);
    Vec(s, " s=", t->LocalScale());
    if (auto* body = obj->GetComponent<lumo::Rigidbody>()) {
        Vec(s, " v=", body->Velocity());
        Vec(s, " w=", body->AngularVelocity());
        s += body->IsKinematic() ? " kinematic" : " dynamic";
    }
    return s;
}

void Walk(lumo::GameObject* obj, const std::string& path, std::vector<StateEntry>& out) {
    // Leaves out the whole subtree. The caller has already counted the name, so a live "Car" after
    // a dying "Car" is still "Car[1]".
    if (obj->IsDestroying()) return;
    out.push_back({path, ObjectState(obj)});
    std::unordered_map<std::string, int> seen;
    for (lumo::Transform* c : obj->transform()->Children()) {
        lumo::GameObject* child = c->gameObject();
        int n = seen[child->name()]++;
        Walk(child, path + "/" + child->name() + (n ? "[" + std::to_string(n) + "]" : ""), out);
    }
}

}  // namespace

uint64_t Fnv1a(const std::string& text, uint64_t h) {
    // Unsigned, because a negative char would be sign-extended and flip the upper bits of h.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void StateSnapshot::Take() {
    entries.clear();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(lumo::Time::TimeScale()));
    entries.push_back({"(time scale)", buf});
    std::vector<std::string> keys = lumo::Prefs::Keys();
    // Keeps the hash independent of the order in which Keys lists the store.
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        std::string kind = lumo::Prefs::KindOf(key), v;
        if (kind == "int") v = "int " + std::to_string(lumo::Prefs::GetInt(key));
        else if (kind == "float") {
            std::snprintf(buf, sizeof buf, "%.9g", double(lumo::Prefs::GetFloat(key)));
            v = std::string("float ") + buf;
        } else v = "text " + lumo::Prefs::GetString(key);
        entries.push_back({"(store) " + key, v});
    }
    std::unordered_map<std::string, int> seen;
    for (lumo::GameObject* root : lumo::AllRootObjects()) {
        int n = seen[root->name()]++;
        Walk(root, root->name() + (n ? "[" + std::to_string(n) + "]" : ""), entries);
    }
    hash = 1469598103934665603ull;
    for (const StateEntry& e : entries) {
        hash = Fnv1a(e.key, hash);
        // The separators keep "ab" + "c" apart from "a" + "bc". The counted constructor is needed,
        // as a plain "\0" literal would make an empty string.
        hash = Fnv1a(std::string(1, '\0'), hash);
        hash = Fnv1a(e.value, hash);
        hash = Fnv1a(std::string(1, '\n'), hash);
    }
}

std::string StateSnapshot::HashText() const {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace playtest
