/*
 * Loads JSON files and pulls checked values out of them, turning each refusal into one message
 * that names the file, the field and the rule it broke. ReadJsonFile gets the text and
 * ParseJsonObject makes sure it is an object; FieldReader's methods then read the members. They
 * share one error text: after the first failure later reads do nothing, so a caller can read a run
 * of fields and test for success once at the end.
 */
#include "content/data_file.h"

#include "content/city/city_data.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"

namespace content {

using nlohmann::json;

// Builds the path shown in messages: "size" at the top level, "house.size" inside "house".
std::string Field(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }

std::string ListEntry(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

bool FieldReader::TextMember(const json& parent, const std::string& where, const char* key, std::string& out) {
    auto it = parent.find(key);
    // A missing key is passed on as a JSON null, which Text refuses with the same message as a
    // value of the wrong type.
    return Text(it == parent.end() ? json() : *it, Field(where, key), out);
}

bool FieldReader::ColourMember(const json& parent, const std::string& where, const char* key, lumo::Color& out) {
    auto it = parent.find(key);
    return Colour(it == parent.end() ? json() : *it, Field(where, key), out);
}

std::optional<json> ReadJsonFile(const std::string& relativePath, std::string& error) {
    std::ifstream in(lumo::ResourceRoot() + "/" + relativePath, std::ios::binary);
    if (!in) {
        error = relativePath + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file adds no text here and is refused by the parser below as invalid JSON.
    text << in.rdbuf();
    std::string why;
    auto parsed = ParseJsonObject(text.str(), why);
    if (!parsed) error = relativePath + ": " + why;
    return parsed;
}

std::optional<json> ParseJsonObject(const std::string& text, std::string& why) {
    json parsed;
    try {
        parsed = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's message reads "[json.exception.parse_error.101] parse error at line 3,
        // column 14: syntax error ...": keep it from the line on.
        std::string what = e.what();
        size_t at = what.find("line ");
        why = "not valid JSON: " + (at == std::string::npos ? what : what.substr(at));
        return std::nullopt;
    } catch (const json::exception& e) {
        // A number beyond a double ("[json.exception.out_of_range.406] number overflow
        // parsing '4e342'") is thrown as another kind: the text from the number on.
        std::string what = e.what();
        size_t at = what.find("] ");
        why = "not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
        return std::nullopt;
    }
    // A bare list or number is valid JSON too, but the readers look members up by key.
    if (!parsed.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

bool FieldReader::Fail(const std::string& where, const std::string& why) {
    // The first failure wins, as later ones may just follow from it. The result is false in either
    // case, so callers can return Fail(...) directly.
    if (error_.empty()) error_ = file_ + ": " + where + ": " + why;
    return false;
}

const json* FieldReader::Object(const json& parent, const std::string& where, const char* key) {
    if (!Ok()) return nullptr;
    auto it = parent.find(key);
    if (it == parent.end() || !it->is_object()) {
        Fail(Field(where, key), "must be an object");
        return nullptr;
    }
    // Points into parent, so it is valid only while parent lives and is not changed.
    return &*it;
}

const json* FieldReader::Array(const json& parent, const std::string& where, const char* key, size_t minSize,
                               size_t maxSize) {
    if (!Ok()) return nullptr;
    auto it = parent.find(key);
    // Checks the list and its length but not its entries, which are left to the caller. Equal
    // limits ask for an exact length and shorten the message to one number.
    if (it == parent.end() || !it->is_array() || it->size() < minSize || it->size() > maxSize) {
        Fail(Field(where, key), minSize == maxSize ? "must be a list of " + std::to_string(minSize)
                                                   : "must be a list of " + std::to_string(minSize) + " to " +
                                                         std::to_string(maxSize));
        return nullptr;
    }
    return &*it;
}

bool FieldReader::Number(const json& parent, const std::string& where, const char* key, float min, float max,
                         float& out) {
    if (!Ok()) return false;
    auto it = parent.find(key);
    char range[96];
    std::snprintf(range, sizeof range, "must be a number from %g to %g", double(min), double(max));
    if (it == parent.end() || !it->is_number()) return Fail(Field(where, key), range);
    double v = it->get<double>();
    // The range is tested on the double, before narrowing, so a value too big for a float is
    // refused and not converted. On failure out keeps what it held, such as a struct's default.
    if (!std::isfinite(v) || v < min || v > max) return Fail(Field(where, key), range);
    out = float(v);
    return true;
}

bool FieldReader::Int(const json& parent, const std::string& where, const char* key, int min, int max, int& out) {
    if (!Ok()) return false;
    auto it = parent.find(key);
    std::string range = "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // A number written as 4.0 is stored as floating point and is refused here, although its value
    // is whole.
    if (it == parent.end() || !it->is_number_integer()) return Fail(Field(where, key), range);
    // A huge unsigned number would wrap round into the range as a signed one.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)max)
        return Fail(Field(where, key), range);
    long long v = it->get<long long>();
    if (v < min || v > max) return Fail(Field(where, key), range);
    out = int(v);
    return true;
}

bool FieldReader::Numbers(const json& parent, const std::string& where, const char* key, size_t count, float min,
                          float max, std::vector<float>& out) {
    const json* list = Array(parent, where, key, count, count);
    if (!list) return false;
    // The old contents go only once the list has the right length. If an entry is then refused,
    // out holds just the entries before it, so it must not be used after a false.
    out.clear();
    for (const json& v : *list) {
        // NAN stands in for an entry that is not a number, so the test below refuses it together
        // with values out of range.
        double d = v.is_number() ? v.get<double>() : NAN;
        if (!std::isfinite(d) || d < min || d > max) {
            char range[96];
            std::snprintf(range, sizeof range, "must hold numbers from %g to %g", double(min), double(max));
            return Fail(Field(where, key), range);
        }
        out.push_back(float(d));
    }
    return true;
}

bool FieldReader::Text(const json& value, const std::string& where, std::string& out) {
    if (!Ok()) return false;
    if (!value.is_string() || value.get<std::string>().empty()) return Fail(where, "must be a non-empty text");
    out = value.get<std::string>();
    return true;
}

bool FieldReader::Colour(const json& value, const std::string& where, lumo::Color& out) {
    std::string text;
    // A missing, empty or non-text value is refused here with Text's message; the colour message
    // is for text in the wrong form.
    if (!Text(value, where, text)) return false;
    if (text.size() != 7 || text[0] != '#') return Fail(where, "must be a colour \"#rrggbb\"");
    unsigned v = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return Fail(where, "must be a colour \"#rrggbb\"");
        // Each digit shifts the earlier ones up by one hex place: "#0000ff" stays 0 for four
        // digits, then becomes 15 and 15 * 16 + 15 = 255.
        v = v * 16 + unsigned(d);
    }
    out = lumo::Color::Hex(v);
    return true;
}

const city::Place* PlaceField(FieldReader& r, const city::CityData& city, const nlohmann::json& e,
                              const std::string& where, const char* key, city::PlaceKind kind, const char* what) {
    auto v = e.find(key);
    std::string name;
    if (!r.Text(v == e.end() ? nlohmann::json() : *v, Field(where, key), name)) return nullptr;
    const city::Place* p = city.FindPlace(name);
    // An unknown name and a place of another kind get the same message. The text in what needs its
    // own article, as in "a garage", to read well in it.
    if (!p || p->kind != kind) {
        r.Fail(Field(where, key), "\"" + name + "\" is not " + what + " of the city");
        return nullptr;
    }
    return p;
}

}  // namespace content
