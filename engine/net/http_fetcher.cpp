/*
 * Fetches web addresses with libcurl, using one thread and one easy handle per transfer. Get
 * checks the address, starts a thread on Run and returns the job; Run collects the body through
 * OnBody, polls for cancellation through OnProgress and ends with FetchJob::Finish, whose done_
 * flag publishes the results. The worker list is guarded by a mutex, and its threads are joined by
 * a later Get or by the destructor.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/net/net.h"

namespace lumo {

void FetchJob::Finish(bool ok, std::string error, long status, std::vector<uint8_t> body) {
    ok_ = ok;
    error_ = std::move(error);
    status_ = status;
    body_ = std::move(body);
    // Must stay the last write: the release order makes the four results above visible to a thread
    // that reads done_ with acquire.
    done_.store(true, std::memory_order_release);
}

bool Net::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        char first = url[scheme.size()];  // the host must follow at once
        return first != '/' && first != '?' && first != '#';
    };
    return starts("http://") || starts("https://");
}

namespace {

struct Transfer {
    std::shared_ptr<FetchJob> job;
    FetchLimits limits;
    std::vector<uint8_t> body;
    bool tooBig = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before the append, so the body never exceeds the cap even when the server announced
    // no length. With a cap of 10 and 8 bytes held, a chunk of 2 is taken and one of 3 ends the
    // transfer.
    if (t->body.size() + n > t->limits.maxBytes) {
        t->tooBig = true;
        return 0;  // fails the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Nonzero makes curl abort with CURLE_ABORTED_BY_CALLBACK, so a cancel takes effect at the
    // next progress call, not at once.
    return static_cast<Transfer*>(user)->job->CancelRequested() ? 1 : 0;
}

// Takes its Transfer by value: curl holds pointers to t and detail, and both outlive the handle.
void Run(Transfer t) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        t.job->Finish(false, "cannot start a transfer", 0, {});
        return;
    }
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, t.job->Url().c_str());
    // Both lists are checked by curl itself on every hop, so a redirect to file:// or
    // any other scheme ends the transfer instead of reading something local.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(t.limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(t.limits.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(t.limits.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM, safe in threads
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "LumoCity");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress calls are off by default; without this OnProgress would not run and Cancel would
    // have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    std::string error;
    // tooBig comes first because OnBody's refusal reaches rc only as a general write error.
    if (t.tooBig || rc == CURLE_FILESIZE_EXCEEDED)
        error = "larger than " + std::to_string(t.limits.maxBytes) + " bytes";
    else if (rc == CURLE_ABORTED_BY_CALLBACK)
        error = "cancelled";
    else if (rc != CURLE_OK)
        error = detail[0] ? std::string(detail) : std::string(curl_easy_strerror(rc));
    else if (status < 200 || status >= 300)
        error = "HTTP " + std::to_string(status);
    bool ok = error.empty();
    // An error page is dropped but its status kept: a 404 gives "HTTP 404", status 404 and no
    // body.
    if (!ok) t.body.clear();
    t.job->Finish(ok, std::move(error), status, std::move(t.body));
}

class HttpFetcher : public Fetcher {
public:
    explicit HttpFetcher(FetchLimits limits) : limits_(limits) {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~HttpFetcher() override {
        std::lock_guard lock(mutex_);
        // All are cancelled before the first join, so the transfers wind down together instead of
        // one after another.
        for (auto& w : workers_) w.job->Cancel();
        for (auto& w : workers_) w.thread.join();
    }

    std::shared_ptr<FetchJob> Get(const std::string& url) override {
        auto job = std::make_shared<FetchJob>(url);
        if (!Net::IsWebAddress(url)) {
            job->Finish(false, "not an http or https address", 0, {});
            return job;
        }
        std::lock_guard lock(mutex_);
        // Threads of finished transfers are joined here, so they never pile up.
        auto finished = std::partition(workers_.begin(), workers_.end(), [](Worker& w) { return !w.job->IsDone(); });
        // Joined before the erase, since destroying a joinable std::thread terminates the program.
        // These jobs are already done, so the wait is short.
        for (auto it = finished; it != workers_.end(); ++it) it->thread.join();
        workers_.erase(finished, workers_.end());
        workers_.push_back({job, std::thread(Run, Transfer{job, limits_, {}, false})});
        return job;
    }

private:
    struct Worker {
        std::shared_ptr<FetchJob> job;
        std::thread thread;
    };
    FetchLimits limits_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

std::shared_ptr<Fetcher>& CurrentFetcher() {
    static std::shared_ptr<Fetcher> fetcher;
    return fetcher;
}

}  // namespace

std::shared_ptr<Fetcher> CreateHttpFetcher(FetchLimits limits) { return std::make_shared<HttpFetcher>(limits); }

Fetcher& Net::Current() {
    auto& f = CurrentFetcher();
    if (!f) f = CreateHttpFetcher();
    return *f;
}

// If this drops the last reference to an HttpFetcher, its destructor cancels and joins the running
// transfers here.
void Net::SetCurrent(std::shared_ptr<Fetcher> fetcher) { CurrentFetcher() = std::move(fetcher); }

}  // namespace lumo
