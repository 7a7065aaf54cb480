/* stb_vorbis's implementation, compiled once in its own C unit without our warning flags:
   the code is not ours. */
#include <stb_vorbis.h>
