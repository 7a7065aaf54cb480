/*
 * Gives the entry points declared in the header their storage, null until Load fills them in list
 * order through the caller's loader.
 */
#include "hosts/gl/gl_api.h"

namespace lumo::gl {

#define LUMO_GL_DEFINE(type, name) type name = nullptr;
LUMO_GL_FUNCTIONS(LUMO_GL_DEFINE)
#undef LUMO_GL_DEFINE

bool Load(void* (*loader)(const char*), const char** missing) {
// Stops at the first null, so pointers later in the list stay unset.
#define LUMO_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(loader("gl" #name));           \
    if (!name) {                                                  \
        if (missing) *missing = "gl" #name;                       \
        return false;                                             \
    }
    LUMO_GL_FUNCTIONS(LUMO_GL_LOAD)
#undef LUMO_GL_LOAD
    return true;
}

}  // namespace lumo::gl
