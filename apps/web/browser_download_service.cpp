#include "apps/web/browser_download_service.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <new>
#include <string>

namespace {

class BrowserDownloadService;
BrowserDownloadService* g_service = nullptr;
// Transfer and decode numbers of the process, never reused: an answer of the browser that
// comes after its service was replaced finds no job.
int g_nextId = 1;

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

// The browser's own image decoder, in a worker of its own so the page's frames go on:
// createImageBitmap on the bytes (no premultiplied alpha, no colour conversion, so the
// pixels are the file's), read back as RGBA with rows from the top, as the engine's
// decoder gives them. The read goes through a WebGL 2 texture, which keeps a colour under
// partial alpha exactly; a 2D canvas (which stores colours premultiplied and rounds them)
// only where the worker has no WebGL 2. Ends with lumo_web_decode_done(id, error). Returns 0, doing nothing, when the browser has no createImageBitmap,
// OffscreenCanvas or workers.
EM_JS(int, lumo_web_decode, (int id, const uint8_t* data, int size), {
    function pictureWorker() {
        let gl = null;
        const viaWebGl = (bitmap, w, h) => {
            if (!gl || gl.isContextLost()) {
                try {
                    gl = new OffscreenCanvas(1, 1).getContext("webgl2", {premultipliedAlpha: false, antialias: false, depth: false, stencil: false});
                } catch (e) { gl = null; }
            }
            if (!gl) return null;
            const most = gl.getParameter(gl.MAX_TEXTURE_SIZE);
            if (w > most || h > most) return null;
            while (gl.getError() !== gl.NO_ERROR) {}
            const tex = gl.createTexture();
            gl.bindTexture(gl.TEXTURE_2D, tex);
            gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
            gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
            gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
            gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
            const fb = gl.createFramebuffer();
            gl.bindFramebuffer(gl.FRAMEBUFFER, fb);
            gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, tex, 0);
            let rgba = null;
            if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE) {
                rgba = new Uint8Array(w * h * 4);
                gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
            }
            gl.bindFramebuffer(gl.FRAMEBUFFER, null);
            gl.deleteFramebuffer(fb);
            gl.deleteTexture(tex);
            return gl.getError() === gl.NO_ERROR ? rgba : null;
        };
        const via2d = (bitmap, w, h) => {
            const g = new OffscreenCanvas(w, h).getContext("2d", {willReadFrequently: true});
            g.drawImage(bitmap, 0, 0);
            return new Uint8Array(g.getImageData(0, 0, w, h).data.buffer);
        };
        onmessage = async (e) => {
            const id = e.data.id;
            let bitmap = null;
            try {
                bitmap = await createImageBitmap(new Blob([e.data.bytes]), {premultiplyAlpha: "none", colorSpaceConversion: "none"});
                const w = bitmap.width, h = bitmap.height;
                const rgba = viaWebGl(bitmap, w, h) || via2d(bitmap, w, h);
                bitmap.close();
                postMessage({id: id, rgba: rgba, w: w, h: h, error: ""}, [rgba.buffer]);
            } catch (err) {
                if (bitmap) bitmap.close();
                postMessage({id: id, rgba: null, w: 0, h: 0, error: "the picture cannot be decoded"});
            }
        };
    }
    // The pixels go straight into the picture's own buffer (lumo_web_decode_pixels), one
    // copy on the page's thread.
    const done = (id, rgba, w, h, error) => {
        if (rgba && rgba.length && !error) {
            const at = Module._lumo_web_decode_pixels(id, w, h);
            if (at) HEAPU8.set(rgba, at);
        }
        const err = allocateUTF8(error || "");
        Module._lumo_web_decode_done(id, err);
        _free(err);
    };
    if (Module.lumoPictureWorker === undefined) {
        Module.lumoPictureWorker = null;
        Module.lumoPicturesPending = new Set();
        if (typeof createImageBitmap === "function" && typeof OffscreenCanvas === "function" && typeof Worker === "function") {
            try {
                const source = URL.createObjectURL(new Blob(["(" + pictureWorker.toString() + ")()"], {type: "text/javascript"}));
                const worker = new Worker(source);
                worker.onmessage = (e) => {
                    Module.lumoPicturesPending.delete(e.data.id);
                    done(e.data.id, e.data.rgba, e.data.w, e.data.h, e.data.error);
                };
                // A worker that died takes its pictures with it.
                worker.onerror = () => {
                    worker.terminate();
                    Module.lumoPictureWorker = null;  // the game's own decoder from now on
                    for (const pending of Module.lumoPicturesPending) done(pending, null, 0, 0, "the picture cannot be decoded");
                    Module.lumoPicturesPending.clear();
                };
                Module.lumoPictureWorker = worker;
            } catch (e) {
                Module.lumoPictureWorker = null;
            }
        }
    }
    if (!Module.lumoPictureWorker) return 0;
    const bytes = HEAPU8.slice(data, data + size);
    Module.lumoPicturesPending.add(id);
    Module.lumoPictureWorker.postMessage({id: id, bytes: bytes}, [bytes.buffer]);
    return 1;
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
        for (auto& [id, d] : decoding_) d.job->Finish("cancelled");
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

