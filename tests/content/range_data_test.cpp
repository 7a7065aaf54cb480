/*
 * Reads the shipped gun and range files whole, then hands the parsers small JSON documents built
 * in the test. Each refusal case starts from a document that parses, breaks one field and compares
 * the complete error text, so a wrong index or a changed limit in the message fails too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "content/range/range_data.h"
#include "engine/assets/assets.h"

namespace content::range {
namespace {

using nlohmann::json;

TEST(RangeDataTest, TheShippedFilesReadWhole) {
    lumo::SetResourceRoot(LUMO_TEST_SOURCE_DIR);
    std::string error;
    auto guns = LoadGuns(error);
    ASSERT_TRUE(guns) << error;
    EXPECT_EQ(guns->size(), 5u);
    // The first gun must be free. The first refusal case below breaks the same rule: a price of 10
    // in entry 0 is outside "0 to 0".
    EXPECT_EQ((*guns)[0].price, 0);
    auto range = LoadRange(error);
    ASSERT_TRUE(range) << error;
    EXPECT_GE(range->targets.size(), 3u);
}

// Each change breaks one field of a good file; the refusal names the file and the field.
TEST(RangeDataTest, ABadFieldRefusesTheFileNamingIt) {
    const json goodGun = {{"name", "A"},       {"nameCh", "甲"},   {"price", 0},      {"model", "pistol"},
                          {"body", "#112233"}, {"trim", "#445566"}, {"damage", 0.5},   {"accuracy", 0.5},
                          {"fireRate", 0.5},   {"portablity", 0.5}, {"bullets", 0.5}};
    struct GunCase {
        std::function<void(json&)> spoil;
        std::string error;
    };
    const GunCase gunCases[] = {
        {[](json& j) { j["guns"][0]["price"] = 10; }, "guns.json: guns[0].price: must be a whole number from 0 to 0"},
        {[](json& j) { j["guns"][1]["model"] = "bow"; }, "guns.json: guns[1].model: unknown model \"bow\""},
        {[](json& j) { j["guns"][1]["accuracy"] = 1.5; }, "guns.json: guns[1].accuracy: must be a number from 0 to 1"},
        {[](json& j) { j["guns"][1].erase("nameCh"); }, "guns.json: guns[1].nameCh: must be a non-empty text"},
        {[](json& j) { j["guns"] = json::array(); }, "guns.json: guns: must be a list of 1 to 12"},
    };
    for (const GunCase& c : gunCases) {
        // The inner braces give a JSON array of two guns, because its elements are objects and not
        // pairs that start with a string.
        json j = {{"guns", {goodGun, goodGun}}};
        // Gives the copy a price of its own, so entry 0 alone is free.
        j["guns"][1]["price"] = 100;
        std::string error;
        // Parsed once before it is spoilt: if the template were refused already, the refusal below
        // would say nothing about the broken field.
        ASSERT_TRUE(ParseGuns(j, "guns.json", error)) << error;
        c.spoil(j);
        EXPECT_FALSE(ParseGuns(j, "guns.json", error));
        EXPECT_EQ(error, c.error);
    }

    const json goodTarget = {{"center", {0, 2, 10}}, {"distance", 3},   {"speed", 30},       {"clockwise", true},
                             {"points", 10},         {"size", 1},       {"color", "#ff0000"}};
    // Each case breaks another kind of rule: 2.5 lies between 1 and 20 but is not whole, and the
    // number 1 is not taken for true.
    const std::pair<std::function<void(json&)>, std::string> rangeCases[] = {
        {[](json& j) { j["targets"][0]["center"] = {0, 0.4, 10}; }, "range.json: targets[0].center: puts the target into the ground"},
        {[](json& j) { j["targets"][0]["clockwise"] = 1; }, "range.json: targets[0].clockwise: must be true or false"},
        {[](json& j) { j["player"]["rotateSpeed"] = 2.5; }, "range.json: player.rotateSpeed: must be a whole number from 1 to 20"},
        {[](json& j) { j["round"] = 0; }, "range.json: round: must be a number from 5 to 600"},
    };
    for (const auto& [spoil, want] : rangeCases) {
        json j = {{"round", 45}, {"player", {{"at", {0, 0}}, {"speed", 6}, {"rotateSpeed", 2}}}, {"targets", {goodTarget}}};
        std::string error;
        ASSERT_TRUE(ParseRange(j, "range.json", error)) << error;
        spoil(j);
        EXPECT_FALSE(ParseRange(j, "range.json", error));
        EXPECT_EQ(error, want);
    }
}

}  // namespace
}  // namespace content::range
