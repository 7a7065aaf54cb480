/*
 * Serves canned HTTP replies over plain sockets. The constructor opens the listening socket and
 * starts Serve, which gives every accepted client a thread running Answer; that reads the request
 * head, asks the handler for a reply, waits out its delay and sends it. The handler can therefore
 * be called from several threads at once. All threads watch stop_, which the destructor sets
 * before it joins them.
 */
#include "tests/engine/net/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/core/log.h"

namespace {

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; otherwise SIGPIPE could end the whole test
        // process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;  // the client went away (a download that gave up)
        sent += size_t(n);
    }
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        lumo::Log::Error(std::string("local http server: no socket: ") + std::strerror(errno));
        return;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below writes the chosen port back into
    // addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        lumo::Log::Error(std::string("local http server: cannot listen on 127.0.0.1: ") + std::strerror(errno));
        ::close(fd);
        return;
    }
    // Set before the thread starts, since Serve reads fd_ without a lock. On the failure paths
    // above it stays -1 and no thread exists.
    fd_ = fd;
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    // The accepting thread goes first: it is the one that adds to answers_, so the loop after it
    // walks a list that no longer changes. The socket is closed last because Serve polls it.
    if (thread_.joinable()) thread_.join();
    for (auto& t : answers_) t.join();
    if (fd_ >= 0) ::close(fd_);
}

std::string LocalHttpServer::Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;  // wakes often enough to notice stop_
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        answers_.emplace_back([this, client] {
            Answer(client);
            ::close(client);
        });
    }
}

void LocalHttpServer::Answer(int client) {
    timeval tv{1, 0};  // a client that sends nothing is dropped after a second
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string request;
    char buf[1024];
    // A request may arrive in pieces, so reading goes on until the blank line that ends the head,
    // or until 8192 bytes have come in.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, size_t(n));
    }
    // "GET /path HTTP/1.1"
    size_t sp1 = request.find(' ');
    // With no first space, sp2 becomes npos too, so one check below covers both. For "GET /a.png
    // HTTP/1.1" sp1 is 3 and sp2 is 10, and the path is the 6 characters from position 4.
    size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    HttpReply reply;
    if (sp2 == std::string::npos || request.compare(0, sp1, "GET") != 0) {
        reply.status = 500;
        reply.contentType = "text/plain";
        reply.body = "only GET is served";
    } else {
        reply = handler_(request.substr(sp1 + 1, sp2 - sp1 - 1));
    }
    // Slept in steps of 10 ms so that a stopping server need not wait out a long delay.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stop_) return;
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (SendAll(client, head)) SendAll(client, reply.body);
}
