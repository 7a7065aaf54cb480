#include "apps/web/browser_download_service.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

class BrowserDownloadService;
BrowserDownloadService* g_service = nullptr;

// fetch with a total time cap (AbortController), the size cap checked on the declared
// length and on the bytes as they arrive, and the final address's scheme checked after
// the browser followed its redirects. Ends with lumo_web_fetch_done(id, ok, status, bytes,
// size, error).
EM_JS(void, lumo_web_fetch, (int id, const char* url, int maxBytes, int timeoutMs), {
    const address = UTF8ToString(url);
    const ctrl = new AbortController();
    const timer = setTimeout(() => ctrl.abort(), timeoutMs);
    const done = (ok, status, bytes, error) => {
        clearTimeout(timer);
        let ptr = 0, size = 0;
        if (bytes && bytes.length) {
            size = bytes.length;
            ptr = _malloc(size);
            HEAPU8.set(bytes, ptr);
        }
        const err = allocateUTF8(error || "");
        Module._lumo_web_fetch_done(id, ok ? 1 : 0, status, ptr, size, err);
        _free(err);
        if (ptr) _free(ptr);
    };
    (async () => {
        try {
            const r = await fetch(address, {signal: ctrl.signal, redirect: "follow", credentials: "omit"});
            if (!/^https?:/i.test(r.url || address)) return done(false, r.status, null, "redirected to another scheme");
            if (!r.ok) return done(false, r.status, null, "HTTP " + r.status);
            const declared = Number(r.headers.get("Content-Length") || 0);
            if (declared > maxBytes) return done(false, r.status, null, "more than " + maxBytes + " bytes");
            const reader = r.body.getReader();
            const parts = [];
            let total = 0;
            for (;;) {
                const {done: end, value} = await reader.read();
                if (end) break;
                total += value.length;
                if (total > maxBytes) { ctrl.abort(); return done(false, r.status, null, "more than " + maxBytes + " bytes"); }
                parts.push(value);
            }
            const bytes = new Uint8Array(total);
            let at = 0;
            for (const p of parts) { bytes.set(p, at); at += p.length; }
            done(true, r.status, bytes, "");
        } catch (e) {
            // The browser says no more than this for a refused cross-origin answer.
            done(false, 0, null, ctrl.signal.aborted ? "Timeout was reached" : "fetch failed (network error or no CORS permission): " + e);
        }
    })();
});

class BrowserDownloadService : public lumo::DownloadService {
public:
    BrowserDownloadService(lumo::FetchLimits fetch, lumo::PictureLimits pictures)
        : DownloadService(pictures), fetch_(fetch) {
        g_service = this;
    }
    ~BrowserDownloadService() override {
        if (g_service == this) g_service = nullptr;
        for (auto& [id, job] : running_) job->Finish("cancelled");
    }

    void Done(int id, bool ok, const uint8_t* bytes, size_t size, const std::string& error) {
        auto it = running_.find(id);
        if (it == running_.end()) return;
        std::shared_ptr<lumo::PictureJob> job = std::move(it->second);
        running_.erase(it);
        if (job->CancelRequested()) return job->Finish("cancelled");
        if (!ok) return job->Finish(error.empty() ? "download failed" : error);
        StartDecode(std::move(job), std::vector<uint8_t>(bytes, bytes + size));
    }

protected:
    void StartDownload(std::shared_ptr<lumo::PictureJob> job) override {
        int id = nextId_++;
        running_[id] = job;
        lumo_web_fetch(id, job->Source().c_str(), int(fetch_.maxBytes), fetch_.totalTimeoutMs);
    }
    void StartDecode(std::shared_ptr<lumo::PictureJob> job, std::vector<uint8_t> bytes) override {
        lumo::Picture picture;
        std::string error;
        lumo::DecodePictureBytes(bytes.data(), bytes.size(), Limits(), picture, error);
        job->Finish(std::move(error), std::move(picture));
    }

private:
    lumo::FetchLimits fetch_;
    int nextId_ = 1;
    std::map<int, std::shared_ptr<lumo::PictureJob>> running_;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_fetch_done(int id, int ok, int, const uint8_t* bytes, int size,
                                                         const char* error) {
    if (g_service) g_service->Done(id, ok != 0, bytes, size_t(size), error ? error : "");
}

std::shared_ptr<lumo::DownloadService> CreateBrowserDownloadService(lumo::FetchLimits fetch,
                                                                    lumo::PictureLimits pictures) {
    return std::make_shared<BrowserDownloadService>(fetch, pictures);
}
