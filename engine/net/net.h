#pragma once
// Pictures from the network (native ad pictures) and pictures that came as bytes (picture
// replies of the channel layer), downloaded and decoded off the frame thread.
//
//   auto job = lumo::Net::Current().Download("https://example.com/a.png");
//   co_await Ended(job.get());  // a function returning WaitUntil{[j] { return j->IsDone(); }}
//   if (job->Ok()) Use(job->TakePicture());
//
// The game only asks and looks once a frame whether a job is done; it never starts a
// thread. The work runs where the host puts it: the desktop's worker thread with libcurl
// (engine/net/curl, linked by the executables only), a browser's fetch and image decoder.
// A process whose host installed nothing gets the inline service: downloads are refused
// ("no downloads on this host") and bytes are decoded at once, on the caller's thread.
//
// Rules every host keeps, whatever it is built on:
// - Only http and https are spoken, also after redirects: any other address (file, ftp, a
//   bare path) is refused before the host sees it, and a redirect to another scheme fails
//   the transfer. Every transfer has a size cap, a connect and a total timeout and a
//   redirect limit (FetchLimits).
// - A picture is a PNG or a JPEG. Its size is read from the header before anything is
//   decoded, and a picture of more pixels than PictureLimits allows is refused: a 200 KB
//   file can claim 8000 x 8000 pixels, which is a quarter of a gigabyte decoded.
//
// A job's results are written by whoever runs it before IsDone() turns true and never
// change after (but for TakePicture, which only the frame thread calls), so the frame
// thread reads them without locks once it has seen IsDone().
// The service's own methods are called from the frame thread only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct FetchLimits {
    size_t maxBytes = 4 * 1024 * 1024;  // a longer body fails the transfer
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 15000;         // the whole transfer, redirects included
    int maxRedirects = 3;
};

struct PictureLimits {
    // Width times height. 4096 x 4096 lets every full-screen picture of a phone through
    // (1440 x 3200 is 4.6 million) and keeps one decoded picture at 64 MB.
    int64_t maxPixels = int64_t(4096) * 4096;
};

// A decoded picture: RGBA, 4 bytes per pixel, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The checks made before anything is decoded: the bytes start as a PNG or a JPEG, the
// header gives a width and a height, and their product is within the limits. False, with
// the reason in error (the same texts as DecodePictureBytes gives), otherwise.
bool ReadPictureHeader(const uint8_t* data, size_t size, const PictureLimits& limits, int& width, int& height,
                       std::string& error);

// PNG or JPEG bytes to pixels, here and now. False, with the reason in error, for bytes
// that are no PNG or JPEG, a picture over the limits (refused from its header, before
// decoding) or one that does not decode.
bool DecodePictureBytes(const uint8_t* data, size_t size, const PictureLimits& limits, Picture& out,
                        std::string& error);

class PictureJob {
public:
    explicit PictureJob(std::string source) : source_(std::move(source)) {}
    // The address, or what the bytes are ("picture reply").
    const std::string& Source() const { return source_; }
    // True once the job has ended, well or badly; the fields below are final then.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    bool Ok() const { return IsDone() && error_.empty(); }
    // Why it failed ("HTTP 404", "Timeout was reached", "... pixels, more than ..."); empty
    // when it succeeded.
    const std::string& Error() const { return error_; }
    // The decoded picture, moved out: the first call after a success gets the pixels.
    Picture TakePicture() { return IsDone() ? std::move(picture_) : Picture{}; }
    // Asks the job to stop early; it then ends as failed ("cancelled").
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

    // Called once by whoever runs the job; an empty error is a success.
    void Finish(std::string error, Picture picture = {});

private:
    std::string source_;
    std::string error_;
    Picture picture_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
};

// Cancels a job that has not ended when it goes out of scope (a routine stopped early, so
// the service stops the work instead of finishing it for nobody).
struct CancelIfUnfinished {
    PictureJob* job;
    ~CancelIfUnfinished() {
        if (job && !job->IsDone()) job->Cancel();
    }
};

// What a host supplies. Download and Decode never block; a refused address gives a job
// that is already done (failed).
class DownloadService {
public:
    explicit DownloadService(PictureLimits limits = {}) : limits_(limits) {}
    virtual ~DownloadService() = default;
    DownloadService(const DownloadService&) = delete;
    DownloadService& operator=(const DownloadService&) = delete;

    // Downloads the picture at url and decodes it.
    std::shared_ptr<PictureJob> Download(const std::string& url);
    // Decodes encoded picture bytes; what names them in the job's Source.
    std::shared_ptr<PictureJob> Decode(std::vector<uint8_t> bytes, std::string what);
    // Makes bytes the game holds (the channel simulator's ad pictures) downloadable at an
    // address of their own, "http://published.invalid/" + name: Download then decodes
    // them as the host decodes any picture, without a network or a server. The .invalid
    // top-level domain never resolves, so no real address is ever shadowed. Publishing a
    // name again replaces its bytes.
    std::string Publish(const std::string& name, std::vector<uint8_t> bytes);
    const PictureLimits& Limits() const { return limits_; }

protected:
    // The host's part. The job is fresh; the host finishes it, now or later. A download's
    // address is the job's Source and is an http or https address.
    virtual void StartDownload(std::shared_ptr<PictureJob> job) = 0;
    virtual void StartDecode(std::shared_ptr<PictureJob> job, std::vector<uint8_t> bytes) = 0;

private:
    PictureLimits limits_;
    std::map<std::string, std::vector<uint8_t>, std::less<>> published_;
};

class Net {
public:
    // The process's service: the host's, or the inline service unless one was installed.
    static DownloadService& Current();
    // Hosts install theirs at boot, tests one with short limits; null goes back to the
    // inline service. The service that is replaced is destroyed here; a host's service
    // then stops its work and ends the jobs still running as failed.
    static void SetCurrent(std::shared_ptr<DownloadService> service);
    // "http://..." or "https://..." (scheme in any letter case) with a host part.
    static bool IsWebAddress(std::string_view url);
};

}  // namespace lumo
