#include "content/levels/level_data.h"

#include "content/data_file.h"

namespace content {

using nlohmann::json;

namespace {

constexpr float kWorld = 1000;  // metres from the centre a position may lie

void ReadStops(FieldReader& r, const json& parent, const std::string& where, std::vector<StopData>& out) {
    const json* stops = r.Array(parent, where, "stops", 1, 64);
    if (!stops) return;
    for (size_t i = 0; i < stops->size() && r.Ok(); ++i) {
        std::string at = Field(where, "stops[" + std::to_string(i) + "]");
        const json& s = (*stops)[i];
        if (!s.is_object()) {
            r.Fail(at, "must be an object");
            return;
        }
        StopData stop;
        auto name = s.find("name");
        r.Text(name == s.end() ? json() : *name, Field(at, "name"), stop.name);
        std::vector<float> xz;
        if (r.Numbers(s, at, "at", 2, xz)) {
            if (std::abs(xz[0]) > kWorld || std::abs(xz[1]) > kWorld) r.Fail(Field(at, "at"), "lies outside the city");
            stop.at = {xz[0], xz[1]};
        }
        if (const json* objective = r.Object(s, at, "objective")) {
            auto en = objective->find("en"), zh = objective->find("zh");
            r.Text(en == objective->end() ? json() : *en, Field(at, "objective.en"), stop.objectiveEn);
            r.Text(zh == objective->end() ? json() : *zh, Field(at, "objective.zh"), stop.objectiveZh);
        }
        out.push_back(stop);
    }
}

void ReadLines(FieldReader& r, const json& tutorial, const char* key, std::vector<std::string>& out) {
    const json* lines = r.Array(tutorial, "tutorial", key, 1, 64);
    if (!lines) return;
    for (size_t i = 0; i < lines->size() && r.Ok(); ++i) {
        std::string line;
        if (r.Text((*lines)[i], "tutorial." + std::string(key) + "[" + std::to_string(i) + "]", line)) out.push_back(line);
    }
}

}  // namespace

std::optional<LevelsData> ParseLevels(const json& j, const std::string& file, std::string& error) {
    error.clear();
    FieldReader r(file, error);
    LevelsData d;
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
            std::vector<float> spawn;
            if (r.Numbers(l, where, "spawn", 3, spawn)) {
                if (std::abs(spawn[0]) > kWorld || std::abs(spawn[1]) > kWorld)
                    r.Fail(Field(where, "spawn"), "lies outside the city");
                level.spawn = {spawn[0], spawn[1], spawn[2]};
            }
            ReadStops(r, l, where, level.stops);
            d.levels.push_back(level);
        }
    }
    if (const json* passengers = r.Object(j, "", "passengerMode")) ReadStops(r, *passengers, "passengerMode", d.passengerStops);
    if (const json* tutorial = r.Object(j, "", "tutorial")) {
        ReadLines(r, *tutorial, "en", d.tutorialEn);
        ReadLines(r, *tutorial, "zh", d.tutorialZh);
        if (r.Ok() && d.tutorialEn.size() != d.tutorialZh.size())
            r.Fail("tutorial", "needs as many Chinese lines as English ones");
    }
    if (!r.Ok()) return std::nullopt;
    return d;
}

std::optional<LevelsData> LoadLevels(std::string& error) {
    auto j = ReadJsonFile(kLevelsFile, error);
    if (!j) return std::nullopt;
    return ParseLevels(*j, kLevelsFile, error);
}

}  // namespace content
