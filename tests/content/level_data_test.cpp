#include <gtest/gtest.h>

#include "content/city/city_data.h"
#include "content/data_file.h"
#include "content/levels/level_data.h"
#include "engine/assets/assets.h"

namespace content {
namespace {

using nlohmann::json;

class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override { lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR); }
};

TEST_F(LevelDataTest, TheShippedFilesReadWhole) {
    std::string error;
    auto city = city::LoadCity(city::CityFolder(), &error);
    ASSERT_TRUE(city) << error;
    auto levels = LoadLevels(error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->levels.size(), 10u);
    EXPECT_GE(levels->tutorialEn.size(), 5u);
    EXPECT_EQ(levels->tutorialEn.size(), levels->tutorialZh.size());
    // On a road of the city: within a road's half width of the line between its crossings.
    auto onRoad = [&](float x, float z) {
        for (const city::Road& r : city->roads) {
            const city::Node& a = city->nodes[size_t(r.from)];
            const city::Node& b = city->nodes[size_t(r.to)];
            lumo::Vec2 ab{b.x - a.x, b.z - a.z}, ap{x - a.x, z - a.z};
            float t = std::clamp(lumo::Vec2::Dot(ap, ab) / lumo::Vec2::Dot(ab, ab), 0.0f, 1.0f);
            if (lumo::Vec2::Distance(ap, ab * t) < float(r.lanes) * city->layout.laneWidth) return true;
        }
        return false;
    };
    for (size_t k = 0; k < levels->levels.size(); ++k) {
        // The HUD finds each slot's pick-up point by this name.
        EXPECT_EQ(levels->levels[k].stops.at(0).name, "parking " + std::to_string(k + 1) + " pick");
        const LevelData& l = levels->levels[k];
        EXPECT_TRUE(onRoad(l.spawn.x, l.spawn.y)) << "spawn of slot " << k;
        for (const StopData& s : l.stops) EXPECT_TRUE(onRoad(s.at.x, s.at.y)) << s.name;
    }
}

// A bad value anywhere refuses the whole file, naming the file and the field.
TEST_F(LevelDataTest, ABadFileIsRefusedWithItsNameAndField) {
    std::string error;
    auto levels = ReadJsonFile(kLevelsFile, error);
    ASSERT_TRUE(levels) << error;
    struct Case {
        std::function<void(json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {[](json& j) { j["levels"].erase(9); }, "levels"},
        {[](json& j) { j["levels"][3]["timeLeft"] = -1; }, "levels[3].timeLeft"},
        {[](json& j) { j["levels"][4]["spawn"] = json::array({1, 2}); }, "levels[4].spawn"},
        {[](json& j) { j["levels"][5]["stops"][0]["at"][0] = 1e6; }, "levels[5].stops[0].at"},
        {[](json& j) { j["levels"][6]["stops"][0]["objective"].erase("zh"); }, "levels[6].stops[0].objective.zh"},
        {[](json& j) { j["tutorial"]["zh"].erase(0); }, "tutorial"},
        {[](json& j) { j["levels"][0]["paint"] = 12; }, "levels[0].paint"},
    };
    for (const Case& c : cases) {
        json j = *levels;
        c.spoil(j);
        std::string why;
        bool read = bool(ParseLevels(j, kLevelsFile, why));
        EXPECT_FALSE(read) << c.field;
        std::string file = kLevelsFile;
        EXPECT_EQ(why.rfind(file + ": " + c.field + ":", 0), 0u) << why;
    }
}

}  // namespace
}  // namespace content
