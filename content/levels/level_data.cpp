/*
 * Turns the parsed levels file into a LevelsData, or refuses it at the first bad field.
 * ParseLevels reads the cars first, because levels name them, then the level slots, the
 * passenger-mode stops and the tutorial, and last checks the city's own pick-up and drop places.
 * One FieldReader carries the error through the helpers: the list readers return nothing, their
 * loops end once Ok() is false, and half-read entries they leave behind are dropped when
 * ParseLevels returns nullopt. LoadLevels then adds the services, so a LevelsData straight from
 * ParseLevels has none.
 */
#include "content/levels/level_data.h"

#include "content/data_file.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace content {

using nlohmann::json;

namespace {

// Headings in degrees: a turn either way.
constexpr float kTurn = 360;

// [x, z] or [x, z, heading] where the car can get to: on the city's ground, by a road.
bool ReadPlace(FieldReader& r, const city::CityData& city, const json& parent, const std::string& where,
               const char* key, size_t count, std::vector<float>& out) {
    // The one range covers every number of the array, the heading included; the next line then
    // holds the heading to a turn. After that out[0] and out[1] are known to be x and z, which the
    // city checks below rely on.
    if (!r.Numbers(parent, where, key, count, -city::kCityExtent, city::kCityExtent, out)) return false;
    if (count == 3 && std::abs(out[2]) > kTurn) return r.Fail(Field(where, key), "needs a heading from -360 to 360");
    if (!city.OnGround(out[0], out[1])) return r.Fail(Field(where, key), "lies off the city's ground");
    // The distance in the message is written out by hand, so a change to kRoadReach needs the text
    // changed with it.
    if (city.DistanceToRoad(out[0], out[1]) > city::kRoadReach)
        return r.Fail(Field(where, key), "lies more than 40 m from any road");
    return true;
}

// Tests a point in the zone's own frame, centred on 0, with the zone grown by margin on all sides.
// The comparison is strict: with margin 0 a point at x = 1.8 is outside, and with margin 0.5 the
// limits become 2.3 across and 3.75 along.
bool InZone(lumo::Vec2 p, float margin) {
    return std::abs(p.x) < kStopZoneHalf.x + margin && std::abs(p.y) < kStopZoneHalf.y + margin;
}

// names: every stop name of the file so far. The game finds a stop by its name, so each
// names one stop of one level.
void ReadStops(FieldReader& r, const json& parent, const std::string& where, bool destinationsOnly,
               const city::CityData& city, std::set<std::string>& names, std::vector<StopData>& out) {
    // Between 1 and 64 stops. Each pass that goes on to the next has added exactly one entry to
    // out, which starts empty, so out holds i stops when stop i is read; the drop-off's index
    // check depends on that.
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
        // A missing name is handed on as a JSON null, so absence and a wrong type meet the same
        // check in Text. The insert runs only for a name that was read, and its second is false
        // when the set already had it, from this level, an earlier one or the passenger mode's
        // list.
        if (r.Text(name == s.end() ? json() : *name, Field(at, "name"), stop.name) && !names.insert(stop.name).second) {
            r.Fail(Field(at, "name"), "\"" + stop.name + "\" is named twice");
            return;
        }
        auto kind = s.find("kind");
        std::string kindName;
        if (!r.Text(kind == s.end() ? json() : *kind, Field(at, "kind"), kindName)) return;
        if (kindName == "destination") stop.kind = StopData::Kind::Destination;
        else if (kindName == "pickUp") stop.kind = StopData::Kind::PickUp;
        else if (kindName == "dropOff") stop.kind = StopData::Kind::DropOff;
        else if (kindName == "tyre") stop.kind = StopData::Kind::Tyre;
        else {
            r.Fail(Field(at, "kind"), "must be \"destination\", \"pickUp\", \"dropOff\" or \"tyre\"");
            return;
        }
        // Pick-ups, drop-offs and tyre stops all act on a level's own car, so a list read with
        // destinationsOnly refuses them before any of their fields are looked at.
        if (destinationsOnly && stop.kind != StopData::Kind::Destination) {
            r.Fail(Field(at, "kind"), "must be \"destination\" here (this level object has no car of its own)");
            return;
        }
        std::vector<float> v;
        // "place" wins over "at": when both are given, "at" and "heading" are not read. Pick-ups
        // and drop-offs pass both branches by and keep the default position, since theirs comes
        // from the locations list during play.
        if (stop.kind == StopData::Kind::Destination && s.contains("place")) {
            // A destination of the city, by name: it stands in the place's bay, facing its way.
            const city::Place* p = PlaceField(r, city, s, at, "place", city::PlaceKind::Destination, "a destination");
            if (!p) return;
            stop.place = p->name;
            stop.at = {p->x, p->z};
            stop.heading = p->yaw;
        } else if (stop.kind == StopData::Kind::Destination && ReadPlace(r, city, s, at, "at", 2, v)) {
            stop.at = {v[0], v[1]};
            // Optional: without it the stop keeps heading 0, facing +z.
            if (s.contains("heading")) r.Number(s, at, "heading", -kTurn, kTurn, stop.heading);
        }
        if (stop.kind == StopData::Kind::Tyre) {
            // The city's tyre place, then the destination place it sends the car on to.
            const city::Place* tyre = PlaceField(r, city, s, at, "place", city::PlaceKind::Tyre, "a tyre stop");
            if (!tyre) return;
            // Both places are needed, so stop.place and the rest are filled only once the second
            // lookup has succeeded.
            const city::Place* lot = PlaceField(r, city, s, at, "parkingLot", city::PlaceKind::Destination, "a destination");
            if (!lot) return;
            stop.place = tyre->name;
            stop.parkingLot = lot->name;
            stop.at = {tyre->x, tyre->z};
            stop.heading = tyre->yaw;
            stop.lotAt = {lot->x, lot->z};
            stop.lotHeading = lot->yaw;
        }
        // Open to every kind of stop. The flag is set only after a full, valid triple, so hasCarAt
        // never goes with an unread carAt.
        if (s.contains("carAt") && ReadPlace(r, city, s, at, "carAt", 3, v)) {
            stop.hasCarAt = true;
            stop.carAt = {v[0], v[1], v[2]};
        }
        // Counted across the whole list, so a drop-off further down has a single pick-up it can
        // point at.
        if (stop.kind == StopData::Kind::PickUp && ++pickUps > 1) {
            r.Fail(Field(at, "kind"), "a level has at most one pick-up");
            return;
        }
        if (stop.kind == StopData::Kind::DropOff) {
            // The upper limit is i - 1, so the index can only point backwards and is within out.
            // For stops destination, pickUp, dropOff the drop-off is i = 2, the range is 0 to 1,
            // and only 1 passes the kind check below. A drop-off in first place gets the range 0
            // to -1, which no number meets.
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
        // The objective is required for each kind of stop, in both languages. No return is needed
        // after a failure here: the loop's Ok() test ends the read.
        if (const json* objective = r.Object(s, at, "objective")) {
            auto en = objective->find("en"), zh = objective->find("zh");
            r.Text(en == objective->end() ? json() : *en, Field(at, "objective.en"), stop.objectiveEn);
            r.Text(zh == objective->end() ? json() : *zh, Field(at, "objective.zh"), stop.objectiveZh);
        }
        out.push_back(stop);
    }
}

// The ten pick-up and drop locations are the city's places PickUp0..9 and DropOff0..9 (the
// city refuses a file without them). What the stops need of them is checked here, naming the
// city's file and the place's field.
bool ReadLocations(const city::CityData& city, LevelsData& d, std::string& error) {
    // Builds the error itself instead of using the FieldReader, whose messages name the levels
    // file. The index comes from subtracting pointers, so p has to point into city.places; the
    // thirteenth place gives "places[12]".
    auto fail = [&](const city::Place* p, const char* key, const std::string& why) {
        size_t index = size_t(p - city.places.data());
        error = std::string(kCityPlacesFile) + ": places[" + std::to_string(index) + "]." + key + ": " + why;
        return false;
    };
    // The two lists grow together, one entry each per pass, so index i in dropLocations is the
    // partner of index i in pickUpLocations. A pick-up and its drop-off are matched by that shared
    // index, so neither list may be sorted or filtered alone.
    for (int i = 0; i < kStopLocations; ++i) {
        const city::Place* pick = city.FindPlace("PickUp" + std::to_string(i));
        const city::Place* drop = city.FindPlace("DropOff" + std::to_string(i));
        if (!pick || !drop) {
            error = std::string(kCityPlacesFile) + ": places: needs PickUp" + std::to_string(i) + " and DropOff" +
                    std::to_string(i);
            return false;
        }
        for (const city::Place* p : {pick, drop})
            if (!city.OnGround(p->x, p->z)) return fail(p, "x", "lies off the city's ground");
        PickUpLocation loc;
        loc.at = {pick->x, pick->z, pick->yaw};
        loc.passenger = pick->spawn;
        // The passenger boards on entering the zone: standing in it, it would board at once.
        if (InZone(loc.passenger, 0.5f)) return fail(pick, "spawn", "must stand outside the stop's zone");
        loc.walkTo = pick->walk;
        // Margin 0 and a strict test: a walk target on the zone's very edge is refused, while (0,
        // 0), the centre, passes.
        if (!InZone(loc.walkTo, 0)) return fail(pick, "walk", "must lie inside the stop's zone");
        loc.camera = pick->camera;
        if (loc.camera.y < 0.5f || loc.camera.y > 50) return fail(pick, "camera", "needs a height from 0.5 to 50");
        d.pickUpLocations.push_back(loc);
        d.dropLocations.push_back({drop->x, drop->z, drop->yaw});
    }
    return true;
}

// The car models: a name, the body's size, the windows' colour and how it drives.
void ReadCars(FieldReader& r, const json& j, std::vector<CarModel>& out) {
    const json* cars = r.Array(j, "", "cars", 1, 32);
    if (!cars) return;
    for (size_t i = 0; i < cars->size() && r.Ok(); ++i) {
        std::string where = "cars[" + std::to_string(i) + "]";
        const json& c = (*cars)[i];
        if (!c.is_object()) {
            r.Fail(where, "must be an object");
            return;
        }
        CarModel m;
        auto name = c.find("name");
        if (!r.Text(name == c.end() ? json() : *name, Field(where, "name"), m.name)) return;
        // Levels look a car up by name and take the first match, so a second car of the same name
        // could never be reached.
        for (const CarModel& other : out)
            if (other.name == m.name) {
                r.Fail(Field(where, "name"), "\"" + m.name + "\" is named twice");
                return;
            }
        // The silhouette: by default the car's own name when it is a shape's (a "sports"
        // car is drawn as one), else a sedan.
        auto shape = c.find("shape");
        // The car's name stands in for a missing "shape", which leads to three outcomes. A car
        // named "sports" without a shape becomes Sports, one named "runabout" without a shape
        // falls back to Sedan, and one with the shape "runabout" is refused, because a shape
        // written out is taken as meant.
        std::string shapeName = m.name;
        if (shape != c.end() && !r.Text(*shape, Field(where, "shape"), shapeName)) return;
        if (!CarShapeFromName(shapeName, m.style.shape)) {
            if (shape != c.end()) {
                r.Fail(Field(where, "shape"), "unknown shape \"" + shapeName + "\"");
                return;
            }
            m.style.shape = CarShape::Sedan;
        }
        // These reads run on without checks between them: after a failure the later ones do
        // nothing, and the loop stops at its next Ok() test.
        r.Number(c, where, "length", 3, 8, m.style.length);
        r.Number(c, where, "width", 1.4f, 2.6f, m.style.width);
        r.Number(c, where, "height", 1.0f, 3.2f, m.style.height);
        auto cabin = c.find("cabin");
        r.Colour(cabin == c.end() ? json() : *cabin, Field(where, "cabin"), m.style.cabin);
        r.Number(c, where, "mass", 500, 5000, m.mass);
        r.Number(c, where, "topSpeed", 40, 250, m.topSpeedKmh);
        r.Number(c, where, "steer", 15, 50, m.steerAngle);
        out.push_back(m);
    }
}

// Reads one language's lines; key is also part of the field named in an error, such as
// "tutorial.en[2]".
void ReadLines(FieldReader& r, const json& tutorial, const char* key, std::vector<std::string>& out) {
    const json* lines = r.Array(tutorial, "tutorial", key, 1, 64);
    if (!lines) return;
    for (size_t i = 0; i < lines->size() && r.Ok(); ++i) {
        std::string line;
        if (r.Text((*lines)[i], "tutorial." + std::string(key) + "[" + std::to_string(i) + "]", line)) out.push_back(line);
    }
}

}  // namespace