    // The buffer for a decoded picture of width x height, null for a job that is gone, a
    // size other than the header's or no memory.
    uint8_t* DecodePixels(int id, int width, int height) {
        auto it = decoding_.find(id);
        if (it == decoding_.end()) return nullptr;
        Decoding& d = it->second;
        if (d.job->CancelRequested()) return nullptr;
        if (width != d.width || height != d.height) return nullptr;  // the header said otherwise: trust neither
        try {
            d.picture.width = width;
            d.picture.height = height;
            d.picture.rgba.resize(size_t(width) * size_t(height) * 4);
        } catch (const std::bad_alloc&) {
            d.picture = {};
            d.failure = "no memory for the picture";
            return nullptr;
        }
        return d.picture.rgba.data();
    }

    void DecodeDone(int id, const std::string& error) {
        auto it = decoding_.find(id);
        if (it == decoding_.end()) return;
        Decoding d = std::move(it->second);
        decoding_.erase(it);
        if (d.job->CancelRequested()) return d.job->Finish("cancelled");
        if (!error.empty()) return d.job->Finish(error);
        if (d.picture.rgba.empty()) return d.job->Finish(d.failure.empty() ? "the picture cannot be decoded" : d.failure);
        d.job->Finish("", std::move(d.picture));
    }

protected:
    void StartDownload(std::shared_ptr<lumo::PictureJob> job) override {
        int id = g_nextId++;
        running_[id] = job;
        lumo_web_fetch(id, job->Source().c_str(), int(fetch_.maxBytes), fetch_.totalTimeoutMs);
    }
    void StartDecode(std::shared_ptr<lumo::PictureJob> job, std::vector<uint8_t> bytes) override {
        std::string error;
        int width = 0, height = 0;
        // The header's checks before the browser sees a byte: it would decode anything it
        // knows (GIF, WebP, 20000 x 20000 pixels) without asking.
        if (!lumo::ReadPictureHeader(bytes.data(), bytes.size(), Limits(), width, height, error))
            return job->Finish(std::move(error));
        int id = g_nextId++;
        decoding_[id] = Decoding{job, width, height, {}, {}};
        if (lumo_web_decode(id, bytes.data(), int(bytes.size()))) return;
        // A browser without createImageBitmap: the engine's decoder, here and now.
        decoding_.erase(id);
        lumo::Picture picture;
        lumo::DecodePictureBytes(bytes.data(), bytes.size(), Limits(), picture, error);
        job->Finish(std::move(error), std::move(picture));
    }

private:
    lumo::FetchLimits fetch_;
    std::map<int, std::shared_ptr<lumo::PictureJob>> running_;
    struct Decoding {
        std::shared_ptr<lumo::PictureJob> job;
        int width = 0, height = 0;  // from the header
        lumo::Picture picture;  // filled by the page from the browser's pixels
        std::string failure;
    };
    std::map<int, Decoding> decoding_;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_fetch_done(int id, int ok, int, const uint8_t* bytes, int size,
                                                         const char* error) {
    if (g_service) g_service->Done(id, ok != 0, bytes, size_t(size), error ? error : "");
}

extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* lumo_web_decode_pixels(int id, int width, int height) {
    return g_service ? g_service->DecodePixels(id, width, height) : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void lumo_web_decode_done(int id, const char* error) {
    if (g_service) g_service->DecodeDone(id, error ? error : "");
}

std::shared_ptr<lumo::DownloadService> CreateBrowserDownloadService(lumo::FetchLimits fetch,
                                                                    lumo::PictureLimits pictures) {
    return std::make_shared<BrowserDownloadService>(fetch, pictures);
}
