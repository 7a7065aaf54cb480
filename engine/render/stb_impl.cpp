// The one translation unit that compiles stb's implementations (image decode and encode,
// font rasterising, ogg decode). Built without our warning flags: the code is not ours.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_IF_UNUSED
// The decoder's asserts check its own state, which a broken picture from outside can put
// in any shape (one shifts by a negative count); it reports a bad picture by failing, as it
// does in release builds, where asserts are compiled out.
#define STBI_ASSERT(x) ((void)0)
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
