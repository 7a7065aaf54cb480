#include "content/levels/service_data.h"

#include <cmath>

#include "content/data_file.h"

namespace content {

using nlohmann::json;

namespace {

constexpr float kWorld = 1000;  // metres from the centre a position may lie
constexpr size_t kMaxPlaces = 32;

std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

bool Point(FieldReader& r, const json& parent, const std::string& where, const char* key, lumo::Vec2& out) {
    std::vector<float> xz;
    if (!r.Numbers(parent, where, key, 2, xz)) return false;
    if (std::abs(xz[0]) > kWorld || std::abs(xz[1]) > kWorld) return r.Fail(Field(where, key), "lies outside the city");
    out = {xz[0], xz[1]};
    return true;
}

// The list's entries, each an object handed to read; an optional list may be missing.
template <class T, class F>
void ReadList(FieldReader& r, const json& j, const char* key, size_t minSize, std::vector<T>& out, F read) {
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

void ReadZones(FieldReader& r, const json& j, const char* key, std::vector<ZoneData>& out) {
    ReadList(r, j, key, 0, out, [&](const json& e, const std::string& where, ZoneData& z) {
        Point(r, e, where, "at", z.at);
        std::vector<float> size;
        if (r.Numbers(e, where, "size", 2, size)) {
            if (size[0] < 1 || size[1] < 1 || size[0] > 200 || size[1] > 200)
                r.Fail(Field(where, "size"), "must be from 1 to 200 metres each way");
            z.size = {size[0], size[1]};
        }
    });
}

}  // namespace

std::optional<ServicesData> ParseServices(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    ServicesData d;
    ReadList(r, j, "washStations", 1, d.washStations, [&](const json& e, const std::string& where, WashStationData& w) {
        Point(r, e, where, "at", w.at);
        r.Number(e, where, "heading", -360, 360, w.heading);
        std::vector<float> exit;
        if (r.Numbers(e, where, "exit", 3, exit)) {
            if (std::abs(exit[0]) > kWorld || std::abs(exit[1]) > kWorld) r.Fail(Field(where, "exit"), "lies outside the city");
            w.exit = {exit[0], exit[1], exit[2]};
        }
    });
    ReadList(r, j, "fuelStations", 0, d.fuelStations, [&](const json& e, const std::string& where, FuelStationData& f) {
        Point(r, e, where, "at", f.at);
        r.Number(e, where, "heading", -360, 360, f.heading);
        r.Int(e, where, "washStation", 0, int(d.washStations.size()) - 1, f.washStation);
    });
    ReadList(r, j, "tyreStops", 0, d.tyreStops, [&](const json& e, const std::string& where, TyreStopData& t) {
        Point(r, e, where, "at", t.at);
        Point(r, e, where, "parkingLot", t.parkingLot);
    });
    ReadZones(r, j, "dirtZones", d.dirtZones);
    ReadZones(r, j, "dustZones", d.dustZones);
    ReadZones(r, j, "water", d.water);
    if (!r.Ok()) return std::nullopt;
    return d;
}

std::optional<ServicesData> LoadServices(std::string& error) {
    auto j = ReadJsonFile(kServicesFile, error);
    if (!j) return std::nullopt;
    return ParseServices(*j, kServicesFile, error);
}

}  // namespace content