std::optional<LevelsData> ParseLevels(const json& j, const std::string& file, const city::CityData& city,
                                      std::string& error) {
    // FieldReader takes an empty error to mean success, so a message left from an earlier call
    // would make every read here do nothing. The clear has to come before the first read.
    error.clear();
    FieldReader r(file, error);
    LevelsData d;
    std::set<std::string> stopNames;
    std::vector<CarModel> cars;
    ReadCars(r, j, cars);
    // The same figure is the least and the most, so a file with nine or eleven levels is refused.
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
            auto car = l.find("car");
            std::string model;
            if (r.Text(car == l.end() ? json() : *car, Field(where, "car"), model)) {
                // The level gets its own copy of the model, so two levels can share a car and
                // still differ in paint: setting style.body below leaves the entry in cars
                // unchanged.
                auto known = std::find_if(cars.begin(), cars.end(), [&](const CarModel& m) { return m.name == model; });
                if (known == cars.end()) r.Fail(Field(where, "car"), "\"" + model + "\" is not one of the cars");
                else level.car = *known;
                level.car.style.body = level.paint;
            }
            std::vector<float> spawn;
            if (ReadPlace(r, city, l, where, "spawn", 3, spawn)) level.spawn = {spawn[0], spawn[1], spawn[2]};
            ReadStops(r, l, where, false, city, stopNames, level.stops);
            d.levels.push_back(level);
        }
    }
    if (const json* passengers = r.Object(j, "", "passengerMode"))
        ReadStops(r, *passengers, "passengerMode", true, city, stopNames, d.passengerStops);
    if (const json* tutorial = r.Object(j, "", "tutorial")) {
        ReadLines(r, *tutorial, "en", d.tutorialEn);
        ReadLines(r, *tutorial, "zh", d.tutorialZh);
        // Compared only after a clean read, since a bad line leaves its list short and the counts
        // would then differ for that reason alone.
        if (r.Ok() && d.tutorialEn.size() != d.tutorialZh.size())
            r.Fail("tutorial", "needs as many Chinese lines as English ones");
    }
    // The city's places are checked only once the levels file itself has passed, so error still
    // holds the first failure when both have something wrong.
    if (!r.Ok() || !ReadLocations(city, d, error)) return std::nullopt;
    return d;
}

// Reads in two stages sharing one error: the levels file, then the services file. ParseServices
// clears error as it starts, which loses nothing here because it is reached only after the levels
// succeeded.
std::optional<LevelsData> LoadLevels(const city::CityData& city, std::string& error) {
    auto j = ReadJsonFile(kLevelsFile, error);
    if (!j) return std::nullopt;
    auto levels = ParseLevels(*j, kLevelsFile, city, error);
    if (!levels) return std::nullopt;
    // A level without its wash stations could not wash a dirty car: a refused services file
    // refuses the levels with it.
    auto services = LoadServices(city, error);
    if (!services) return std::nullopt;
    levels->services = std::move(*services);
    return levels;
}

}  // namespace content
