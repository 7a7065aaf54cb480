/*
 * Tests the picture code that needs no network. The first half feeds hand-made PNG and JPEG bytes
 * to DecodePictureBytes and checks which ones decode and what error the others give. The second
 * half checks how DownloadService sorts requests before a host sees them, using a host that only
 * records, and then how the service behaves when no host has set one.
 */
#include <gtest/gtest.h>

#include "engine/net/net.h"
#include "tests/engine/net/picture_bytes.h"

namespace net_test {
namespace {

using lumo::DecodePictureBytes;
using lumo::Picture;
using lumo::PictureLimits;

// The limit is inclusive: 6 x 3 is 18 pixels, which passes at 18 and is refused at 17. The broken
// files each expect their own error text, so a file refused for the wrong reason fails the test as
// well.
TEST(PictureDecodeTest, OnlyPngAndJpegWithinThePixelLimitDecode) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t maxPixels;
        const char* error;  // "" when it decodes
    };
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    std::vector<uint8_t> truncated = Png(6, 3);
    // The half that is left still begins like a PNG, so the error must come from decoding and not
    // from failing to recognise the format.
    truncated.resize(truncated.size() / 2);
    const Case cases[] = {
        {"PNG", Png(6, 3), 18, ""},
        {"JPEG", Jpeg(8, 4), 32, ""},
        {"PNG one pixel over the limit", Png(6, 3), 17, "6 x 3 pixels, more than the 17 allowed"},
        // Refused from its header: the file is 33 bytes and would not even decode.
        {"header of 8000 x 8000", PngHeader(8000, 8000), PictureLimits{}.maxPixels, "8000 x 8000 pixels"},
        {"truncated PNG", truncated, 18, "cannot be decoded"},
        {"JPEG with an overfull Huffman table", JpegWithOverfullHuffmanTable(), 32, "Huffman table"},
        {"JPEG whose scan uses a Huffman table it never defines", JpegScanWithUndefinedHuffmanTable(), 32,
         "does not define"},
        {"JPEG without its quantization tables", JpegWithoutQuantizationTables(), 32, "does not define"},
        {"PNG whose first data chunk is empty", PngWithEmptyFirstDataChunk(), 18, "image data chunk is empty"},
        {"GIF", {gif.begin(), gif.end()}, 18, "no PNG or JPEG"},
        {"text", {'h', 'i'}, 18, "no PNG or JPEG"},
        {"nothing", {}, 18, "no PNG or JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture;
        std::string error;
        bool ok = DecodePictureBytes(c.bytes.data(), c.bytes.size(), PictureLimits{c.maxPixels}, picture, error);
        EXPECT_EQ(ok, *c.error == 0);
        // An empty expected error is found in any string, so for good pictures the check on ok is
        // the one that counts.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (ok) {
            // Four bytes a pixel with no padding between rows: 6 x 3 gives 72.
            EXPECT_EQ(picture.rgba.size(), size_t(picture.width) * picture.height * 4);
        }
    }
}

