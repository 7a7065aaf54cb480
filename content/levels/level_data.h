#pragma once
// The ten level slots as designers tune them (content/levels/levels.json): each slot's
// time limit, its car's paint and start, and its stops in the order of play with their
// objective in both languages; the passenger-mode level's stops; the tutorial lines.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace content {

struct StopData {
    std::string name;  // the stop's object name ("parking 2 pick" for the pick-up of slot 1)
    lumo::Vec2 at;     // x, z on a road
    std::string objectiveEn, objectiveZh;
};

struct LevelData {
    float timeLeft = 300;
    lumo::Color paint;
    lumo::Vec3 spawn;  // x, z and the heading in degrees (0 faces +z)
    std::vector<StopData> stops;
};

struct LevelsData {
    static constexpr int kSlots = 10;
    std::vector<LevelData> levels;       // exactly kSlots
    std::vector<StopData> passengerStops;
    std::vector<std::string> tutorialEn, tutorialZh;  // the same number of lines
};

constexpr const char* kLevelsFile = "content/levels/levels.json";

std::optional<LevelsData> ParseLevels(const nlohmann::json& j, const std::string& file, std::string& error);
std::optional<LevelsData> LoadLevels(std::string& error);

}  // namespace content
