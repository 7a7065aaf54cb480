#pragma once
// The target range's designers' files: the gun shop's guns (content/range/guns.json) and
// the range itself (content/range/range.json: the round, the player, the targets). Each is
// taken whole or refused whole, naming the file and the field.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"

namespace content::range {

enum class GunModel { Pistol, Smg, Rifle, Shotgun, Sniper };

struct GunData {
    std::string name, nameCh;
    int price = 0;
    GunModel model = GunModel::Pistol;
    lumo::Color body, trim;
    float damage = 0, accuracy = 0, fireRate = 0, portablity = 0, bullets = 0;
};

struct TargetData {
    lumo::Vec3 center;
    float distance = 0, speed = 0, size = 1;
    bool clockwise = true;
    int points = 10;
    lumo::Color color;
};

struct RangeData {
    float round = 45;
    lumo::Vec2 playerAt;
    float playerSpeed = 6;
    int rotateSpeed = 2;
    std::vector<TargetData> targets;
};

constexpr const char* kGunsFile = "content/range/guns.json";
constexpr const char* kRangeFile = "content/range/range.json";
constexpr size_t kMaxGuns = 12;
constexpr size_t kMaxTargets = 16;

std::optional<std::vector<GunData>> ParseGuns(const nlohmann::json& j, const std::string& file, std::string& error);
std::optional<RangeData> ParseRange(const nlohmann::json& j, const std::string& file, std::string& error);
// The files under the resource root.
std::optional<std::vector<GunData>> LoadGuns(std::string& error);
std::optional<RangeData> LoadRange(std::string& error);

}  // namespace content::range
