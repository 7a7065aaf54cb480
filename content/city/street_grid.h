#pragma once
// The drivable street grid the levels stand on until the city arrives: blocks of houses
// (or parks) with roads between and around them, a ground to drive on and a low wall
// around the edge. Its numbers come from content/city/street_grid.json.
//
// Roads run along x and z through the grid lines at RoadLine(i) = origin + i * pitch
// (i = 0 .. blocks), pitch = blockSize + roadWidth, the grid centred on the world origin.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace content {

struct StreetGrid {
    int blocksX = 4, blocksZ = 4;
    float blockSize = 40, roadWidth = 12, sidewalk = 2;
    std::vector<float> heights;      // per block, cycled; 0 is a park
    std::vector<lumo::Color> walls;  // per block, cycled

    float Pitch() const { return blockSize + roadWidth; }
    float RoadLineX(int i) const { return (float(i) - float(blocksX) * 0.5f) * Pitch(); }
    float RoadLineZ(int j) const { return (float(j) - float(blocksZ) * 0.5f) * Pitch(); }
    // Half the extent from the centre to the outer edge of the outer roads.
    float HalfX() const { return float(blocksX) * 0.5f * Pitch() + roadWidth * 0.5f; }
    float HalfZ() const { return float(blocksZ) * 0.5f * Pitch() + roadWidth * 0.5f; }
};

constexpr const char* kStreetGridFile = "content/city/street_grid.json";

// The grid from parsed JSON; nullopt with error naming file and field when it is refused.
std::optional<StreetGrid> ParseStreetGrid(const nlohmann::json& j, const std::string& file, std::string& error);
// The shipped file; nullopt (error set) when missing or refused.
std::optional<StreetGrid> LoadStreetGrid(std::string& error);

// Builds the grid's objects under a new root "StreetGrid".
lumo::GameObject* BuildStreetGrid(const StreetGrid& grid);

}  // namespace content
