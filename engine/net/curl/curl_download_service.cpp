/*
 * Downloads pictures over HTTP with curl's multi interface and decodes them, using one worker
 * thread. Callers put jobs into two queues under a mutex and wake the worker, which moves them to
 * its own lists, runs the transfers side by side and decodes one finished body at a time. A job
 * ends through PictureJob::Finish, with an error text or with the decoder's result. The destructor
 * stops and joins the worker before it finishes the jobs left in the queues and frees the multi
 * handle.
 */
#include "engine/net/curl/curl_download_service.h"

#include <curl/curl.h>

#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace lumo {

namespace {

// Held by unique_ptr because curl keeps raw pointers to the object and its error buffer, which
// must not move when the list grows. A null easy marks a transfer that has ended and can be
// erased.
struct Transfer {
    std::shared_ptr<PictureJob> job;
    size_t maxBytes = 0;
    std::vector<uint8_t> body;
    // Tells the size limit apart from other write errors, which curl reports with the same code.
    bool tooBig = false;
    CURL* easy = nullptr;
    char detail[CURL_ERROR_SIZE] = {};
};

struct DecodeWork {
    std::shared_ptr<PictureJob> job;
    std::vector<uint8_t> bytes;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked before the copy, so the body does not grow past the limit. With a limit of 1000 and
    // 900 bytes held, a chunk of 200 is refused; one of 100 still fits.
    if (t->body.size() + n > t->maxBytes) {
        t->tooBig = true;
        return 0;  // fails the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

class CurlDownloadService final : public DownloadService {
public:
    CurlDownloadService(FetchLimits fetch, PictureLimits pictures, DecodeAt decodeAt)
        : DownloadService(pictures), fetch_(fetch), decodeAt_(decodeAt) {
        // curl's global setup belongs to the process, so it runs once however many services are
        // created.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }

    ~CurlDownloadService() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // The worker may be asleep in curl_multi_poll for up to a minute; without the wake-up the
        // join would wait that long.
        if (multi_) curl_multi_wakeup(multi_);
        if (worker_.joinable()) worker_.join();
        // The worker checks stop_ before it takes new jobs, so some may remain here. It has been
        // joined, so the queues need no lock.
        for (DecodeWork& w : incomingDecodes_) w.job->Finish("cancelled");
        for (auto& job : incomingDownloads_) job->Finish("cancelled");
        if (multi_) curl_multi_cleanup(multi_);
    }

protected:
    void StartDownload(std::shared_ptr<PictureJob> job) override {
        if (!multi_) {
            job->Finish("cannot start a transfer");
            return;
        }
        std::lock_guard lock(mutex_);
        incomingDownloads_.push_back(std::move(job));
        WakeLocked();
    }

    void StartDecode(std::shared_ptr<PictureJob> job, std::vector<uint8_t> bytes) override {
        // Decodes before returning, on the calling thread. This choice covers only bytes handed in
        // here; a downloaded body is decoded on the worker either way.
        if (decodeAt_ == DecodeAt::Caller) {
            DecodeWork w{std::move(job), std::move(bytes)};
            DecodeNow(w);
            return;
        }
        std::lock_guard lock(mutex_);
        incomingDecodes_.push_back({std::move(job), std::move(bytes)});
        WakeLocked();
    }

private:
    // Call with mutex_ held, after queueing the job. The worker starts with the first job; it
    // takes the same mutex before reading the queues, so it finds that job there.
    void WakeLocked() {
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {  // no thread to be had: nothing can run
                // Finishes whatever is queued, since no thread would pick it up. The next job
                // tries to start the worker again.
                for (auto& job : incomingDownloads_) job->Finish("cannot start the download worker");
                for (DecodeWork& w : incomingDecodes_) w.job->Finish("cannot start the download worker");
                incomingDownloads_.clear();
                incomingDecodes_.clear();
                return;
            }
        }
        // If the worker is not in its poll right now, curl remembers the wake-up and the next poll
        // returns at once, so a job queued in between is not left waiting.
        if (multi_) curl_multi_wakeup(multi_);
    }

    // The worker: takes new jobs, drives the transfers, then decodes one picture at a time
    // (the transfers wait meanwhile; their timeouts are far longer than a decode).
    void Run() {
        // These two lists belong to the worker thread alone and need no lock.
        std::vector<std::unique_ptr<Transfer>> running;
        std::deque<DecodeWork> decodes;
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) break;
                for (auto& job : incomingDownloads_) Begin(std::move(job), running);
                incomingDownloads_.clear();
                for (DecodeWork& w : incomingDecodes_) decodes.push_back(std::move(w));
                incomingDecodes_.clear();
            }
            for (auto& t : running)
                if (t->job->CancelRequested()) End(*t, "cancelled");
            // End only nulls the handle, so erasing waits until the loop over the list is done.
            std::erase_if(running, [](const auto& t) { return t->easy == nullptr; });

