// Picture bytes (downloaded native-ad pictures, Base64 picture replies) through the
// decoder, under a pixel cap of 512 x 512. The game's cap (4096 x 4096) lets a 16-million-
// pixel picture decode, which under the sanitizers takes about two seconds of honest work
// (a million pixels in a picture 16 wide, a row at a time, over one second) and would pass
// for a hang; decoding is linear in the pixels and rows, the checks against the cap are the
// same at any cap, and the game's own cap is held by the unit tests.
#include "engine/net/net.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const lumo::PictureLimits limits{int64_t(512) * 512};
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