// Start and loading pictures fill a phone's screen; the limit must let them through.
TEST(PictureDecodeTest, TheDefaultLimitPassesFullScreenPhonePictures) {
    struct Case {
        uint32_t w, h;
        bool withinLimit;
    };
    // The limit counts pixels, not side lengths. 4096 x 4096 is 16,777,216 and passes, one more
    // column makes 16,781,312 and does not, and 65535 x 300 is refused at 19,660,500 although it
    // is only 300 high.
    const Case cases[] = {{1080, 2400, true}, {2400, 1080, true}, {1440, 3200, true},
                          {4096, 4096, true}, {4097, 4096, false}, {65535, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        std::vector<uint8_t> header = PngHeader(c.w, c.h);
        Picture picture;
        std::string error;
        // A bare header never decodes, so the call fails in every case; the error text tells
        // whether the limit or the decoder refused it.
        EXPECT_FALSE(DecodePictureBytes(header.data(), header.size(), PictureLimits{}, picture, error));
        // A header within the limit gets as far as decoding, which then fails.
        EXPECT_EQ(error.find("pixels") == std::string::npos, c.withinLimit) << error;
    }
    // One whole picture of phone size, to show that the limit lets real pixels through and not
    // just a header.
    std::vector<uint8_t> phone = Png(1080, 2400);
    Picture picture;
    std::string error;
    ASSERT_TRUE(DecodePictureBytes(phone.data(), phone.size(), PictureLimits{}, picture, error)) << error;
    EXPECT_EQ(picture.height, 2400);
}

// A host that records what reaches it and leaves every job running.
struct RecordingService : lumo::DownloadService {
    // Neither override ends its job, so a job that comes back done was ended by the base class.
    std::vector<std::string> downloads;
    std::vector<size_t> decodes;  // byte counts
    void StartDownload(std::shared_ptr<lumo::PictureJob> job) override { downloads.push_back(job->Source()); }
    void StartDecode(std::shared_ptr<lumo::PictureJob>, std::vector<uint8_t> bytes) override {
        decodes.push_back(bytes.size());
    }
};

TEST(DownloadServiceTest, OnlyWebAddressesReachTheHostAndPublishedOnesAreDecodedWithoutADownload) {
    RecordingService host;
    for (const char* refused : {"file:///etc/hostname", "ftp://127.0.0.1/a.png", "/etc/hostname", "http://", "https:///x",
                                "data:image/png;base64,AAAA", ""}) {
        SCOPED_TRACE(refused);
        auto job = host.Download(refused);
        // A refusal still returns a job, already ended and carrying its error, so callers handle
        // it like any failed download.
        ASSERT_TRUE(job->IsDone());
        EXPECT_EQ(job->Error(), "not an http or https address");
    }
    EXPECT_TRUE(host.downloads.empty());

    // The scheme is accepted in capitals, and the list below shows that the host receives the
    // address as it was written.
    EXPECT_FALSE(host.Download("HTTPS://example.com/a.png")->IsDone());
    std::string address = host.Publish("ad_banner.png", Png(4, 2));
    EXPECT_EQ(address, "http://published.invalid/ad_banner.png");
    host.Publish("ad_banner.png", Png(5, 2));  // replaces
    auto published = host.Download(address);
    host.Download("http://published.invalid/other.png");  // never published: a download like any other
    EXPECT_EQ(published->Source(), address);
    EXPECT_EQ(host.downloads, (std::vector<std::string>{"HTTPS://example.com/a.png", "http://published.invalid/other.png"}));
    // A single decode with the size of the 5 x 2 picture: the second Publish took the place of the
    // first, and the published address went to StartDecode and not to StartDownload.
    EXPECT_EQ(host.decodes, std::vector<size_t>{Png(5, 2).size()});
}

TEST(DownloadServiceTest, WithoutAHostsServiceDownloadsAreRefusedAndBytesDecodeAtOnce) {
    // With no service set, Current() still returns a usable one, so callers need no null check.
    lumo::Net::SetCurrent(nullptr);
    lumo::DownloadService& inline_ = lumo::Net::Current();
    auto download = inline_.Download("https://example.com/a.png");
    ASSERT_TRUE(download->IsDone());
    EXPECT_EQ(download->Error(), "no downloads on this host");

    auto decode = inline_.Decode(Png(6, 3), "picture reply");
    // Checked straight after the call with no waiting, because this service decodes before Decode
    // returns.
    ASSERT_TRUE(decode->Ok());
    EXPECT_EQ(decode->Source(), "picture reply");
    Picture p = decode->TakePicture();
    EXPECT_EQ(p.width, 6);
    EXPECT_EQ(p.rgba.size(), 6u * 3 * 4);
    EXPECT_TRUE(decode->TakePicture().rgba.empty());  // the pixels were handed over once

    // The pixel limit holds here as well: 8000 x 8000 is 64,000,000 pixels. The refused job is
    // done, names the size and has no pixels to hand over.
    auto refused = inline_.Decode(PngHeader(8000, 8000), "picture reply");
    ASSERT_TRUE(refused->IsDone());
    EXPECT_NE(refused->Error().find("8000 x 8000 pixels"), std::string::npos);
    EXPECT_TRUE(refused->TakePicture().rgba.empty());
}

}  // namespace
}  // namespace net_test
