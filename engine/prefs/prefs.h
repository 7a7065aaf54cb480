#pragma once
// The preference store: integer, float and text values by key, kept in one JSON file in
// the data folder. Writes change memory; Save() writes the file atomically (temporary
// file, flush, rename), so a crash at any moment leaves the old or the new file. A key
// holds one kind at a time: reading it as another kind, or reading an absent key, gives
// the caller's default.
//
// Only a missing file is a first run. A damaged file is logged, moved aside (to the first
// free prefs.json.damaged, .damaged.1, ...: earlier kept copies stay) and replaced by
// defaults. A file that exists but cannot be read (no permission, I/O error, out of file
// handles), or a damaged one that cannot be moved aside, is logged and left alone: the
// store runs on defaults in memory and Save() refuses to write over it.
//
// Values that belong together (a reward and the record that it was given) are changed
// under one Prefs::Batch: the saves asked for meanwhile become one file write when the
// outermost batch ends, so a crash leaves all of them or none.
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
    // Returns false (and logs why) when the file could not be written or may not be
    // replaced (see the top); memory keeps the values.
    static bool Save();
    static std::vector<std::string> Keys();
    // File writes since Open: a host that must copy the file elsewhere (the browser's
    // IndexedDB) does so when the count moves.
    static int FileWrites();
    // "int", "float", "text" or "" when absent.
    static std::string KindOf(const std::string& key);

    // Tools that must know what reached the file (the kill test): called with the write's
    // number since Open just before a file write starts (written false, the values in
    // memory are what it writes) and once it has replaced the file (written true). Null
    // stops observing.
    using WriteObserver = void (*)(int write, bool written);
    static void SetWriteObserver(WriteObserver observer);

    // Drops memory without touching the file (tests, engine reset).
    static void Clear();

    // While one lives (batches nest), Save() only notes that a save is due and answers
    // true; the outermost batch's end saves once if one was asked for.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Tests of what a crash leaves: after `writes` more file writes (negative: no limit),
    // saves still answer true but leave the file as it is, as if the process had been
    // killed right after the last write allowed. FileWritesForTests counts the writes made
    // since Open.
    static void StopWritingAfterForTests(int writes);
    static int FileWritesForTests();
};

}  // namespace lumo
