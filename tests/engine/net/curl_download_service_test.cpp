/*
 * Runs the curl download service against a real HTTP server on this machine, with real sockets and
 * real time. A test asks the service for a job, the server calls Route on one of its own threads
 * to build the answer, and Settle polls until the job has ended. The gate, shared between the test
 * and those server threads, holds back the reply to /gated.png so that a test can look at a
 * download that is surely unfinished. At the end the gate is opened first, then the service stops,
 * then the server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/net/curl/curl_download_service.h"
#include "tests/engine/net/local_http_server.h"
#include "tests/engine/net/picture_bytes.h"

namespace net_test {
namespace {

using lumo::PictureJob;

// Waits, in real time, for the worker to end a job; false if it does not within 5 s.
bool Settle(const PictureJob& job) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!job.IsDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked once more after the loop, so a job that ended during the last sleep still counts as
    // settled.
    return job.IsDone();
}

class CurlDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Built before the server starts, because Route reads it from the server's threads without
        // a lock.
        png = AsText(Png(5, 4));
        server = std::make_unique<LocalHttpServer>([this](const std::string& path) { return Route(path); });
        ASSERT_TRUE(server->Running());
    }
    void TearDown() override {
        // Opened first, because the server's destructor joins its answering threads, and one
        // waiting at the gate would hold it up for as long as 3 s.
        OpenGate();
        service.reset();  // ends and joins what still runs
        server.reset();
    }

    // Short limits: the slow reply outlasts the total timeout, the big one the size cap.
    std::shared_ptr<lumo::DownloadService> ShortLimits() {
        lumo::FetchLimits limits;
        limits.maxBytes = 16 * 1024;
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1000;
        // /hop.png needs one redirect and passes. /hop3.png goes on to /hop2.png, /hop.png and
        // /good.png, which makes three, one more than allowed.
        limits.maxRedirects = 2;
        return lumo::CreateCurlDownloadService(limits);
    }

    // Runs on the server's threads, several at a time, so apart from the gate it only reads the
    // fixture. /big.png is sent without a length, so the size cap has to act on the bytes as they
    // arrive. /huge.png is small in bytes but declares 64,000,000 pixels, so it meets the pixel
    // limit instead.
    HttpReply Route(const std::string& path) {
        HttpReply r;
        r.contentType = "image/png";
        if (path == "/good.png") r.body = png;
        else if (path == "/good.jpg") r.body = AsText(Jpeg(8, 4));
        else if (path == "/hop.png") { r.status = 302; r.location = server->Address("/good.png"); }
        else if (path == "/hop3.png") { r.status = 302; r.location = server->Address("/hop2.png"); }
        else if (path == "/hop2.png") { r.status = 302; r.location = server->Address("/hop.png"); }
        else if (path == "/slow.png") { r.body = png; r.delayMs = 3000; }
        else if (path == "/big.png") { r.body = png + std::string(64 * 1024, 'x'); r.sendLength = false; }
        else if (path == "/huge.png") r.body = AsText(PngHeader(8000, 8000));
        else if (path == "/to-file.png") { r.status = 302; r.location = "file:///etc/hostname"; }
        else if (path == "/page.png") { r.contentType = "text/html"; r.body = "<html>not a picture</html>"; }
        else if (path == "/gated.png") {
            // Answers once the test opens the gate (or after 3 s, so a fault cannot hang).
            std::unique_lock lock(gateMutex);
            // The condition is tested before waiting, so a request that comes after the gate was
            // opened is answered at once.
            gateCv.wait_for(lock, std::chrono::seconds(3), [this] { return gateOpen; });
            r.body = png;
        } else { r.status = 404; r.contentType = "text/plain"; r.body = "missing"; }
        return r;
    }
    void OpenGate() {
        {
            // The flag changes under the lock, so a handler cannot test it, miss the change and
            // then sleep through the notification.
            std::lock_guard lock(gateMutex);
            gateOpen = true;
        }
        gateCv.notify_all();
    }

    std::string png;
    std::unique_ptr<LocalHttpServer> server;
    std::shared_ptr<lumo::DownloadService> service;
    // Guards gateOpen. Members are destroyed in reverse order, which would take the gate away
    // before the server whose threads wait on it; this is why TearDown resets the server by hand.
    std::mutex gateMutex;
    std::condition_variable gateCv;
    bool gateOpen = false;
};

TEST_F(CurlDownloadTest, OnlyAGoodPictureOverHttpLandsEveryOtherAnswerIsRefusedWithItsReason) {
    struct Case {
        std::string path;
        const char* reason;  // "" when the picture lands
        int width = 0;
    };
    // Each reason is a piece of the expected error text. "imed out" leaves off its first letter so
    // that it matches with either a capital or a small t.
    const Case cases[] = {
        {"/good.png", "", 5},
        {"/good.jpg", "", 8},
        {"/hop.png", "", 5},  // a redirect that stays on http
        {"/hop3.png", "Maximum (2) redirects followed"},
        {"/missing.png", "HTTP 404"},
        {"/slow.png", "imed out"},
        {"/big.png", "larger than 16384 bytes"},
        {"/huge.png", "8000 x 8000 pixels"},
        {"/to-file.png", "Protocol \"file\" not supported"},
        {"/page.png", "no PNG or JPEG picture"},
    };
    service = ShortLimits();
    // All at once: one worker carries every transfer side by side.
    std::vector<std::shared_ptr<PictureJob>> jobs;
    for (const Case& c : cases) jobs.push_back(service->Download(server->Address(c.path)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Settle(*jobs[i]));
        EXPECT_EQ(jobs[i]->Ok(), *c.reason == 0);
        // An empty reason is found in any string, so for the pictures that land only the checks
        // around this one count.
        EXPECT_NE(jobs[i]->Error().find(c.reason), std::string::npos) << jobs[i]->Error();
        // A refused job hands over an empty picture, whose width of 0 matches the default in Case.
        EXPECT_EQ(jobs[i]->TakePicture().width, c.width);
    }
}

// A download never holds up its caller: the job is handed back while the server has not
// answered, and the worker decodes other pictures meanwhile.
TEST_F(CurlDownloadTest, DownloadsRunInTheBackgroundAndCanBeCancelled) {
    service = lumo::CreateCurlDownloadService();  // the game's own limits: 15 s in all
    auto gated = service->Download(server->Address("/gated.png"));
    auto cancelled = service->Download(server->Address("/gated.png"));
    EXPECT_FALSE(gated->IsDone());
    EXPECT_FALSE(cancelled->IsDone());

    // These bytes need no server, so the job can end while both downloads are still waiting at the
    // gate.
    auto decoded = service->Decode(Png(3, 2), "picture reply");
    ASSERT_TRUE(Settle(*decoded));
    EXPECT_TRUE(decoded->Ok());
    cancelled->Cancel();
    ASSERT_TRUE(Settle(*cancelled));
    EXPECT_EQ(cancelled->Error(), "cancelled");
    // Cancelling one job must leave the other alone, even though both asked for the same address.
    EXPECT_FALSE(gated->IsDone()) << "the server has not answered yet";

    OpenGate();
    ASSERT_TRUE(Settle(*gated));
    EXPECT_TRUE(gated->Ok()) << gated->Error();
    EXPECT_EQ(gated->TakePicture().height, 4);
}

TEST_F(CurlDownloadTest, AServiceThatStopsEndsWhatStillRuns) {
    service = lumo::CreateCurlDownloadService();
    auto running = service->Download(server->Address("/gated.png"));
    auto queued = service->Decode(Png(3, 2), "picture reply");
    service.reset();
    // Checked without Settle: by the time reset() returns, the service must have ended its jobs.
    ASSERT_TRUE(running->IsDone());
    EXPECT_EQ(running->Error(), "cancelled");
    // Only its end is checked, since the worker may or may not have decoded it before the stop.
    EXPECT_TRUE(queued->IsDone());
}

TEST_F(CurlDownloadTest, PublishedPicturesAndBytesDecodeOnTheWorkerOrAtOnce) {
    for (lumo::DecodeAt where : {lumo::DecodeAt::Worker, lumo::DecodeAt::Caller}) {
        SCOPED_TRACE(where == lumo::DecodeAt::Worker ? "worker" : "caller");
        // On the second pass this assignment lets go of the first service while its gated download
        // is still running.
        service = lumo::CreateCurlDownloadService({}, {}, where);
        auto published = service->Download(service->Publish("ad.png", Png(7, 2)));
        auto bytes = service->Decode(Png(2, 9), "picture reply");
        // Decoding on the caller must be over when the call returns. On the worker the job may or
        // may not be done by now, so nothing is asserted for it.
        if (where == lumo::DecodeAt::Caller) {
            EXPECT_TRUE(published->IsDone());
            EXPECT_TRUE(bytes->IsDone());
        }
        ASSERT_TRUE(Settle(*published));
        ASSERT_TRUE(Settle(*bytes));
        EXPECT_EQ(published->TakePicture().width, 7);
        EXPECT_EQ(bytes->TakePicture().height, 9);
        // Downloads still run on the worker.
        auto download = service->Download(server->Address("/gated.png"));
        EXPECT_FALSE(download->IsDone());
    }
}

}  // namespace
}  // namespace net_test
