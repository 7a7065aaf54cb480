// The city's data files as the city builder reads them. The first byte picks the file the
// rest of the input stands for ('0' roads.json, '1' blocks.json, '2' places.json, '3'
// traffic.json, by its value modulo 4); the other three are the shipped ones, so a change
// in one file meets a city that is otherwise whole. A refusal must name its file.
#include <cstdlib>

#include "content/city/city_data.h"
#include "engine/assets/assets.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

content::city::CityFiles Shipped() {
    content::city::CityFiles files;
    std::string folder = content::city::CityFolder();
    bool ok = lumo::ReadFile(folder + "/roads.json", files.roads) && lumo::ReadFile(folder + "/blocks.json", files.blocks) &&
              lumo::ReadFile(folder + "/places.json", files.places) && lumo::ReadFile(folder + "/traffic.json", files.traffic);
    if (!ok) fuzz::Fail("the shipped city files cannot be read under", lumo::ResourceRoot());
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    lumo::SetResourceRoot(LUMO_FUZZ_RESOURCES);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const content::city::CityFiles shipped = Shipped();
    if (size == 0) return 0;
    content::city::CityFiles files = shipped;
    static const char* const kNames[] = {"roads.json", "blocks.json", "places.json", "traffic.json"};
    // A branch per file, so the fuzzer tells the four apart and keeps a seed of each.
    std::string text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0: files.roads = std::move(text); break;
        case 1: files.blocks = std::move(text); break;
        case 2: files.places = std::move(text); break;
        default: files.traffic = std::move(text); break;
    }

    std::string error;
    auto city = content::city::ParseCity(files, &error, "content/city");
    if (!city) {
        bool named = false;
        for (const char* name : kNames) named = named || error.find(name) != std::string::npos;
        if (!named) fuzz::Fail("a refusal names no file", error);
    }
    return 0;
}
