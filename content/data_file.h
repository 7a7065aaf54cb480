#pragma once
// Reading the designers' JSON files under content/. A file is taken whole or refused
// whole: the first bad field stops the read and the error names the file and the field
// ("content/levels/levels.json: levels[3].timeLeft: must be a number from 1 to 3600").
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace content {

// The parsed file under the resource root, or nullopt with error set; a syntax error names
// its line and column ("content/levels/levels.json: not valid JSON: line 12, column 5: ...").
std::optional<nlohmann::json> ReadJsonFile(const std::string& relativePath, std::string& error);
// The text parsed as a JSON object, or nullopt with why set to what is wrong and where.
std::optional<nlohmann::json> ParseJsonObject(const std::string& text, std::string& why);

// Typed reads of an object's fields; the first failure sets error and every later read
// does nothing, so a reader is checked once at the end.
class FieldReader {
public:
    FieldReader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}
    bool Ok() const { return error_.empty(); }

    // A required object or array member.
    const nlohmann::json* Object(const nlohmann::json& parent, const std::string& where, const char* key);
    const nlohmann::json* Array(const nlohmann::json& parent, const std::string& where, const char* key,
                                size_t minSize, size_t maxSize);
    bool Number(const nlohmann::json& parent, const std::string& where, const char* key, float min, float max,
                float& out);
    bool Int(const nlohmann::json& parent, const std::string& where, const char* key, int min, int max, int& out);
    // Numbers in a fixed-size array, each from min to max.
    bool Numbers(const nlohmann::json& parent, const std::string& where, const char* key, size_t count, float min,
                 float max, std::vector<float>& out);
    bool Text(const nlohmann::json& value, const std::string& where, std::string& out);
    // "#rrggbb".
    bool Colour(const nlohmann::json& value, const std::string& where, lumo::Color& out);
    // A required text or colour member of an object.
    bool TextMember(const nlohmann::json& parent, const std::string& where, const char* key, std::string& out);
    bool ColourMember(const nlohmann::json& parent, const std::string& where, const char* key, lumo::Color& out);

    bool Fail(const std::string& where, const std::string& why);

private:
    std::string file_;
    std::string& error_;
};

// "levels[3].timeLeft".
std::string Field(const std::string& where, const std::string& key);
// "levels[3]".
std::string ListEntry(const char* list, size_t i);

// The city's place named by the entry's field, of the kind wanted ("is not a wash station
// of the city" names what was wanted); null, with the failure set, otherwise.
namespace city {
struct CityData;
struct Place;
enum class PlaceKind;
}  // namespace city
const city::Place* PlaceField(FieldReader& r, const city::CityData& city, const nlohmann::json& e,
                              const std::string& where, const char* key, city::PlaceKind kind, const char* what);

}  // namespace content
