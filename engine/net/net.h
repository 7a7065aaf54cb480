#pragma once
// Downloads over the network, off the main thread.
//
//   auto job = lumo::Net::Current().Get("https://example.com/a.png");
//   co_await lumo::WaitUntil{[j = job.get()] { return j->IsDone(); }};  // keep job alive
//   if (job->Ok()) Use(job->Body());
//
// A transfer runs on a background thread; the main thread only polls IsDone() (once a
// frame, from a routine), so a slow server never stalls a frame. Only http and https are
// spoken, also after redirects: any other address (file, ftp, a bare path) is refused
// before anything is opened, and a redirect to another scheme fails the transfer. Every
// transfer has a size cap, a connect and a total timeout and a redirect limit (FetchLimits).
//
// Results are written by the worker before IsDone() turns true and never change after,
// so the main thread reads them without locks once it has seen IsDone().
#include <atomic>
#include <cstddef>
#include <cstdint>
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

class FetchJob {
public:
    explicit FetchJob(std::string url) : url_(std::move(url)) {}
    const std::string& Url() const { return url_; }
    // True once the transfer has ended, well or badly; the fields below are final then.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    bool Ok() const { return IsDone() && ok_; }
    // Why it failed ("HTTP 404", "Timeout was reached", ...); empty when it succeeded.
    const std::string& Error() const { return error_; }
    long HttpStatus() const { return status_; }
    const std::vector<uint8_t>& Body() const { return body_; }
    // Asks the transfer to stop early; it then ends as failed ("cancelled").
    void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
    bool CancelRequested() const { return cancel_.load(std::memory_order_relaxed); }

    // Written by the fetcher that runs the job, then Finish publishes them.
    void Finish(bool ok, std::string error, long status, std::vector<uint8_t> body);

private:
    std::string url_;
    bool ok_ = false;
    std::string error_;
    long status_ = 0;
    std::vector<uint8_t> body_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
};

// Starts transfers. Get never blocks; it returns a job that is already done (failed) for
// an address it refuses.
class Fetcher {
public:
    virtual ~Fetcher() = default;
    virtual std::shared_ptr<FetchJob> Get(const std::string& url) = 0;
};

// Transfers with libcurl, one background thread per transfer. Destroying the fetcher
// cancels what still runs and waits for its threads.
std::shared_ptr<Fetcher> CreateHttpFetcher(FetchLimits limits = {});

class Net {
public:
    // The process's fetcher: an http fetcher with the default limits unless one was set.
    static Fetcher& Current();
    // Tests install a fetcher with short timeouts; null goes back to the default.
    static void SetCurrent(std::shared_ptr<Fetcher> fetcher);
    // "http://..." or "https://..." (scheme in any letter case) with a host part.
    static bool IsWebAddress(std::string_view url);
};

}  // namespace lumo
