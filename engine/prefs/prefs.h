#pragma once
// The preference store: integer, float and text values by key, kept in one JSON file in
// the data folder. Writes change memory; Save() writes the file atomically (temporary
// file, flush, rename), so a crash at any moment leaves the old or the new file. A key
// holds one kind at a time: reading it as another kind, or reading an absent key, gives
// the caller's default. A damaged file is logged, moved aside and replaced by defaults.
#include <string>
#include <vector>

namespace lumo {

class Prefs {
public:
    // Uses dir/prefs.json (creating dir); loads what is there. An empty dir keeps the
    // store in memory only.
    static void Open(const std::string& dir);
    static std::string FilePath();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Returns false (and logs) when the file could not be written; memory keeps the values.
    static bool Save();
    static std::vector<std::string> Keys();
    // "int", "float", "text" or "" when absent.
    static std::string KindOf(const std::string& key);

    // Drops memory without touching the file (tests, engine reset).
    static void Clear();
};

}  // namespace lumo
