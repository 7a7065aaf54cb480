#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

}  // namespace fuzz
