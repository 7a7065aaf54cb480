// The store file as the game finds it at start. A file the store takes must come back the
// same after a save and a fresh start; one it refuses is moved aside whole and the store
// starts empty; nothing in it may crash the start.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/prefs/prefs.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

const std::string& Folder() {
    static const std::string dir = fuzz::ScratchPath("store");
    return dir;
}

struct Stored {
    std::string kind;
    int i = 0;
    float f = 0;
    std::string s;
    bool operator==(const Stored& o) const {
        return kind == o.kind && i == o.i && s == o.s && (f == o.f || (std::isnan(f) && std::isnan(o.f)));
    }
};

std::map<std::string, Stored> Snapshot() {
    std::map<std::string, Stored> out;
    for (auto& key : lumo::Prefs::Keys()) {
        Stored v;
        v.kind = lumo::Prefs::KindOf(key);
        if (v.kind == "int") v.i = lumo::Prefs::GetInt(key);
        else if (v.kind == "float") v.f = lumo::Prefs::GetFloat(key);
        else v.s = lumo::Prefs::GetString(key);
        out[key] = v;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string& dir = Folder();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const std::string file = dir + "/prefs.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    lumo::Prefs::Clear();
    lumo::Prefs::Open(dir);
    bool taken = fs::exists(file);
    auto first = Snapshot();
    if (!taken) {
        if (!first.empty()) fuzz::Fail("a refused file left values in the store");
        if (!fs::exists(file + ".damaged")) fuzz::Fail("a refused file was not kept aside");
    } else {
        if (!lumo::Prefs::Save()) fuzz::Fail("a file the store took could not be saved again");
        lumo::Prefs::Clear();
        lumo::Prefs::Open(dir);
        if (!fs::exists(file)) fuzz::Fail("the store refused its own save");
        if (Snapshot() != first) fuzz::Fail("values changed through a save and a fresh start");
    }
    lumo::Prefs::Clear();
    return 0;
}
