#include "content/levels/level_data.h"

#include "content/data_file.h"

namespace content {

using nlohmann::json;

namespace {

constexpr float kWorld = 1000;  // metres from the centre a position may lie

bool InCity(float x, float z) { return std::abs(x) <= kWorld && std::abs(z) <= kWorld; }

// [x, z] or [x, z, heading] within the city.
bool ReadPlace(FieldReader& r, const json& parent, const std::string& where, const char* key, size_t count,
               std::vector<float>& out) {
    if (!r.Numbers(parent, where, key, count, out)) return false;
    if (!InCity(out[0], out[1]))
        return r.Fail(Field(where, key), "lies outside the city");
    return true;
}

bool InZone(lumo::Vec2 p, float margin) {
    return std::abs(p.x) < kStopZoneHalf.x + margin && std::abs(p.y) < kStopZoneHalf.y + margin;
}

void ReadStops(FieldReader& r, const json& parent, const std::string& where, bool destinationsOnly,
               std::vector<StopData>& out) {
    const json* stops = r.Array(parent, where, "stops", 1, 64);
    if (!stops) return;
    int pickUps = 0;
    for (size_t i = 0; i < stops->size() && r.Ok(); ++i) {
        std::string at = Field(where, "stops[" + std::to_string(i) + "]");
        const json& s = (*stops)[i];
        if (!s.is_object()) {
            r.Fail(at, "must be an object");
            return;
        }
        StopData stop;
        auto name = s.find("name");
        r.Text(name == s.end() ? json() : *name, Field(at, "name"), stop.name);
        auto kind = s.find("kind");
        std::string kindName;
        if (!r.Text(kind == s.end() ? json() : *kind, Field(at, "kind"), kindName)) return;
        if (kindName == "destination") stop.kind = StopData::Kind::Destination;
        else if (kindName == "pickUp") stop.kind = StopData::Kind::PickUp;
        else if (kindName == "dropOff") stop.kind = StopData::Kind::DropOff;
        else {
            r.Fail(Field(at, "kind"), "must be \"destination\", \"pickUp\" or \"dropOff\"");
            return;
        }
        if (destinationsOnly && stop.kind != StopData::Kind::Destination) {
            r.Fail(Field(at, "kind"), "must be \"destination\" here (this level object has no car of its own)");
            return;
        }
        std::vector<float> v;
        if (stop.kind == StopData::Kind::Destination && ReadPlace(r, s, at, "at", 2, v)) {
            stop.at = {v[0], v[1]};
            if (s.contains("heading")) r.Number(s, at, "heading", -360, 360, stop.heading);
        }
        if (s.contains("carAt") && ReadPlace(r, s, at, "carAt", 3, v)) {
            stop.hasCarAt = true;
            stop.carAt = {v[0], v[1], v[2]};
        }
        if (stop.kind == StopData::Kind::PickUp && ++pickUps > 1) {
            r.Fail(Field(at, "kind"), "a level has at most one pick-up");
            return;
        }
        if (stop.kind == StopData::Kind::DropOff) {
            if (!r.Int(s, at, "pickUp", 0, int(i) - 1, stop.pickUp)) return;
            if (out[size_t(stop.pickUp)].kind != StopData::Kind::PickUp) {
                r.Fail(Field(at, "pickUp"), "must be the index of a pick-up stop before it");
                return;
            }
            if (i + 1 != stops->size()) {
                r.Fail(Field(at, "kind"), "a drop-off takes the car off the street, so it must be the last stop");
                return;
            }
        }
        if (const json* objective = r.Object(s, at, "objective")) {
            auto en = objective->find("en"), zh = objective->find("zh");
            r.Text(en == objective->end() ? json() : *en, Field(at, "objective.en"), stop.objectiveEn);
            r.Text(zh == objective->end() ? json() : *zh, Field(at, "objective.zh"), stop.objectiveZh);
        }
        out.push_back(stop);
    }
}

void ReadLocations(FieldReader& r, const json& j, LevelsData& d) {
    if (const json* list = r.Array(j, "", "pickUpLocations", kStopLocations, kStopLocations)) {
        for (size_t i = 0; i < list->size() && r.Ok(); ++i) {
            std::string where = "pickUpLocations[" + std::to_string(i) + "]";
            const json& l = (*list)[i];
            PickUpLocation loc;
            std::vector<float> v;
            if (!ReadPlace(r, l, where, "at", 3, v)) return;
            loc.at = {v[0], v[1], v[2]};
            if (!r.Numbers(l, where, "passenger", 2, v)) return;
            loc.passenger = {v[0], v[1]};
            // The passenger boards on entering the zone: standing in it, it would board at once.
            if (InZone(loc.passenger, 0.5f)) {
                r.Fail(Field(where, "passenger"), "must stand outside the stop's zone");
                return;
            }
            if (!r.Numbers(l, where, "walkTo", 2, v)) return;
            loc.walkTo = {v[0], v[1]};
            if (!InZone(loc.walkTo, 0)) {
                r.Fail(Field(where, "walkTo"), "must lie inside the stop's zone");
                return;
            }
            if (!r.Numbers(l, where, "camera", 3, v)) return;
            if (v[1] < 0.5f || v[1] > 50) {
                r.Fail(Field(where, "camera"), "needs a height from 0.5 to 50");
                return;
            }
            loc.camera = {v[0], v[1], v[2]};
            d.pickUpLocations.push_back(loc);
        }
    }
    if (const json* list = r.Array(j, "", "dropLocations", kStopLocations, kStopLocations)) {
        for (size_t i = 0; i < list->size() && r.Ok(); ++i) {
            std::vector<float> v;
            if (!ReadPlace(r, (*list)[i], "dropLocations[" + std::to_string(i) + "]", "at", 3, v)) return;
            d.dropLocations.push_back({v[0], v[1], v[2]});
        }
    }
}

void ReadLines(FieldReader& r, const json& tutorial, const char* key, std::vector<std::string>& out) {
    const json* lines = r.Array(tutorial, "tutorial", key, 1, 64);
    if (!lines) return;
    for (size_t i = 0; i < lines->size() && r.Ok(); ++i) {
        std::string line;
        if (r.Text((*lines)[i], "tutorial." + std::string(key) + "[" + std::to_string(i) + "]", line)) out.push_back(line);
    }
}

}  // namespace

std::optional<LevelsData> ParseLevels(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    LevelsData d;
    if (const json* levels = r.Array(j, "", "levels", LevelsData::kSlots, LevelsData::kSlots)) {
        for (size_t i = 0; i < levels->size() && r.Ok(); ++i) {
            std::string where = "levels[" + std::to_string(i) + "]";
            const json& l = (*levels)[i];
            if (!l.is_object()) {
                r.Fail(where, "must be an object");
                break;
            }
            LevelData level;
            r.Number(l, where, "timeLeft", 1, 3600, level.timeLeft);
            auto paint = l.find("paint");
            r.Colour(paint == l.end() ? json() : *paint, Field(where, "paint"), level.paint);
            std::vector<float> spawn;
            if (r.Numbers(l, where, "spawn", 3, spawn)) {
                if (std::abs(spawn[0]) > kWorld || std::abs(spawn[1]) > kWorld)
                    r.Fail(Field(where, "spawn"), "lies outside the city");
                level.spawn = {spawn[0], spawn[1], spawn[2]};
            }
            ReadStops(r, l, where, false, level.stops);
            d.levels.push_back(level);
        }
    }
    if (const json* passengers = r.Object(j, "", "passengerMode"))
        ReadStops(r, *passengers, "passengerMode", true, d.passengerStops);
    ReadLocations(r, j, d);
    if (const json* tutorial = r.Object(j, "", "tutorial")) {
        ReadLines(r, *tutorial, "en", d.tutorialEn);
        ReadLines(r, *tutorial, "zh", d.tutorialZh);
        if (r.Ok() && d.tutorialEn.size() != d.tutorialZh.size())
            r.Fail("tutorial", "needs as many Chinese lines as English ones");
    }
    if (!r.Ok()) return std::nullopt;
    return d;
}

std::optional<LevelsData> LoadLevels(std::string& error) {
    auto j = ReadJsonFile(kLevelsFile, error);
    if (!j) return std::nullopt;
    return ParseLevels(*j, kLevelsFile, error);
}

}  // namespace content
