/*
 * Turns the garage's JSON into a checked list of cars and finds a car in that list by id. Loading
 * reads the file and passes the JSON to the parser, which stops at the first bad entry, leaves the
 * reason in error and returns nothing, so a caller gets the full list or none.
 */
#include "content/shops/garage_data.h"

#include <set>

#include "content/data_file.h"

namespace content::shops {

using nlohmann::json;

std::optional<std::vector<GarageCar>> ParseGarage(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    std::vector<GarageCar> cars;
    std::set<int> ids;
    const json* list = r.Array(j, "", "cars", 1, kMaxGarageCars);
    for (size_t i = 0; list && i < list->size() && r.Ok(); ++i) {
        const json& e = (*list)[i];
        std::string where = ListEntry("cars", i);
        if (!e.is_object()) {
            r.Fail(where, "must be an object");
            break;
        }
        GarageCar car;
        // An id goes into the set only after it was read well. With ids 0, 3, 3 the second insert
        // of 3 fails and the list is refused.
        if (r.Int(e, where, "id", 0, 9999, car.id) && !ids.insert(car.id).second)
            r.Fail(Field(where, "id"), "is used twice");
        // The starting car is given, not sold.
        r.Int(e, where, "price", 0, car.id == 0 ? 0 : 1000000, car.price);
        std::string shape;
        if (r.TextMember(e, where, "shape", shape) && !CarShapeFromName(shape, car.model.style.shape))
            r.Fail(Field(where, "shape"), "unknown shape \"" + shape + "\"");
        r.Number(e, where, "length", 2.5f, 8, car.model.style.length);
        r.Number(e, where, "width", 1.2f, 2.6f, car.model.style.width);
        r.Number(e, where, "height", 1.0f, 3.2f, car.model.style.height);
        r.ColourMember(e, where, "paint", car.model.style.body);
        r.ColourMember(e, where, "cabin", car.model.style.cabin);
        r.Number(e, where, "mass", 500, 5000, car.model.mass);
        r.Number(e, where, "topSpeed", 40, 250, car.model.topSpeedKmh);
        r.Number(e, where, "steer", 15, 50, car.model.steerAngle);
        cars.push_back(car);
    }
    // GarageCarById falls back on car 0, so a list without it is refused here.
    if (r.Ok() && !ids.count(0)) r.Fail("cars", "has no car with id 0, the one every player starts with");
    if (!r.Ok()) return std::nullopt;
    return cars;
}

std::optional<std::vector<GarageCar>> LoadGarage(std::string& error) {
    std::optional<json> j = ReadJsonFile(kGarageFile, error);
    if (!j) return std::nullopt;
    return ParseGarage(*j, kGarageFile, error);
}

const GarageCar* GarageCarById(const std::vector<GarageCar>& cars, int id) {
    const GarageCar* first = nullptr;
    // Car 0 is only remembered on the way, as the wanted id may stand after it. The result points
    // into cars and lasts while that vector is unchanged.
    for (const GarageCar& car : cars) {
        if (car.id == id) return &car;
        if (car.id == 0) first = &car;
    }
    return first;
}

}  // namespace content::shops