            int active = 0;
            curl_multi_perform(multi_, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                if (!t) continue;
                // The result is read before End, because removing the handle from the multi makes
                // msg invalid.
                std::string error = TransferError(*t, msg->data.result);
                if (error.empty()) {
                    // The body moves on to the decode queue and the job is shared with it; End
                    // gets finish = false, so that DecodeNow is the one to finish the job.
                    decodes.push_back({t->job, std::move(t->body)});
                    End(*t, {}, false);
                } else {
                    End(*t, std::move(error));
                }
            }
            std::erase_if(running, [](const auto& t) { return t->easy == nullptr; });

            if (!decodes.empty()) {
                DecodeWork w = std::move(decodes.front());
                decodes.pop_front();
                DecodeNow(w);
                continue;  // straight back to the transfers and the next picture
            }
            // Sleeps until a socket has something or a new job (or the stop) wakes it; while
            // transfers run, at most a tenth of a second, to notice cancelled ones.
            curl_multi_poll(multi_, nullptr, 0, running.empty() ? 60000 : 100, nullptr);
        }
        // The easy handles must leave the multi handle here, before the destructor cleans it up.
        for (auto& t : running) End(*t, "cancelled");
        for (DecodeWork& w : decodes) w.job->Finish("cancelled");
    }

    void Begin(std::shared_ptr<PictureJob> job, std::vector<std::unique_ptr<Transfer>>& running) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        t->maxBytes = fetch_.maxBytes;
        CURL* curl = curl_easy_init();
        if (!curl) {
            t->job->Finish("cannot start a transfer");
            return;
        }
        t->easy = curl;
        curl_easy_setopt(curl, CURLOPT_URL, t->job->Source().c_str());
        // Both lists are checked by curl itself on every hop, so a redirect to file:// or
        // any other scheme ends the transfer instead of reading something local.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long(fetch_.maxRedirects));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(fetch_.connectTimeoutMs));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(fetch_.totalTimeoutMs));
        // Refuses a file whose announced length is too large before its body arrives; OnBody
        // covers bodies that do not announce one.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(fetch_.maxBytes));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM, safe in a thread
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "LumoCity");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t->detail);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        // The object stays at this address when its unique_ptr moves into running, so the pointers
        // given to curl remain good.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(curl, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi_, curl) != CURLM_OK) {
            curl_easy_cleanup(curl);
            t->job->Finish("cannot start a transfer");
            return;
        }
        // From here the list owns the transfer; the next curl_multi_perform starts it.
        running.push_back(std::move(t));
    }

    // An empty result means success. The size check comes first, because a refused chunk would
    // otherwise show up as a plain write error.
    std::string TransferError(Transfer& t, CURLcode rc) const {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (t.tooBig || rc == CURLE_FILESIZE_EXCEEDED) return "larger than " + std::to_string(fetch_.maxBytes) + " bytes";
        if (rc != CURLE_OK) return t.detail[0] ? std::string(t.detail) : std::string(curl_easy_strerror(rc));
        // curl counts a completed 404 as a success here, so the status is checked separately and
        // gives "HTTP 404".
        if (status < 200 || status >= 300) return "HTTP " + std::to_string(status);
        return {};
    }

    // Takes the transfer off the multi handle; finishes its job unless it goes on to be
    // decoded.
    void End(Transfer& t, std::string error, bool finish = true) {
        // The handle has to come off the multi before it is cleaned up.
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        if (finish) t.job->Finish(std::move(error));
    }

    // Runs on the worker or, with DecodeAt::Caller, on the calling thread. A job cancelled while
    // it waited is finished without decoding.
    void DecodeNow(DecodeWork& w) {
        if (w.job->CancelRequested()) {
            w.job->Finish("cancelled");
            return;
        }
        Picture picture;
        std::string error;
        DecodePictureBytes(w.bytes.data(), w.bytes.size(), Limits(), picture, error);
        std::vector<uint8_t>().swap(w.bytes);  // the file's bytes go before the pixels are handed over
        w.job->Finish(std::move(error), std::move(picture));
    }

    FetchLimits fetch_;
    DecodeAt decodeAt_;
    // The worker drives this handle; other threads only call curl_multi_wakeup on it, which curl
    // allows from any thread.
    CURLM* multi_ = nullptr;
    // Guards stop_, the two incoming queues and the start of worker_.
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<std::shared_ptr<PictureJob>> incomingDownloads_;
    std::vector<DecodeWork> incomingDecodes_;
    std::thread worker_;
};

}  // namespace

std::shared_ptr<DownloadService> CreateCurlDownloadService(FetchLimits fetch, PictureLimits pictures,
                                                           DecodeAt decodeAt) {
    return std::make_shared<CurlDownloadService>(fetch, pictures, decodeAt);
}

}  // namespace lumo
