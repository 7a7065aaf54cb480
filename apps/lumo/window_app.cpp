// Desktop window entry point. Until the GL window exists the game runs headless.
#include <cstdio>

#include "apps/lumo/app.h"

namespace lumo_app {

int RunWindowApp(const Options& opt) {
    std::fprintf(stderr, "lumo: no window back end in this build; running headless\n");
    return RunHeadlessApp(opt);
}

}  // namespace lumo_app
