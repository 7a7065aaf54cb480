// The level files as the game reads them, against the shipped city. The first byte picks
// the file the rest stands for ('0' levels.json, '1' services.json, '2' range.json, '3'
// guns.json, by its value modulo 4). A refusal must name its file and say what is wrong.
#include "content/city/city_data.h"
#include "content/data_file.h"
#include "content/levels/level_data.h"
#include "content/levels/service_data.h"
#include "content/range/range_data.h"
#include "engine/assets/assets.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    lumo::SetResourceRoot(LUMO_FUZZ_RESOURCES);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const content::city::CityData city = [] {
        std::string error;
        auto c = content::city::LoadCity(content::city::CityFolder(), &error);
        if (!c) fuzz::Fail("the shipped city is refused", error);
        return *c;
    }();
    if (size == 0) return 0;
    static const char* const kFiles[] = {content::kLevelsFile, content::kServicesFile, content::range::kRangeFile,
                                         content::range::kGunsFile};
    int which = data[0] % 4;
    const char* file = kFiles[which];
    std::string why, error;
    auto json = content::ParseJsonObject(fuzz::Text(data + 1, size - 1), why);
    if (!json) {
        if (why.empty()) fuzz::Fail("text refused without a reason");
        return 0;
    }
    bool ok = false;
    switch (which) {
        case 0: ok = content::ParseLevels(*json, file, city, error).has_value(); break;
        case 1: ok = content::ParseServices(*json, file, city, error).has_value(); break;
        case 2: ok = content::range::ParseRange(*json, file, error).has_value(); break;
        default: ok = content::range::ParseGuns(*json, file, error).has_value(); break;
    }
    if (!ok && error.rfind(std::string(file) + ": ", 0) != 0) fuzz::Fail("a refusal does not start with its file", error);
    return 0;
}
