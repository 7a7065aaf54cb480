#pragma once
// The garage's cars (content/shops/garage.json): their numbers, prices, looks and how they
// drive. The menu scene shows them in the garage and the free drive puts the player in the
// one in use. The file is taken whole or refused whole, naming the file and the field.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/levels/level_data.h"

namespace content::shops {

struct GarageCar {
    int id = 0;
    int price = 0;
    CarModel model;  // look (shape, size, paint, windows) and handling
};

constexpr const char* kGarageFile = "content/shops/garage.json";
constexpr size_t kMaxGarageCars = 16;

std::optional<std::vector<GarageCar>> ParseGarage(const nlohmann::json& j, const std::string& file, std::string& error);
// The file under the resource root.
std::optional<std::vector<GarageCar>> LoadGarage(std::string& error);
// The car with that id; the starting car (id 0) when no car has it, as a store from
// another version may name a car this one does not sell. Null only for an empty list.
const GarageCar* GarageCarById(const std::vector<GarageCar>& cars, int id);

}  // namespace content::shops
