// Picture bytes (downloaded native-ad pictures, Base64 picture replies) through the
// decoder, with the pixel cap the game decodes under.
#include "engine/net/net.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumo::PictureLimits limits;
    int w = 0, h = 0;
    std::string headerWhy;
    bool header = lumo::ReadPictureHeader(data, size, limits, w, h, headerWhy);

    lumo::Picture picture;
    std::string why;
    if (lumo::DecodePictureBytes(data, size, limits, picture, why)) {
        if (!header) fuzz::Fail("decoded a picture whose header was refused", headerWhy);
        if (picture.width != w || picture.height != h) fuzz::Fail("decoded size differs from the header's");
        if (int64_t(picture.width) * picture.height > limits.maxPixels) fuzz::Fail("decoded over the pixel cap");
        if (picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
            fuzz::Fail("pixel buffer does not match the size");
    } else if (why.empty()) {
        fuzz::Fail("refused without a reason");
    }
    return 0;
}
