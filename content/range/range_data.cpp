/*
 * Turns the guns and range JSON into typed data, checking each field against fixed bounds as it is
 * read. One FieldReader carries the failure state through a whole parse, so the loops stop at a
 * bad entry and the final Ok() check decides between the full result and nullopt. The Load
 * functions read a file and hand it to the matching Parse function, which can also be called
 * directly on JSON already in memory.
 */
#include "content/range/range_data.h"

#include "content/data_file.h"

namespace content::range {

using nlohmann::json;

namespace {

bool Bool(FieldReader& r, const json& e, const std::string& where, const char* key, bool& out) {
    // An earlier failure ends the check here, so the first error is the one kept.
    if (!r.Ok()) return false;
    auto it = e.find(key);
    // The key is required, and 0, 1 or "true" in quotes are refused along with a missing value.
    if (it == e.end() || !it->is_boolean()) return r.Fail(Field(where, key), "must be true or false");
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<std::vector<GunData>> ParseGuns(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    std::vector<GunData> guns;
    const json* list = r.Array(j, "", "guns", 1, kMaxGuns);
    for (size_t i = 0; list && i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        std::string where = ListEntry("guns", i);
        if (!e.is_object()) {
            r.Fail(where, "must be an object");
            break;
        }
        GunData g;
        std::string model;
        r.TextMember(e, where, "name", g.name);
        r.TextMember(e, where, "nameCh", g.nameCh);
        // Gun 0 is given, not sold.
        r.Int(e, where, "price", 0, i == 0 ? 0 : 1000000, g.price);
        if (r.TextMember(e, where, "model", model)) {
            // The order must follow GunModel, since the index is cast straight to it: "rifle" is
            // found at 2 and becomes GunModel::Rifle. The match is case-sensitive.
            const char* const names[] = {"pistol", "smg", "rifle", "shotgun", "sniper"};
            bool known = false;
            for (int m = 0; m < 5; ++m)
                if (model == names[m]) {
                    g.model = GunModel(m);
                    known = true;
                }
            if (!known) r.Fail(Field(where, "model"), "unknown model \"" + model + "\"");
        }
        r.ColourMember(e, where, "body", g.body);
        r.ColourMember(e, where, "trim", g.trim);
        r.Number(e, where, "damage", 0, 1, g.damage);
        r.Number(e, where, "accuracy", 0, 1, g.accuracy);
        r.Number(e, where, "fireRate", 0, 1, g.fireRate);
        r.Number(e, where, "portablity", 0, 1, g.portablity);
        r.Number(e, where, "bullets", 0, 1, g.bullets);
        // An entry with a failed field is still added, but the Ok() check after the loop throws
        // the whole list away.
        guns.push_back(g);
    }
    if (!r.Ok()) return std::nullopt;
    return guns;
}

std::optional<RangeData> ParseRange(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    RangeData d;
    r.Number(j, "", "round", 5, 600, d.round);
    if (const json* player = r.Object(j, "", "player")) {
        std::vector<float> at;
        // The elements are indexed only once Numbers has succeeded.
        if (r.Numbers(*player, "player", "at", 2, -200, 200, at)) d.playerAt = {at[0], at[1]};
        r.Number(*player, "player", "speed", 0.5f, 30, d.playerSpeed);
        r.Int(*player, "player", "rotateSpeed", 1, 20, d.rotateSpeed);
    }
    const json* list = r.Array(j, "", "targets", 1, kMaxTargets);
    for (size_t i = 0; list && i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        std::string where = ListEntry("targets", i);
        if (!e.is_object()) {
            r.Fail(where, "must be an object");
            break;
        }
        TargetData t;
        std::vector<float> c;
        if (r.Numbers(e, where, "center", 3, -200, 200, c)) t.center = {c[0], c[1], c[2]};
        r.Number(e, where, "distance", 0.5f, 50, t.distance);
        r.Number(e, where, "speed", 0, 360, t.speed);
        Bool(r, e, where, "clockwise", t.clockwise);
        r.Int(e, where, "points", 1, 1000, t.points);
        r.Number(e, where, "size", 0.2f, 5, t.size);
        r.ColourMember(e, where, "color", t.color);
        // A ball that dips into the ground could not be hit from every side.
        if (r.Ok() && t.center.y - t.size * 0.5f < 0.2f) r.Fail(Field(where, "center"), "puts the target into the ground");
        d.targets.push_back(t);
    }
    if (!r.Ok()) return std::nullopt;
    return d;
}

std::optional<std::vector<GunData>> LoadGuns(std::string& error) {
    auto j = ReadJsonFile(kGunsFile, error);
    // Returning here matters, because ParseGuns clears error at its start and would wipe the
    // reason the read failed.
    if (!j) return std::nullopt;
    return ParseGuns(*j, kGunsFile, error);
}

std::optional<RangeData> LoadRange(std::string& error) {
    auto j = ReadJsonFile(kRangeFile, error);
    if (!j) return std::nullopt;
    return ParseRange(*j, kRangeFile, error);
}

}  // namespace content::range
