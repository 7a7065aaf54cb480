/*
 * Turns the parsed services file and the city's places into a ServicesData, or refuses it at the
 * first bad field. ParseServices reads the wash stations first, because each fuel station is then
 * tied to one by its index, followed by the optional tyre stops; the dirt, dust and water zones
 * are copied from the city once the file has passed.
 */
#include "content/levels/service_data.h"

#include <algorithm>
#include <cmath>

#include "content/data_file.h"

namespace content {

using nlohmann::json;

namespace {

// The longest list the services file may hold.
constexpr size_t kMaxPlaces = 32;

std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The list's entries, each an object handed to read.
template <class T, class F>
void ReadList(FieldReader& r, const json& j, const char* key, size_t minSize, std::vector<T>& out, F read) {
    // A list with minSize 0 may be left out of the file, and out then stays empty; with minSize 1
    // a missing key goes on to Array and is refused. An item is added even when read failed, which
    // does no harm because the caller gives up the whole result.
    if (!r.Ok()) return;
    if (minSize == 0 && !j.contains(key)) return;
    const json* list = r.Array(j, "", key, minSize, kMaxPlaces);
    if (!list) return;
    for (size_t i = 0; i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        if (!e.is_object()) {
            r.Fail(Item(key, i), "must be an object");
            return;
        }
        T item;
        read(e, Item(key, i), item);
        out.push_back(item);
    }
}

std::vector<ZoneData> Zones(const city::CityData& city, city::PlaceKind kind) {
    std::vector<ZoneData> out;
    for (const city::Place* p : city.PlacesOf(kind)) out.push_back({{p->x, p->z}, {p->w, p->d}, p->yaw});
    return out;
}

}  // namespace

std::optional<ServicesData> ParseServices(const json& j, const std::string& file, const city::CityData& city,
                                          std::string& error) {
    error.clear();
    FieldReader r(file, error);
    ServicesData d;
    std::vector<std::string> washNames;
    ReadList(r, j, "washStations", 1, d.washStations, [&](const json& e, const std::string& where, WashStationData& w) {
        const city::Place* p = PlaceField(r, city, e, where, "place", city::PlaceKind::Wash, "a wash station");
        if (!p) return;
        for (const std::string& other : washNames)
            if (other == p->name) {
                r.Fail(Field(where, "place"), "\"" + p->name + "\" is listed twice");
                return;
            }
        // washNames runs parallel to d.washStations, one name per entry in file order, so a
        // position in one is a position in the other.
        washNames.push_back(p->name);
        float ahead = 0;
        if (!r.Number(e, where, "exitAhead", 8, 40, ahead)) return;
        w.at = {p->x, p->z};
        w.heading = p->yaw;
        // Out of the bay's far end, facing on.
        float rad = p->yaw * 3.14159265f / 180.0f;
        // Heading 0 points along +z and 90 along +x. With the bay at (5, 20) and exitAhead 10, yaw
        // 0 comes out at (5, 30) and yaw 90 at (15, 20). The Vec3 holds x, z, heading, so exit.y
        // in the check below is the z.
        w.exit = {p->x + std::sin(rad) * ahead, p->z + std::cos(rad) * ahead, p->yaw};
        if (!city.OnGround(w.exit.x, w.exit.y)) r.Fail(Field(where, "exitAhead"), "puts the washed car off the city's ground");
    });
    // Every fuel station of the city resets the wash station it belongs to, which must work.
    for (const city::Place* p : city.PlacesOf(city::PlaceKind::Fuel)) {
        if (!r.Ok()) break;
        auto it = std::find(washNames.begin(), washNames.end(), p->wash);
        if (it == washNames.end()) {
            r.Fail("washStations", "must list \"" + p->wash + "\", the wash station of the city's " + p->name);
            break;
        }
        // The position in washNames serves as the index into washStations: with "A" and "B"
        // listed, a fuel station whose wash is "B" gets 1.
        d.fuelStations.push_back({{p->x, p->z}, p->yaw, int(it - washNames.begin())});
    }
    ReadList(r, j, "tyreStops", 0, d.tyreStops, [&](const json& e, const std::string& where, TyreStopData& t) {
        const city::Place* p = PlaceField(r, city, e, where, "place", city::PlaceKind::Tyre, "a tyre stop");
        const city::Place* lot =
            p ? PlaceField(r, city, e, where, "parkingLot", city::PlaceKind::Destination, "a destination") : nullptr;
        // A null p leaves lot null too, so this one test covers both lookups.
        if (!lot) return;
        t.at = {p->x, p->z};
        t.parkingLot = {lot->x, lot->z};
    });
    if (!r.Ok()) return std::nullopt;
    d.dirtZones = Zones(city, city::PlaceKind::Dirt);
    d.dustZones = Zones(city, city::PlaceKind::Dust);
    d.water = Zones(city, city::PlaceKind::Water);
    return d;
}

std::optional<ServicesData> LoadServices(const city::CityData& city, std::string& error) {
    auto j = ReadJsonFile(kServicesFile, error);
    if (!j) return std::nullopt;
    return ParseServices(*j, kServicesFile, city, error);
}

}  // namespace content
