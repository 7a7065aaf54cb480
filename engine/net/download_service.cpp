/*
 * Turns an address or a block of bytes into a PictureJob and decides who works on it. Published
 * addresses go to StartDecode with their stored bytes, other web addresses to StartDownload, and
 * anything else ends as failed on the spot. The installed service does the started work; without
 * one, an inline service made on first use takes its place.
 */
#include <cctype>

#include "engine/net/net.h"

namespace lumo {

namespace {

constexpr std::string_view kPublishedPrefix = "http://published.invalid/";

// The service of a host that installed none: no network, and bytes are decoded at once.
class InlineDownloadService final : public DownloadService {
protected:
    void StartDownload(std::shared_ptr<PictureJob> job) override { job->Finish("no downloads on this host"); }
    void StartDecode(std::shared_ptr<PictureJob> job, std::vector<uint8_t> bytes) override {
        Picture picture;
        std::string error;
        DecodePictureBytes(bytes.data(), bytes.size(), Limits(), picture, error);
        job->Finish(std::move(error), std::move(picture));
    }
};

std::shared_ptr<DownloadService>& CurrentService() {
    static std::shared_ptr<DownloadService> service;
    return service;
}

}  // namespace

void PictureJob::Finish(std::string error, Picture picture) {
    error_ = std::move(error);
    if (error_.empty()) picture_ = std::move(picture);
    // Stored last, with release order: a thread that sees true through the acquire load in IsDone
    // also sees the error and picture written above.
    done_.store(true, std::memory_order_release);
}

std::shared_ptr<PictureJob> DownloadService::Download(const std::string& url) {
    auto job = std::make_shared<PictureJob>(url);
    // Looked up before the address check, by exact text. The bytes are copied into the job, so the
    // same address can be downloaded again.
    if (auto it = published_.find(url); it != published_.end()) {
        StartDecode(job, it->second);
        return job;
    }
    if (!Net::IsWebAddress(url)) {
        job->Finish("not an http or https address");
        return job;
    }
    StartDownload(job);
    return job;
}

std::shared_ptr<PictureJob> DownloadService::Decode(std::vector<uint8_t> bytes, std::string what) {
    auto job = std::make_shared<PictureJob>(std::move(what));
    StartDecode(job, std::move(bytes));
    return job;
}

std::string DownloadService::Publish(const std::string& name, std::vector<uint8_t> bytes) {
    std::string address = std::string(kPublishedPrefix) + name;
    published_[address] = std::move(bytes);
    return address;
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

DownloadService& Net::Current() {
    auto& s = CurrentService();
    if (!s) s = std::make_shared<InlineDownloadService>();
    return *s;
}

void Net::SetCurrent(std::shared_ptr<DownloadService> service) { CurrentService() = std::move(service); }

}  // namespace lumo
