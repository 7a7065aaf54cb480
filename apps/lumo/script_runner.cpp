// Headless play-testing harness.
#include <cstdio>

#include "apps/lumo/app.h"

namespace lumo_app {

int RunScript(const Options& opt) {
    std::fprintf(stderr, "lumo: scripts are not supported yet (%s)\n", opt.script.c_str());
    return 1;
}

}  // namespace lumo_app
