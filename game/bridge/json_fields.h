#pragma once
// Internal to game/bridge: typed reads of JSON object fields from the native side. The
// first field of the wrong JSON type stops the reader and names the field in `error`;
// absent keys and nulls leave the target as it was.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bridge_json {

using nlohmann::json;

class FieldReader {
public:
    FieldReader(const json& obj, std::string& error, std::string where = "")
        : obj_(obj), error_(error), where_(std::move(where)) {}
    bool Ok() const { return ok_; }
    bool Has(const char* key) const {
        auto it = obj_.find(key);
        return it != obj_.end() && !it->is_null();
    }

    void Text(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "a string");
        }
    }
    void Int(const char* key, int& out) {
        if (const json* v = Find(key)) {
            if (v->is_number_unsigned()) {
                if (v->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())) out = int(v->get<uint64_t>());
                else Fail(key, "a whole number in range");
            } else if (v->is_number_integer()) {
                int64_t i = v->get<int64_t>();
                if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) out = int(i);
                else Fail(key, "a whole number in range");
            } else if (v->is_number_float() && IsWholeInt(v->get<double>())) {
                out = int(v->get<double>());
            } else {
                Fail(key, "a whole number");
            }
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(key, "true or false");
        }
    }
    void Texts(const char* key, std::vector<std::string>& out) {
        if (const json* v = Find(key)) {
            if (!v->is_array()) return Fail(key, "a list of strings");
            std::vector<std::string> list;
            for (const json& e : *v) {
                if (!e.is_string()) return Fail(key, "a list of strings");
                list.push_back(e.get<std::string>());
            }
            out = std::move(list);
        }
    }
    // The value under key when it is an object (or list), null when absent; other kinds fail.
    const json* Object(const char* key) { return Kind(key, &json::is_object, "an object"); }
    const json* Array(const char* key) { return Kind(key, &json::is_array, "a list"); }

private:
    const json* Find(const char* key) {
        if (!ok_) return nullptr;
        auto it = obj_.find(key);
        if (it == obj_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    const json* Kind(const char* key, bool (json::*is)() const noexcept, const char* want) {
        const json* v = Find(key);
        if (v && !((*v).*is)()) {
            Fail(key, want);
            return nullptr;
        }
        return v;
    }
    static bool IsWholeInt(double d) {
        return d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max()) &&
               d == double(int64_t(d));
    }
    void Fail(const char* key, const char* want) {
        if (!ok_) return;
        ok_ = false;
        error_ = where_ + "\"" + key + "\" is not " + want;
    }

    const json& obj_;
    std::string& error_;
    std::string where_;
    bool ok_ = true;
};

// Parses text that must hold one JSON object; nothing (with the reason) otherwise.
inline bool ParseObject(std::string_view text, json& out, std::string& error) {
    out = json::parse(text.begin(), text.end(), nullptr, false);
    if (out.is_discarded()) error = "not JSON";
    else if (out.is_null()) error = "an empty record (null)";
    else if (!out.is_object()) error = "not a JSON object";
    else return true;
    return false;
}

// Texts from the native side may hold any bytes; never throw while writing them out.
inline std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace bridge_json
