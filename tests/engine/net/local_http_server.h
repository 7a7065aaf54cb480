#pragma once
// A very small HTTP/1.1 server on 127.0.0.1 (a free port chosen by the system), for the
// tests of the picture downloads. A background thread accepts connections and answers
// each on a thread of its own (a slow reply, or a handler that waits, holds up nobody
// else); every reply closes its connection. It speaks only to this machine and answers
// GET requests from the handler; nothing else is read.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

struct HttpReply {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string location;      // sent as Location when not empty (redirects)
    std::string body;
    int delayMs = 0;           // wait before answering (a slow server)
    bool sendLength = true;    // false: no Content-Length, the body ends with the connection
};

class LocalHttpServer {
public:
    // The path of the request ("/a.png", query included) to the reply.
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit LocalHttpServer(Handler handler);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // False when no socket could be opened (logged); then nothing is served.
    bool Running() const { return fd_ >= 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by path.
    std::string Address(const std::string& path) const;

private:
    void Serve();
    void Answer(int client);

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> answers_;  // joined when the server stops
};
